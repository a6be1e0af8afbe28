#pragma once
#include "xbase/file_io.h"
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

// Faults of the file layer for a test, through its hook: the N-th write or
// sync from now made to fail (as the disk would fail it), every write to a
// file, the process ended at its N-th operation; and the log of every
// operation in order. One object at a time; the hook goes with it.
class FileFaults {
public:
    struct Op {
        xbase::FileOp op;
        fs::path path, to;
    };
    using Filter = std::function<bool(const fs::path&)>;

    // Table files and the new files written beside them.
    static bool table_file(const fs::path& p) {
        std::string name = p.filename().string();
        for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
        return name.find(".dbf") != std::string::npos;
    }

    FileFaults() {
        xbase::set_file_hook([this](xbase::FileOp op, const fs::path& p, const fs::path& to) { return seen(op, p, to); });
    }
    ~FileFaults() { xbase::set_file_hook({}); }
    FileFaults(const FileFaults&) = delete;
    FileFaults& operator=(const FileFaults&) = delete;

    // The n-th write from now among those `which` takes (every one without
    // it) fails, once.
    void fail_write(int n, Filter which = {}) {
        write_countdown_ = n;
        write_filter_ = std::move(which);
    }
    // The n-th sync from now, of a file or a folder, fails once.
    void fail_sync(int n) { sync_countdown_ = n; }
    // Every write to `p` fails until mended.
    void fail_writes_to(fs::path p) { failing_path_ = std::move(p); }
    // The process ends with `_exit(status)` at its n-th operation from now,
    // before the operation.
    void exit_at(int n, int status = exit_status) { exit_countdown_ = n, exit_status_ = status; }
    void mend() {
        write_countdown_ = sync_countdown_ = exit_countdown_ = 0;
        failing_path_.clear();
    }
    // Whether an armed write or sync failed since the hook was installed,
    // and the operations logged before the first that did.
    bool fired() const { return fired_; }
    std::vector<Op> before_fault() const {
        return {log_.begin(), log_.begin() + std::ptrdiff_t(fired_ ? fired_at_ : log_.size())};
    }

    // A step of the test before each operation is judged (it may arm a
    // fault for the operation itself).
    std::function<void(const Op&)> before;

    const std::vector<Op>& log() const { return log_; }
    void clear_log() { log_.clear(); }
    // The writes logged among those `which` takes.
    std::uint64_t writes(const Filter& which = {}) const {
        std::uint64_t n = 0;
        for (const Op& o : log_) n += o.op == xbase::FileOp::write && (!which || which(o.path));
        return n;
    }
    // Writes to table files, as counted by the tests of the write path.
    std::uint64_t table_writes() const { return writes(table_file); }

    static constexpr int exit_status = 86;

private:
    int seen(xbase::FileOp op, const fs::path& p, const fs::path& to) {
        log_.push_back({op, p, to});
        if (before) before(log_.back());
        if (exit_countdown_ > 0 && --exit_countdown_ == 0) ::_exit(exit_status_);
        if (op == xbase::FileOp::write) {
            if (!failing_path_.empty() && p == failing_path_) return fail();
            if (write_countdown_ > 0 && (!write_filter_ || write_filter_(p)) && --write_countdown_ == 0) return fail();
        }
        if ((op == xbase::FileOp::sync || op == xbase::FileOp::sync_folder) && sync_countdown_ > 0 &&
            --sync_countdown_ == 0)
            return fail();
        return 0;
    }
    int fail() {
        if (!fired_) fired_at_ = log_.size() - 1;
        fired_ = true;
        return EIO;
    }

    std::vector<Op> log_;
    int write_countdown_ = 0, sync_countdown_ = 0, exit_countdown_ = 0, exit_status_ = exit_status;
    Filter write_filter_;
    fs::path failing_path_;
    bool fired_ = false;
    std::size_t fired_at_ = 0;
};
