#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "error.h"

namespace xbase {

namespace fs = std::filesystem;

// An operation on a file that failed: its text is the file's name and what
// failed, as the system said it.
class FileFailure : public Error {
public:
    FileFailure(const fs::path& file, const std::string& detail)
        : Error(file.string() + ": " + detail), file_(file), detail_(detail) {}
    const fs::path& file() const { return file_; }
    const std::string& detail() const { return detail_; }

private:
    fs::path file_;
    std::string detail_;
};

// An operation that changes a file, as a test's hook sees it.
enum class FileOp { create, write, truncate, sync, sync_folder, rename, link, remove, make_folder };

// Sees every operation of this file layer that changes a file, in order,
// before it is made (`to` is the new name of a rename or a link): 0 lets it
// go on, an errno value makes it fail as the system call would have failed.
// The hook may end the process itself. Tests only: the product sets none.
using FileHook = std::function<int(FileOp op, const fs::path& path, const fs::path& to)>;
// Installs the hook for the whole process; an empty one removes it. Its
// calls are serialised (files are synced on several threads).
void set_file_hook(FileHook hook);

// A file descriptor with whole-file locks that belong to the open file
// description (flock), so that a second handle in the same process meets
// them too.
class File {
public:
    enum class Lock { none, shared, exclusive };

    File() = default;
    File(File&& o) noexcept : fd_(o.fd_), path_(std::move(o.path_)), shown_(std::move(o.shown_)) { o.fd_ = -1; }
    File& operator=(File&& o) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    // A lock held elsewhere is waited for up to `patience`, then refused.
    static File open(const fs::path& path, bool writable, Lock lock,
                     std::chrono::milliseconds patience = std::chrono::milliseconds(0));
    // Creates `path` for writing, emptying it if it is there; no lock.
    static File create(const fs::path& path);
    // A new empty file in the folder of `beside`, to be renamed over it:
    // `beside` with ".tmp" and digits behind it. Its errors name `beside`.
    static File create_temporary(const fs::path& beside, Lock lock, mode_t mode = 0644);
    // The same under `beside` + `tag` + six digits, a name of the caller's
    // own kind.
    static File create_beside(const fs::path& beside, const std::string& tag, Lock lock, mode_t mode = 0644);

    bool is_open() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const fs::path& path() const { return path_; }
    // The name its errors give: the file a temporary one is to replace.
    const fs::path& shown() const { return shown_; }
    std::uint64_t size() const;
    void read_at(std::uint64_t offset, void* data, std::size_t n) const;
    void write_at(std::uint64_t offset, const void* data, std::size_t n);
    void truncate(std::uint64_t size);
    void sync();
    // Renames this file over `target` and syncs the folder; the handle and
    // its lock then belong to `target`.
    void rename_over(const fs::path& target, bool durable = true);
    void close();

private:
    static File create_named(const fs::path& beside, const std::string& tag, int digits, Lock lock, mode_t mode);
    int fd_ = -1;
    fs::path path_;
    fs::path shown_;
};

void sync_directory(const fs::path& dir);
// Makes `dir` and every folder above it that is missing, each synced in its
// parent before the next is made, so that a file put into it later and
// synced cannot outlive its folder on the disk. Throws Error naming the
// folder that could not be made.
void make_folders(const fs::path& dir);
// Gives the file `from` the second name `to` (a hard link; `to` must not be
// there). Throws Error naming `shown`.
void link_file(const fs::path& from, const fs::path& to, const fs::path& shown);
// Renames `from` over `to`, not synced. Throws Error naming `shown`.
void rename_file(const fs::path& from, const fs::path& to, const fs::path& shown);
// Removes a file; false when it was not there. Throws Error naming it.
bool remove_file(const fs::path& path);
// The same for what a failure leaves behind: a removal that fails is left
// to the next start.
void remove_quietly(const fs::path& path) noexcept;
// Whether a file (or anything else) has that name.
bool is_there(const fs::path& path);
// `beside` + `tag` + six digits that name no file yet.
fs::path free_name_beside(const fs::path& beside, const std::string& tag);
// Every file on the disk, and every folder given, synced side by side so
// that the file system can write them out in one commit. Throws Error
// naming a file or folder that failed.
void sync_files(const std::vector<fs::path>& files, const std::vector<fs::path>& folders = {});

// The existing file that `path` names when letter case is not counted, in
// its folder and in every folder above it.
std::optional<fs::path> find_ignoring_case(const fs::path& path);

// The nearest part of `path` (the file itself, else the folders above it)
// that exists but cannot be read: a file not readable, a folder that cannot
// be listed. Nothing when the nearest existing part can be read.
std::optional<fs::path> denied_on_the_way(const fs::path& path);

// Removes every file of the folder whose name differs from `path`'s only in
// letter case (and `path` itself), so that the file written next is the only
// spelling left.
void remove_case_variants(const fs::path& path);
// The same for several paths, listing each folder once.
void remove_case_variants(const std::vector<fs::path>& paths);

// Writes a whole file through a temporary one, synced and renamed over it.
// `mode` is the new file's permission (0600 for secrets).
void write_file_atomically(const fs::path& path, const std::string& bytes, mode_t mode = 0644);
// Writes a file that is rebuilt whenever it is needed (an index file), in
// place and not synced, under a name whose every spelling the caller has
// removed: a file renamed over an old one, or emptied, is written out to the
// disk at once by some file systems, which costs more than the writing. A
// write that fails takes the file away.
void write_derived_file(const fs::path& path, const std::string& bytes);

}  // namespace xbase
