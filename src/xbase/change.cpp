#include "change.h"

#include "error.h"
#include "table.h"
#include "text.h"

#include <algorithm>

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

}  // namespace

Change::Change(Environment& env, const fs::path& folder, std::string press)
    : env_(env), folder_(folder), press_(std::move(press)) {
    if (env.changes_off || env.open_change.change) return;
    if (!env.writes_stopped.empty()) throw Error(env.writes_stopped);
    const fs::path journal = folder_ / journal_name;
    if (is_there(journal)) throw Error(journal.string() + ": " + writes_stopped_text);
    active_ = true;
    env.open_change.change = this;
}

Change::~Change() {
    if (!active_) return;
    if (!ended_ && !failed_) {
        try {
            put_everything_back();
        } catch (const std::exception& e) {
            stop_writes(e.what());
        }
        reload_tables();
    }
    end();
}

Change* Change::open_in(const Environment& env) { return env.open_change.change; }

void Change::require_open(const fs::path& path) const {
    if (failed_) throw Error(path.string() + ": " + change_failed_text);
}

void Change::join(Table& t) {
    if (t.change_ == this) return;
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
    if (active_ && !ended_ && !failed_ && holds(path)) write_point();
}

JournalEntry Change::entry_for(const fs::path& target, const fs::path& old, const File& file) const {
    return {.kind = JournalEntry::Kind::file,
            .path = target,
            .old = old,
            .kept = old.empty() ? fs::path() : free_name_beside(old, kept_tag),
            .staged = file.path()};
}

void Change::rename_staged(File& file, const JournalEntry& e) {
    // A link keeps the old file, whatever a rename or a removal does to its
    // name, until the change has happened.
    if (!e.old.empty()) {
        link_file(e.old, e.kept, e.path);
        kept_.push_back(e.kept);
    }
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
    if (!active_) {
        if (Change* c = open_in(env_)) return c->put_file(path, bytes);
        return write_file_atomically(path, bytes);
    }
    stage(path, bytes, std::nullopt);
}

void Change::put_new_file(const fs::path& path, const std::string& bytes) {
    if (!active_) {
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
    if (!active_) {
        if (Change* c = open_in(env_)) return c->remove_file(path);
        return remove_case_variants(path);
    }
    require_open(path);
    try {
        unstage(path);
        if (const auto old = find_ignoring_case(path)) staged_files_.push_back({path, *old, File()});
    } catch (const std::exception& e) {
        fail(e, path);
    }
}

void Change::unstage(const fs::path& path) {
    // Put or removed again before a write point: the later one alone.
    for (auto it = staged_files_.begin(); it != staged_files_.end(); ++it)
        if (same_file(it->target, path)) {
            if (it->file.is_open()) remove_quietly(it->file.path());
            staged_files_.erase(it);
            return;
        }
}

void Change::append_to_journal(const std::vector<JournalEntry>& fresh) {
    std::string bytes;
    const bool first = !journal_.is_open();
    if (first) bytes = journal_head(press_);
    for (const JournalEntry& e : fresh) append_entry(bytes, e, folder_);
    if (first) {
        journal_ = File::create(folder_ / journal_name);
        journal_size_ = 0;
    }
    journal_.write_at(journal_size_, bytes.data(), bytes.size());
    journal_size_ += bytes.size();
    journal_.sync();
    if (first) sync_directory(folder_);
}

void Change::write_point() {
    if (!active_) {
        if (Change* c = open_in(env_)) c->write_point();
        return;
    }
    if (ended_ || failed_) return;
    constexpr std::size_t none = std::size_t(-1);
    std::vector<JournalEntry> fresh;
    std::vector<std::pair<Table*, std::size_t>> tables;  // with the place of its new file's entry
    for (Table* t : tables_) {
        const std::size_t at = t->staged_ ? fresh.size() : none;
        try {
            t->entries_for_write_point(*this, fresh);
        } catch (const std::exception& e) {
            fail(e, t->path());
        }
        tables.emplace_back(t, at);
    }
    const std::size_t plain = fresh.size();
    for (const Staged& s : staged_files_) fresh.push_back(entry_for(s.target, s.old, s.file));
    if (fresh.empty() && tables.empty()) return;
    // The entries reach the disk before anything they put back is written.
    if (!fresh.empty()) {
        try {
            append_to_journal(fresh);
        } catch (const std::exception& e) {
            fail(e, fresh.front().path);
        }
    }
    const std::size_t base = entries_.size();
    entries_.insert(entries_.end(), std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    for (const auto& [t, at] : tables) {
        try {
            t->write_held(*this, at == none ? nullptr : &entries_[base + at]);
        } catch (const std::exception& e) {
            fail(e, t->path());
        }
    }
    for (std::size_t k = 0; k < staged_files_.size(); ++k) {
        try {
            rename_staged(staged_files_[k].file, entries_[base + plain + k]);
        } catch (const std::exception& e) {
            fail(e, staged_files_[k].target);
        }
    }
    staged_files_.clear();
}

void Change::commit() {
    if (!active_ || ended_) return;
    require_open(folder_ / journal_name);
    write_point();
    if (!journal_.is_open()) return end();  // nothing was written
    // A folder that fails is told by a file of the press in it.
    const fs::path first = written_.empty() ? renamed_in_.begin()->second : *written_.begin();
    auto blame = [&](const fs::path& failed) {
        if (written_.contains(failed)) return failed;
        const auto folder = renamed_in_.find(failed);
        return folder != renamed_in_.end() ? folder->second : first;
    };
    try {
        std::vector<fs::path> folders;
        for (const auto& [folder, file] : renamed_in_) folders.push_back(folder);
        sync_files(std::vector<fs::path>(written_.begin(), written_.end()), folders);
        journal_.close();
        // The change has happened once the journal's removal is on the disk.
        xbase::remove_file(folder_ / journal_name);
        sync_directory(folder_);
    } catch (const FileFailure& e) {
        fail(e, blame(e.file()));
    } catch (const std::exception& e) {
        fail(e, first);
    }
    for (const fs::path& k : kept_) remove_quietly(k);
    end();
}

void Change::fail(const std::exception& e, const fs::path& blame) {
    // The error names the file the press wrote, never a file of the journal.
    const auto* f = dynamic_cast<const FileFailure*>(&e);
    const std::string text = f && !blame.empty() ? blame.string() + ": " + f->detail() : e.what();
    failed_ = true;
    try {
        put_everything_back();
    } catch (const std::exception& back) {
        stop_writes(back.what());
    }
    reload_tables();
    for (Table* t : tables_) t->leave_change();
    tables_.clear();
    throw Error(text);
}

void Change::put_everything_back() {
    for (Table* t : tables_)
        if (t->staged_) remove_quietly(t->file_.path());
    for (const Staged& s : staged_files_)
        if (s.file.is_open()) remove_quietly(s.file.path());
    staged_files_.clear();
    put_back(entries_);
    journal_.close();
    const fs::path journal = folder_ / journal_name;
    if (is_there(journal)) {
        xbase::remove_file(journal);
        sync_directory(folder_);
    }
    entries_.clear();
}

void Change::reload_tables() {
    for (Table* t : tables_) try {
            t->reload();
        } catch (const std::exception&) {
            // Its file is put back; the table holds what could be read.
        }
}

void Change::stop_writes(const std::string& why) {
    env_.writes_stopped = std::string(change_not_put_back) + press_ + "\n" + why + "\n" + put_back_at_next_start;
    if (env_.on_writes_stopped) try {
            env_.on_writes_stopped();
        } catch (...) {
        }
}

void Change::end() {
    ended_ = true;
    for (Table* t : tables_) t->leave_change();
    tables_.clear();
    if (env_.open_change.change == this) env_.open_change.change = nullptr;
}

}  // namespace xbase
