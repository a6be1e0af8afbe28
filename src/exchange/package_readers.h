#pragma once
#include "package_check.h"

#include "xbase/environment.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace exchange {

// What tells one file from another that took its place: the disk's file,
// its size and its modification time.
struct FileIdentity {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modified_ns = 0;
    bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> identity_of(const std::filesystem::path& file);

// A package file read whole, or why it could not be.
struct PackageFile {
    std::string bytes;
    FileIdentity identity;
    std::string refusal;  // empty when read
};
// Files over the size that three members at the limit and their zip
// headers could fill are refused unread.
PackageFile read_package_file(const std::filesystem::path& file, std::uint64_t member_limit);

// How a package is read and checked: what check_package needs, copied, so
// that a reader touches nothing of the run.
struct ReadSettings {
    db::Form form = db::Form::n1;
    std::string password;
    std::uint64_t member_limit = 0;
    xbase::Environment environment;  // the run's switches, without its test hooks
    std::vector<SectionTarget> targets;
};

struct PackageJob {
    std::filesystem::path file;
    std::string name;  // the package name the checks compare the code with
};

// A package read and checked: the file's bytes and identity, and the checked
// package or the refusal that names the check.
struct ReadPackage {
    PackageFile file;
    PackageCheck checked;
};

// Reads, decrypts and checks packages on threads of their own, at most twice
// as many ahead of the one taken as there are readers; the caller takes
// them in their order. A reader uses nothing but its job and the settings;
// an error in it becomes that package's refusal. The destructor stops the
// readers and waits for them.
class PackageReaders {
public:
    PackageReaders(std::vector<PackageJob> jobs, ReadSettings settings, unsigned readers);
    ~PackageReaders();
    PackageReaders(const PackageReaders&) = delete;
    PackageReaders& operator=(const PackageReaders&) = delete;

    // The next package in the jobs' order, once read; waits for it.
    ReadPackage take();
    std::size_t readers() const { return threads_.size(); }

private:
    void read_from_queue();

    std::vector<PackageJob> jobs_;
    const ReadSettings settings_;
    std::vector<std::optional<ReadPackage>> done_;
    std::size_t next_job_ = 0, taken_ = 0, ahead_ = 0;
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> threads_;
};

// The readers a run of `packages` gets on this machine.
unsigned reader_count(std::size_t packages);

}  // namespace exchange
