#pragma once
#include "environment.h"
#include "file_io.h"
#include "journal.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace xbase {

class Table;

// What a write says once a change could not be put back, or once one
// happened without the disk keeping its end.
inline constexpr const char* writes_stopped_text = "ЗАПИСЬ НЕВОЗМОЖНА ДО ПЕРЕЗАПУСКА ПРОГРАММЫ";
// The stop box of a change that could not be put back: the press follows.
inline constexpr const char* change_not_put_back = "НЕЗАВЕРШЕННАЯ ОПЕРАЦИЯ НЕ ОТМЕНЕНА: ";
inline constexpr const char* put_back_at_next_start = "ОНА БУДЕТ ОТМЕНЕНА ПРИ СЛЕДУЮЩЕМ ЗАПУСКЕ";
// The stop box of a change that happened while its folder failed to reach
// the disk after the journal's removal: the press, then the folder and why.
inline constexpr const char* change_written = "ОПЕРАЦИЯ ЗАПИСАНА: ";
// A file a press would write outside its change's folder (a program fault).
inline constexpr const char* outside_the_folder = "ФАЙЛ ВНЕ ПАПКИ БАЗЫ ДАННЫХ";

// One change over several files, as one press makes it: the files hold
// everything it wrote or nothing of it, after a failed write and after the
// program was killed or the power cut. Its rules and states stand at the
// head of change.cpp, the journal's at the head of journal.cpp.
//
//     Change change(env, database_folder, "в АРХИВ ЛПУ");
//     ... the press's writes ...
//     change.commit();        // before the box that reports the outcome
//
// While it is open, the tables of `env` hold their changes in memory; they
// reach the files at its write points: a table's close, a read of table
// files by their path (`WorkAreas::commit_all`, `Table::open` of a file it
// holds) and its end. Leaving it without `commit` (an exception) puts
// everything back.
class Change {
public:
    enum class State {
        joined,     // part of an open change, or changes switched off: holds nothing of its own
        open,       // holding the press's writes; its journal, once made, is on the disk
        failed,     // a write failed and everything was put back (or writes were stopped)
        committed,  // the journal's name is gone from its folder: the change happened
        left,       // put back because it was left without its commit
    };

    // Opens the change of the press named `press` (the start's notice names
    // it) with its journal in `folder`. A change opened while another is
    // open is part of that one: its commit and its destruction do nothing.
    // With the environment's changes switched off, nothing is held and the
    // writes go to the files at once, as without a change. Throws Error when
    // a journal is in the folder or writes were stopped.
    Change(Environment& env, const fs::path& folder, std::string press);
    // Without its commit: everything is put back and the tables reloaded.
    ~Change();
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;

    // The end: the records first changed inside it committed, the last
    // write point, the files synced, the journal removed (the change has
    // then happened) and its folder synced, the kept old files removed. A
    // failure before the journal's removal puts everything back and throws.
    void commit();
    // Writes what the tables hold (a press about to read files by their
    // path in a way the engine does not see).
    void write_point();
    // A file that is not a table (a kept package copy, an extracted member),
    // created or replaced by the change: written now under a name of the
    // journal's own and renamed at the next write point; a put-back removes
    // it or brings the old one back.
    void put_file(const fs::path& path, const std::string& bytes);
    // The same for a name that no spelling holds yet, as the caller knows
    // from its own listing of the folder: the folder is not searched.
    void put_new_file(const fs::path& path, const std::string& bytes);
    // A file that is not a table, removed by the change (any spelling of its
    // name): it goes at the next write point, a link keeping it until the
    // end; a put-back brings it back. Nothing when no spelling is there.
    void remove_file(const fs::path& path);

    State state() const { return state_; }
    // The change that the tables of `env` hold their changes for: open, not
    // switched off, the outermost.
    static Change* open_in(const Environment& env);

private:
    friend class Table;

    // A plain file written anew whose rename waits for the next write point,
    // or one whose removal waits for it.
    struct Staged {
        fs::path target;  // its own name
        fs::path old;     // the spelling it replaces; empty when none
        File file;        // the new file under the journal's name; none for a removal
    };

    // Throws Error naming `path` once the change failed.
    void require_open(const fs::path& path) const;
    // Puts the change back and throws a program fault naming `path` when it
    // lies outside the change's folder.
    void require_inside(const fs::path& path);
    void join(Table& t);
    void leave(Table& t);
    bool holds(const fs::path& path) const;
    // Runs the write point when the change holds the file at `path`.
    void before_reading(const fs::path& path);
    // The entry of a new file `file` that is to replace `old` (none when
    // empty) under the name `target`; the name that keeps the old one is
    // chosen here.
    JournalEntry entry_for(const fs::path& target, const fs::path& old, const File& file) const;
    // Writes `bytes` beside `path` to be renamed over `old` (none when empty).
    void stage(const fs::path& path, const std::string& bytes, const std::optional<fs::path>& old);
    // A file put or removed before, whose later bytes or removal (of the
    // spelling `removed`) replace it.
    void unstage(const fs::path& path, const fs::path& removed = {});
    // The links that keep the old files of a write point's new and removed
    // files, each folder that got one synced once.
    void link_kept(const std::vector<const JournalEntry*>& files);
    // Renames a new file over its target once its old one is kept, or
    // removes the old one.
    void rename_staged(File& file, const JournalEntry& entry);
    // A write that failed: everything put back, the tables reloaded, and
    // the error thrown naming the file `blame` (a table's own name); a
    // program fault is thrown as one.
    [[noreturn]] void fail(const std::exception& e, const fs::path& blame);
    void put_everything_back();
    void reload_tables();
    void stop_writes(const std::string& text);
    void end(State state);
    void written(const fs::path& p) { written_.insert(p); }

    Environment& env_;
    fs::path folder_;
    std::string press_;
    State state_ = State::joined;
    JournalWriter journal_;
    std::vector<Table*> tables_;         // open tables that hold or held changes of it
    std::vector<Staged> staged_files_;   // plain files waiting for their rename
    std::set<fs::path> written_;         // files to sync at the end
    std::map<fs::path, fs::path> renamed_in_;  // folders to sync at the end, with a file renamed there
    std::vector<fs::path> kept_;         // old files kept by a link until the end
};

}  // namespace xbase
