/*
 * Works out what a power cut could leave of a folder at each file operation of a press, and checks
 * that a start over it gives the files of before or after. A PowerCut follows the operations
 * through the file hook and keeps the names as they stand, now_, apart from what syncs have made
 * lasting, synced_names_ and synced_bytes_. At the cut it takes a snapshot and fails every
 * operation from then on; restore() then lays out one possible outcome at a time. The functions at
 * the end repeat a press or a put-back with the cut one operation later each time, until it runs
 * through uncut.
 */
#include "power_cut.h"

#include "scratch.h"
#include "xbase/journal.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// Index files are derived data, rebuilt at every open: the model leaves
// them out.
bool derived(const std::string& name) { return name.size() > 4 && name.compare(name.size() - 4, 4, ".idx") == 0; }

// A file that cannot be opened reads as empty.
std::string bytes_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// Everything in the folder at this moment counts as synced, so earlier work must be finished
// before the model is made. Each name gets a node of its own here, even if two names are already
// links to one file.
PowerCut::PowerCut(fs::path root) : root_(std::move(root)) {
    Disk disk;
    read_tree(root_, fs::path(), disk, false);
    now_ = disk.folders;
    synced_names_ = now_;
    synced_bytes_ = std::move(disk.bytes);
    xbase::set_file_hook([this](xbase::FileOp op, const fs::path& p, const fs::path& to) { return seen(op, p, to); });
}

// The hook holds a pointer to this object and must not outlive it.
PowerCut::~PowerCut() { stop(); }

void PowerCut::stop() { xbase::set_file_hook({}); }

// For a cut after the last operation. The hook runs before an operation takes effect, so the last
// one is still pending and has to be resolved before the snapshot.
void PowerCut::cut_now() {
    if (cut_) return;
    resolve();
    cut_ = true;
    snapshot();
}

// Splits root/db/c_1.dbf into the folder "db" and the name "c_1.dbf"; a file directly in the root
// has the empty path as its folder, the key read_tree() uses too. False for the root itself, for
// anything outside it and for index files, which are thus left out of the model.
bool PowerCut::below(const fs::path& p, fs::path& folder, std::string& name) const {
    const fs::path r = p.lexically_normal().lexically_relative(root_);
    if (r.empty() || *r.begin() == ".." || r == ".") return false;
    folder = r.parent_path();
    name = r.filename().string();
    return !derived(name);
}

PowerCut::Node* PowerCut::current(const fs::path& folder, const std::string& name) {
    auto f = now_.find(folder);
    if (f == now_.end()) return nullptr;
    auto n = f->second.find(name);
    return n == f->second.end() ? nullptr : &n->second;
}

// Every file and folder below `dir`, which is `rel` below the root; with
// `model_ids` a name the model holds keeps its node, so that links stay
// links.
void PowerCut::read_tree(const fs::path& dir, const fs::path& rel, Disk& disk, bool model_ids) {
    Listing& listing = disk.folders[rel];
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        // A symbolic link to a folder is not entered.
        const bool folder = e.is_directory(ec) && !e.is_symlink(ec);
        if (!folder && derived(name)) continue;
        Node node;
        // Keeping the known node ties the bytes read here to the same id as in the model; a name
        // the model lacks gets a new id and is reported by snapshot().
        if (Node* known = model_ids ? current(rel, name) : nullptr) node = *known;
        else node = {next_id_++, folder ? Kind::folder : Kind::file};
        listing[name] = node;
        if (folder) read_tree(e.path(), rel / name, disk, model_ids);
        else disk.bytes[node.id] = bytes_of(e.path());
    }
}

// Called before the operation is carried out; a nonzero result makes it fail with that error. The
// operation with number cut_at_ is itself refused, so cutting at 1 leaves the disk untouched.
// Operations on index files and outside the root are counted as well, though not modelled.
int PowerCut::seen(xbase::FileOp op, const fs::path& path, const fs::path& to) {
    ++seen_;
    if (cut_) return EIO;
    // Done at every call, so at most one operation is ever pending and the disk still shows its
    // effect alone.
    resolve();
    if (seen_ == cut_at_) {
        cut_ = true;
        snapshot();
        return EIO;
    }
    using xbase::FileOp;
    // Syncing a folder makes its names lasting, not the contents of its files nor the names inside
    // its subfolders. Its operations so far leave unsynced_, as they can no longer be lost.
    if (op == FileOp::sync_folder) {
        const fs::path self = path.lexically_normal().lexically_relative(root_);
        if (self.empty() || *self.begin() == "..") return 0;
        const fs::path key = self == "." ? fs::path() : self;
        synced_names_[key] = now_[key];
        unsynced_[key].clear();
        return 0;
    }
    fs::path folder;
    std::string name;
    if (!below(path, folder, name)) return 0;
    switch (op) {
        case FileOp::sync:
            // Only a sync makes contents lasting. Writes and cuts are not recorded one by one:
            // until the next sync they show in the snapshot alone.
            if (Node* n = current(folder, name)) synced_bytes_[n->id] = bytes_of(path);
            break;
        case FileOp::write:
        case FileOp::truncate: break;
        // Whether the operation will succeed is not known yet; resolve() reads that off the disk
        // at the next call.
        default: pending_.push_back({op, path, to});
    }
    return 0;
}

// The effects of the name operations made since the last call, as the disk
// shows them now.
void PowerCut::resolve() {
    for (const Pending& p : pending_) {
        fs::path folder, to_folder;
        std::string name, to_name;
        if (!below(p.path, folder, name)) continue;
        const bool there = xbase::is_there(p.path);
        using xbase::FileOp;
        switch (p.op) {
            case FileOp::create:
            case FileOp::make_folder:
                // Creating over a file that is already there changes no name, so nothing is
                // recorded.
                if (there && !current(folder, name)) {
                    const Node node{next_id_++, p.op == FileOp::make_folder ? Kind::folder : Kind::file};
                    now_[folder][name] = node;
                    // A new folder starts with an empty listing; its own name stays unsynced until
                    // its parent is synced.
                    if (node.kind == Kind::folder) now_[folder / name];
                    unsynced_[folder].push_back({name, "", NameOp::create, node});
                }
                break;
            case FileOp::rename:
            case FileOp::link: {
                if (!below(p.to, to_folder, to_name)) break;
                const Node* from = current(folder, name);
                if (!from || !xbase::is_there(p.to)) break;
                // Copied because `from` points into now_, from which the name is erased below.
                const Node node = *from;
                const bool renamed = p.op == FileOp::rename && !there;
                if (p.op == FileOp::rename && there) break;  // it failed
                now_[to_folder][to_name] = node;
                if (renamed) now_[folder].erase(name);
                // Within one folder a rename reaches the disk as a single step. Between two
                // folders the new name and the loss of the old one belong to different folders,
                // each synced by itself, so they are recorded as two operations, and a cut may
                // keep either one without the other.
                if (to_folder == folder) {
                    unsynced_[folder].push_back({renamed ? name : to_name, to_name,
                                                 renamed ? NameOp::rename : NameOp::link, node});
                } else {
                    unsynced_[to_folder].push_back({to_name, "", NameOp::link, node});
                    if (renamed) unsynced_[folder].push_back({name, "", NameOp::remove, node});
                }
                break;
            }
            case FileOp::remove:
                if (Node* n = current(folder, name); n && !there) {
                    // Recorded before the erase, which ends the life of the node that n points to.
                    unsynced_[folder].push_back({name, "", NameOp::remove, *n});
                    now_[folder].erase(name);
                }
                break;
            default: break;
        }
    }
    pending_.clear();
}

// Takes the disk as it is now, with all that was never synced, and compares its names with now_. A
// difference means that a name changed without the model following it, which would make the other
// outcomes worthless.
void PowerCut::snapshot() {
    read_tree(root_, fs::path(), at_cut_, true);
    // Names the model does not hold, or that the disk lacks.
    std::set<std::string> disk_names, model_names;
    for (const auto& [folder, listing] : at_cut_.folders)
        for (const auto& [name, node] : listing) disk_names.insert((folder / name).string());
    for (const auto& [folder, listing] : now_)
        for (const auto& [name, node] : listing) model_names.insert((folder / name).string());
    for (const std::string& n : disk_names)
        if (!model_names.contains(n)) unmodelled_.push_back("on the disk only: " + n);
    for (const std::string& n : model_names)
        if (!disk_names.contains(n)) unmodelled_.push_back("in the model only: " + n);
    // Each unsynced operation becomes an outcome of its own, in which it alone reached the disk.
    for (const auto& [folder, ops] : unsynced_)
        for (const NameOp& op : ops) single_.emplace_back(folder, op);
}

// Starts from copies of the synced state and applies at most one operation. The node brings its id
// along, so a file created and renamed without a folder sync can appear under its new name even
// though the old one was never lasting.
PowerCut::Disk PowerCut::synced_with(const fs::path* folder, const NameOp* op) const {
    Disk d{synced_names_, synced_bytes_};
    if (folder && op) {
        Listing& l = d.folders[*folder];
        switch (op->kind) {
            case NameOp::create:
            case NameOp::link: l[op->name] = op->node; break;
            case NameOp::rename:
                l.erase(op->name);
                l[op->to] = op->node;
                break;
            case NameOp::remove: l.erase(op->name); break;
        }
    }
    return d;
}

std::string PowerCut::outcome_name(std::size_t k) const {
    if (k == 0) return "what was synced";
    if (k == 1) return "everything";
    const auto& [folder, op] = single_[k - 2];
    // Indexed by the value of op.kind, so the words must stand in the order of the NameOp kinds.
    static const char* const kinds[] = {"create", "rename", "link", "remove"};
    return std::string("what was synced and the ") + kinds[op.kind] + " of " + (folder / op.name).string() +
           (op.to.empty() ? "" : " to " + op.to) + " alone";
}

// Outcome 0 is the synced state, 1 the snapshot, and from 2 on one unsynced operation each: three
// of them give the numbers 0 to 4, with single_[0] at 2. Other combinations of operations are not
// formed.
PowerCut::Disk PowerCut::outcome(std::size_t k) const {
    if (k == 0) return synced_with(nullptr, nullptr);
    if (k == 1) return at_cut_;
    const auto& [folder, op] = single_[k - 2];
    return synced_with(&folder, &op);
}

void PowerCut::restore(std::size_t k) const { lay_out(outcome(k)); }

// Tells the files of an outcome without touching the disk, so that a state already tried need not
// be laid out. It goes down from the root by name: a folder that was synced itself but whose name
// in its parent was not is never reached, and its files are lost with it.
std::map<std::string, std::string> PowerCut::outcome_files(std::size_t k) const {
    const Disk d = outcome(k);
    std::map<std::string, std::string> out;
    auto walk = [&](auto& self, const fs::path& rel) -> void {
        const auto l = d.folders.find(rel);
        if (l == d.folders.end()) return;
        for (const auto& [name, node] : l->second) {
            if (node.kind == Kind::folder) {
                // The entry with a slash and no bytes makes an empty folder count as a difference.
                out[(rel / name).string() + "/"];
                self(self, rel / name);
                continue;
            }
            const auto b = d.bytes.find(node.id);
            // A lasting name whose contents were never synced gives an empty file.
            out[(rel / name).string()] = b == d.bytes.end() ? std::string() : b->second;
        }
    };
    walk(walk, fs::path());
    return out;
}

void PowerCut::lay_out(const Disk& disk) const {
    std::error_code ec;
    // Index files directly in the root stay; those in subfolders go with their folder.
    for (const auto& e : fs::directory_iterator(root_, ec))
        if (e.is_directory() || !derived(e.path().filename().string())) fs::remove_all(e.path());
    std::map<std::uint64_t, fs::path> written;  // a file's first name, so that its others are links
    auto lay = [&](auto& self, const fs::path& rel) -> void {
        const auto l = disk.folders.find(rel);
        if (l == disk.folders.end()) return;
        for (const auto& [name, node] : l->second) {
            const fs::path at = root_ / rel / name;
            if (node.kind == Kind::folder) {
                fs::create_directory(at);
                self(self, rel / name);
                continue;
            }
            // A second name of the same node is made a hard link, so that a later write through
            // one name shows under the other, as it did before the cut.
            if (const auto first = written.find(node.id); first != written.end()) {
                fs::create_hard_link(first->second, at);
                continue;
            }
            const auto b = disk.bytes.find(node.id);
            std::ofstream(at, std::ios::binary) << (b == disk.bytes.end() ? std::string() : b->second);
            written.emplace(node.id, at);
        }
    };
    lay(lay, fs::path());
}

namespace {

using Files = std::map<std::string, std::string>;

// The names a change gives its new and kept files, their random digits
// masked: two runs of a press differ in them alone.
std::string masked(std::string s) {
    for (const char* tag : {xbase::staged_tag, xbase::kept_tag})
        for (std::size_t at = s.find(tag); at != std::string::npos; at = s.find(tag, at + 1)) {
            // Exactly six digits after a tag are masked, by as many signs, so lengths and
            // positions stay the same; a shorter run of digits is left alone.
            const std::size_t from = at + std::strlen(tag);
            std::size_t n = 0;
            while (n < 6 && from + n < s.size() && std::isdigit(static_cast<unsigned char>(s[from + n]))) ++n;
            if (n == 6) s.replace(from, 6, "######");
        }
    return s;
}

// What a start reads of a journal: its state, its press and its whole
// write points with their entries, and how far a put-back went; a torn last
// record, which it ignores, aside.
std::string journal_key(const std::string& bytes) {
    // The journal is opened in a scratch folder of its own, so paths are taken relative to it
    // below; otherwise equal journals would differ by the name of that folder.
    Scratch s;
    std::ofstream(s / xbase::journal_name, std::ios::binary) << bytes;
    const auto j = xbase::JournalFile::open(s.dir);
    std::string key = std::to_string(int(j->state())) + "|" + j->press() + "|" + std::to_string(j->put_back_from());
    // Without whole write points to compare, the raw bytes stand for the journal.
    if (j->state() != xbase::JournalFile::State::whole) return masked(key + "|" + bytes);
    for (std::size_t k = 0; k < j->write_points(); ++k) {
        key += "|";
        for (const xbase::JournalEntry& e : j->entries(k)) {
            auto rel = [&](const fs::path& p) { return p.empty() ? std::string() : p.lexically_relative(s.dir).string(); };
            for (const std::string& part : {std::to_string(int(e.kind)), rel(e.path), std::to_string(e.offset), e.bytes,
                                            std::to_string(e.length), e.header, rel(e.old), rel(e.kept), rel(e.staged)})
                key += std::to_string(part.size()) + ":" + part;
        }
    }
    return masked(key);
}

// A state as a start meets it, up to the names of a change's files.
Files state_key(const Files& state) {
    Files out;
    for (const auto& [path, bytes] : state)
        out[masked(path)] = fs::path(path).filename() == xbase::journal_name ? journal_key(bytes) : bytes;
    return out;
}

}  // namespace

// Empties `to` first, so nothing of an earlier round remains. Hard links come out as separate
// files.
void copy_over(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(to, ec)) fs::remove_all(e.path());
    fs::copy(from, to, fs::copy_options::recursive);
}

CutCounts expect_power_cuts_leave_before_or_after(const fs::path& root, const CutPress& press) {
    CutCounts counts;
    // Beside the root, not in it, so the model does not see the copy.
    const fs::path pristine = root.string() + ".before";
    fs::create_directories(pristine);
    copy_over(root, pristine);
    const Files before = press.files(root);
    Files after;
    {
        // One uncut run gives the state after. It includes a start, because every state compared
        // with it has been through one too.
        auto run = press.open(root);
        press.run(run.get());
        run.reset();
        press.start(root);
        after = press.files(root);
    }
    // If the press changed nothing, every later comparison would hold without proving anything.
    EXPECT_NE(before, after) << "the press changes something";
    auto expect_before_or_after = [&](const std::string& at) {
        const Files now = press.files(root);
        EXPECT_TRUE(now == before || now == after) << at << ": differs from before in " << differing(now, before).size()
                                                    << " files, from after in " << differing(now, after).size();
        EXPECT_FALSE(fs::exists(root / press.database / xbase::journal_name)) << at;
    };
    std::set<Files> started;
    std::set<std::string> journals;
    // A start over what a cut left (the disk as `state` gives it, laid out
    // by `restore`); the first that meets a journal is itself cut at each of
    // its operations.
    auto start_and_cut_the_start = [&](const Files& state, const std::function<void()>& restore, const std::string& at) {
        // States that differ only in the random digits of file names or in a torn end of the
        // journal count as one and are tried once.
        if (!started.insert(state_key(state)).second) return;
        ++counts.states;
        restore();
        const auto journal = state.find((press.database / xbase::journal_name).string());
        const bool cut_it = journal != state.end() && journals.insert(journal_key(journal->second)).second;
        const fs::path copy = root.string() + ".cut";
        // Copied before the start, which uses up the journal; each cut below needs it again.
        if (cut_it) copy_over(root, copy);
        press.start(root);
        expect_before_or_after(at);
        if (!cut_it) return;
        for (std::size_t m = 1;; ++m) {
            copy_over(copy, root);
            PowerCut cut(root);
            cut.cut_at(m);
            press.start(root);
            cut.stop();
            // The start ended before reaching operation m, so all its operations have been cut
            // once.
            if (!cut.cut()) break;
            ++counts.start_cuts;
            for (std::size_t j = 0; j < cut.outcomes(); ++j) {
                cut.restore(j);
                press.start(root);
                expect_before_or_after(at + "; the start cut at " + std::to_string(m) + ", " + cut.outcome_name(j));
            }
        }
        fs::remove_all(copy);
    };
    for (std::size_t n = 1;; ++n) {
        copy_over(pristine, root);
        // Opened before the model is made, so the operations of opening are neither counted nor
        // cut, and what they left counts as synced.
        auto run = press.open(root);
        PowerCut cut(root);
        cut.cut_at(n);
        press.run(run.get());
        const bool ended = !cut.cut();
        // With N operations this is round N + 1: nothing was cut, and the cut after the end tries
        // what the press left unsynced.
        if (ended) cut.cut_now();  // after its last operation
        run.reset();               // whatever it does now fails
        // Only after the run is closed, so that closing cannot change the disk, and before the
        // starts below, which the hook would otherwise make fail.
        cut.stop();
        ++counts.cuts;
        const std::string at = "cut at " + std::to_string(n);
        EXPECT_EQ(cut.unmodelled(), std::vector<std::string>{}) << at;
        for (std::size_t k = 0; k < cut.outcomes(); ++k)
            start_and_cut_the_start(cut.outcome_files(k), [&] { cut.restore(k); }, at + ", " + cut.outcome_name(k));
        if (ended) break;
    }
    fs::remove_all(pristine);
    return counts;
}

// Checks that putting back may be broken off and begun again: first when the files are restored
// but the journal cannot be removed, then when the put-back is stopped at each of its operations
// in turn. Returns the number of operations at which it was stopped.
std::size_t expect_put_back_repeatable(const fs::path& saved, const fs::path& root, const fs::path& folder,
                                       const std::function<void(const fs::path& root)>& start,
                                       const std::function<Files(const fs::path&)>& files, const Files& before,
                                       const std::string& at) {
    const fs::path journal = folder / xbase::journal_name;
    {
        copy_over(saved, root);
        bool failed = false;
        xbase::set_file_hook([&](xbase::FileOp op, const fs::path& p, const fs::path&) {
            // Only the first removal of the journal fails. The path is compared as written, so
            // `folder` must be spelled the way the start spells it.
            if (op != xbase::FileOp::remove || p != journal || failed) return 0;
            failed = true;
            return EIO;
        });
        start(root);
        // Cleared before the second start, which must be able to remove the journal, and before
        // `failed` goes out of scope.
        xbase::set_file_hook({});
        EXPECT_TRUE(failed) << at;
        EXPECT_TRUE(fs::exists(journal)) << at;
        start(root);
        EXPECT_EQ(differing(files(root), before), std::vector<std::string>{}) << at << ": put back twice";
        EXPECT_FALSE(fs::exists(journal)) << at;
    }
    std::size_t m = 1;
    for (;; ++m) {
        copy_over(saved, root);
        // Used only to make operations fail from the m-th on. No outcome is laid out: a killed
        // program loses nothing that it had already written, synced or not.
        PowerCut cut(root);
        cut.cut_at(m);
        start(root);
        cut.stop();
        if (!cut.cut()) break;
        start(root);  // over the disk as the killed put-back left it
        EXPECT_EQ(differing(files(root), before), std::vector<std::string>{}) << at << ": the put-back killed at " << m;
        EXPECT_FALSE(fs::exists(journal)) << at;
    }
    // The last round was not cut: with 12 operations the loop ends at m = 13 and 12 is returned.
    return m - 1;
}
