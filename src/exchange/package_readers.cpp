/*
 * Reads package files and checks them on worker threads, then hands the results over in the order
 * of the jobs. A worker claims the next index under mutex_, reads and checks without the lock, and
 * puts the result into that index of done_; take waits for the slot at taken_, empties it and so
 * lets the workers move on. jobs_ and settings_ stay unchanged while the threads run and need no
 * lock, unlike the counters, the slots and stopping_. One condition variable serves both sides,
 * hence notify_all.
 */
#include "package_readers.h"

#include "texts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <exception>

namespace exchange {
namespace {

FileIdentity identity(const struct stat& st) {
    return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::uint64_t(st.st_size),
            std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

ReadPackage read_and_check(const PackageJob& job, const ReadSettings& s) {
    ReadPackage out;
    out.file = read_package_file(job.file, s.member_limit);
    if (!out.file.refusal.empty()) {
        // Copied so that the caller finds the reason in checked, whichever step failed.
        out.checked.refusal = out.file.refusal;
        return out;
    }
    out.checked = check_package(read_zip(out.file.bytes, member_names(s.form), s.password, s.member_limit, Plain::refused),
                                s.form, job.name, s.environment, s.targets);
    return out;
}

// The run's switches as a reader needs them: no clock.
ReadSettings for_readers(ReadSettings s) {
    s.environment.today = {};
    return s;
}

}  // namespace

std::optional<FileIdentity> identity_of(const std::filesystem::path& file) {
    struct stat st;
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    return identity(st);
}

PackageFile read_package_file(const std::filesystem::path& file, std::uint64_t member_limit) {
    PackageFile out;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    // The status comes from the open descriptor, not the path, so the identity and the bytes
    // belong to the same file even if another takes its place meanwhile.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) ::close(fd);
        out.refusal = texts::not_a_zip;
        return out;
    }
    out.identity = identity(st);
    // With a limit of 1 MiB a file may have up to 4 MiB. The test stands before the resize, so an
    // oversized file costs no memory.
    if (std::uint64_t(st.st_size) > 3 * member_limit + (1u << 20)) {
        ::close(fd);
        out.refusal = texts::package_too_large;
        return out;
    }
    out.bytes.resize(std::size_t(st.st_size));
    std::size_t got = 0;
    // A read may return fewer bytes than asked, so it repeats until the buffer is full; 0 or -1
    // ends the loop and adds nothing to got. An empty file skips the loop.
    for (ssize_t n = 1; got < out.bytes.size() && n > 0; got += n > 0 ? std::size_t(n) : 0)
        n = ::read(fd, out.bytes.data() + got, out.bytes.size() - got);
    // A file that grew while it was read is read as it stood at the stat.
    ::close(fd);
    if (got != out.bytes.size()) {
        out.bytes.clear();
        out.refusal = texts::not_a_zip;
    }
    return out;
}

unsigned reader_count(std::size_t packages) {
    // hardware_concurrency may return 0 when the count is unknown. With 8 cores, 3 packages get 3
    // readers.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return unsigned(std::min<std::size_t>(cores, std::max<std::size_t>(1, packages)));
}

PackageReaders::PackageReaders(std::vector<PackageJob> jobs, ReadSettings settings, unsigned readers)
    : jobs_(std::move(jobs)), settings_(for_readers(std::move(settings))), done_(jobs_.size()) {
    readers = std::max(1u, std::min<unsigned>(readers, unsigned(std::max<std::size_t>(1, jobs_.size()))));
    ahead_ = 2 * std::size_t(readers);
    if (jobs_.empty()) return;
    // The threads start last, once done_ and ahead_ have the values they read.
    for (unsigned i = 0; i < readers; ++i) threads_.emplace_back([this] { read_from_queue(); });
}

PackageReaders::~PackageReaders() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void PackageReaders::read_from_queue() {
    for (;;) {
        std::size_t job = 0;
        {
            std::unique_lock lock(mutex_);
            // With 2 readers ahead_ is 4: jobs 0 to 3 can start at once, and job 4 waits for the
            // first take. This bounds the packages held in memory.
            changed_.wait(lock, [this] { return stopping_ || next_job_ >= jobs_.size() || next_job_ < taken_ + ahead_; });
            if (stopping_ || next_job_ >= jobs_.size()) return;
            job = next_job_++;
        }
        ReadPackage read;
        // An exception leaving a thread would end the program, and an unfilled slot would keep
        // take waiting forever, so each failure becomes a result.
        try {
            read = read_and_check(jobs_[job], settings_);
        } catch (const std::exception& e) {
            read = {};
            read.checked.refusal = std::string(texts::not_a_zip) + " " + e.what();
        } catch (...) {
            read = {};
            read.checked.refusal = texts::not_a_zip;
        }
        {
            std::lock_guard lock(mutex_);
            done_[job] = std::move(read);
        }
        changed_.notify_all();
    }
}

ReadPackage PackageReaders::take() {
    std::unique_lock lock(mutex_);
    if (taken_ >= jobs_.size()) throw std::logic_error("no package left to take");
    changed_.wait(lock, [this] { return done_[taken_].has_value(); });
    ReadPackage out = std::move(*done_[taken_]);
    done_[taken_].reset();
    ++taken_;
    lock.unlock();
    changed_.notify_all();
    return out;
}

}  // namespace exchange
