/*
 * Runs whole program starts against a scratch installation and judges them by the boxes, notices
 * and windows that a test screen recorded and by the files left in the database folder.
 * Installation::start builds the session, registers the main windows and lets start_through_frame
 * answer the identification. Tests prepare, spoil or lock something in the folder first and look
 * at the results afterwards. The later ones kill the tests' press or make its file operations
 * fail, and follow its journal into the next start by comparing file contents from before and
 * after.
 */
#include "startup/database_lock.h"
#include "startup/frame.h"
#include "startup/leftovers.h"
#include "startup/preparation.h"

#include "frame_start.h"
#include "test_installation.h"
#include "fund/main_window.h"
#include "lpu/main_windows.h"
#include "platform/test_ui.h"
#include "platform/window.h"
#include "smo/main_window.h"
#include "platform/guard.h"
#include "xbase/change_press.h"
#include "xbase/child_process.h"
#include "xbase/file_faults.h"
#include "xbase/journal.h"
#include "xbase/journal_bytes.h"
#include "xbase/scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <thread>

#include <unistd.h>

using namespace startup;

namespace {

const char* const n20 = "Индексация файла  ----> 20%";
const char* const n40 = "Индексация файла  ----> 40%";
const char* const n60 = "Индексация файла  ----> 60%";
const char* const n80 = "Индексация файла fx14_1 ----> 80%";
const char* const n85 = "Индексация файла fx14_1 ----> 85%";

// A demo installation with the reporting year 2020 and the clock on
// 10.02.2020 14:00:00.
struct Installation {
    // The order of the members matters. The folders are made from the scratch object, so it comes
    // first, and the session is destroyed before the screen and clock it was built with, because
    // members go in reverse order.
    Scratch s;
    platform::TestUi ui;
    platform::FixedClock clock{{{2020, 2, 10}, 14, 0, 0}};
    Folders folders = make_test_installation(s);
    std::unique_ptr<Session> session;

    // The identification answers with `par0` and `kod0` (and, in the window
    // that offers a recipient, the fund); the main window's exit is pressed
    // at once, or `in_main_window` runs there and ends the wait.
    Session& start(const char* program, int par0, const char* kod0, bool recipient = true,
                   std::function<void(Session&)> in_main_window = {}) {
        // On a second call the new session is built before the old one is destroyed, since the
        // assignment happens last. A test that needs the old session gone first must reset the
        // pointer itself.
        session = std::make_unique<Session>(ui, clock, folders, *find_edition(program));
        // From here on `s` is the session and hides the scratch folder member of the same name.
        Session& s = *session;
        // The main windows of all three kinds are registered whatever the program is; which of
        // them opens is then decided by the run, and the tests read it from ui.opened().
        lpu::register_main_windows(s);
        smo::register_main_window(s);
        fund::register_main_window(s);
        start_through_frame(s, ui, par0, kod0, recipient, std::move(in_main_window));
        return s;
    }

    // Joins text and title with " | ", so that an expected box can be written as one string and a
    // whole run's boxes compared as one list, order included.
    std::vector<std::string> box_texts() const {
        std::vector<std::string> out;
        for (const auto& b : ui.boxes()) out.push_back(b.text + " | " + b.title);
        return out;
    }
    bool exists(const std::string& file) const { return fs::exists(folders.database / file); }
};

const std::string farewell = "ВЫХОД ИЗ МАКЕТА!!! | ВНИМАНИЕ !!!";

}  // namespace

// After a full run each table step of the edition must be found open in its own area, under its
// alias, with as many indexes attached as the step lists and with each index file on the disk. The
// repeated notices are expected as they stand: the list is compared in order and with its
// repetitions, so leaving out or merging one fails the case.
TEST(Start, EveryEditionPreparesACompleteFolderAndRunsToTheFarewell) {
    struct Case {
        const char *program, *kod0;
        int par0;
        std::vector<std::string> notices;
        std::string ident, main, naim0;
    } cases[] = {
        {"pr_zor_eve", "01", 1, {n20, n20, n20, n20, n40, n60, n80}, "kontr_lpu", "zor_eve", ""},
        {"pr_zor_eve_k", "p3", 1, {n20, n20, n20, n20, n40, n60, n80}, "kontr_lpu", "zor_eve_kor", ""},
        {"pr_zor_eve_kor", "P3", 1, {n20, n20, n20, n20, n40, n60, n80}, "kontr_lpu", "zor_eve_korrek", ""},
        {"pr_zor_eve_foms", "58", 1, {n20, n20, n20, n20, n40, n60, n80}, "passin_lpu", "zor_eve", ""},
        {"pr_oms_smo", "58", 1, {n20, n20, n20, n20, n40, n60, n80, n85, n20, n20, n20, n20, n40, n60}, "passin_smo",
         "oms_smo", ""},
        {"pr_oms_foms", "WW", 2,
         {n20, n20, n20, n20, n40, n60, n80, n80, n85, n20, n20, n20, n20, n40, n60, n20, n40, n60, n20, n40, n60},
         "passin_smo_tfoms", "foms_oms_smo", ""},
    };
    for (const Case& c : cases) {
        Installation in;
        Session& s = in.start(c.program, c.par0, c.kod0);
        std::vector<std::string> msgs = in.ui.msgs();
        // A failed ASSERT leaves the test here, which keeps msgs[0] and begin() + 1 below from
        // reaching into an empty list.
        ASSERT_FALSE(msgs.empty()) << c.program;
        EXPECT_EQ(msgs[0], "Внимание ! проводится индексация БД---->10.02.2014:00:00") << c.program;
        EXPECT_EQ(std::vector<std::string>(msgs.begin() + 1, msgs.end()), c.notices) << c.program;
        EXPECT_EQ(in.ui.opened(), (std::vector<std::string>{c.ident, c.main})) << c.program;
        std::vector<std::string> boxes = {farewell};
        // The fund's run also reports r_1_0.dbf as absent from INP. That box does not stop it: the
        // main window still opens and the farewell comes after it.
        if (s.edition.kind == EditionKind::fund) boxes.insert(boxes.begin(), "НЕТ ОСНОВНОГО ФАЙЛА В INP(ВВЕДИТЕ) | r_1_0.dbf");
        EXPECT_EQ(in.box_texts(), boxes) << c.program;
        EXPECT_EQ(s.current_folder, in.folders.database);
        for (const TableStep& t : s.edition.tables) {
            ASSERT_NE(s.areas.table(t.area), nullptr) << c.program << " " << t.alias;
            EXPECT_EQ(s.areas.alias(t.area), t.alias);
            EXPECT_EQ(s.areas.table(t.area)->index_count(), int(t.indexes.size())) << t.alias;
            for (const auto& [file, key] : t.indexes) EXPECT_TRUE(in.exists(file)) << c.program << " " << file;
        }
        // A name is looked up only for an edition that has a lookup, so naim0 must be empty
        // exactly when the edition has none.
        EXPECT_EQ(s.app.naim0.empty(), s.edition.lookup == Lookup::none) << c.program;
    }
}

TEST(Start, TheMapsPutEachTableWhereTheWindowsLookForIt) {
    Installation in;
    Session& lpu = in.start("pr_zor_eve_foms", 1, "01");
    EXPECT_EQ(lpu.areas.alias(7), "f14_f_lpu");
    EXPECT_EQ(lpu.areas.table(1)->index_count(), 1);
    EXPECT_EQ(lpu.areas.table(4)->index_expression(4).text(), "smo+lpu_cod+god_0+kvart+mes_0");
    EXPECT_EQ(lpu.areas.alias(23), "ohib_oms");
    // The selected area, its order and its current record are part of what the main window relies
    // on: area 7 is selected, order 2 is active and the record is the organisation given at the
    // identification.
    EXPECT_EQ(lpu.areas.selected(), 7);  // the main window opens on the register row
    EXPECT_EQ(lpu.areas.table(7)->order(), 2);
    EXPECT_EQ(lpu.areas.table(7)->text("lpu_cod"), "01");

    Installation fund;
    Session& f = fund.start("pr_oms_foms", 2, "WW");
    EXPECT_EQ(f.areas.alias(17), "s_3_0");
    EXPECT_EQ(f.areas.alias(16), "prom_izm");
    EXPECT_EQ(f.areas.alias(27), "t_3_0");
    EXPECT_EQ(f.areas.selected(), 7);  // the pick list's register, as the main window opens
    // The fund's register copy holds the codes and names in code order.
    xbase::Table& copy = *f.areas.table(77);
    ASSERT_EQ(copy.fields().size(), 2u);
    EXPECT_EQ(copy.record_count(), f.areas.table(7)->record_count());
    // Records are read by number, from 1 to record_count(), so this checks the order in which they
    // are stored. Codes compare byte by byte: digits come before capitals and capitals before
    // small letters, which puts "60" before "P3" and "P3" before "p3".
    std::vector<std::string> codes;
    for (std::uint32_t n = 1; n <= copy.record_count(); ++n) codes.push_back(copy.record(n).text("lpu_cod"));
    EXPECT_EQ(codes, (std::vector<std::string>{"01", "02", "58", "60", "P3", "p3"}));  // capitals first
    EXPECT_TRUE(fs::exists(fund.folders.database / "f14_22.idx"));
}

TEST(Start, StrayFourthIndexFilesOfTheFormTwoTablesGoAtTheFundOnly) {
    for (const char* program : {"pr_oms_foms", "pr_oms_smo"}) {
        Installation in;
        // The stray files have to exist before the start, since the run itself is what removes
        // them at the fund and leaves them at the other edition.
        write_file(in.folders.database / "ss_1_0_4.idx", "stray");
        write_file(in.folders.database / "tt_2_0_4.idx", "stray");
        const bool at_fund = std::string(program) == "pr_oms_foms";
        Session& s = in.start(program, at_fund ? 2 : 1, at_fund ? "WW" : "58");
        const bool fund = s.edition.kind == EditionKind::fund;
        EXPECT_EQ(in.exists("ss_1_0_4.idx"), !fund) << program;
        EXPECT_EQ(in.exists("tt_2_0_4.idx"), !fund) << program;
    }
}

// The first case removes two files and expects one box, for smo.dbf, so the check ends at the
// first gap. The name in the box need not match the spelling on the disk: s_2_0.dbf is removed and
// s_2_0.DBF is named. That indexing has not begun is seen from the absence of notices and of
// r_1_0_1.idx.
TEST(Start, OnlyTheFirstMissingFileIsNamedAndNothingIsTouched) {
    struct Case {
        const char* program;
        std::vector<std::string> removed;
        std::vector<std::string> boxes;
    } cases[] = {
        {"pr_oms_smo", {"smo.dbf", "rr_2_0.dbf"}, {"НЕТ ОСНОВНОГО ФАЙЛА(ВВЕДИТЕ) | smo.dbf"}},
        {"pr_oms_smo", {"rr_1_0.dbf"}, {"НЕТ ОСНОВНОГО ФАЙЛА(ВВЕДИТЕ) | rr_1_0.dbf"}},
        {"pr_zor_eve", {"s_2_0.dbf"}, {"НЕТ ОСНОВНОГО ФАЙЛА(ВВЕДИТЕ) | s_2_0.DBF"}},
        {"pr_oms_foms", {"ARX/r_3_0.dbf"}, {"НЕТ ОСНОВНОГО ФАЙЛА В ARX(ВВЕДИТЕ) | r_3_0.DBF"}},
    };
    for (const Case& c : cases) {
        Installation in;
        for (const std::string& f : c.removed) fs::remove(in.folders.database / f);
        in.start(c.program, 1, "58");
        std::vector<std::string> boxes = c.boxes;
        boxes.push_back("ВВЕДИТЕ ОСНОВНЫЕ ФАЙЛЫ В БД И ПОВТОРИТЕ ЗАПУСК МОДУЛЯ | ВНИМАНИЕ !!!!");
        EXPECT_EQ(in.box_texts(), boxes) << c.program;
        EXPECT_TRUE(in.ui.msgs().empty());
        EXPECT_TRUE(in.ui.opened().empty());
        EXPECT_FALSE(in.exists("r_1_0_1.idx"));
    }
}

TEST(Start, ATableThatCannotBeReadIsSaidSoAndNothingIsTouched) {
    // Permission bits do not keep root from reading, so under root the refusal this test waits for
    // would not come.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    Installation in;
    const fs::path table = in.folders.database / "s_2_0.dbf";
    fs::permissions(table, fs::perms::none);
    in.start("pr_zor_eve", 1, "01");
    EXPECT_EQ(in.box_texts(), std::vector<std::string>{"НЕТ ДОСТУПА К ФАЙЛУ: " + table.string() + " | ВНИМАНИЕ !!!!"});
    EXPECT_FALSE(in.exists("r_1_0_1.idx"));
    // A failed EXPECT does not leave the test, so the permissions are given back even when a check
    // above has failed.
    fs::permissions(table, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(Start, ASecondStartOnTheSameFolderStopsBeforeItTouchesAnything) {
    Installation in;
    // The lock is held by the test's own process, so it must refuse a second holder inside one
    // process as well as one from another program.
    auto held = DatabaseLock::take(in.folders.database);
    ASSERT_TRUE(held);
    in.start("pr_zor_eve", 1, "01");
    ASSERT_EQ(in.ui.boxes().size(), 1u);
    EXPECT_EQ(in.ui.boxes()[0].text, "БАЗА ДАННЫХ ЗАНЯТА ДРУГОЙ ПРОГРАММОЙ: " + in.folders.database.string());
    EXPECT_EQ(in.ui.boxes()[0].icon, platform::Icon::stop);
    EXPECT_TRUE(in.ui.msgs().empty());
    EXPECT_FALSE(in.exists("r_1_0_1.idx"));
    // Once the holder lets go the lock can be taken again, which also shows that the refused start
    // kept no hold on the folder.
    held.reset();
    EXPECT_TRUE(DatabaseLock::take(in.folders.database));
}

// The number of windows tells how far the run came: 1 means it ended after the identification, 2
// that the main window opened as well. An unknown code such as "ZZ" gives an error box and then
// the farewell, while a missing recipient ends the run with the error box alone.
TEST(Start, OutcomesAfterTheIdentification) {
    struct Case {
        const char* program;
        int par0;
        const char* kod0;
        std::vector<std::string> boxes;
        std::size_t windows;
        bool recipient = true;
    } cases[] = {
        {"pr_zor_eve", 0, "", {farewell}, 1},
        {"pr_zor_eve_kor", 1, "01", {"НЕ выбрата организация для формирования отчета | ВНИМАНИЕ !!!! ОШИБКА !(нажм.кл.)"}, 1,
         false},
        {"pr_zor_eve", 1, "ZZ", {"ДАННОГО ЛПУ НЕТ В СПРАВОЧНИКЕ | ВНИМАНИЕ !!!! ОШИБКА !(нажм.кл.)", farewell}, 1},
        {"pr_oms_smo", 1, "61", {"ДАННОГО СМО НЕТ В СПРАВОЧНИКЕ | ВНИМАНИЕ !!!! ОШИБКА !(нажм.кл.)", farewell}, 1},
        {"pr_oms_foms", 1, "WW", {"НЕТ ОСНОВНОГО ФАЙЛА В INP(ВВЕДИТЕ) | r_1_0.dbf", farewell}, 1},
        {"pr_zor_eve", 1, "p3", {farewell}, 2},
    };
    for (const Case& c : cases) {
        Installation in;
        Session& s = in.start(c.program, c.par0, c.kod0, c.recipient);
        EXPECT_EQ(in.box_texts(), c.boxes) << c.program << " " << c.kod0;
        EXPECT_EQ(in.ui.opened().size(), c.windows) << c.program << " " << c.kod0;
        // The last box is the farewell with its 1000 ms, except in the case without a recipient,
        // where the error box is last and has a timeout of 0.
        EXPECT_EQ(in.ui.boxes().back().timeout_ms, c.recipient ? 1000 : 0);
        if (c.windows == 2) {
            // "p3" and "P3" are two organisations.
            EXPECT_EQ(s.areas.table(7)->text("lpu_cod"), "p3");
        }
    }
}

// Tables are handled in the edition's order, and the index files show where the run stopped: s_2_0
// has its fourth one, while s_3_0, cut to 85 fields, has not even its first.
TEST(Start, ARefusedLayoutEndsTheRunAtThatTable) {
    Installation in;
    {
        auto fields = db::razd3_rec().fields();
        fields.resize(85);
        xbase::Environment env;
        fs::remove(in.folders.database / "s_3_0.dbf");
        xbase::Table::create(in.folders.database / "s_3_0.dbf", fields, env);
    }
    in.start("pr_zor_eve", 1, "01");
    EXPECT_EQ(in.box_texts(), std::vector<std::string>{"КОЛ_ВО СТРОК В ТАБЛИЦЕ S_3_0 НЕСТАНДАРТНО:         85 | "
                                                       "ВНИМАНИЕ ! ТАБЛИЦА НЕ ОБНОВЛЕНА !"});
    EXPECT_TRUE(in.exists("s_2_0_4.idx"));
    EXPECT_FALSE(in.exists("s_3_0_1.idx"));
    EXPECT_TRUE(in.ui.opened().empty());
}

// The index files of several tables are built together; a refusal or a
// failure still leaves every table before it with new index files and every
// later one as it was, its layout included.
TEST(Start, TheTablesBeforeARefusalOrAFailureGetTheirIndexFilesAndTheLaterOnesAreNotTouched) {
    struct Case {
        const char* stopped_at;
        std::function<void(const fs::path&)> spoil;
        const char* box_begins;
        bool own_notice;  // a layout test comes before the notice, the opening after it
    } cases[] = {
        {"s_1_0",
         [](const fs::path& file) {
             auto fields = db::razd1_rec().fields();
             fields[10].name = "str_04_x";
             fs::remove(file);
             xbase::Environment env;
             xbase::Table::create(file, fields, env);
         },
         "В ТАБЛИЦЕ S_1_0 НЕТ ПОЛЯ STR_04_3", false},
        {"t_1_0", [](const fs::path& file) { write_file(file, "not a table"); }, "ОШИБКА ТАБЛИЦЫ: ", true},
    };
    for (const Case& c : cases) {
        Installation in;
        const fs::path db = in.folders.database;
        const Edition& fund = *find_edition("pr_oms_foms");
        // Each index file of the edition is filled with "old" before the start. Afterwards a file
        // that still reads "old" was not rebuilt, and any other content means it was.
        for (const TableStep& t : fund.tables)
            for (const auto& [file, key] : t.indexes) write_file(db / file, "old");
        c.spoil(db / (std::string(c.stopped_at) + ".dbf"));
        // A later table that the run would widen, with a box.
        {
            // With 67 fields t_2_0 is a table the run would widen if it got that far. It stands
            // after both stopping points, so the count must still be 67 at the end.
            auto fields = db::razd2_rec().fields();
            fields.resize(67);
            fs::remove(db / "t_2_0.dbf");
            xbase::Environment env;
            xbase::Table::create(db / "t_2_0.dbf", fields, env);
        }
        in.start("pr_oms_foms", 2, "WW");

        const auto boxes = in.box_texts();
        // The first box is the fund's report on INP, as in a normal run; the second is the one
        // that stopped the start.
        ASSERT_EQ(boxes.size(), 2u) << c.stopped_at;
        EXPECT_EQ(boxes[1].rfind(c.box_begins, 0), 0u) << boxes[1];
        EXPECT_TRUE(in.ui.opened().empty());
        std::vector<std::string> notices;
        bool before = true;
        // `before` stays true up to the stopping table and cannot become true again after it. For
        // t_1_0 the tables ahead of it must have new index files and give their notices; t_1_0
        // adds its own notice, since its opening fails after the notice, but its index files and
        // all later ones still read "old". For s_1_0 the layout is refused first, so its notice is
        // not expected.
        for (const TableStep& t : fund.tables) {
            if (t.alias == c.stopped_at && c.own_notice) notices.push_back(t.notice);
            before = before && t.alias != c.stopped_at;
            if (before && !t.notice.empty()) notices.push_back(t.notice);
            for (const auto& [file, key] : t.indexes)
                EXPECT_EQ(read_file(db / file) == "old", !before) << c.stopped_at << ": " << file;
        }
        const auto msgs = in.ui.msgs();
        EXPECT_EQ(std::vector<std::string>(msgs.begin() + 1, msgs.end()), notices) << c.stopped_at;
        xbase::Environment env;
        EXPECT_EQ(xbase::Table::open(db / "t_2_0.dbf", env, {.read_only = true, .lock = false})->fields().size(), 67u);
    }
}

TEST(Start, TheFundAddsMissingCellsAndGoesOn) {
    Installation in;
    {
        auto fields = db::razd1_rec().fields();
        // One field short of the full layout: the table goes in with 19 fields, is widened to 20
        // during the start, and the run goes on to the main window. The box about it is the second
        // one because the report on INP comes first.
        fields.resize(19);
        xbase::Environment env;
        fs::remove(in.folders.database / "r_1_0.dbf");
        xbase::Table::create(in.folders.database / "r_1_0.dbf", fields, env);
    }
    Session& s = in.start("pr_oms_foms", 2, "WW");
    EXPECT_EQ(in.box_texts().at(1), "КОЛ_ВО СТРОК В ТАБЛИЦЕ R_1_0 <= 18:         19 | ВНИМАНИЕ ! БУДЕТ ПРОВЕДЕНО ДОБАВЛЕНИЕ !");
    EXPECT_EQ(s.areas.table(11)->fields().size(), 20u);
    EXPECT_EQ(in.ui.opened().size(), 2u);
}

// A renamed or retyped cell passes the count of its ladder; the names and
// types stop the run at that table, as a refusal does.
TEST(Start, AStoreWithARenamedOrRetypedFieldEndsTheRunAtThatTable) {
    struct Case {
        const char* program;
        const char* table;
        const db::RecordLayout& layout;
        std::function<void(std::vector<xbase::FieldSpec>&)> change;
        const char* box;
    } cases[] = {
        {"pr_oms_foms", "s_1_0", db::razd1_rec(), [](auto& f) { f[10].name = "str_04_x"; },
         "В ТАБЛИЦЕ S_1_0 НЕТ ПОЛЯ STR_04_3 | ВНИМАНИЕ !!!!"},
        {"pr_zor_eve", "s_2_0", db::razd2_rec(), [](auto& f) { f[20] = {f[20].name, 'C', 16, 0}; },
         "В ТАБЛИЦЕ S_2_0 НЕВЕРНЫЙ ТИП ПОЛЯ STR_12_9 | ВНИМАНИЕ !!!!"},
        {"pr_oms_smo", "r_3_0", db::razd3_rec(), [](auto& f) { f[30].decimals = 0; },
         "В ТАБЛИЦЕ R_3_0 НЕВЕРНЫЙ ТИП ПОЛЯ STR_25_7 | ВНИМАНИЕ !!!!"},
        {"pr_oms_foms", "s_1_0", db::razd1_rec(), [](auto& f) { f[0].width = 3; },
         "В ТАБЛИЦЕ S_1_0 НЕВЕРНЫЙ ТИП ПОЛЯ LPU_COD | ВНИМАНИЕ !!!!"},
    };
    for (const Case& c : cases) {
        Installation in;
        auto fields = c.layout.fields();
        c.change(fields);
        const fs::path file = in.folders.database / (std::string(c.table) + ".dbf");
        fs::remove(file);
        xbase::Environment env;
        xbase::Table::create(file, fields, env);
        // The same answers serve all editions here, because the run ends before the identification
        // window opens and nothing asks for them.
        in.start(c.program, 1, "58");
        ASSERT_FALSE(in.box_texts().empty()) << c.program << " " << c.table;
        EXPECT_EQ(in.box_texts().back(), c.box) << c.program;
        EXPECT_TRUE(in.ui.opened().empty()) << c.program;
    }
}

// What an interrupted rewrite left goes at the next start, and nothing else.
TEST(Start, LeftoversOfAnInterruptedRewriteGoAtTheNextStart) {
    Installation in;
    const fs::path db = in.folders.database;
    // The two lists mark the edges of what may be removed. A known table name followed by .tmp and
    // six digits goes, but with seven digits or none it stays. Capitals do not protect a file, as
    // R_2_0.DBF.tmp9 shows, and the ARX and INP folders are covered too. Names that do not belong
    // to the program, such as notes.tmp1 or keep.part, are the user's and must stay.
    const std::vector<fs::path> leftovers = {db / "s_1_0.dbf.tmp123456", db / "r_1_0_1.idx.tmp7",
                                             db / "INP" / ".OMS_088_01.ZIP.part", db / "INP" / "ARX" / "OMS_088_01.ZIP.tmp42",
                                             db / "ARX" / "R_2_0.DBF.tmp9"};
    const std::vector<fs::path> kept = {db / "notes.tmp1", db / "s_1_0.dbf.tmp1234567", db / "s_1_0.dbf.tmp",
                                        db / "keep.part", db / "INP" / "report.txt.tmp12"};
    for (const fs::path& p : leftovers) write_file(p, "half");
    for (const fs::path& p : kept) write_file(p, "mine");
    in.start("pr_oms_foms", 2, "WW");
    for (const fs::path& p : leftovers) EXPECT_FALSE(fs::exists(p)) << p;
    for (const fs::path& p : kept) EXPECT_TRUE(fs::exists(p)) << p;
}

TEST(Start, AMissingConfigurationStopsTheStart) {
    Installation in;
    // Two ways of having no usable configuration: the file is gone, or it is there but its year is
    // not a number. Both must end in a single box that names the file, before any indexing notice.
    fs::remove(in.folders.program / "pr_zor_eve_k.conf");
    write_file(in.folders.program / "pr_oms_smo.conf", "reporting_year = twenty\n");
    for (const char* program : {"pr_zor_eve_k", "pr_oms_smo"}) {
        in.ui.clear();
        in.start(program, 1, "58");
        ASSERT_EQ(in.ui.boxes().size(), 1u) << program;
        const std::string text = in.ui.boxes()[0].text;
        EXPECT_NE(text.find(std::string(program) + ".conf"), std::string::npos) << text;
        EXPECT_TRUE(in.ui.msgs().empty());
    }
}

// The editions that build region totals read the fund's name and address
// at start; the others do not need them.
TEST(Start, TheFundsNameIsReadByTheEditionsOfTheRegionTotals) {
    Installation in;
    Session& smo = in.start("pr_oms_smo", 1, "58");
    EXPECT_EQ(smo.config.fund_name, "Территориальный фонд обязательного медицинского страхования Заречной области");
    EXPECT_EQ(smo.config.fund_address, "440000, г. Заречный, ул. Советская, д. 1");
    // The file can be read but lacks the address, so the box must name both the file and the key
    // fund_postal_address. Further down the file is removed altogether, which gives a different
    // text.
    write_file(in.folders.program / "fund.conf", "fund_name = ТФОМС\n");
    for (const char* program : {"pr_oms_smo", "pr_oms_foms"}) {
        in.ui.clear();
        in.start(program, program == std::string("pr_oms_smo") ? 1 : 2, "58");
        ASSERT_EQ(in.ui.boxes().size(), 1u) << program;
        EXPECT_EQ(in.ui.boxes()[0].text.rfind("ОШИБКА В ФАЙЛЕ НАСТРОЙКИ: " + (in.folders.program / "fund.conf").string(), 0), 0u)
            << in.ui.boxes()[0].text;
        EXPECT_NE(in.ui.boxes()[0].text.find("fund_postal_address"), std::string::npos) << in.ui.boxes()[0].text;
    }
    fs::remove(in.folders.program / "fund.conf");
    in.ui.clear();
    in.start("pr_oms_foms", 2, "WW");
    ASSERT_EQ(in.ui.boxes().size(), 1u);
    EXPECT_EQ(in.ui.boxes()[0].text, "НЕТ ФАЙЛА НАСТРОЙКИ: " + (in.folders.program / "fund.conf").string());

    Installation lpu;
    fs::remove(lpu.folders.program / "fund.conf");
    // Without fund.conf this edition must still reach the farewell; a check made for all editions
    // alike would break it.
    lpu.start("pr_zor_eve", 1, "01");
    EXPECT_EQ(lpu.ui.boxes().back().text, "ВЫХОД ИЗ МАКЕТА!!!");
}

TEST(Start, CopiesOpenUnderTheirOwnAliasesWithTheirIndexInTheirFolder) {
    Installation in;
    Session& s = in.start("pr_oms_foms", 2, "WW");
    // The copies in ARX have the same file names as the main tables. The content of the main index
    // is kept here and compared after the copies are opened, so an index written to the wrong
    // folder would be noticed.
    const std::string own = read_file(in.folders.database / "r_1_0_1.idx");
    open_section_copies(s, in.folders.database / "ARX", db::Family::r, db::area::archive_extract, "u_");
    // The areas are used from index 1, so that the index equals the section number: table r_2_0 of
    // ARX opens in archive_extract[2] as u_2_0.
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(s.areas.alias(db::area::archive_extract[n]), "u_" + std::to_string(n) + "_0");
        EXPECT_TRUE(fs::exists(in.folders.database / "ARX" / ("r_" + std::to_string(n) + "_0_1.idx")));
    }
    EXPECT_EQ(s.areas.table(db::area::archive_extract[1])->index_count(), 1);
    EXPECT_EQ(read_file(in.folders.database / "r_1_0_1.idx"), own);
    EXPECT_EQ(s.areas.alias(11), "r_1_0");
    // Opening again replaces what the areas hold.
    open_section_copies(s, in.folders.database / "ARX", db::Family::r, db::area::archive_extract, "u_");
    EXPECT_EQ(s.areas.alias(db::area::archive_extract[1]), "u_1_0");
}

namespace {

// The files the tests' press writes, as the disk holds them.
std::map<std::string, std::string> press_files(const fs::path& db) {
    std::map<std::string, std::string> out;
    for (auto& [name, bytes] : files_below(db))
        if (name.starts_with("c_") || name.starts_with("INP/notes") || name.starts_with("INP/ARX/OMS_088_01"))
            out[name] = bytes;
    return out;
}

// What a change leaves beside the files: its journal, new and kept files.
std::vector<fs::path> change_leftovers(const fs::path& db) {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(db))
        if (xbase::change_file_name(e.path().filename().string()) || e.path().filename() == xbase::journal_name)
            out.push_back(e.path());
    return out;
}

// The operation at which the tests' press has renamed the new file of its
// pack over c_2 (counted as the test program counts them).
int after_the_pack_is_renamed() {
    // A trial press in a scratch folder of its own finds the number. It fits another folder
    // because that one is given the same fixture and the same press. The recorder is made after
    // the tables are opened, so that only the press enters the log. Log positions start at 0: a
    // rename at position 5 is the sixth operation, and the result 7 is the one after it. The
    // result 0 means that no such rename was found, and callers need a number above 0.
    Scratch s;
    xbase::Environment env = test_environment();
    make_change_fixture(s.dir, env);
    xbase::WorkAreas areas(env);
    open_press_tables(areas, s.dir);
    FileFaults faults;
    run_press(areas, s.dir);
    const auto& log = faults.log();
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i].op == xbase::FileOp::rename && log[i].to == s / "c_2.dbf") return int(i) + 2;
    return 0;
}

}  // namespace

// The program was killed inside a press's change: the next start, once it
// holds the folder, puts the change back and says so before anything else.
TEST(Start, AChangeKilledInTheMiddleIsPutBackOnceBeforeAnythingElse) {
    Installation in;
    const fs::path db = in.folders.database;
    make_change_fixture(db, test_environment());
    const auto before = press_files(db);
    const int n = after_the_pack_is_renamed();
    ASSERT_GT(n, 0);
    // The child must end with the status of a planned kill. Any other status would mean that the
    // press finished or failed in some other way, and the checks below would prove nothing.
    ASSERT_EQ(run_child({CHANGE_CRASH_CHILD, "press", db.string(), std::to_string(n)}), FileFaults::exit_status);
    ASSERT_TRUE(fs::exists(db / xbase::journal_name));
    ASSERT_NE(press_files(db), before) << "killed after some of it was written";
    // Kept and new files that no journal names go too.
    write_file(db / "c_1.dbf.old000001", "kept");
    write_file(db / "INP" / "ARX" / "OMS_088_02.ZIP.new123456", "new");
    in.start("pr_zor_eve", 1, "01");
    const auto& events = in.ui.events();
    ASSERT_FALSE(events.empty());
    // The report has to be the first event of all, ahead of any notice, since indexing must not
    // start on tables that are half changed.
    EXPECT_EQ(events.front().kind, "box");
    EXPECT_EQ(events.front().box.text, "НЕЗАВЕРШЕННАЯ ОПЕРАЦИЯ ОТМЕНЕНА: в АРХИВ ЛПУ");
    EXPECT_EQ(events.front().box.title, "ВНИМАНИЕ !!!!");
    EXPECT_EQ(events.front().box.icon, platform::Icon::stop);
    EXPECT_EQ(in.box_texts().back(), farewell);
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const auto& e) { return e.box.text.starts_with("НЕЗАВЕРШЕННАЯ"); }), 1);
    EXPECT_EQ(press_files(db), before);
    EXPECT_EQ(change_leftovers(db), std::vector<fs::path>{});
}

// A put-back that fails in the run keeps the journal; the run ends after the
// farewell, and the next start puts the change back.
TEST(Start, AChangeThatCannotBePutBackInTheRunEndsItAndTheNextStartPutsItBack) {
    Installation in;
    const fs::path db = in.folders.database;
    make_change_fixture(db, test_environment());
    const auto before = press_files(db);
    in.start("pr_zor_eve", 1, "01", true, [&](Session& s) {
        xbase::WorkAreas areas(s.environment);
        open_press_tables(areas, db);
        // The faults are declared last and so are the first to go when this function ends. After
        // that file operations work again, both for the rest of the run and for the next start.
        FileFaults faults;
        // c_1 is written at the first write point; c_3 after it fails, and so
        // does every write that would put c_1 back.
        faults.before = [&](const FileFaults::Op& op) {
            if (op.op == xbase::FileOp::write && op.path == db / "c_3.dbf") {
                faults.fail_writes_to(db / "c_1.dbf");
                faults.fail_write(1);
            }
        };
        // The press's error is caught and shown here instead of leaving the main window's
        // function, so the run goes on to its end and the later boxes can appear.
        platform::guarded(s.ui, [&] { run_press(areas, db); });
    });
    const auto boxes = in.ui.boxes();
    ASSERT_GE(boxes.size(), 3u);
    // Counted from the end, the boxes are the write error of the press, the report that the
    // put-back failed as well, and the farewell. Anything the run showed earlier does not shift
    // these positions.
    EXPECT_EQ(boxes[boxes.size() - 3].text, "ОШИБКА ТАБЛИЦЫ: " + (db / "c_3.dbf").string() + ": ОШИБКА ЗАПИСИ: ОШИБКА ВВОДА-ВЫВОДА");
    EXPECT_TRUE(boxes[boxes.size() - 2].text.starts_with("НЕЗАВЕРШЕННАЯ ОПЕРАЦИЯ НЕ ОТМЕНЕНА: в АРХИВ ЛПУ\n"))
        << boxes[boxes.size() - 2].text;
    EXPECT_TRUE(boxes[boxes.size() - 2].text.ends_with("\nОНА БУДЕТ ОТМЕНЕНА ПРИ СЛЕДУЮЩЕМ ЗАПУСКЕ"));
    EXPECT_EQ(boxes[boxes.size() - 2].icon, platform::Icon::stop);
    EXPECT_EQ(in.box_texts().back(), farewell);
    EXPECT_EQ(in.ui.opened().size(), 2u);
    ASSERT_TRUE(fs::exists(db / xbase::journal_name));
    EXPECT_NE(press_files(db), before);

    // The first session is destroyed before the next one is built, as it would be after leaving
    // the program. Clearing the screen makes front() below a box of the second run.
    in.session.reset();
    in.ui.clear();
    in.start("pr_zor_eve", 1, "01");
    EXPECT_EQ(in.ui.boxes().front().text, "НЕЗАВЕРШЕННАЯ ОПЕРАЦИЯ ОТМЕНЕНА: в АРХИВ ЛПУ");
    EXPECT_EQ(press_files(db), before);
    EXPECT_EQ(change_leftovers(db), std::vector<fs::path>{});
}

// A journal that cannot be put back at the start stops it before anything is
// touched; the leftovers' removal never takes a file a journal names.
TEST(Start, AJournalThatCannotBePutBackStopsTheStartAndKeepsWhatItNames) {
    Installation in;
    const fs::path db = in.folders.database;
    {
        // The writer goes out of scope before the start, while the journal file stays on the disk.
        // Its second entry names c_9.dbf, which this test does not create, so the put-back has to
        // fail there, and the box names that file right after the operation.
        xbase::JournalWriter journal(db, "в АРХИВ ЛПУ");
        journal.add({.kind = xbase::JournalEntry::Kind::file, .path = db / "c_1.dbf", .old = db / "c_1.dbf",
                     .kept = db / "c_1.dbf.old123456", .staged = db / "c_1.dbf.new654321"});
        journal.add({.kind = xbase::JournalEntry::Kind::bytes, .path = db / "c_9.dbf", .offset = 0, .bytes = "x"});
        journal.end_write_point();
    }
    const std::vector<fs::path> named = {db / "c_1.dbf.old123456", db / "c_1.dbf.new654321"};
    for (const fs::path& p : named) write_file(p, "named");
    write_file(db / "s_1_0.dbf.tmp123456", "half");
    write_file(db / "c_2.dbf.old000002", "not named");
    in.start("pr_zor_eve", 1, "01");
    ASSERT_EQ(in.ui.boxes().size(), 1u);
    EXPECT_TRUE(in.ui.boxes()[0].text.starts_with("НЕЗАВЕРШЕННАЯ ОПЕРАЦИЯ НЕ ОТМЕНЕНА: в АРХИВ ЛПУ\n" + (db / "c_9.dbf").string()))
        << in.ui.boxes()[0].text;
    EXPECT_EQ(in.ui.boxes()[0].icon, platform::Icon::stop);
    EXPECT_TRUE(in.ui.msgs().empty());
    EXPECT_FALSE(in.exists("r_1_0_1.idx"));
    EXPECT_TRUE(fs::exists(db / xbase::journal_name));
    EXPECT_TRUE(fs::exists(db / "s_1_0.dbf.tmp123456"));
    // Called directly with the journal still in place, the removal must leave both files the
    // journal names and take c_2.dbf.old000002, which has the same kind of name but is not in it.
    // The start itself had stopped before this step, as the .tmp file above shows.
    remove_leftovers(db);
    for (const fs::path& p : named) EXPECT_TRUE(fs::exists(p)) << p;
    EXPECT_FALSE(fs::exists(db / "c_2.dbf.old000002"));
    EXPECT_FALSE(fs::exists(db / "s_1_0.dbf.tmp123456"));
}

// A killed run's table locks go after its folder lock: a start right after
// it waits for them.
TEST(Start, AStartRightAfterAKilledHolderOfTableLocksWaitsAndPasses) {
    Installation in;
    // The name is taken as the disk spells it, so that the child locks the same file that the
    // start opens. The result is dereferenced at once, so the table must exist.
    const fs::path table = *xbase::find_ignoring_case(in.folders.database / "s_1_0.dbf");
    // The child runs in a thread because run_child waits for its end, and the start has to run
    // while the lock is held. The loop waits for the .held file, without which the start could get
    // ahead of the lock. The marker is then removed, and the thread must be joined before it goes
    // out of scope.
    std::thread holder([&] { run_child({CHANGE_CRASH_CHILD, "hold", table.string(), "300"}); });
    while (!fs::exists(table.string() + ".held")) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    fs::remove(table.string() + ".held");
    in.start("pr_oms_foms", 2, "WW");
    holder.join();
    // These are the boxes of an undisturbed run, so waiting for the lock left no message behind.
    EXPECT_EQ(in.box_texts(), (std::vector<std::string>{"НЕТ ОСНОВНОГО ФАЙЛА В INP(ВВЕДИТЕ) | r_1_0.dbf", farewell}));
}

namespace {

// Every file below the database folder, a change's own and index files
// too; the folder's lock, which the start takes first, aside.
std::map<std::string, std::string> every_file(const fs::path& db) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(db))
        if (e.is_regular_file() && e.path().filename() != "oms.lck")
            out[e.path().lexically_relative(db).string()] = read_file(e.path());
    return out;
}

}  // namespace

// A journal damaged before a whole write point stops the start before it
// writes anything: the journal and every file it names stay, and the box
// says to keep the folder as it is.
TEST(Start, ADamagedJournalStopsTheStartAndTouchesNothing) {
    Installation in;
    const fs::path db = in.folders.database;
    write_file(db / "c_1.dbf", "the table after");
    write_file(db / "c_1.dbf.old000001", "the table before");
    // The first entry names a kept file that exists. A start that acted on the entries in spite of
    // the damage would therefore alter the folder, and the comparison at the end would show it.
    write_file(db / xbase::journal_name,
               journal_bytes::journal("в АРХИВ ЛПУ",
                                      {{journal_bytes::file_body("c_1.dbf", "c_1.dbf", "c_1.dbf.old000001", "")},
                                       {journal_bytes::bytes_body("c_1.dbf", 0, "THE")}},
                                      0));
    const auto before = every_file(db);
    in.start("pr_zor_eve", 1, "01");
    ASSERT_EQ(in.ui.boxes().size(), 1u);
    EXPECT_EQ(in.ui.boxes()[0].text, "ЖУРНАЛ НЕЗАВЕРШЕННОЙ ОПЕРАЦИИ ПОВРЕЖДЕН: " + (db / xbase::journal_name).string() +
                                         "\nСОХРАНИТЕ ПАПКУ БАЗЫ ДАННЫХ КАК ЕСТЬ, НИЧЕГО В НЕЙ НЕ УДАЛЯЯ, И ОБРАТИТЕСЬ К "
                                         "АДМИНИСТРАТОРУ");
    EXPECT_EQ(in.ui.boxes()[0].icon, platform::Icon::stop);
    EXPECT_EQ(in.ui.boxes()[0].title, "ВНИМАНИЕ !!!!");
    EXPECT_TRUE(in.ui.msgs().empty());
    EXPECT_EQ(differing(every_file(db), before), std::vector<std::string>{});
}

// A put-back whose journal then cannot go has said so: the start stops with
// the journal's error, and the next start puts back what is left (nothing)
// and says it again.
TEST(Start, AJournalThatCannotGoAfterItsPutBackIsMetAndSaidAgain) {
    Installation in;
    const fs::path db = in.folders.database;
    make_change_fixture(db, test_environment());
    const auto before = press_files(db);
    ASSERT_EQ(run_child({CHANGE_CRASH_CHILD, "press", db.string(), std::to_string(after_the_pack_is_renamed())}),
              FileFaults::exit_status);
    // The hook's result is an error number that the operation then fails with, and 0 lets it go
    // ahead. Only the journal's removal is refused, so the tables themselves are put back as
    // usual.
    xbase::set_file_hook([&](xbase::FileOp op, const fs::path& p, const fs::path&) {
        return op == xbase::FileOp::remove && p == db / xbase::journal_name ? EACCES : 0;
    });
    in.start("pr_zor_eve", 1, "01");
    // The hook is taken off so that the next start can remove the journal.
    xbase::set_file_hook({});
    EXPECT_EQ(in.box_texts(), (std::vector<std::string>{
                                  "НЕЗАВЕРШЕННАЯ ОПЕРАЦИЯ ОТМЕНЕНА: в АРХИВ ЛПУ | ВНИМАНИЕ !!!!",
                                  "ОШИБКА ТАБЛИЦЫ: " + (db / xbase::journal_name).string() + ": НЕ УДАЛЯЕТСЯ: НЕТ ДОСТУПА | ВНИМАНИЕ !!!!"}));
    EXPECT_EQ(press_files(db), before);
    // The next start on a screen of its own: the first stopped before its
    // waits.
    platform::TestUi ui;
    // The first session still exists here, so this start gets through only because the stopped one
    // no longer holds the folder. Putting back a second time must leave the files as they are.
    Session next(ui, in.clock, in.folders, *find_edition("pr_zor_eve"));
    lpu::register_main_windows(next);
    start_through_frame(next, ui, 1, "01");
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().front().text, "НЕЗАВЕРШЕННАЯ ОПЕРАЦИЯ ОТМЕНЕНА: в АРХИВ ЛПУ");
    EXPECT_EQ(ui.boxes().back().text + " | " + ui.boxes().back().title, farewell);
    EXPECT_EQ(press_files(db), before);
    EXPECT_EQ(change_leftovers(db), std::vector<fs::path>{});
}

// The folder's sync after the journal's removal fails in the run: the press
// has happened, the run says so and that it writes nothing more, ends after
// the farewell, and the next start has nothing to put back.
TEST(Start, APressWhoseFolderFailsToReachTheDiskAfterItsEndEndsTheRunAndPromisesNothing) {
    Installation in;
    const fs::path db = in.folders.database;
    make_change_fixture(db, test_environment());
    const auto before = press_files(db);
    in.start("pr_zor_eve", 1, "01", true, [&](Session& s) {
        xbase::WorkAreas areas(s.environment);
        open_press_tables(areas, db);
        // The flag makes the fault begin at the right moment: folder syncs before the journal's
        // removal succeed, and those of the database folder after it fail with EIO. An earlier
        // failure would hit the press while its journal still exists and could be put back.
        bool removed = false;
        xbase::set_file_hook([&](xbase::FileOp op, const fs::path& p, const fs::path&) {
            if (op == xbase::FileOp::remove && p == db / xbase::journal_name) removed = true;
            return removed && op == xbase::FileOp::sync_folder && p == db ? EIO : 0;
        });
        platform::guarded(s.ui, [&] { run_press(areas, db); });
        // The hook refers to `removed`, a local of this function, so it has to be taken off before
        // the function returns.
        xbase::set_file_hook({});
        areas.close_all();
    });
    const std::string folder = db.string() + ": ПАПКА НЕ ЗАПИСЫВАЕТСЯ НА ДИСК: ОШИБКА ВВОДА-ВЫВОДА";
    const auto boxes = in.box_texts();
    ASSERT_GE(boxes.size(), 3u);
    EXPECT_EQ(boxes[boxes.size() - 3], "ОШИБКА ТАБЛИЦЫ: " + folder + " | ВНИМАНИЕ !!!!");
    EXPECT_EQ(boxes[boxes.size() - 2],
              "ОПЕРАЦИЯ ЗАПИСАНА: в АРХИВ ЛПУ\n" + folder + "\nЗАПИСЬ НЕВОЗМОЖНА ДО ПЕРЕЗАПУСКА ПРОГРАММЫ | ВНИМАНИЕ !!!!");
    EXPECT_EQ(boxes.back(), farewell);
    // The files differ from those before the press, so the press stands. The next start must leave
    // them exactly like this and show nothing but the farewell.
    const auto after = press_files(db);
    EXPECT_NE(after, before);
    in.session.reset();
    in.ui.clear();
    in.start("pr_zor_eve", 1, "01");
    EXPECT_EQ(in.box_texts(), std::vector<std::string>{farewell});
    EXPECT_EQ(press_files(db), after);
    EXPECT_EQ(change_leftovers(db), std::vector<fs::path>{}) << "the kept files go once no journal names them";
}
