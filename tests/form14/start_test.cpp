/*
 * Drives the start of one edition from outside: each test builds a Site on its own folder, spoils
 * or configures it, runs the start, and then reads back what the user and the disk would show. The
 * evidence is the recorded boxes, opened windows, progress messages, index files and shared
 * session state. Tests that pass false to Site call the start themselves, so files must be changed
 * between the two steps. The last test instead runs programs by name in sessions that are ready
 * for use.
 */
#include "form14_fixture.h"

#include "db/f14_tables.h"
#include "db/work_area_map.h"
#include "startup/frame.h"
#include "xbase/file_io.h"

namespace {

namespace fs = std::filesystem;

// Joins each box's text and title with " | " in the order shown, so one vector comparison checks
// wording, titles, count and sequence together.
std::vector<std::string> boxes_with_titles(const platform::TestUi& ui) {
    std::vector<std::string> out;
    for (const auto& b : ui.boxes()) out.push_back(b.text + " | " + b.title);
    return out;
}

// Looks at the folder itself without descending into subfolders, and matches the extension by
// exact case, so "A.IDX" would not count.
int index_files(const fs::path& folder) {
    int n = 0;
    for (const auto& f : fs::directory_iterator(folder))
        if (f.path().extension() == ".idx") ++n;
    return n;
}

// Written in the form that boxes_with_titles returns: text, separator, title.
const std::string farewell = "ВЫХОД ИЗ МАКЕТА!!! | ВНИМАНИЕ !!!";

}  // namespace

// Every table in its area with its index files, then its login, whose close
// box ends the run with the farewell.
TEST(Form14Start, PreparesItsFolderAndOpensItsLogin) {
    Site site("pr_oms_smo_foms", false);
    startup::Session& s = site.s();
    // Must be registered before run_edition, which waits on the login. Closing the window here is
    // what lets that call return; at(0) throws if the login is not open.
    site.ui.when_waiting([&] { s.windows.open_windows("PassIn_f14_tfoms").at(0)->close(); });
    startup::run_edition(s);
    EXPECT_EQ(boxes_with_titles(site.ui), (std::vector<std::string>{farewell}));
    EXPECT_EQ(site.ui.opened(), std::vector<std::string>{"passin_f14_tfoms"});
    // Index files outnumber tables because a table has one per order: spr_lpu1 alone has seven.
    EXPECT_EQ(index_files(site.folders.database), 54);
    EXPECT_EQ(s.edition.tables.size(), 26u);
    EXPECT_EQ(s.current_folder, site.folders.root / "bd_f14_bux");
    EXPECT_TRUE(fs::exists(site.folders.database / "oms.lck"));
    const std::vector<std::string> msgs = site.ui.msgs();
    // Fatal on a mismatch, because the iterators up to begin() + 4 below need at least four
    // messages.
    ASSERT_EQ(msgs.size(), 21u);
    EXPECT_EQ(std::vector<std::string>(msgs.begin() + 1, msgs.begin() + 4),
              (std::vector<std::string>{"Индексация файла tfoms ----> 9.5%", "Индексация файла smo ----> 9%",
                                        "Индексация файла smo ----> 10%"}));
    // The position in orders is the order number, counted from 1: in area 4, order 2 is "lpu_cod".
    // The sequence matters as much as the set, since the key starting with lpu_cod is order 1 in
    // r_1_0 but order 3 in t_1_0. An empty list means a table open without indexes.
    struct Area {
        int area;
        const char* alias;
        std::vector<std::string> orders;
    } areas[] = {
        {1, "r_1_0", {"lpu_cod+god_0+kvart+mes_0"}},
        {4, "s_1_0", {"lpu_cod+god_0+kvart+mes_0", "lpu_cod", "god_0+kvart+mes_0"}},
        {7, "f14_f_lpu", {"lpu_cod+god_0+kvart+mes_0", "lpu_cod"}},
        {8, "t_1_0", {"god_0+kvart+mes_0", "lpu_cod", "lpu_cod+god_0+kvart+mes_0"}},
        {10, "t_3_0", {"god_0+kvart+mes_0", "lpu_cod", "lpu_cod+god_0+kvart+mes_0"}},
        {13, "spr_lpu1", {"lpu_cod", "nom_por", "cod_lpu", "yrov", "yrov9", "yrov11", "yrov12"}},
        {16, "prom_izm", {}},
        {23, "med4", {}},
        {35, "spr_lpu_anal", {"ALLTRIM(naim_0)"}},
        {36, "per_lpu4", {"cd"}},
        {38, "tfoms_2009", {"cod"}},
        {66, "s_33_0", {"lpu_cod+god_0+kvart+mes_0", "lpu_cod", "god_0+kvart+mes_0"}},
        {78, "spr_lpu1_1", {}},
    };
    for (const Area& a : areas) {
        // Ends the test on an empty area, since the lines below dereference the table.
        ASSERT_NE(s.areas.table(a.area), nullptr) << a.alias;
        EXPECT_EQ(s.areas.alias(a.area), a.alias);
        std::vector<std::string> orders;
        for (int o = 1; o <= s.areas.table(a.area)->index_count(); ++o)
            orders.push_back(s.areas.table(a.area)->index_expression(o).text());
        EXPECT_EQ(orders, a.orders) << a.alias;
    }
    EXPECT_TRUE(fs::exists(site.folders.database / "tfoms_2008_1.idx"));
    EXPECT_TRUE(fs::exists(site.folders.database / "spr1_07.idx"));
    // The shared state of the fixed period.
    const startup::AppState& a = s.app;
    // Quarter and month are padded to two characters, so "2011" + "3 " + "9 " gives "20113 9 ".
    // Table keys use the same padding.
    EXPECT_EQ(a.god0 + a.kvart0 + a.mes0, "20113 9 ");
    EXPECT_EQ(a.period, " за 9 месяцев  ");
    EXPECT_EQ(a.kvr, " 3-й КВАРТАЛ  ");
    EXPECT_EQ(a.ing_prom, 5);
    // Two blanks, not an empty string; the comparison is exact, unlike kod0 below, which must be
    // empty.
    EXPECT_EQ(a.ing_sum3, "  ");
    EXPECT_EQ(a.lpuname, "  ");
    EXPECT_EQ(a.versi_p, "V-1.8 от 06.10.2011");
    EXPECT_TRUE(a.kod0.empty());
}

TEST(Form14Start, TheCaptionFollowsTheQuarter) {
    // The second case uses month 5, not 6, and still expects the half-year caption: the quarter
    // decides, not the month.
    struct Case {
        const char *kvart, *mes, *period, *kvr;
    } cases[] = {{"1 ", "3 ", " за 1-й квартал  ", " 1-й КВАРТАЛ  "},
                 {"2 ", "5 ", " за 1-е полугодие  ", " 2-й КВАРТАЛ  "},
                 {"3 ", "9 ", " за 9 месяцев  ", " 3-й КВАРТАЛ  "},
                 {"4 ", "12", "  за 2011 год ", " 4-й КВАРТАЛ  "}};
    Site site("pr_oms_smo_foms", false);
    startup::Session& s = site.s();
    // Comes first because the loop replaces just the quarter and month; the year in "за 2011 год"
    // stays as configured.
    ASSERT_TRUE(startup::load_configuration(s));
    for (const Case& c : cases) {
        s.config.kvart = c.kvart;
        s.config.mes = c.mes;
        ASSERT_TRUE(startup::set_reporting_period(s));
        EXPECT_EQ(s.app.period, c.period);
        EXPECT_EQ(s.app.kvr, c.kvr);
    }
}

// Only the first missing file is named; the five tables outside the list
// are tested after it, before any index file goes.
TEST(Form14Start, TheFirstMissingFileStopsTheStartBeforeAnythingIsTouched) {
    // The first case removes r_1_0 and r_2_0 and expects r_2_0, so files are not tested in numeric
    // order. In the second, t_3_0 is named ahead of spr_lpu1_1, which belongs to the later group.
    struct Case {
        std::vector<const char*> removed;
        const char* named;
    } cases[] = {{{"r_1_0.dbf", "r_2_0.dbf"}, "r_2_0.DBF"},
                 {{"t_3_0.dbf", "spr_lpu1_1.dbf"}, "t_3_0.DBF"},
                 {{"s_77_0.dbf"}, "s_77_0.dbf"},
                 {{"spr_lpu1_1.dbf"}, "spr_lpu1_1.dbf"}};
    for (const Case& c : cases) {
        Site site("pr_oms_smo_foms", false);
        for (const char* f : c.removed) fs::remove(site.folders.database / f);
        // A leftover index file from an earlier run. The count of 1 below shows that the start
        // neither cleared it away nor built the usual set.
        xbase::write_file_atomically(site.folders.database / "s_1_0_1.idx", "old", 0644);
        startup::run_edition(site.s());
        EXPECT_EQ(boxes_with_titles(site.ui),
                  (std::vector<std::string>{std::string("НЕТ ОСНОВНОГО ФАЙЛА(ВВЕДИТЕ) | ") + c.named,
                                            "ВВЕДИТЕ ОСНОВНЫЕ ФАЙЛЫ В БД И ПОВТОРИТЕ ЗАПУСК МОДУЛЯ | ВНИМАНИЕ !!!!"}))
            << c.named;
        EXPECT_EQ(index_files(site.folders.database), 1) << c.named;
        EXPECT_TRUE(site.ui.opened().empty());
    }
}

// The windows read the tables' fields by name and type.
TEST(Form14Start, ATableWithoutAFieldTheWindowsReadStopsTheStart) {
    // The fields given replace the table's whole layout. The two per_lpu4 cases separate a missing
    // sum3 from one that exists with the wrong type, which have different messages.
    struct Case {
        const char* file;
        std::vector<xbase::FieldSpec> fields;
        const char* said;
    } cases[] = {
        {"per_lpu4.dbf", {{"cd", 'C', 2, 0}}, "В ТАБЛИЦЕ PER_LPU4 НЕТ ПОЛЯ SUM3"},
        {"per_lpu4.dbf", {{"cd", 'C', 2, 0}, {"sum3", 'C', 16, 0}}, "В ТАБЛИЦЕ PER_LPU4 НЕВЕРНЫЙ ТИП ПОЛЯ SUM3"},
        {"ohib_f14.dbf", {{"ohib", 'C', 128, 0}}, "В ТАБЛИЦЕ OHIB_F14 НЕТ ПОЛЯ DATA_VVOD"},
    };
    for (const Case& c : cases) {
        Site site("pr_oms_smo_foms", false);
        // Creates the table over the one in the folder and closes it at once, so that the start
        // opens the altered file itself.
        xbase::Table::create(site.folders.database / c.file, c.fields, xbase::Environment{})->close();
        startup::run_edition(site.s());
        // Guards front(), which is undefined on an empty vector.
        ASSERT_FALSE(site.ui.boxes().empty());
        EXPECT_EQ(site.ui.boxes().front().text, c.said);
        EXPECT_TRUE(site.ui.opened().empty());
    }
    // A section table of form N-1 is not one of form 14-Ф.
    Site site("pr_oms_smo_foms", false);
    // The file name is right but the columns are those of the other form, so the check must go by
    // fields: the first one reported missing is str_44_3.
    xbase::Table::create(site.folders.database / "s_3_0.dbf", db::section_layout(db::Form::n1, 3).fields(),
                         xbase::Environment{})
        ->close();
    startup::run_edition(site.s());
    EXPECT_EQ(site.ui.boxes().front().text, "В ТАБЛИЦЕ S_3_0 НЕТ ПОЛЯ STR_44_3");
}

TEST(Form14Start, TheFundsNamesAreSettingsOfTheEdition) {
    Site site("pr_oms_smo_foms", false);
    const fs::path conf = site.folders.program / "pr_oms_smo_foms.conf";
    // Year, quarter, month and fund_name are all given, leaving fund_header_name as the missing
    // setting that the box must name.
    xbase::write_file_atomically(conf, "reporting_year = 2011\nquarter = 3\nmonth = 9\nfund_name = Фонд\n", 0644);
    startup::run_edition(site.s());
    ASSERT_EQ(site.ui.boxes().size(), 1u);
    EXPECT_NE(site.ui.boxes()[0].text.find("НЕТ ПАРАМЕТРА fund_header_name"), std::string::npos) << site.ui.boxes()[0].text;
    // No progress message at all: the start stopped at the configuration, before indexing.
    EXPECT_TRUE(site.ui.msgs().empty());
}

// In this edition the names of the form N-1 unload and reload run that
// application's own, in-process; elsewhere they stay the packer and the
// reload of form N-1.
TEST(Form14Start, ItsLoadAndUnloadAreItsApplicationsOwnPrograms) {
    Site site;
    // An organisation is chosen but no report has been prepared for it, so the unload answers with
    // its mismatch box.
    site.app().kod0 = "01";
    site.s().run_program("vgr_00");
    EXPECT_EQ(site.box_texts(), std::vector<std::string>{"НЕСООТВЕТСТВИЕ ДАННЫХ С ЭКРАНА И БД. "});
    site.ui.clear();
    site.s().run_program("zagr_01_tfoms");
    EXPECT_EQ(site.ui.boxes().back().text, "НЕТ НЕОБХОДИМОГО УПАКОВАННОГО ФАЙЛА ????");
    // Both names were handled inside the process; no outside program was started.
    EXPECT_TRUE(site.ui.programs().empty());

    // The same program name in another edition gives a different refusal, which shows that the
    // edition decides what the name runs.
    Site lpu("pr_zor_eve_foms");
    lpu.s().run_program("vgr_00");
    EXPECT_TRUE(lpu.ui.programs().empty());
    EXPECT_EQ(lpu.ui.boxes().back().text, " ДАННЫЕ ДОЛЖНЫ БЫТЬ СФОРМИРОВАНЫ !!!");
}
