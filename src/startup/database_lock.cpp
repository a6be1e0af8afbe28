/*
 * Holds a database folder for one program through flock on a file there; closing the descriptor
 * gives the lock up.
 */
#include "database_lock.h"

#include "xbase/error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace startup {

std::unique_ptr<DatabaseLock> DatabaseLock::take(const std::filesystem::path& database) {
    const auto file = database / lock_file_name;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) throw xbase::Error(file.string() + ": cannot open: " + std::strerror(errno));
    // LOCK_NB makes a held lock fail at once; only a call broken by a signal is tried again.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Saved first, as close may change errno.
        int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) return nullptr;
        throw xbase::Error(file.string() + ": cannot lock: " + std::strerror(e));
    }
    return std::unique_ptr<DatabaseLock>(new DatabaseLock(fd));
}

DatabaseLock::~DatabaseLock() { ::close(fd_); }

}  // namespace startup
