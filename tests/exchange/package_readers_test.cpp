// The readers of packages: every package taken in its order, whatever the
// number of readers, each with its own refusal, and no more read ahead than
// allowed.
#include "exchange/package_readers.h"

#include "exchange/report_tables.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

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
        EXPECT_THROW(pool.take(), std::logic_error);
    }
}

// A pool left before its packages are taken stops its readers and ends.
TEST(PackageReaders, APoolLeftEarlyStopsItsReaders) {
    Scratch dir;
    std::vector<exchange::PackageJob> jobs;
    const fs::path file = dir.dir / "OMS_088_01.ZIP";
    exchange::write_zip(file, Report{}.members(dir.dir / "t"), exchange::Encryption::aes256, "demo");
    for (int i = 0; i < 100; ++i) jobs.push_back({file, "OMS_088_01.ZIP"});
    exchange::PackageReaders pool(jobs, settings(), 4);
    EXPECT_TRUE(pool.take().checked.package);
}
