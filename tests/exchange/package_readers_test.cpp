// The readers of packages: every package taken in its order, whatever the
// number of readers, each with its own refusal, and no more read ahead than
// allowed.
#include "exchange/package_readers.h"

#include "exchange/report_tables.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <set>

namespace {

namespace fs = std::filesystem;

// The files of a folder opened since the watch began.
class FilesOpened {
public:
    // The descriptor is non-blocking because names() reads until the queue is empty; a blocking
    // read would then wait for an event that might not come.
    explicit FilesOpened(const fs::path& dir) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ < 0 || ::inotify_add_watch(fd_, dir.c_str(), IN_OPEN) < 0) ADD_FAILURE() << "no watch on " << dir;
    }
    ~FilesOpened() {
        if (fd_ >= 0) ::close(fd_);
    }
    FilesOpened(const FilesOpened&) = delete;
    FilesOpened& operator=(const FilesOpened&) = delete;

    // Drains the queued events into names_ and returns the names gathered so far. A second call
    // adds later openings to the earlier ones, and a file opened twice counts once.
    std::set<std::string> names() {
        alignas(inotify_event) char events[64 * 1024];
        for (ssize_t n; fd_ >= 0 && (n = ::read(fd_, events, sizeof events)) > 0;)
            for (const char* e = events; e < events + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(e);
                if (event->mask & IN_Q_OVERFLOW) ADD_FAILURE() << "events lost";
                // An event about the watched folder itself carries no name, so its length is zero
                // and it is passed over.
                if (event->len) names_.insert(event->name);
                // Events differ in size: a fixed header is followed by `len` bytes of padded name.
                // Stepping by the header alone would land inside the name.
                e += sizeof(inotify_event) + event->len;
            }
        return names_;
    }

private:
    int fd_;
    std::set<std::string> names_;
};

exchange::ReadSettings settings() {
    exchange::ReadSettings s;
    s.password = "demo";
    s.member_limit = 64u << 20;
    s.targets.resize(3);  // no cell goes anywhere: none is tested for a fit
    return s;
}

}  // namespace

TEST(PackageReaders, EveryPackageComesInItsOrderWithItsOwnOutcome) {
    Scratch dir;
    std::vector<exchange::PackageJob> jobs;
    std::vector<std::string> expected;
    for (int i = 0; i < 40; ++i) {
        Report r;
        r.lpu = (i < 10 ? "0" : "") + std::to_string(i);
        const std::string name = "OMS_088_" + r.lpu + ".ZIP";
        const fs::path file = dir.dir / name;
        // The forty jobs cycle through four outcomes, ten of each: 0 is good, 1 is listed under
        // another organisation's name, 2 has a wrong password, 3 has no file. Package 5 is thus
        // kind 1, and its refusal ends in "05".
        const int kind = i % 4;
        if (kind == 3) {
            jobs.push_back({dir.dir / "gone.ZIP", name});  // no file at all
            expected.push_back("ФАЙЛ НЕ ЯВЛЯЕТСЯ УПАКОВАННЫМ ОТЧЕТОМ ИЛИ ПОВРЕЖДЕН !!!");
            continue;
        }
        exchange::write_zip(file, r.members(dir.dir / ("t" + r.lpu)), exchange::Encryption::aes256,
                            kind == 2 ? "nope" : "demo");
        jobs.push_back({file, kind == 1 ? "OMS_088_99.ZIP" : name});
        expected.push_back(kind == 0   ? r.lpu
                           : kind == 1 ? "КОД ОРГАНИЗАЦИИ В ОТЧЕТЕ НЕ СООТВЕТСТВУЕТ ИМЕНИ ФАЙЛА: " + r.lpu
                                       : "НЕВЕРНЫЙ ПАРОЛЬ УПАКОВАННОГО ФАЙЛА !!!");
    }
    // One reader, a few and many must yield the same sequence from the same jobs.
    for (unsigned readers : {1u, 3u, 16u}) {
        exchange::PackageReaders pool(jobs, settings(), readers);
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            const exchange::ReadPackage p = pool.take();
            const std::string outcome = p.checked.package ? p.checked.package->lpu_cod : p.checked.refusal;
            EXPECT_EQ(outcome, expected[i]) << readers << " readers, package " << i;
            if (p.checked.package) {
                EXPECT_EQ(p.file.identity, exchange::identity_of(jobs[i].file));
            }
        }
        // Taking once more than there are jobs is an error of the caller and throws; it does not
        // wait.
        EXPECT_THROW(pool.take(), std::logic_error);
    }
}

// A pool left before its packages are taken stops its readers and ends:
// none opens a package beyond the look-ahead of the one taken.
TEST(PackageReaders, APoolLeftEarlyStopsItsReaders) {
    Scratch dir;
    const fs::path made = dir.dir / "made.ZIP", packages = dir.dir / "packages";
    exchange::write_zip(made, Report{}.members(dir.dir / "t"), exchange::Encryption::aes256, "demo");
    fs::create_directories(packages);
    std::vector<exchange::PackageJob> jobs;
    for (int i = 0; i < 100; ++i) {
        const fs::path file = packages / ("OMS_088_01." + std::to_string(i) + ".ZIP");
        fs::copy_file(made, file);
        jobs.push_back({file, "OMS_088_01.ZIP"});
    }
    // The watch starts after the copies are made, so that their own openings are not counted.
    FilesOpened opened(packages);
    std::size_t look_ahead = 0;
    {
        exchange::PackageReaders pool(jobs, settings(), 4);
        // The bound follows the number of readers the pool reports. With four it is 8, so at most
        // 9 of the 100 files may have been opened.
        look_ahead = 2 * pool.readers();
        EXPECT_TRUE(pool.take().checked.package);
    }
    const std::set<std::string> read = opened.names();
    EXPECT_GE(read.size(), 1u);
    EXPECT_LE(read.size(), 1 + look_ahead);
}
