// Every loader is one change, from the kept copy to the extract it deletes:
// a failed write or sync anywhere in it leaves every file below the
// database folder as before the press (no kept copy, the earlier extract,
// the stores, the register and the status text as they were), the stop box
// names a table, and no store notice nor "ЗАПРОС ОБРАБОТАН" was shown (a
// kill while one is shown must not undo what it told); without a failure
// the load writes what it writes with changes switched off.
#include "exchange/exchange_site.h"
#include "sections/press_faults.h"

#include "exchange/report_tables.h"
#include "xbase/journal_order.h"

#include <functional>
#include <map>
#include <memory>

namespace {

namespace fs = std::filesystem;

struct Loader {
    const char* what;
    const char* program;
    const char* edition;
    const char* package;  // its file name
    Report report;
};

const char* const notices[] = {"ВВЕДЕНО", "ОТКОРРЕКТИРОВАНО", "  ЗАПРОС ОБРАБОТАН  "};

bool notice_shown(const Site& s) {
    for (const auto& b : s.ui.boxes())
        for (const char* n : notices)
            if (b.text == n) return true;
    return false;
}

// One package's bytes for every site of a case, so that their kept copies
// compare.
const std::string& package_bytes(const Loader& l) {
    static std::map<std::string, std::string> made;
    auto it = made.find(l.what);
    if (it != made.end()) return it->second;
    Scratch dir;
    exchange::write_zip(dir / l.package, l.report.members(dir / "tables"), exchange::Encryption::aes256, "demo");
    return made.emplace(l.what, bytes_of(dir / l.package)).first->second;
}

// The site before the press: the same package loaded once before where
// asked (its stores, mark and kept copy there), another report's tables in
// INP\ as an earlier extract, the package chosen under the installation
// folder's own name, which every site spells alike.
std::unique_ptr<Site> site_before(const Loader& l, bool loaded_before = true) {
    auto s = std::make_unique<Site>(l.edition);
    const std::string edition = l.edition;
    s->app().kod0 = edition == "pr_zor_eve" ? "01" : edition == "pr_oms_smo" ? "60" : "WW";
    s->app().kod_fil = edition == "pr_oms_smo" ? "60" : "WW";
    write_file(s->outside / l.package, package_bytes(l));
    s->choose(std::string("c:\\dxv\\") + s->outside.filename().string() + "\\" + l.package);
    if (loaded_before) s->run(l.program);
    Report earlier = l.report;
    earlier.lpu = "77";
    for (const exchange::Member& m : earlier.members(s->scratch.dir / "earlier"))
        write_file(s->folders.database / "INP" / m.name, m.bytes);
    s->ui.clear();
    return s;
}

Press<Site> press_of(const Loader& l) {
    return {[l] { return site_before(l); },
            [l](Site& s) {
                if (!s.session->run_program(l.program)) {
                    EXPECT_FALSE(notice_shown(s)) << l.what << ": a notice before a failure";
                }
            }};
}

void expect_one_change(const std::vector<Loader>& loaders) {
    for (const Loader& l : loaders) {
        SCOPED_TRACE(l.what);
        const Press<Site> press = press_of(l);
        EXPECT_GT(expect_every_failure_puts_back(press), 0);
        expect_same_as_without_changes(press);
    }
}

Report of_period(const char* lpu, const char* mes) {
    Report r;
    r.lpu = lpu;
    r.mes = mes;
    return r;
}

}  // namespace

TEST(LoaderChanges, TheOrganisationsReloadsAreEachOneChange) {
    expect_one_change({{"zagr_01_tfoms", "zagr_01_tfoms", "pr_zor_eve", "OMS_088_01.ZIP", {}},
                       {"zagr_01_tfoms_st", "zagr_01_tfoms_st", "pr_zor_eve", "OMS_088_01.ZIP", {}}});
}

TEST(LoaderChanges, TheInsurersLoadIsOneChange) {
    expect_one_change({{"zagr_02_tfoms", "zagr_02_tfoms", "pr_oms_smo", "OMS_60_01.ZIP", {}}});
}

TEST(LoaderChanges, TheFundsLoadsOfFormN1AreEachOneChange) {
    expect_one_change({{"zagr_03_tfoms", "zagr_03_tfoms", "pr_oms_foms", "OMS_088_01.ZIP", {}},
                       {"zagr_03_tfoms of another period", "zagr_03_tfoms", "pr_oms_foms", "OMS_088_01.ZIP",
                        of_period("01", "3 ")},
                       {"zagr_03_tfoms_arx", "zagr_03_tfoms_arx", "pr_oms_foms", "OMS_088_01.ZIP", {}},
                       {"zagr_04_tfoms", "zagr_04_tfoms", "pr_oms_foms", "OMS_088_01.ZIP", {}}});
}

TEST(LoaderChanges, TheFundsLoadOfAnInsurersPackageIsOneChange) {
    Report n2;
    n2.form = db::Form::n2;
    n2.lpu = "60";
    expect_one_change({{"zagr_03a_tfoms", "zagr_03a_tfoms", "pr_oms_foms", "OMS_088_060.ZIP", n2}});
}

// The register's mark and the status text are written after the stores: a
// write of either that fails puts the stores back too, and no "ВВЕДЕНО"
// has claimed them.
TEST(LoaderChanges, AFailedMarkOrStatusTextPutsTheStoresBackAndNoNoticeClaimsThem) {
    const Loader fund{"zagr_03_tfoms", "zagr_03_tfoms", "pr_oms_foms", "OMS_088_01.ZIP", {}};
    for (const char* failing : {"f_zor_eve.dbf", "prom_izm.dbf"}) {
        const std::unique_ptr<Site> s = site_before(fund, false);  // new in the stores: "ВВЕДЕНО"
        s->session->areas.commit_all();
        const auto before = site_files(*s);
        FileFaults faults;
        faults.fail_writes_to(s->folders.database / failing);
        EXPECT_FALSE(s->session->run_program("zagr_03_tfoms")) << failing;
        faults.mend();
        EXPECT_EQ(s->last_box(), "ОШИБКА ТАБЛИЦЫ: " + (s->folders.database / failing).string() +
                                     ": ОШИБКА ЗАПИСИ: ОШИБКА ВВОДА-ВЫВОДА\nОПЕРАЦИЯ ОТМЕНЕНА ПОСЛЕ ОШИБКИ ЗАПИСИ")
            << failing;
        EXPECT_FALSE(notice_shown(*s)) << failing;
        EXPECT_EQ(differing(site_files(*s), before), std::vector<std::string>{}) << failing;
        for (int area : {14, 15, 17}) EXPECT_EQ(s->area(area).record_count(), 0u) << failing;
        EXPECT_EQ(s->received(), 0u) << failing << ": no copy kept";
    }
}

// The journal of a load is synced once a write point: the extract's opening
// and the end; every write of a table, and every plain file renamed or
// removed, comes after the sync of the entry that puts it back.
TEST(LoaderChanges, EveryWriteOfALoadFollowsTheSyncOfItsJournalEntry) {
    const Loader fund{"zagr_03_tfoms", "zagr_03_tfoms", "pr_oms_foms", "OMS_088_01.ZIP", {}};
    const std::unique_ptr<Site> s = site_before(fund, false);  // appended, the sender marked anew
    s->session->areas.commit_all();
    FileFaults faults;
    EXPECT_TRUE(s->session->run_program("zagr_03_tfoms"));
    EXPECT_EQ(s->last_box(), "ЗАПРОС ОБРАБОТАН УСПЕШНО:");
    const JournalOrder order = journal_order(faults.log(), s->folders.database / xbase::journal_name);
    EXPECT_EQ(order.syncs, 2);
    EXPECT_EQ(order.unguarded, std::vector<std::string>{});
    EXPECT_EQ(order.unkept, std::vector<std::string>{});
    EXPECT_GT(faults.table_writes(), 3u + 7u) << "the extract, the stores, the register and the status text";
}

// A folder the load makes for its kept copy or its extract reaches the disk
// in its parent before the first file of the change is put into it, so that
// a power cut cannot keep the file and lose its folder.
TEST(LoaderChanges, AFolderMadeForTheChangesFilesIsSyncedInItsParentFirst) {
    const Loader fund{"zagr_03_tfoms", "zagr_03_tfoms", "pr_oms_foms", "OMS_088_01.ZIP", {}};
    const std::unique_ptr<Site> s = site_before(fund, false);
    s->session->areas.commit_all();
    const fs::path inp = s->folders.database / "INP";
    fs::remove_all(inp);
    FileFaults faults;
    EXPECT_TRUE(s->session->run_program("zagr_03_tfoms"));
    EXPECT_EQ(s->last_box(), "ЗАПРОС ОБРАБОТАН УСПЕШНО:");
    std::map<fs::path, bool> made;  // each folder made: synced in its parent since
    for (const FileFaults::Op& op : faults.log()) {
        if (op.op == xbase::FileOp::make_folder) made[op.path] = false;
        if (op.op == xbase::FileOp::sync_folder)
            for (auto& [folder, synced] : made) synced = synced || folder.parent_path() == op.path;
        if (op.op == xbase::FileOp::create) {
            const auto folder = made.find(op.path.parent_path());
            if (folder != made.end()) {
                EXPECT_TRUE(folder->second) << op.path;
            }
        }
    }
    EXPECT_EQ(made.size(), 2u) << "INP and INP\\ARX";
    for (const auto& [folder, synced] : made) EXPECT_TRUE(synced) << folder;
}
