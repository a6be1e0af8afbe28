/*
 * Wraps the system's file calls so that a failure becomes an exception with a path and a readable
 * reason. Operations that create, change, sync, rename or remove first ask an optional hook, which
 * can make them fail with an errno of its choice. A File owns one descriptor and keeps two paths,
 * the real one and the one shown in messages. The safe replacement of a file follows a fixed
 * order: write a temporary beside it, sync, rename over the target, sync the folder.
 */
#include "file_io.h"

#include "error.h"
#include "text.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace xbase {
namespace {

// Lets operations skip the mutex while no hook is set; the hook itself is touched only under
// hook_mutex.
std::atomic<bool> hooked{false};
std::mutex hook_mutex;
FileHook& installed_hook() {
    static FileHook hook;
    return hook;
}

// False, with errno set, when the hook makes the operation fail.
bool allowed(FileOp op, const fs::path& path, const fs::path& to = {}) {
    if (!hooked.load(std::memory_order_acquire)) return true;
    // The hook runs with the mutex held, so calls from several threads take turns, and a hook must
    // not call an operation that asks the hook again.
    std::lock_guard lock(hook_mutex);
    const FileHook& hook = installed_hook();
    // The hook may have been taken away between the flag check and the lock.
    if (!hook) return true;
    if (const int e = hook(op, path, to)) {
        errno = e;
        return false;
    }
    return true;
}

// The system's reason in the words the boxes use.
std::string why() {
    // Reads errno, so no call that could change it may come between the failure and this one.
    switch (errno) {
        case ENOSPC: return "НЕТ МЕСТА НА ДИСКЕ";
        case EDQUOT: return "ПРЕВЫШЕНА КВОТА ДИСКА";
        case EACCES:
        case EPERM: return "НЕТ ДОСТУПА";
        case ENOENT: return "НЕТ ТАКОГО ФАЙЛА ИЛИ ПАПКИ";
        case EROFS: return "ДИСК ТОЛЬКО ДЛЯ ЧТЕНИЯ";
        case EIO: return "ОШИБКА ВВОДА-ВЫВОДА";
        case EISDIR: return "ЭТО ПАПКА";
        case ENOTDIR: return "НЕ ПАПКА";
        case EMFILE:
        case ENFILE: return "СЛИШКОМ МНОГО ОТКРЫТЫХ ФАЙЛОВ";
        case EEXIST: return "ФАЙЛ УЖЕ ЕСТЬ";
        case EWOULDBLOCK: return "ФАЙЛ ЗАНЯТ";
    }
    return std::strerror(errno);
}

// flock binds the lock to the open file, not to the process: a second open of the same file
// conflicts even within one program, and closing the descriptor releases the lock.
void take_lock(int fd, File::Lock lock, const fs::path& path,
               std::chrono::milliseconds patience = std::chrono::milliseconds(0)) {
    if (lock == File::Lock::none) return;
    // Non-blocking, because a blocking flock could not honour the patience; the loop asks again
    // every 20 ms until time runs out. With zero patience a busy lock fails at once.
    int op = (lock == File::Lock::exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    const auto until = std::chrono::steady_clock::now() + patience;
    while (::flock(fd, op) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        if (errno == EWOULDBLOCK)
            throw FileFailure(path, "ТАБЛИЦА ЗАНЯТА ДРУГОЙ ПРОГРАММОЙ ИЛИ РАБОЧЕЙ ОБЛАСТЬЮ");
        throw FileFailure(path, "НЕ УДАЛОСЬ ЗАБЛОКИРОВАТЬ: " + why());
    }
}

fs::path numbered(const fs::path& beside, const std::string& tag, unsigned number, int digits) {
    char n[16];
    // Nonzero digits pad the number to six places, zero leaves it bare: 42 becomes 000042 or 42.
    std::snprintf(n, sizeof n, digits ? "%06u" : "%u", number % 1000000);
    fs::path p = beside;
    p += tag + n;
    return p;
}

}  // namespace

void set_file_hook(FileHook hook) {
    std::lock_guard lock(hook_mutex);
    installed_hook() = std::move(hook);
    hooked.store(bool(installed_hook()), std::memory_order_release);
}

File& File::operator=(File&& o) noexcept {
    if (this != &o) {
        close();
        fd_ = o.fd_;
        path_ = std::move(o.path_);
        shown_ = std::move(o.shown_);
        // The source gives up the descriptor, or its destructor would close the one now owned
        // here.
        o.fd_ = -1;
    }
    return *this;
}

File::~File() { close(); }

void File::close() {
    if (fd_ >= 0) ::close(fd_);
    // Makes a second close harmless, such as the destructor's after an explicit one.
    fd_ = -1;
}

File File::open(const fs::path& path, bool writable, Lock lock, std::chrono::milliseconds patience) {
    File f;
    f.fd_ = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (f.fd_ < 0) throw FileFailure(path, "НЕ ОТКРЫВАЕТСЯ: " + why());
    f.path_ = f.shown_ = path;
    // If the lock is refused, the exception destroys f, which closes the descriptor.
    take_lock(f.fd_, lock, path, patience);
    return f;
}

File File::create(const fs::path& path) {
    File f;
    // An existing file is emptied, unlike in create_named, which refuses to touch one.
    if (allowed(FileOp::create, path)) f.fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (f.fd_ < 0) throw FileFailure(path, "НЕ СОЗДАЕТСЯ: " + why());
    f.path_ = f.shown_ = path;
    return f;
}

File File::create_temporary(const fs::path& beside, Lock lock, mode_t mode) {
    return create_named(beside, ".tmp", 0, lock, mode);
}

File File::create_beside(const fs::path& beside, const std::string& tag, Lock lock, mode_t mode) {
    return create_named(beside, tag, 6, lock, mode);
}

File File::create_named(const fs::path& beside, const std::string& tag, int digits, Lock lock, mode_t mode) {
    std::random_device rd;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const fs::path p = numbered(beside, tag, rd(), digits);
        File f;
        // O_EXCL makes the check and the creation one step, so a file of that name is never taken
        // over; a clash only leads to another random number.
        if (allowed(FileOp::create, p)) f.fd_ = ::open(p.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (f.fd_ < 0) {
            if (errno == EEXIST) continue;
            throw FileFailure(beside, "НЕ СОЗДАЕТСЯ: " + why());
        }
        f.path_ = p;
        // Messages name the file the temporary stands for, while operations use its real path.
        f.shown_ = beside;
        take_lock(f.fd_, lock, beside);
        return f;
    }
    throw FileFailure(beside, "НЕ СОЗДАЕТСЯ ВРЕМЕННЫЙ ФАЙЛ РЯДОМ С НИМ");
}

std::uint64_t File::size() const {
    struct stat st;
    if (::fstat(fd_, &st) != 0) throw FileFailure(shown_, "НЕ ЧИТАЕТСЯ РАЗМЕР: " + why());
    return std::uint64_t(st.st_size);
}

void File::read_at(std::uint64_t offset, void* data, std::size_t n) const {
    auto* p = static_cast<char*>(data);
    while (n > 0) {
        // pread may return fewer bytes than asked, so the loop goes on from where it stopped. Zero
        // means the file ended before n bytes and is a failure: the buffer is filled whole or an
        // exception is thrown.
        ssize_t r = ::pread(fd_, p, n, off_t(offset));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) throw FileFailure(shown_, "ОШИБКА ЧТЕНИЯ" + (r < 0 ? ": " + why() : ": НЕОЖИДАННЫЙ КОНЕЦ ФАЙЛА"));
        p += r;
        n -= std::size_t(r);
        offset += std::uint64_t(r);
    }
}

void File::write_at(std::uint64_t offset, const void* data, std::size_t n) {
    // The hook is asked once for the whole write, not for each pwrite.
    if (!allowed(FileOp::write, path_)) throw FileFailure(shown_, "ОШИБКА ЗАПИСИ: " + why());
    auto* p = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t r = ::pwrite(fd_, p, n, off_t(offset));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) throw FileFailure(shown_, "ОШИБКА ЗАПИСИ: " + why());
        p += r;
        n -= std::size_t(r);
        offset += std::uint64_t(r);
    }
}

void File::truncate(std::uint64_t size) {
    // When the hook refuses, the system call is skipped and errno already holds the hook's reason.
    if (!allowed(FileOp::truncate, path_) || ::ftruncate(fd_, off_t(size)) != 0)
        throw FileFailure(shown_, "НЕ УКОРАЧИВАЕТСЯ: " + why());
}

void File::sync() {
    if (!allowed(FileOp::sync, path_) || ::fsync(fd_) != 0)
        throw FileFailure(shown_, "НЕ ЗАПИСЫВАЕТСЯ НА ДИСК: " + why());
}

void File::rename_over(const fs::path& target, bool durable) {
    rename_file(path_, target, target);
    // The open descriptor still refers to the same file, now under the target's name, so both
    // paths follow it.
    path_ = shown_ = target;
    // The new name survives a power loss only once the folder is synced; a caller passing false
    // must see to that itself.
    if (durable) sync_directory(target.parent_path());
}

void sync_directory(const fs::path& dir) {
    // A bare file name has an empty parent path, which stands for the current folder.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw FileFailure(dir, "НЕ ОТКРЫВАЕТСЯ ПАПКА: " + why());
    int r = allowed(FileOp::sync_folder, dir) ? ::fsync(fd) : -1;
    // close may overwrite errno, so the fsync failure is saved across it for the message.
    const int e = errno;
    ::close(fd);
    errno = e;
    if (r != 0) throw FileFailure(dir, "ПАПКА НЕ ЗАПИСЫВАЕТСЯ НА ДИСК: " + why());
}

void make_folders(const fs::path& dir) {
    std::error_code ec;
    if (dir.empty() || fs::is_directory(dir, ec)) return;
    // Parents come first; the recursion ends at a folder that exists or at an empty path.
    make_folders(dir.parent_path());
    // EEXIST is accepted, since another program may have made the folder after the check above.
    if (!allowed(FileOp::make_folder, dir) || (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST))
        throw FileFailure(dir, "ПАПКА НЕ СОЗДАЕТСЯ: " + why());
    sync_directory(dir.parent_path());
}

void link_file(const fs::path& from, const fs::path& to, const fs::path& shown) {
    if (!allowed(FileOp::link, from, to) || ::link(from.c_str(), to.c_str()) != 0)
        throw FileFailure(shown, "НЕ СОХРАНЯЕТСЯ ПРЕЖНИЙ ФАЙЛ: " + why());
}

void rename_file(const fs::path& from, const fs::path& to, const fs::path& shown) {
    if (!allowed(FileOp::rename, from, to) || ::rename(from.c_str(), to.c_str()) != 0)
        throw FileFailure(shown, "НЕ ЗАМЕНЯЕТСЯ: " + why());
}

bool remove_file(const fs::path& path) {
    if (allowed(FileOp::remove, path) && ::unlink(path.c_str()) == 0) return true;
    // A file already missing is no failure; the result only says whether this call removed it.
    if (errno == ENOENT) return false;
    throw FileFailure(path, "НЕ УДАЛЯЕТСЯ: " + why());
}

void remove_quietly(const fs::path& path) noexcept {
    // For clean-up while another error is on its way: nothing may escape, or noexcept would end
    // the program.
    try {
        remove_file(path);
    } catch (...) {
    }
}

bool is_there(const fs::path& path) {
    struct stat st;
    // lstat does not follow links, so a link to nothing still counts as a taken name.
    return ::lstat(path.c_str(), &st) == 0;
}

fs::path free_name_beside(const fs::path& beside, const std::string& tag) {
    std::random_device rd;
    for (;;) {
        const fs::path p = numbered(beside, tag, rd(), 6);
        // Nothing is created here, so the name is known to be free only at the moment of the look.
        if (!is_there(p)) return p;
    }
}

void sync_files(const std::vector<fs::path>& files, const std::vector<fs::path>& folders) {
    const std::size_t all = files.size() + folders.size();
    const std::size_t threads = std::min<std::size_t>(all, 16);
    std::vector<std::exception_ptr> failed(threads);
    {
        std::vector<std::jthread> syncing;
        for (std::size_t t = 0; t < threads; ++t)
            syncing.emplace_back([&files, &folders, &failed, t, threads, all] {
                // Files and folders form one numbered list, files first, and each thread takes
                // every threads-th item: with 20 items and 16 threads, thread 0 takes 0 and 16. A
                // thread stops at its own first failure and writes only its own slot, so no lock
                // is needed.
                for (std::size_t i = t; i < all && !failed[t]; i += threads) try {
                        if (i < files.size()) File::open(files[i], false, File::Lock::none).sync();
                        else sync_directory(folders[i - files.size()]);
                    } catch (...) {
                        failed[t] = std::current_exception();
                    }
            });
    }
    // The closing brace above has joined all the threads, so the slots are final; one failure is
    // reported, that of the lowest thread.
    for (const std::exception_ptr& f : failed)
        if (f) std::rethrow_exception(f);
}

std::optional<fs::path> find_ignoring_case(const fs::path& path) {
    std::error_code ec;
    // The exact spelling wins over any variant.
    if (fs::exists(path, ec)) return path;
    fs::path parent = path.parent_path();
    std::string name = path.filename().string();
    if (name.empty()) return std::nullopt;
    fs::path dir = parent;
    // A missing parent is itself looked up without regard to case, so Base/A.DBF can find
    // base/a.dbf. The comparison with path stops the recursion at the root.
    if (!parent.empty() && parent != path && !fs::exists(parent, ec)) {
        auto found = find_ignoring_case(parent);
        if (!found) return std::nullopt;
        dir = *found;
    }
    // With ec given, a folder that cannot be read yields no entries and so nullopt, not an
    // exception.
    for (const auto& entry : fs::directory_iterator(dir.empty() ? fs::path(".") : dir, ec))
        if (equal_ignoring_case(entry.path().filename().string(), name)) return dir.empty() ? entry.path().filename() : dir / entry.path().filename();
    return std::nullopt;
}

std::optional<fs::path> denied_on_the_way(const fs::path& path) {
    // Climbs from the path to the nearest part that stat can reach. A folder that may not be
    // entered hides what is below it, so the climb stops at that folder and the access check names
    // it.
    for (fs::path p = path.empty() ? fs::path(".") : path;; p = p.parent_path()) {
        struct stat st;
        if (::stat(p.c_str(), &st) == 0) {
            // A folder must be both listed and entered; a file only read.
            const int need = S_ISDIR(st.st_mode) ? R_OK | X_OK : R_OK;
            if (::access(p.c_str(), need) != 0) return p;
            return std::nullopt;
        }
        if (!p.has_relative_path() || p.parent_path() == p) return std::nullopt;
    }
}

void remove_case_variants(const fs::path& path) { remove_case_variants(std::vector<fs::path>{path}); }

void remove_case_variants(const std::vector<fs::path>& paths) {
    // Grouped so that each folder is read once, however many names are wanted in it.
    std::map<fs::path, std::vector<std::string>> names;  // by folder
    for (const fs::path& p : paths) names[p.parent_path()].push_back(p.filename().string());
    for (const auto& [dir, wanted] : names) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dir.empty() ? fs::path(".") : dir, ec)) {
            const std::string name = entry.path().filename().string();
            // The exact spelling matches too, so it is removed along with its variants.
            if (std::none_of(wanted.begin(), wanted.end(), [&](const std::string& w) { return equal_ignoring_case(name, w); }))
                continue;
            remove_file(entry.path());
        }
    }
}

void write_file_atomically(const fs::path& path, const std::string& bytes, mode_t mode) {
    File f = File::create_temporary(path, File::Lock::none, mode);
    try {
        f.write_at(0, bytes.data(), bytes.size());
        // Synced before the rename, so the target name never leads to contents that have not
        // reached the disk.
        f.sync();
        fs::path temp = f.path();
        std::error_code ec;
        // Clears away names that differ from the target only in case. The target itself is left
        // for the rename to replace in one step, and a variant that cannot be removed does not
        // stop the write.
        for (const auto& entry : fs::directory_iterator(path.parent_path().empty() ? fs::path(".") : path.parent_path(), ec))
            if (entry.path().filename() != path.filename() && entry.path() != temp &&
                equal_ignoring_case(entry.path().filename().string(), path.filename().string()))
                remove_quietly(entry.path());
        f.rename_over(path, false);
    } catch (...) {
        // The path changes only after a successful rename, so a failure before that removes the
        // temporary and not the target.
        remove_quietly(f.path());
        throw;
    }
    // Renamed: a failure from here on leaves the new file in place.
    sync_directory(path.parent_path());
}

void write_derived_file(const fs::path& path, const std::string& bytes) {
    // Written in place and not synced: the old contents are gone from here on, and a failed write
    // removes the partial file.
    File f = File::create(path);
    try {
        f.write_at(0, bytes.data(), bytes.size());
    } catch (...) {
        remove_quietly(f.path());
        throw;
    }
}

}  // namespace xbase
