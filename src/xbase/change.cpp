// A change over several files: what a press writes reaches the disk whole
// or not at all, as a database's rollback journal makes it.
//
// The rules:
//  1. While a change is open, the tables of its environment hold their
//     changes in memory; a pack, an emptying, added fields, a new table or a
//     plain file (`put_file`) is written at once under a name of the
//     journal's own beside its file (`<name>.newNNNNNN`), and a removal
//     (`remove_file`) waits. Every file a change writes lies inside its
//     folder: one outside it is refused before anything of it is written.
//  2. A write point (a table's close, a read of table files by their path,
//     `write_point`, the end) first appends the entries of everything held
//     to the journal as one record and syncs it (the first time, with the
//     journal's folder): nothing a write point covers is written before
//     that sync. Then every old file that a new one replaces, or that goes,
//     gets a second name by a hard link (`<name>.oldNNNNNN`), each folder
//     that got one is synced, and only then are the held records written,
//     the new files renamed over their names and the removals made: a later
//     write point's entries may take a removal or a rename for done, and a
//     power cut that loses it still finds the old file under its link.
//  3. The end (`commit`): the records first changed while the change was
//     open are committed into it (a record pending from before it stays as
//     it was), the last write point, the files it wrote and the folders it
//     renamed in synced, and the journal removed. The commit point is the
//     journal's name gone from its folder: once it is gone, whatever the
//     removal said, nothing is put back. The folder is then synced and the
//     kept links removed. When that sync fails, the change has happened
//     but a power cut may still bring its journal back: the kept files stay
//     (the next start's leftover removal takes them once no journal names
//     them) and the run writes nothing more.
//  4. A write that fails before the commit point, or a change left without
//     its end, is put back from the journal on the disk (never from
//     memory, and only while the journal is there), and every table of the
//     change is read again in place (a new contents id, its orders
//     rebuilt); the error names the table's own file. The change then
//     refuses every write until it is left. A put-back that fails keeps the
//     journal and stops every write of the run; the next start puts it
//     back before anything else.
//  5. A change opened while another is open is part of it; none opens while
//     a journal is in its folder or after writes were stopped.
//
// The states (`State`): `joined` forwards everything to the open change or,
// with changes switched off, writes at once; `open` holds; `failed`,
// `committed` and `left` hold nothing more. Each member that assumes a
// state checks it: writes and write points need `open` (a failed change
// refuses them), the destructor puts back only an `open` change.
#include "change.h"

#include "error.h"
#include "table.h"
#include "text.h"

#include <algorithm>
#include <stdexcept>

namespace xbase {
namespace {

// A change refused after it failed: the press goes on writing in vain.
constexpr const char* change_failed_text = "ОПЕРАЦИЯ ОТМЕНЕНА ПОСЛЕ ОШИБКИ ЗАПИСИ";

fs::path normal(const fs::path& p) {
    std::error_code ec;
    const fs::path c = fs::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : c;
}

// Two names of one file: the same folder, the name letter case aside.
bool same_file(const fs::path& a, const fs::path& b) {
    return equal_ignoring_case(a.filename().string(), b.filename().string()) &&
           normal(a.parent_path()) == normal(b.parent_path());
}

bool below(const fs::path& r) { return !r.empty() && r.is_relative() && *r.begin() != ".." && r != "."; }

// Told by the names first; by the folders the names lead to (a link in a
// path) only when the names do not tell it.
bool inside(const fs::path& path, const fs::path& folder) {
    return below(path.lexically_normal().lexically_relative(folder.lexically_normal())) ||
           below(normal(path).lexically_relative(normal(folder)));
}

}  // namespace

Change::Change(Environment& env, const fs::path& folder, std::string press)
    : env_(env), folder_(folder), press_(std::move(press)), journal_(folder, press_) {
    if (env.changes_off || env.open_change.change) return;
    if (!env.writes_stopped.empty()) throw Error(env.writes_stopped);
    const fs::path journal = folder_ / journal_name;
    if (is_there(journal)) throw Error(journal.string() + ": " + writes_stopped_text);
    state_ = State::open;
    env.open_change.change = this;
}

Change::~Change() {
    if (state_ == State::open) {
        try {
            put_everything_back();
        } catch (const std::exception& e) {
            stop_writes(change_not_put_back + press_ + "\n" + e.what() + "\n" + put_back_at_next_start);
        }
        reload_tables();
        end(State::left);
    } else if (env_.open_change.change == this) {
        end(state_);
    }
}

Change* Change::open_in(const Environment& env) { return env.open_change.change; }

void Change::require_open(const fs::path& path) const {
    if (state_ == State::failed) throw Error(path.string() + ": " + change_failed_text);
}

void Change::require_inside(const fs::path& path) {
    if (inside(path, folder_)) return;
    fail(std::logic_error(path.string() + ": " + outside_the_folder), path);
}

void Change::join(Table& t) {
    if (t.change_ == this) return;
    require_inside(t.path_);
    t.change_ = this;
    tables_.push_back(&t);
}

void Change::leave(Table& t) { std::erase(tables_, &t); }

bool Change::holds(const fs::path& path) const {
    for (const Table* t : tables_)
        if (same_file(t->path_, path)) return true;
    for (const Staged& s : staged_files_)
        if (same_file(s.target, path)) return true;
    return false;
}

void Change::before_reading(const fs::path& path) {
    if (state_ == State::open && holds(path)) write_point();
}

JournalEntry Change::entry_for(const fs::path& target, const fs::path& old, const File& file) const {
    return {.kind = JournalEntry::Kind::file,
            .path = target,
            .old = old,
            .kept = old.empty() ? fs::path() : free_name_beside(old, kept_tag),
            .staged = file.path()};
}

void Change::link_kept(const std::vector<const JournalEntry*>& files) {
    // A link keeps the old file, whatever a rename or a removal does to its
    // name, until the change has happened; a file system may keep a rename
    // and lose a link made just before it, so the links reach the disk
    // first.
    std::map<fs::path, fs::path> folders;  // with a file of the press in it
    for (const JournalEntry* e : files) {
        if (e->old.empty()) continue;
        try {
            link_file(e->old, e->kept, e->path);
        } catch (const std::exception& x) {
            fail(x, e->path);
        }
        kept_.push_back(e->kept);
        folders.emplace(e->old.parent_path(), e->path);
    }
    for (const auto& [folder, file] : folders) try {
            sync_directory(folder);
        } catch (const std::exception& x) {
            fail(x, file);
        }
}

void Change::rename_staged(File& file, const JournalEntry& e) {
    renamed_in_.emplace(e.path.parent_path(), e.path);
    if (e.staged.empty()) {
        xbase::remove_file(e.old);
        written_.erase(e.old);  // nothing of it is left to sync
        written_.erase(e.path);
        return;
    }
    file.rename_over(e.path, false);
    if (!e.old.empty() && e.old != e.path) xbase::remove_file(e.old);
    written(e.path);
}

void Change::put_file(const fs::path& path, const std::string& bytes) {
    if (state_ == State::joined) {
        if (Change* c = open_in(env_)) return c->put_file(path, bytes);
        return write_file_atomically(path, bytes);
    }
    stage(path, bytes, std::nullopt);
}

void Change::put_new_file(const fs::path& path, const std::string& bytes) {
    if (state_ == State::joined) {
        if (Change* c = open_in(env_)) return c->put_new_file(path, bytes);
        File f = File::create_temporary(path, File::Lock::none);
        try {
            f.write_at(0, bytes.data(), bytes.size());
            f.sync();
            f.rename_over(path, false);
        } catch (...) {
            remove_quietly(f.path());
            throw;
        }
        return sync_directory(path.parent_path());
    }
    stage(path, bytes, fs::path());
}

void Change::stage(const fs::path& path, const std::string& bytes, const std::optional<fs::path>& old) {
    require_open(path);
    require_inside(path);
    try {
        File f = File::create_beside(path, staged_tag, File::Lock::none);
        try {
            f.write_at(0, bytes.data(), bytes.size());
        } catch (...) {
            remove_quietly(f.path());
            throw;
        }
        unstage(path);
        const auto there = old ? std::optional<fs::path>(*old) : find_ignoring_case(path);
        staged_files_.push_back({path, there ? *there : fs::path(), std::move(f)});
    } catch (const std::exception& e) {
        fail(e, path);
    }
}

void Change::remove_file(const fs::path& path) {
    if (state_ == State::joined) {
        if (Change* c = open_in(env_)) return c->remove_file(path);
        return remove_case_variants(path);
    }
    require_open(path);
    require_inside(path);
    try {
        const auto old = find_ignoring_case(path);
        unstage(path, old ? *old : fs::path());
        if (old) staged_files_.push_back({path, *old, File()});
    } catch (const std::exception& e) {
        fail(e, path);
    }
}

void Change::unstage(const fs::path& path, const fs::path& removed) {
    // Put or removed again before a write point: the later one alone. Two
    // files whose names differ in letter case alone both go.
    for (auto it = staged_files_.begin(); it != staged_files_.end(); ++it)
        if (same_file(it->target, path)) {
            if (!removed.empty() && !it->file.is_open() && it->old != removed) continue;
            if (it->file.is_open()) remove_quietly(it->file.path());
            staged_files_.erase(it);
            return;
        }
}

void Change::write_point() {
    if (state_ == State::joined) {
        if (Change* c = open_in(env_)) c->write_point();
        return;
    }
    if (state_ != State::open) return;
    // The entries: each table's go to the journal as it gives them; a new
    // file's entry is kept for its link and rename.
    std::vector<std::pair<Table*, std::optional<JournalEntry>>> tables;
    fs::path first;  // the file a failed journal write is told by
    for (Table* t : tables_) {
        const std::uint32_t before = journal_.pending();
        try {
            tables.emplace_back(t, t->entries_for_write_point(*this, journal_));
        } catch (const std::exception& e) {
            fail(e, t->path());
        }
        if (first.empty() && journal_.pending() > before) first = t->path();
    }
    std::vector<JournalEntry> plain;
    for (const Staged& s : staged_files_) {
        plain.push_back(entry_for(s.target, s.old, s.file));
        if (first.empty()) first = s.target;
        try {
            journal_.add(plain.back());
        } catch (const std::exception& e) {
            fail(e, s.target);
        }
    }
    // The entries reach the disk before anything they put back is written.
    try {
        journal_.end_write_point();
    } catch (const std::exception& e) {
        fail(e, first);
    }
    std::vector<const JournalEntry*> files;
    for (const auto& [t, e] : tables)
        if (e) files.push_back(&*e);
    for (const JournalEntry& e : plain) files.push_back(&e);
    link_kept(files);
    for (const auto& [t, e] : tables) {
        try {
            t->write_held(*this, e ? &*e : nullptr);
        } catch (const std::exception& x) {
            fail(x, t->path());
        }
    }
    for (std::size_t k = 0; k < staged_files_.size(); ++k) {
        try {
            rename_staged(staged_files_[k].file, plain[k]);
        } catch (const std::exception& e) {
            fail(e, staged_files_[k].target);
        }
    }
    staged_files_.clear();
}

void Change::commit() {
    if (state_ == State::joined || state_ == State::committed || state_ == State::left) return;
    require_open(folder_ / journal_name);
    // A record first changed inside the change is part of it; one pending
    // from before it (a value typed in a window) is not.
    for (Table* t : std::vector<Table*>(tables_))
        if (t->pending_ && t->pending_->in_change) t->commit();
    write_point();
    if (!journal_.made()) return end(State::committed);  // nothing was written
    // A folder that fails is told by a file of the press in it.
    const fs::path first = !written_.empty()       ? *written_.begin()
                           : !renamed_in_.empty() ? renamed_in_.begin()->second
                                                  : folder_;
    auto blame = [&](const fs::path& failed) {
        if (written_.contains(failed)) return failed;
        const auto folder = renamed_in_.find(failed);
        return folder != renamed_in_.end() ? folder->second : first;
    };
    try {
        std::vector<fs::path> folders;
        for (const auto& [folder, file] : renamed_in_) folders.push_back(folder);
        sync_files(std::vector<fs::path>(written_.begin(), written_.end()), folders);
    } catch (const FileFailure& e) {
        fail(e, blame(e.file()));
    } catch (const std::exception& e) {
        fail(e, first);
    }
    journal_.close();
    const fs::path journal = folder_ / journal_name;
    try {
        xbase::remove_file(journal);
    } catch (const std::exception& e) {
        // Still there: the change has not happened, and is put back.
        if (is_there(journal)) fail(e, first);
    }
    // The commit point is passed: nothing is put back from here on.
    end(State::committed);
    try {
        sync_directory(folder_);
    } catch (const std::exception& e) {
        stop_writes(change_written + press_ + "\n" + e.what() + "\n" + writes_stopped_text);
        throw Error(e.what());
    }
    for (const fs::path& k : kept_) remove_quietly(k);
}

void Change::fail(const std::exception& e, const fs::path& blame) {
    // The error names the file the press wrote, never a file of the journal.
    const auto* f = dynamic_cast<const FileFailure*>(&e);
    std::string text = f && !blame.empty() ? blame.string() + ": " + f->detail() : e.what();
    state_ = State::failed;
    bool put_back = true;
    try {
        put_everything_back();
    } catch (const std::exception& back) {
        put_back = false;
        stop_writes(change_not_put_back + press_ + "\n" + back.what() + "\n" + put_back_at_next_start);
    }
    reload_tables();
    for (Table* t : tables_) t->leave_change();
    tables_.clear();
    if (dynamic_cast<const std::logic_error*>(&e)) throw std::logic_error(text);
    // The box says that nothing of the press was kept.
    if (put_back) text += std::string("\n") + change_failed_text;
    throw Error(text);
}

void Change::put_everything_back() {
    for (Table* t : tables_)
        if (t->staged_) remove_quietly(t->file_.path());
    for (const Staged& s : staged_files_)
        if (s.file.is_open()) remove_quietly(s.file.path());
    staged_files_.clear();
    if (!journal_.made()) return;  // nothing was written
    journal_.close();
    auto journal = JournalFile::open(folder_);
    if (!journal) return;
    if (journal->state() == JournalFile::State::damaged) throw Error(journal_damaged + journal_.path().string());
    if (journal->state() == JournalFile::State::whole) journal->put_back();
    journal.reset();
    xbase::remove_file(journal_.path());
    sync_directory(folder_);
}

void Change::reload_tables() {
    for (Table* t : tables_) try {
            t->reload();
        } catch (const std::exception&) {
            // Its file is put back; the table holds what could be read.
        }
}

void Change::stop_writes(const std::string& text) {
    env_.writes_stopped = text;
    if (env_.on_writes_stopped) try {
            env_.on_writes_stopped();
        } catch (...) {
        }
}

void Change::end(State state) {
    state_ = state;
    for (Table* t : tables_) t->leave_change();
    tables_.clear();
    if (env_.open_change.change == this) env_.open_change.change = nullptr;
}

}  // namespace xbase
