// The register of medical organisations form_lpu_pr and the fund's register
// of insurers form_smo_pr_foms with its twin form_smo_pr: their keys as
// functions over the tables, the list buttons, the search box's letters
// and the outside program of F5.
#include "insurer_fixture.h"
#include "sections/press_faults.h"

#include "smo/lpu_register.h"
#include "smo/search_keys.h"
#include "smo/smo_register.h"
#include "startup/settings_record.h"

#include <sys/stat.h>

namespace {

using xbase::Decimal;

const char* const name_01 = "ГБУЗ «Городская поликлиника № 1»";
const char* const name_02 = "ГБУЗ «Детская городская больница № 2»";
const char* const name_60 = "ООО «Медицинский центр „Здоровье“»";

void mark_row(Insurer& i, const char* code, const char* ohib, const char* god, const char* kvart, const char* mes,
              int register_area = 7) {
    i.on_row(code, register_area);
    db::set_submission_mark(i.area(register_area), ohib, god, kvart, mes, {2020, 2, 1});
    i.area(register_area).flush();
}

std::string key_of(const xbase::Record& r) {
    return r.text("lpu_cod") + r.text("god_0") + r.text("kvart") + r.text("mes_0");
}

}  // namespace

TEST(SearchBox, LatinKeysTypeTheCyrillicCapitalsOfTheirPlaces) {
    const std::pair<const char*, const char*> cases[] = {
        {"q", "Й"}, {"Q", "Й"}, {"w", "Ц"}, {"p", "З"}, {"a", "Ф"}, {"l", "Д"}, {"z", "Я"}, {"m", "Ь"},
        {"<", "Б"}, {">", "Ю"}, {":", "Ж"}, {"\"", "Э"},
        // Not translated: digits, the keys of Х, Ъ and Ё, the unshifted signs.
        {"1", "1"}, {"[", "["}, {"]", "]"}, {"{", "{"}, {"`", "`"}, {"~", "~"}, {";", ";"}, {"'", "'"},
        {",", ","}, {".", "."}, {" ", " "},
        // Letters show as capitals.
        {"ж", "Ж"}, {"ё", "Ё"}, {"Д", "Д"},
    };
    for (auto [typed, shown] : cases) EXPECT_EQ(smo::search_box_character(typed), shown) << typed;
}

// The search box seeks the first two characters typed, Cyrillic ones too.
TEST(SearchBox, SeeksTheFirstTwoCharactersOfTheCode) {
    const std::pair<const char*, const char*> cases[] = {{"<2", "Б2"}, {"<1", "Б1"}, {"f1", "А1"}, {"10", "10"}};
    for (auto [typed, found] : cases) {
        Insurer i;
        for (const char* code : {"10", "А1", "Б1", "Б2"}) i.register_organisation(code);
        i.ui.when_modal("form_lpu_pr", [&i, typed = typed, found = found](platform::Window& w) {
            auto& reg = static_cast<platform::Form&>(w);
            Edition::type(reg, "search", typed);
            QTest::mouseClick(reg.box("search"), Qt::LeftButton);
            EXPECT_EQ(i.area(7).text("lpu_cod"), found) << typed;
        });
        i.open_main();
        i.click("lpu_list");
    }
}

TEST(LpuRegister, EnterCopiesTheStoredReportOfTheRowsPeriodAndOpensIt) {
    Insurer i;
    mark_row(i, "01", "1 ", "2020", "1 ", "1 ");
    i.received(1, "01", {{"str_01_3", 100}});
    i.received(1, "01", {{"str_01_3", 900}}, "60");  // addressed to another insurer: not copied
    i.received(2, "01", {{"str_11_4", 200}});
    i.area(23).append_blank();
    i.app().god0 = "2019", i.app().kvart0 = "4 ", i.app().mes0 = "12";
    i.on_row("01");
    smo::open_report(*i.session);

    EXPECT_EQ(i.app().god0 + i.app().kvart0 + i.app().mes0, "20201 1 ");
    ASSERT_EQ(i.area(11).record_count(), 1u);
    EXPECT_EQ(i.area(11).record(1).number("str_01_3"), Decimal(100, 2));
    EXPECT_EQ(i.area(12).record(1).number("str_11_4"), Decimal(200, 2));
    ASSERT_EQ(i.area(13).record_count(), 1u);  // not stored: one blank keyed record, after its notice
    EXPECT_EQ(i.area(13).record(1).text("smo") + key_of(i.area(13).record(1)), "580120201 1 ");
    EXPECT_EQ(i.area(23).record_count(), 0u);
    EXPECT_EQ(i.box_texts(), (std::vector<std::string>{" НЕТ ДАННЫХ ПО ДАННОМУ ПЕРИОДУ :", "ЗАПРОС ОБРАБОТАН УСПЕШНО:"}));
    EXPECT_EQ(i.ui.boxes().front().title, "ВНИМАНИЕ !!!! ВВОДИТСЯ  3 РАЗДЕЛ");
    EXPECT_EQ(i.ui.boxes().front().timeout_ms, 500);
    // Marked submitted without errors; its period and date stay.
    EXPECT_EQ(i.mark("01"), "+|0 |20201 1 ");
    EXPECT_EQ(i.row("01").date("data_ras"), (xbase::Date{2020, 2, 1}));
    EXPECT_EQ(i.app().naim_fil, insurer_name);
    EXPECT_EQ(i.app().naim0_1, name_01);
    EXPECT_EQ(i.app().naim0, name_01);
    EXPECT_EQ(i.app().lpuname, name_01);
    EXPECT_EQ(i.ui.opened().back(), "form_lpu_01lpu_146");
    EXPECT_EQ(i.session->areas.selected(), 11);
    EXPECT_EQ(i.app().kod0, "58");

    // The next organisation's report is "for" the one opened before.
    i.ui.clear();
    i.on_row("02");
    smo::open_report(*i.session);
    EXPECT_EQ(i.app().naim_fil, name_01);
    EXPECT_EQ(i.app().naim0_1, name_02);
}

TEST(LpuRegister, EnterOnARowWithoutAPeriodMakesBlankRecordsAfterThreeNotices) {
    Insurer i;
    i.received_report("02");
    i.on_row("02");
    smo::open_report(*i.session);
    EXPECT_EQ(i.app().god0 + i.app().kvart0 + i.app().mes0, "        ");
    const std::vector<std::string> titles = {"ВНИМАНИЕ ВВОДИТСЯ  1 РАЗДЕЛ", "ВНИМАНИЕ !!!! ВВОДИТСЯ  2 РАЗДЕЛ",
                                             "ВНИМАНИЕ !!!! ВВОДИТСЯ  3 РАЗДЕЛ"};
    const std::vector<std::string> texts = {" НЕТ ДАННЫХ ПО ДАННОМУ ПЕРИОДУ :", "НЕТ ДАННЫХ ПО ДАННОМУ ПЕРИОДУ :",
                                            " НЕТ ДАННЫХ ПО ДАННОМУ ПЕРИОДУ :"};
    ASSERT_EQ(i.ui.boxes().size(), 4u);
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(i.ui.boxes()[n].text, texts[n]);
        EXPECT_EQ(i.ui.boxes()[n].title, titles[n]);
        EXPECT_EQ(i.ui.boxes()[n].timeout_ms, n == 0 ? 0 : 500);
        ASSERT_EQ(i.area(11 + n).record_count(), 1u);
        EXPECT_EQ(key_of(i.area(11 + n).record(1)), "02        ");
    }
    EXPECT_EQ(i.mark("02"), "+|0 |        ");
    EXPECT_EQ(i.ui.opened().back(), "form_lpu_01lpu_146");
}

// F8 prepares a new report only for a row without a period, and only for a
// current period that passes the checks; kod0 names the organisation only
// while the register is open.
TEST(LpuRegister, NewEntryIsForARowWithoutAPeriodAndAGoodCurrentPeriod) {
    Insurer i;
    mark_row(i, "01", "1 ", "2020", "1 ", "1 ");
    i.received(1, "60", {{"str_01_3", 100}});
    i.received(1, "60", {{"str_01_3", 200}}, "WW");  // whatever its payer
    i.area(23).append_blank();

    i.on_row("01");
    EXPECT_FALSE(smo::new_entry(*i.session));
    EXPECT_EQ(i.last_box(), "ВВОД НЕВОЗМОЖЕН т.к. УЖЕ ЗАДАНЫ ПАРАМЕТРЫ ВВОДА :");
    EXPECT_EQ(i.ui.boxes().back().title, "ВНИМАНИЕ !!!!! ЗАПРОС НЕ ОБРАБОТАН");
    EXPECT_EQ(i.app().kod0, "58");
    EXPECT_EQ(i.area(23).record_count(), 1u);

    i.app().god0 = "    ", i.app().kvart0 = "  ", i.app().mes0 = "  ";  // as an Enter on a row without one leaves it
    i.on_row("60");
    EXPECT_FALSE(smo::new_entry(*i.session));
    EXPECT_EQ(i.last_box(), "Неправильно задан год:");
    EXPECT_EQ(i.app().kod0, "58");
    EXPECT_EQ(i.area(23).record_count(), 1u);
    EXPECT_EQ(i.mark("60"), "-|  |        ");

    i.app().god0 = "2020", i.app().kvart0 = "1 ", i.app().mes0 = "1 ";
    i.ui.clear();
    i.on_row("60");
    EXPECT_TRUE(smo::new_entry(*i.session));
    EXPECT_TRUE(i.ui.boxes().empty());  // no notice, no success box
    EXPECT_EQ(i.area(11).record_count(), 2u);
    EXPECT_EQ(i.area(12).record_count(), 1u);
    EXPECT_EQ(key_of(i.area(12).record(1)), "6020201 1 ");
    EXPECT_EQ(xbase::trim(i.area(12).record(1).text("smo")), "");
    EXPECT_EQ(i.mark("60"), "+|0 |20201 1 ");
    EXPECT_EQ(i.row("60").date("data_ras"), (xbase::Date{2020, 2, 10}));
    EXPECT_EQ(i.app().naim0, name_60);
    EXPECT_EQ(i.app().naim0_1, name_60);
    EXPECT_EQ(i.app().adr0, insurer_address);
    i.area(16).go_top();
    EXPECT_EQ(xbase::trim(i.area(16).text("per_1")), "Формирование формы F-1 МЕД");
    EXPECT_EQ(i.ui.opened().back(), "form_lpu_01lpu_146");
    EXPECT_EQ(i.app().kod0, "60");
}

// The register gives the edition's own organisation back when it closes.
TEST(LpuRegister, ClosingTheRegisterNamesTheInsurerAgain) {
    Insurer i;
    i.ui.when_modal("form_lpu_pr", [&i](platform::Window&) {
        i.on_row("60");
        EXPECT_TRUE(smo::new_entry(*i.session));
        EXPECT_EQ(i.app().kod0, "60");
    });
    i.open_main();
    i.click("lpu_list");
    EXPECT_EQ(i.app().kod0, "58");
    EXPECT_EQ(i.app().naim0, insurer_name);
    EXPECT_EQ(i.app().adr0, insurer_address);
    EXPECT_TRUE(i.session->environment.near);  // for the rest of the run
    EXPECT_EQ(i.area(7).order(), 2);
    EXPECT_TRUE(i.is_open("form_lpu_01lpu_146"));
}

// F3 and F4 print the chosen organisation's own figures under its name: the
// copies are filled for the row first (F3 for the current period, F4 for
// the row's).
TEST(LpuRegister, ThePrintsShowTheChosenOrganisationsFigures) {
    Insurer i;
    mark_row(i, "01", "1 ", "2020", "1 ", "1 ");
    i.received(1, "01", {{"str_01_3", 123456}});
    i.received(1, "01", {{"str_01_3", 777700}}, "58", "20191 2 ");
    i.received(1, "02", {{"str_01_3", 999900}});
    i.app().god0 = "2019", i.app().kvart0 = "1 ", i.app().mes0 = "2 ";

    i.on_row("01");
    smo::print_for_current_period(*i.session);
    EXPECT_EQ(i.ui.previews(), (std::vector<std::string>{"forma_lpu_01_smo", "forma_lpu_02_146W", "forma_lpu_03_W"}));
    EXPECT_NE(i.ui.report_texts().at(0).find("7777.00"), std::string::npos) << i.ui.report_texts().at(0);
    EXPECT_NE(i.ui.report_texts().at(0).find(name_01), std::string::npos);
    EXPECT_EQ(i.app().god0, "2019");
    EXPECT_EQ(i.app().naim0, name_01);
    EXPECT_EQ(i.mark("01"), "+|1 |20201 1 ");  // no mark

    i.ui.clear();
    for (int n = 0; n < 3; ++n) i.ui.choose_next("printer");
    i.on_row("01");
    smo::print_for_row_period(*i.session);
    EXPECT_EQ(i.ui.printed(), (std::vector<std::string>{"forma_lpu_01_146", "forma_lpu_02_146W", "forma_lpu_03_W"}));
    EXPECT_NE(i.ui.report_texts().at(0).find("1234.56"), std::string::npos) << i.ui.report_texts().at(0);
    EXPECT_NE(i.ui.report_texts().at(0).find(name_01), std::string::npos);
    EXPECT_EQ(i.app().god0 + i.app().kvart0 + i.app().mes0, "20201 1 ");
    EXPECT_EQ(i.app().naim_fil, name_01);
    EXPECT_EQ(i.mark("01"), "+|1 |20201 1 ");
}

TEST(LpuRegister, TheListButtonsNumberTheRowsThatMeetTheirCondition) {
    Insurer i;
    // In code order: 01, 02, 58, 60, P3, p3.
    mark_row(i, "01", "0 ", "2020", "1 ", "1 ");
    mark_row(i, "02", "1 ", "2020", "1 ", "1 ");
    mark_row(i, "p3", "2 ", "2020", "1 ", "1 ");
    mark_row(i, "60", "X ", "2020", "1 ", "1 ");  // not a number: 0
    struct Case {
        smo::Listing listing;
        std::vector<int> numbers;  // nom_por in code order
        const char* layout;
    } cases[] = {
        {smo::Listing::with_errors, {0, 1, 0, 0, 0, 2}, "prot_otr_oh0"},
        {smo::Listing::without_errors, {1, 0, 2, 3, 4, 0}, "prot_otr_oh1"},
        {smo::Listing::not_submitted, {0, 0, 1, 0, 2, 0}, "prot_ns_sbod"},
        {smo::Listing::submitted, {1, 2, 0, 3, 0, 4}, "prot_ns"},
    };
    const char* codes[] = {"01", "02", "58", "60", "P3", "p3"};
    for (const Case& c : cases) {
        i.ui.clear();
        const int listed = smo::number_rows(*i.session, c.listing);
        EXPECT_EQ(listed, int(std::count_if(c.numbers.begin(), c.numbers.end(), [](int n) { return n > 0; })));
        for (std::size_t k = 0; k < 6; ++k)
            EXPECT_EQ(i.row(codes[k]).number("nom_por"), Decimal::integer(c.numbers[k])) << c.layout << " " << codes[k];
        ASSERT_EQ(i.ui.previews(), std::vector<std::string>{c.layout});
        const std::string text = i.ui.report_texts().at(0);
        for (std::size_t k = 0; k < 6; ++k) {
            const std::string name = xbase::trim_right(i.row(codes[k]).text("lpu_name"));
            EXPECT_EQ(text.find(name) != std::string::npos, c.numbers[k] > 0) << c.layout << " " << codes[k] << "\n" << text;
        }
    }
    i.area(7).go_top();
    EXPECT_EQ(i.area(7).text("lpu_cod"), "01");
}

TEST(LpuRegister, F5AndF6AreClosed) {
    Insurer i;
    i.on_row("01");
    smo::closed_key(*i.session);
    EXPECT_EQ(i.last_box(), "ВВОД НЕВОЗМОЖЕН т.к. НЕ ЗАДАНЫ ПАРАМЕТРЫ ВВОДА :");
    EXPECT_EQ(i.mark("01"), "-|  |        ");
}

namespace {

// The fund with the register of insurers; the other application's unload
// program is there, spelt in other letters than the window names it.
struct FundRegister : Insurer {
    fs::path program = folders.root / "PR_N10_OMS" / "Vgr_00";
    explicit FundRegister(const char* edition = "pr_oms_foms", const char* code = "WW") : Insurer(nullptr, edition, code) {
        fs::create_directories(program.parent_path());
        write_file(program, "#!/bin/sh\nexit 0\n");
        ::chmod(program.c_str(), 0755);
        on_row("60", 8);
    }
    std::string per6_on_disk() {
        auto t = xbase::Table::open(folders.database / "prom_izm.dbf", xbase::Environment{}, {xbase::OpenMode::shared, true, false});
        t->go_top();
        return xbase::trim(t->text("per6"));
    }
};

}  // namespace

TEST(SmoRegister, F5RunsTheOtherApplicationsUnloadForTheRowsInsurer) {
    FundRegister f;
    const fs::path chosen = f.scratch.dir / "for_60";
    f.ui.choose_next(chosen);
    EXPECT_TRUE(smo::unload_for_insurer(*f.session));
    const auto runs = f.ui.programs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, f.program.string());
    EXPECT_EQ(runs[0].environment, (std::map<std::string, std::string>{
                                       {"DXV_ROOT", f.folders.root.string()}, {"DXV_KOD0", "60"}, {"DXV_KOD_FIL", "WW"}}));
    EXPECT_EQ(f.per6_on_disk(), chosen.string() + "/");  // on the disk before it ran
    EXPECT_EQ(f.app().kod0, "WW");
    EXPECT_EQ(f.session->areas.selected(), 16);
}

TEST(SmoRegister, F5RunsNothingWithoutAFolderOrWithoutTheProgram) {
    {
        FundRegister f;
        f.ui.cancel_next_dialog();
        EXPECT_FALSE(smo::unload_for_insurer(*f.session));
        EXPECT_EQ(f.last_box(), "НЕ ВЫБРАНА ПАПКА ДЛЯ ВЫХОДНЫХ ДАННЫХ !!!");
        EXPECT_TRUE(f.ui.programs().empty());
        EXPECT_EQ(f.app().kod0, "WW");
    }
    {
        FundRegister f;
        fs::remove(f.program);
        f.ui.choose_next(f.scratch.dir);
        EXPECT_FALSE(smo::unload_for_insurer(*f.session));
        EXPECT_EQ(f.last_box(), "НЕТ ПРОГРАММЫ: " + (f.folders.root / "pr_n10_oms" / "vgr_00").string());
        EXPECT_TRUE(f.ui.programs().empty());
        EXPECT_EQ(f.app().kod0, "WW");
    }
    {
        FundRegister f;
        f.ui.fail_next_program();
        f.ui.choose_next(f.scratch.dir);
        EXPECT_FALSE(smo::unload_for_insurer(*f.session));
        EXPECT_EQ(f.last_box(), "ПРОГРАММА НЕ ЗАПУСКАЕТСЯ: " + f.program.string());
        EXPECT_EQ(f.app().kod0, "WW");
    }
    {
        // The twin of the insurer's edition gives the insurer's own code back.
        FundRegister twin("pr_oms_smo", "58");
        twin.ui.choose_next(twin.scratch.dir);
        EXPECT_TRUE(smo::unload_for_insurer(*twin.session));
        EXPECT_EQ(twin.ui.programs().at(0).environment.at("DXV_KOD0"), "60");
        EXPECT_EQ(twin.app().kod0, "58");
    }
}

TEST(SmoRegister, EnterCopiesTheInsurersReportN2AndOpensItsScreen) {
    for (auto [edition, code, which, screen] :
         {std::tuple{"pr_oms_foms", "WW", smo::InsurerRegister::fund, "form_smo_01_foms"},
          {"pr_oms_smo", "58", smo::InsurerRegister::insurer, "form_smo_01_146"}}) {
        FundRegister f(edition, code);
        mark_row(f, "60", "1 ", "2020", "1 ", "1 ", 8);
        f.stored_n2(1, "60", "str_01_3", 4200);
        f.area(1).append_blank();
        const std::string before = f.app().naim0;
        f.on_row("60", 8);
        smo::open_insurer_report(*f.session, which);
        EXPECT_EQ(f.app().god0 + f.app().kvart0 + f.app().mes0, "20201 1 ") << edition;
        ASSERT_EQ(f.area(1).record_count(), 1u) << edition;
        EXPECT_EQ(f.area(1).record(1).number("str_01_3"), Decimal(4200, 2)) << edition;
        EXPECT_EQ(key_of(f.area(2).record(1)), "6020201 1 ") << edition;
        EXPECT_EQ(f.box_texts(), (std::vector<std::string>{"НЕТ ДАННЫХ ПО ДАННОМУ ПЕРИОДУ :", " НЕТ ДАННЫХ ПО ДАННОМУ ПЕРИОДУ :",
                                                           "ЗАПРОС ОБРАБОТАН УСПЕШНО:"}))
            << edition;
        EXPECT_TRUE(f.is_open(screen)) << edition;
        EXPECT_EQ(f.mark("60", 8), "+|0 |20201 1 ") << edition;
        EXPECT_EQ(f.app().naim_fil, before) << edition;
        EXPECT_EQ(f.app().naim0, "АО «Страховая компания „Забота-Мед“»") << edition;
        EXPECT_EQ(f.app().adrpoh, "440008, г. Заречный, ул. Пушкина, д. 60, каб. 12") << edition;
    }
}

// The register's header names the fund while Enter names the insurer in
// naim0; once the register closes, kod0 and the names are the fund's again,
// and the insurer's screen left open still names the insurer.
TEST(SmoRegister, TheInsurersScreenKeepsItsNameAndTheRegisterNamesTheFund) {
    FundRegister f;
    const startup::AppState::Own fund = f.app().own;
    mark_row(f, "60", "1 ", "2020", "1 ", "1 ", 8);
    f.stored_n2(1, "60", "str_01_3", 4200);
    auto* reg = static_cast<platform::Form*>(f.session->windows.open("form_smo_pr_foms"));
    ASSERT_NE(reg, nullptr);
    f.on_row("60", 8);
    smo::open_insurer_report(*f.session, smo::InsurerRegister::fund);
    EXPECT_EQ(f.app().naim0, "АО «Страховая компания „Забота-Мед“»");
    reg->refresh();
    EXPECT_EQ(reg->box("naim0")->text().toStdString(), fund.naim0);
    EXPECT_EQ(reg->box("adr0")->text().toStdString(), fund.adr0);
    QTest::mouseClick(reg->button("exit"), Qt::LeftButton);
    EXPECT_FALSE(f.is_open("form_smo_pr_foms"));
    EXPECT_EQ(f.app().kod0, "WW");
    EXPECT_EQ(f.app().naim0, fund.naim0);
    EXPECT_EQ(f.app().adr0, fund.adr0);
    ASSERT_TRUE(f.is_open("form_smo_01_foms"));
    auto* screen = static_cast<platform::Form*>(f.session->windows.open_windows("form_smo_01_foms").at(0));
    screen->refresh();
    EXPECT_EQ(screen->box("name")->text().toStdString(), "АО «Страховая компания „Забота-Мед“»");
    // Its section 2 sheet leads back to a section 1 screen opened anew,
    // which names the insurer too, time after time.
    for (int round = 0; round < 2; ++round) {
        Edition::press(*screen, " >>>>> Лист");
        auto* two = static_cast<sections::SectionSheet*>(f.session->windows.open_windows("form_smo_02_foms_w").at(0));
        Edition::escape(*two);
        ASSERT_EQ(f.session->windows.open_windows("form_smo_01_foms").size(), 1u);
        screen = static_cast<platform::Form*>(f.session->windows.open_windows("form_smo_01_foms").at(0));
        screen->refresh();
        EXPECT_EQ(screen->box("name")->text().toStdString(), "АО «Страховая компания „Забота-Мед“»") << round;
    }
    EXPECT_EQ(f.app().naim0, fund.naim0);
}

TEST(SmoRegister, F3PrintsTheInsurersFiguresAtTheFundAndOnlyNamesItInTheTwin) {
    {
        FundRegister f;
        f.stored_n2(1, "60", "str_12_3", 31415);
        f.on_row("60", 8);
        smo::print_insurer(*f.session, smo::InsurerRegister::fund);
        EXPECT_EQ(f.ui.previews(), (std::vector<std::string>{"forma_smo_01_146", "forma_smo_02_146", "forma_smo_03"}));
        EXPECT_NE(f.ui.report_texts().at(0).find("314.15"), std::string::npos) << f.ui.report_texts().at(0);
        EXPECT_NE(f.ui.report_texts().at(0).find("АО «Страховая компания „Забота-Мед“»"), std::string::npos);
        EXPECT_EQ(f.app().naim0, "ТФОМС населения Заречной области");
        EXPECT_EQ(f.mark("60", 8), "-|  |        ");
    }
    {
        FundRegister twin("pr_oms_smo", "58");
        twin.on_row("60", 8);
        smo::print_insurer(*twin.session, smo::InsurerRegister::insurer);
        EXPECT_TRUE(twin.ui.previews().empty());
        EXPECT_EQ(twin.app().lpuname, "АО «Страховая компания „Забота-Мед“»");
        EXPECT_EQ(twin.app().adrpoh, "440008, г. Заречный, ул. Пушкина, д. 60, каб. 12");
    }
}

// "РАСЧЕТ СМО" and the registers' keys that copy a report are each one
// change: whatever write or sync fails, the working copies, ohib_oms,
// prom_izm and the register hold what they held before the key; one that
// completes writes what it writes without the change.
TEST(ReportCopies, AFailedWriteAnywhereLeavesTheCopiesAndMarksAsBefore) {
    struct Case {
        const char* what;
        const char* edition;
        const char* code;
        std::function<void(Insurer&)> given, run;
    };
    const Case cases[] = {
        {"РАСЧЕТ СМО", "pr_oms_smo", "58",
         [](Insurer& i) {
             i.stored_n2(1, "58", "str_01_3", 100);
             i.stored_n2(3, "58", "str_29_3", 400);
             i.open_main();
             i.type_period("2020", "1", "1");
         },
         [](Insurer& i) { i.click("raschet_smo"); }},
        {"Enter, organisations", "pr_oms_smo", "58",
         [](Insurer& i) {
             mark_row(i, "01", "1 ", "2020", "1 ", "1 ");
             i.received(1, "01", {{"str_01_3", 100}});
             i.received(2, "01", {{"str_11_4", 200}});
             i.on_row("01");
         },
         [](Insurer& i) { smo::open_report(*i.session); }},
        {"F3, organisations", "pr_oms_smo", "58",
         [](Insurer& i) {
             i.received(1, "01", {{"str_01_3", 123456}});
             i.on_row("01");
         },
         [](Insurer& i) { smo::print_for_current_period(*i.session); }},
        {"F4, organisations", "pr_oms_smo", "58",
         [](Insurer& i) {
             mark_row(i, "01", "1 ", "2020", "1 ", "1 ");
             i.received(1, "01", {{"str_01_3", 123456}});
             for (int n = 0; n < 3; ++n) i.ui.choose_next("printer");
             i.on_row("01");
         },
         [](Insurer& i) { smo::print_for_row_period(*i.session); }},
        {"F8, organisations", "pr_oms_smo", "58",
         [](Insurer& i) {
             i.received(1, "60", {{"str_01_3", 100}});
             i.on_row("60");
         },
         [](Insurer& i) { smo::new_entry(*i.session); }},
        {"Enter, insurers", "pr_oms_foms", "WW",
         [](Insurer& i) {
             mark_row(i, "60", "1 ", "2020", "1 ", "1 ", 8);
             i.stored_n2(1, "60", "str_01_3", 4200);
             i.on_row("60", 8);
         },
         [](Insurer& i) { smo::open_insurer_report(*i.session, smo::InsurerRegister::fund); }},
        {"F3, insurers", "pr_oms_foms", "WW",
         [](Insurer& i) {
             i.stored_n2(1, "60", "str_12_3", 31415);
             i.on_row("60", 8);
         },
         [](Insurer& i) { smo::print_insurer(*i.session, smo::InsurerRegister::fund); }},
    };
    for (const Case& c : cases) {
        const Press<Insurer> press{[&c] {
                                       auto i = std::make_unique<Insurer>(nullptr, c.edition, c.code);
                                       for (int area : {1, 11}) {  // what the working copies held before
                                           i->area(area).append_blank();
                                           i->area(area).replace("lpu_cod", "02");
                                       }
                                       i->area(23).append_blank();
                                       c.given(*i);
                                       return i;
                                   },
                                   c.run};
        EXPECT_GT(expect_every_failure_puts_back(press), 0) << c.what;
        expect_same_as_without_changes(press);
    }
}
