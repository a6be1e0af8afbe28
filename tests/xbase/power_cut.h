#pragma once
// A power cut at the file layer, for tests. From its start it keeps a model
// of what the disk holds for sure below a folder: per file, the bytes it
// had when it was last synced; per folder, the names it had when it was
// last synced, and the name operations made in it since. The cut comes
// before a chosen operation: that one and every later one fails as a dead
// disk would (EIO), so nothing more changes. The disk may then come back
// in several ways, each an outcome that `restore` lays out in the folder:
// what was synced alone; everything as the program left it; and, per
// folder, what was synced with one single name operation of it that was
// not (a rename kept without the link before it, a removal kept alone).
// Every operation below the folder must go through the file layer: one that
// did not shows as a name the model does not hold (`unmodelled`).
#include "xbase/file_io.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

class PowerCut {
public:
    // What is below `root` now counts as synced.
    explicit PowerCut(fs::path root);
    ~PowerCut();
    PowerCut(const PowerCut&) = delete;
    PowerCut& operator=(const PowerCut&) = delete;

    // The cut comes before the n-th operation from now (1: the first).
    void cut_at(std::size_t n) { cut_at_ = seen_ + n; }
    // The cut comes now.
    void cut_now();
    // The hook goes (the model stays, for `restore`).
    void stop();
    bool cut() const { return cut_; }
    // The operations seen, the one cut at included.
    std::size_t operations() const { return seen_; }

    std::size_t outcomes() const { return 2 + single_.size(); }
    std::string outcome_name(std::size_t k) const;
    // Lays out below the root what outcome `k` leaves (the hook is off), its
    // files (index files aside) by their paths below the root, folders with a
    // "/" behind them.
    void restore(std::size_t k) const;
    std::map<std::string, std::string> outcome_files(std::size_t k) const;
    // Names of the disk at the cut that the model does not hold, or holds
    // and the disk does not: operations that went around the file layer.
    std::vector<std::string> unmodelled() const { return unmodelled_; }

private:
    enum class Kind { file, folder };
    struct Node {
        std::uint64_t id = 0;
        Kind kind = Kind::file;
    };
    using Listing = std::map<std::string, Node>;  // by name
    struct NameOp {
        std::string name, to;  // `to`: a rename's new name
        enum { create, rename, link, remove } kind;
        Node node;
    };
    struct Disk {
        std::map<fs::path, Listing> folders;        // by path below the root
        std::map<std::uint64_t, std::string> bytes;  // by file
    };

    int seen(xbase::FileOp op, const fs::path& path, const fs::path& to);
    void resolve();
    bool below(const fs::path& p, fs::path& folder, std::string& name) const;
    Node* current(const fs::path& folder, const std::string& name);
    void read_tree(const fs::path& dir, const fs::path& rel, Disk& disk, bool model_ids);
    void snapshot();
    void lay_out(const Disk& disk) const;
    Disk synced_with(const fs::path* folder, const NameOp* op) const;
    Disk outcome(std::size_t k) const;

    fs::path root_;
    std::size_t seen_ = 0, cut_at_ = 0;
    bool cut_ = false;
    std::uint64_t next_id_ = 1;
    std::map<fs::path, Listing> now_;                 // the names as the program left them
    std::map<fs::path, Listing> synced_names_;        // as the folders were last synced
    std::map<fs::path, std::vector<NameOp>> unsynced_;
    std::map<std::uint64_t, std::string> synced_bytes_;
    // The operation whose effect is read off the disk at the next one.
    struct Pending {
        xbase::FileOp op;
        fs::path path, to;
    };
    std::vector<Pending> pending_;
    Disk at_cut_;
    std::vector<std::pair<fs::path, NameOp>> single_;
    std::vector<std::string> unmodelled_;
};

// A press met by a power cut at each of its file operations in turn, and
// after its last; after each outcome of each cut a start (`start`) must
// leave every file (as `files` reads them) as before the press or as after
// it. Each distinct state a cut leaves with a journal is also started with
// a power cut at each operation of that start in turn, and every outcome
// of those started again. `root` holds the site before the press; each run
// begins from a copy of it.
struct CutPress {
    // The run over the site (its tables open), ready for the press; it is
    // destroyed after the cut, as a dead program leaves it.
    std::function<std::shared_ptr<void>(const fs::path& root)> open;
    std::function<void(void* run)> run;  // the press; its failures are its own
    std::function<void(const fs::path& root)> start;
    std::function<std::map<std::string, std::string>(const fs::path& root)> files;
    fs::path database = {};  // the folder of the journal, below the root
};
struct CutCounts {
    std::size_t cuts = 0, states = 0, start_cuts = 0;
};
CutCounts expect_power_cuts_leave_before_or_after(const fs::path& root, const CutPress& press);

// A journal that a crash left in `folder` put back again and again: `saved`
// holds `root` as the crash left it, which each run lays out in `root` anew. The
// put-back (`start`) runs twice, its removal of the journal failing the
// first time, so that the next start meets the journal again; and it runs
// cut at each of its operations in turn, the disk as it left it (as a kill
// leaves it), and then again to the end. Each time every file (as `files`
// reads them) ends as `before`. Gives how many cuts the put-back met.
std::size_t expect_put_back_repeatable(const fs::path& saved, const fs::path& root, const fs::path& folder,
                                       const std::function<void(const fs::path& root)>& start,
                                       const std::function<std::map<std::string, std::string>(const fs::path&)>& files,
                                       const std::map<std::string, std::string>& before, const std::string& at);
// `to` made a copy of `from`, whatever it held.
void copy_over(const fs::path& from, const fs::path& to);
