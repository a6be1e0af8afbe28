#pragma once
#include <filesystem>
#include <memory>

namespace startup {

// One program per database folder: an exclusive lock on a fixed file there,
// which the operating system drops when the process ends, so that a crash
// leaves no stale lock.
class DatabaseLock {
public:
    // nullptr when another program holds the lock; throws xbase::Error when
    // the lock file cannot be made or opened.
    static std::unique_ptr<DatabaseLock> take(const std::filesystem::path& database);
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

private:
    explicit DatabaseLock(int fd) : fd_(fd) {}
    int fd_;
};

inline constexpr const char* lock_file_name = "oms.lck";

}  // namespace startup
