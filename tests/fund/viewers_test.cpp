// "ПРОСМОТР МО" and "АРХИВ МО ": the view of the package left in INP, shown
// only when its period is not the typed one, by the view of the payer; the
// view of the picked organisation's archived report of a period, copied
// into ARX, a missing section 3 shown empty; the copies' fields checked; a
// view left open while a later press reopens its areas.
#include "fund_fixture.h"
#include "sections/press_faults.h"

#include "db/index_families.h"
#include "xbase/file_io.h"

#include <QLineEdit>
#include <QStyle>

namespace {

using xbase::Decimal;

const std::string fund_name = fund_full_name;

// The package of organisation `lpu` extracted into INP: one record per
// section (none in the sections of `empty`), of the period and version.
void extracted(FundAtWork& f, const char* lpu, const char* period, const char* ver = "V-test",
               std::initializer_list<int> empty = {}) {
    const auto inp = f.folders.database / "INP";
    const std::string p = period;
    for (int n = 1; n <= 3; ++n) {
        const fs::path file = inp / (db::section_table(db::Family::r, n) + ".dbf");
        xbase::remove_case_variants(file);
        auto t = xbase::Table::create(file, db::section_layout(db::Form::n1, n).fields(), f.session->environment);
        if (std::find(empty.begin(), empty.end(), n) == empty.end()) {
            t->append_blank();
            t->replace("lpu_cod", lpu);
            t->replace("smo", "WW");
            t->replace("god_0", p.substr(0, 4));
            t->replace("kvart", p.substr(4, 2));
            t->replace("mes_0", p.substr(6, 2));
            t->replace("ver", ver);
            t->replace(n == 1 ? "str_01_3" : n == 2 ? "str_11_4" : "str_22_4", Decimal(4200 + n, 2));
        }
        t->close();
    }
}

// The main window, opened once.
void main_window(FundAtWork& f) {
    if (f.session->windows.open_windows("foms_oms_smo").empty()) f.open_main();
    f.ui.clear();
}

void view_package(FundAtWork& f, const char* god = "2020", const char* kvart = "1 ", const char* mes = "1 ") {
    main_window(f);
    f.type_period(god, kvart, mes);
    f.click("Command10");
}

void view_archive(FundAtWork& f, const char* god = "2020", const char* kvart = "1 ", const char* mes = "1 ") {
    main_window(f);
    f.type_period(god, kvart, mes);
    f.click("Command11");
}

const char* const package_views[] = {"form_lpu_01-1_146_k", "form_lpu_01_146_k"};

bool any_view_open(FundAtWork& f) {
    for (const char* v : package_views)
        if (f.is_open(v)) return true;
    return f.is_open("form_lpu_01lpu_146aa");
}

}  // namespace

// A package of the typed period opens nothing; one of another period is
// shown after the warnings, by the view of the payer kod_fil.
TEST(PackageView, AnotherPeriodIsShownByTheViewOfThePayer) {
    struct Case {
        const char* kod_fil;
        const char* period;
        const char* window;  // nullptr: none
        std::vector<std::string> said;
    } cases[] = {
        {"WW", "20201 1 ", nullptr, {}},
        {"WW", "20194 12", "form_lpu_01-1_146_k",
         {"ЗАГРУЖАЕТСЯ РАСЧЕТНЫЙ ПЕРИОД НЕ РАВНЫЙ ДЕСТВИТЕЛЬНОМУ(мес.кв.год) по ЛПУ: = 12 ; 4  ; 2019 ; "
          "ГБУЗ «Районная больница № 58» | ВНИМАНИЕ !!! ВНАЧАЛЕ ПРОСМОТР ДАННЫХ(нажм.кл.)",
          "ЗАПРОС ОБРАБОТАН !!! | ВНИМАНИЕ!!! ЗАГРУЗКА WW"}},
        {"60", "20201 2 ", "form_lpu_01_146_k",
         {"ЗАГРУЖАЕТСЯ РАСЧЕТНЫЙ ПЕРИОД НЕ РАВНЫЙ ДЕСТВИТЕЛЬНОМУ(мес.кв.год) по ЛПУ: = 2  ; 1  ; 2020 ; "
          "ГБУЗ «Районная больница № 58» | ВНИМАНИЕ !!! ВНАЧАЛЕ ПРОСМОТР ДАННЫХ(нажм.кл.)",
          "ЗАПРОС ОБРАБОТАН !!! | ВНИМАНИЕ!!! ЗАГРУЗКА СМО"}},
        {"77", "20201 2 ", nullptr,
         {"ЗАГРУЖАЕТСЯ РАСЧЕТНЫЙ ПЕРИОД НЕ РАВНЫЙ ДЕСТВИТЕЛЬНОМУ(мес.кв.год) по ЛПУ: = 2  ; 1  ; 2020 ; "
          "ГБУЗ «Районная больница № 58» | ВНИМАНИЕ !!! ВНАЧАЛЕ ПРОСМОТР ДАННЫХ(нажм.кл.)",
          "ЗАПРОС НЕОБРАБОТАН !!! | ВНИМАНИЕ!!!НЕПРАВИЛЬНО УКАЗАНА ОРГАНИЗАЦИЯ ОТЧЕТА"}},
    };
    for (const Case& c : cases) {
        FundAtWork f;
        extracted(f, "58", c.period);
        f.open_main();
        f.app().naim_fil = "прежний";
        // The window's focus events put kod0 into kod_fil; a register's key
        // may leave another code there.
        f.app().kod_fil = c.kod_fil;
        f.type_period("2020", "1", "1");
        const auto before = f.tables();
        QTest::mouseClick(f.main().button("Command10"), Qt::LeftButton);

        EXPECT_EQ(f.said(), c.said) << c.kod_fil << c.period;
        EXPECT_EQ(f.ui.opened(), c.window ? std::vector<std::string>{c.window} : std::vector<std::string>{});
        EXPECT_EQ(f.app().naim_fil, std::string(c.kod_fil) == "WW" && c.window ? fund_name : "прежний");
        EXPECT_EQ(f.app().lpuname, "ГБУЗ «Районная больница № 58»");
        EXPECT_EQ(f.app().naim0, f.app().own.naim0);  // the window names the fund again
        EXPECT_EQ(f.app().mes00 + f.app().god00 + f.app().kvart00, "1 20201 ");
        EXPECT_EQ(f.session->areas.alias(31), "v_1_0");
        EXPECT_EQ(f.session->areas.selected(), 31);
        EXPECT_EQ(f.area(7).order(), 2);
        EXPECT_TRUE(f.tables() == before);  // nothing stored
        if (c.window) {
            auto* view = static_cast<platform::Form*>(f.session->windows.open_windows(c.window).at(0));
            EXPECT_EQ(view->box("str_01_3")->text().toStdString(), "42.01");
            EXPECT_EQ(view->box("name")->text().toStdString(), "ГБУЗ «Районная больница № 58»");
        }
    }
}

// The view's "Печать ч. №1" prints the package it shows, not the region
// total that the working tables hold under the layouts' names.
TEST(PackageView, ItsPrintShowsThePackage) {
    FundAtWork f;
    extracted(f, "58", "20194 12");
    xbase::Table& total = f.area(db::area::n1_review[1]);
    total.append_blank();
    total.replace("lpu_cod", "WW");
    total.replace("str_01_3", Decimal(987654, 2));
    total.commit();
    view_package(f);
    auto* view = static_cast<platform::Form*>(f.session->windows.open_windows("form_lpu_01-1_146_k").at(0));
    f.ui.clear();
    Edition::press(*view, "Печать ч. №1");
    ASSERT_EQ(f.ui.previews().size(), 3u);
    const std::string first = f.ui.report_texts().at(0);
    EXPECT_NE(first.find("42.01"), std::string::npos) << first;
    EXPECT_EQ(first.find("9876.54"), std::string::npos) << first;
    EXPECT_TRUE(f.session->report_tables.empty());
}

// The version and the sender: another version warns and goes on; a sender
// the register lacks is named "? ".
TEST(PackageView, AnotherVersionWarnsAndAnUnknownSenderIsAQuestionMark) {
    FundAtWork f;
    extracted(f, "77", "20194 12", "V-old");
    view_package(f);
    const std::vector<std::string> said = {
        "'ПО' ДАННОГО ПК(ЛПУ) НЕ ОБНОВЛЕНО(СТАРОЕ)  | ВНИМАНИЕ ! НЕОБХОДИМО ОБНОВИТЬ 'ПО' С FTP",
        "ЗАГРУЖАЕТСЯ РАСЧЕТНЫЙ ПЕРИОД НЕ РАВНЫЙ ДЕСТВИТЕЛЬНОМУ(мес.кв.год) по ЛПУ: = 12 ; 4  ; 2019 ;   | "
        "ВНИМАНИЕ !!! ВНАЧАЛЕ ПРОСМОТР ДАННЫХ(нажм.кл.)",
        "ЗАПРОС ОБРАБОТАН !!! | ВНИМАНИЕ!!! ЗАГРУЗКА WW"};
    EXPECT_EQ(f.said(), said);
    EXPECT_TRUE(f.is_open("form_lpu_01-1_146_k"));
    auto* view = static_cast<platform::Form*>(f.session->windows.open_windows("form_lpu_01-1_146_k").at(0));
    EXPECT_EQ(view->box("name")->text().toStdString(), "? ");
}

// Refusals: the period checks with the lower year 2012, a missing table
// named (the first one), an empty section 1, a table without a field the
// views read. An empty section 2 does not stop the view.
TEST(PackageView, Refusals) {
    struct Case {
        const char* what;
        std::function<void(FundAtWork&)> prepare;
        const char* god;
        std::vector<std::string> said;
        bool opened_tables;
    } cases[] = {
        {"2011", [](FundAtWork& f) { extracted(f, "58", "20114 12"); }, "2011",
         {"Неправильно задан год: | ВНИМАНИЕ !!!!!"}, false},
        {"r_2_0 missing",
         [](FundAtWork& f) {
             extracted(f, "58", "20194 12");
             fs::remove(f.folders.database / "INP" / "r_2_0.dbf");
         },
         "2020", {"НЕТ ОСНОВНОГО ФАЙЛА(ВВЕДИТЕ) | r_2_0.dbf", "*"}, false},
        {"r_3_0 missing",
         [](FundAtWork& f) {
             extracted(f, "58", "20194 12");
             fs::remove(f.folders.database / "INP" / "r_3_0.dbf");
         },
         "2020", {"НЕТ ОСНОВНОГО ФАЙЛА(ВВЕДИТЕ) | r_3_0.DBF", "*"}, false},
        {"section 1 empty", [](FundAtWork& f) { extracted(f, "58", "20194 12", "V-test", {1}); }, "2020",
         {"ВО ВХОДНОМ ФАЙЛЕ НЕТ ЗАПИСЕЙ ДЛЯ РАБОТЫ , ОН ПУСТ !!!! | ВНИМАНИЕ ! НЕОБХОДИМО ОБНОВИТЬ ФАЙЛ"}, true},
        {"a field missing",
         [](FundAtWork& f) {
             extracted(f, "58", "20194 12");
             const fs::path file = f.folders.database / "INP" / "r_3_0.dbf";
             std::vector<xbase::FieldSpec> fields = db::section_layout(db::Form::n1, 3).fields();
             std::erase_if(fields, [](const xbase::FieldSpec& s) { return s.name == "kvart"; });
             fs::remove(file);
             xbase::Table::create(file, fields, f.session->environment)->close();
         },
         "2020", {"!"}, false},
    };
    for (const Case& c : cases) {
        FundAtWork f;
        c.prepare(f);
        view_package(f, c.god);
        auto said = f.said();
        if (c.said == std::vector<std::string>{"!"}) {
            ASSERT_EQ(said.size(), 1u) << c.what;
            EXPECT_EQ(said[0], "В ТАБЛИЦЕ " + (f.folders.database / "INP" / "r_3_0.dbf").string() +
                                   " НЕТ ПОЛЯ kvart | ВНИМАНИЕ !!!!");
        } else if (c.said.size() == 2 && c.said[1] == "*") {
            ASSERT_EQ(said.size(), 2u) << c.what;
            EXPECT_EQ(said[0], c.said[0]) << c.what;
            EXPECT_EQ(said[1], "НЕТ ОСНОВНЫХ ФАЙЛОВ В ПАПКЕ '" + (f.folders.database / "INP").string() +
                                   "' ИХ НЕОБХОДИМО ВВЕСТИ !! |  ВВЕДИТЕ ПО КЛ. ЗАГРУЗКА ЛПУ(зеленая)!!!!");
        } else {
            EXPECT_EQ(said, c.said) << c.what;
        }
        EXPECT_FALSE(any_view_open(f)) << c.what;
        if (!c.opened_tables) {
            EXPECT_EQ(f.session->areas.alias(31), "") << c.what;
        }
        EXPECT_EQ(f.session->current_folder, f.folders.database) << c.what;
    }
    FundAtWork f;
    extracted(f, "58", "20194 12", "V-test", {2});
    view_package(f, "2012", "1", "1");
    EXPECT_TRUE(f.is_open("form_lpu_01-1_146_k"));
}

namespace {

// Organisation 01's archived report of January 2020 without section 3, a
// second section 1 record of another payer, and reports beside it.
void archive_of_01(FundAtWork& f) {
    f.archived(1, "01", {{"str_01_3", 1100}});
    f.report_into(21, "01", {{"str_01_3", 1200}}, "58", "20201 1 ");
    f.archived(2, "01", {{"str_11_4", 2100}});
    f.archived(1, "01", {{"str_01_3", 9900}}, "20194 12");
    f.archived(3, "01", {{"str_22_4", 9900}}, "20194 12");
    for (int n = 1; n <= 3; ++n) f.archived(n, "02", {{n == 1 ? "str_01_3" : n == 2 ? "str_11_4" : "str_22_4", 300}});
}

}  // namespace

// The picked organisation's report of the typed period: both records of
// section 1, section 2, the notice of the missing section 3, the view; the
// archive is only read.
TEST(ArchiveView, ThePickedReportIsCopiedAndShownWithoutItsSection3) {
    FundAtWork f;
    archive_of_01(f);
    f.app().dogcod_a = "01";
    f.area(23).append_blank();
    f.area(23).flush();
    const auto before = f.tables();

    view_archive(f, "2020", " 1", "1");

    const std::vector<std::string> said = {
        " ЗАГРУЖАЕТСЯ ИЗ АРХИВА ГОД,КВАРТАЛ,МЕСЯЦ !!!= 01 ; 2020 ; 1  ; 1  | ВНИМАНИЕ !!!!ФОРМИРУЕТСЯ ПЕРИОД:(нажм.кл.)",
        " НЕТ ДАННЫХ ПО ГОДУ,КВАРТАЛУ,МЕСЯЦУ ПО 3 РАЗДЕЛУ В АРХИВЕ !!! | ВНИМАНИЕ !!!!  ЗАПРОС НЕ ОБРАБОТАН !!!",
        "ЗАПРОС ОБРАБОТАН !!! | ВНИМАНИЕ!!! ЗАГРУЗКА WW"};
    EXPECT_EQ(f.said(), said);
    EXPECT_EQ(f.ui.opened(), std::vector<std::string>{"form_lpu_01lpu_146aa"});
    for (const char* t : {"t_1_0.dbf", "t_2_0.dbf", "t_3_0.dbf", "s_1_0.dbf", "s_2_0.dbf", "s_3_0.dbf"})
        EXPECT_EQ(f.tables().at(t), before.at(t)) << t;
    EXPECT_EQ(f.area(23).record_count(), 0u);
    EXPECT_EQ(f.session->areas.alias(41), "u_1_0");
    std::vector<std::string> smo;
    for (std::uint32_t n = 1; n <= f.area(41).record_count(); ++n) smo.push_back(f.area(41).record(n).text("smo"));
    EXPECT_EQ(smo, (std::vector<std::string>{"WW", "58"}));
    EXPECT_EQ(f.area(42).record_count(), 1u);
    EXPECT_EQ(f.area(43).record_count(), 0u);
    EXPECT_EQ(f.app().lpuname, "ГБУЗ «Городская поликлиника № 1»");
    EXPECT_EQ(f.app().naim0, f.app().own.naim0);  // the window names the fund again
    EXPECT_EQ(f.app().naim_fil, fund_name);
    EXPECT_EQ(f.session->areas.selected(), 41);
    auto* view = static_cast<platform::Form*>(f.session->windows.open_windows("form_lpu_01lpu_146aa").at(0));
    EXPECT_EQ(view->box("str_01_3")->text().toStdString(), "11.00");
    EXPECT_EQ(view->box("name")->text().toStdString(), "ГБУЗ «Городская поликлиника № 1»");
}

// Each extract table is indexed once it is filled, with the progress text
// for each: after the copies and their notices, before the view opens.
TEST(ArchiveView, EachExtractTableIsIndexedAfterTheCopies) {
    FundAtWork f;
    archive_of_01(f);
    f.app().dogcod_a = "01";
    main_window(f);
    f.type_period("2020", "1", "1");
    f.ui.clear();
    f.click("Command11");
    std::vector<std::string> said;
    for (const auto& e : f.ui.events())
        if (e.kind == "msg" || e.kind == "box") said.push_back(e.kind == "msg" ? e.text : e.box.text);
    const std::string indexing = "Индексация файла  ----> 20%";
    EXPECT_EQ(said, (std::vector<std::string>{
                        " ЗАГРУЖАЕТСЯ ИЗ АРХИВА ГОД,КВАРТАЛ,МЕСЯЦ !!!= 01 ; 2020 ; 1  ; 1 ",
                        " НЕТ ДАННЫХ ПО ГОДУ,КВАРТАЛУ,МЕСЯЦУ ПО 3 РАЗДЕЛУ В АРХИВЕ !!!", indexing, indexing, indexing,
                        "ЗАПРОС ОБРАБОТАН !!!"}));
    EXPECT_EQ(f.area(41).record_count(), 2u);
    EXPECT_EQ(f.area(41).order(), 1);
    EXPECT_TRUE(fs::exists(f.folders.database / "ARX" / "r_1_0_1.idx"));
}

// The fund's name shows whole, from its first character; a value typed
// too large for its cell names the cell as the view shows it.
TEST(ArchiveView, TheFundsNameShowsWholeAndACellIsNamedAsShown) {
    FundAtWork f;
    archive_of_01(f);
    f.app().dogcod_a = "01";
    view_archive(f);
    auto* view = static_cast<platform::Form*>(f.session->windows.open_windows("form_lpu_01lpu_146aa").at(0));
    QLineEdit* name = view->box("naim_fil");
    EXPECT_EQ(name->text().toStdString(), fund_name);
    EXPECT_EQ(name->cursorPosition(), 0);
    const int margins = 2 * (name->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2);
    EXPECT_LE(name->fontMetrics().horizontalAdvance(name->text()) + margins, name->width());
    f.ui.clear();
    Edition::type(*view, "str_01_3", "99999999999999");
    EXPECT_EQ(f.last_box(), "ЗНАЧЕНИЕ НЕ ПОМЕЩАЕТСЯ В ПОЛЕ Стр.01.3");
}

// After either view the fund's window, its registers and its region total
// name the fund again; the view left open names the organisation it shows.
TEST(Views, TheFundIsNamedAgainAfterAView) {
    struct Case {
        const char* view;
        const char* window;
        std::function<void(FundAtWork&)> press;
    } cases[] = {
        {"ПРОСМОТР МО", "form_lpu_01-1_146_k", [](FundAtWork& f) {
             extracted(f, "01", "20194 12");
             view_package(f);
         }},
        {"АРХИВ МО ", "form_lpu_01lpu_146aa", [](FundAtWork& f) {
             archive_of_01(f);
             f.app().dogcod_a = "01";
             view_archive(f);
         }},
    };
    for (const Case& c : cases) {
        FundAtWork f;
        f.received_report("02", 100, "WW");
        c.press(f);
        ASSERT_TRUE(f.is_open(c.window)) << c.view;
        EXPECT_EQ(f.app().naim0, f.app().own.naim0) << c.view;
        EXPECT_EQ(f.app().adr0, f.app().own.adr0) << c.view;
        auto* view = static_cast<platform::Form*>(f.session->windows.open_windows(c.window).at(0));
        view->refresh();
        EXPECT_EQ(view->box("name")->text().toStdString(), "ГБУЗ «Городская поликлиника № 1»") << c.view;
        f.type_period("2020", "1", "1");
        f.click("raschet_lpu");
        ASSERT_TRUE(f.is_open("form_lpu_01smo_146")) << c.view << testing::PrintToString(f.said());
        auto* total = static_cast<platform::Form*>(f.session->windows.open_windows("form_lpu_01smo_146").at(0));
        EXPECT_EQ(total->box("name")->text().toStdString(), f.app().own.naim0) << c.view;
    }
}

// The view's sheets lead back to a section 1 screen opened anew, which
// names the sender as the first one did, however often the way is taken
// and whether it passes section 3 or not.
TEST(PackageView, ASection1ReopenedFromItsSheetsNamesTheSender) {
    FundAtWork f;
    extracted(f, "01", "20194 12");
    view_package(f);
    auto open = [&f](const char* name) { return f.session->windows.open_windows(name).at(0); };
    for (bool through_section3 : {false, true, false}) {
        Edition::press(*static_cast<platform::Form*>(open("form_lpu_01-1_146_k")), " >>>>> Лист");
        auto* two = static_cast<sections::SectionSheet*>(open("form_lpu_02lpu_k"));
        if (through_section3) {
            Edition::press(*two, " >>>>> Лист");
            Edition::escape(*static_cast<sections::SectionSheet*>(open("form_lpu_03lpu_k")));
            two = static_cast<sections::SectionSheet*>(open("form_lpu_02lpu_k"));
        }
        Edition::press(*two, " <<<<< Лист");
        ASSERT_EQ(f.session->windows.open_windows("form_lpu_01-1_146_k").size(), 1u);
        auto* view = static_cast<platform::Form*>(open("form_lpu_01-1_146_k"));
        view->refresh();
        EXPECT_EQ(view->box("name")->text().toStdString(), "ГБУЗ «Городская поликлиника № 1»") << through_section3;
    }
    EXPECT_EQ(f.app().naim0, f.app().own.naim0);
}

// Refusals: 2011 before any table is touched; no pick (two blanks); a
// report without section 2; a missing extract table.
TEST(ArchiveView, Refusals) {
    struct Case {
        const char* what;
        std::string dogcod_a;
        const char* god;
        std::function<void(FundAtWork&)> prepare;
        std::vector<std::string> said;  // after the notice of the period, where it comes
        bool errors_kept;
    } cases[] = {
        {"2011", "01", "2011", [](FundAtWork&) {}, {"Неправильно задан год: | ВНИМАНИЕ !!!!!"}, true},
        {"no pick", "  ", "2020", [](FundAtWork&) {},
         {" ЗАГРУЖАЕТСЯ ИЗ АРХИВА ГОД,КВАРТАЛ,МЕСЯЦ !!!=    ; 2020 ; 1  ; 1  | ВНИМАНИЕ !!!!ФОРМИРУЕТСЯ ПЕРИОД:(нажм.кл.)",
          " НЕТ ДАННЫХ ПО ГОДУ,КВАРТАЛУ,МЕСЯЦУ ПО 1 РАЗДЕЛУ В АРХИВЕ !!! | ВНИМАНИЕ !!!!  ЗАПРОС НЕ ОБРАБОТАН !!!  WW ;    ; "
          "2020 ; 1  ; 1 "},
         false},
        {"no section 2", "02", "2020", [](FundAtWork& f) { f.archived(1, "02"); },
         {" ЗАГРУЖАЕТСЯ ИЗ АРХИВА ГОД,КВАРТАЛ,МЕСЯЦ !!!= 02 ; 2020 ; 1  ; 1  | ВНИМАНИЕ !!!!ФОРМИРУЕТСЯ ПЕРИОД:(нажм.кл.)",
          " НЕТ ДАННЫХ ПО ГОДУ,КВАРТАЛУ,МЕСЯЦУ ПО 2 РАЗДЕЛУ В АРХИВЕ!!! | ВНИМАНИЕ !!!!  ЗАПРОС НЕ ОБРАБОТАН !!!"},
         false},
        {"no extract table", "01", "2020", [](FundAtWork& f) { fs::remove(f.folders.database / "ARX" / "r_3_0.dbf"); },
         {"НЕТ ОСНОВНОГО ФАЙЛА(ВВЕДИТЕ) | r_3_0.DBF", "*"},
         false},
    };
    for (const Case& c : cases) {
        FundAtWork f;
        c.prepare(f);
        f.app().dogcod_a = c.dogcod_a;
        f.area(23).append_blank();
        f.area(23).flush();
        view_archive(f, c.god);
        std::vector<std::string> expected = c.said;
        if (expected.size() == 2 && expected[1] == "*")
            expected[1] = "НЕТ ОСНОВНЫХ ФАЙЛОВ В ПАПКЕ '" + (f.folders.database / "ARX").string() +
                          "' ИХ НЕОБХОДИМО ВВЕСТИ !! |  ВВЕДИТЕ ДАННЫЕ ФАЙЛЫ!!!";
        EXPECT_EQ(f.said(), expected) << c.what;
        EXPECT_FALSE(any_view_open(f)) << c.what;
        EXPECT_EQ(f.area(23).record_count(), c.errors_kept ? 1u : 0u) << c.what;
    }
}

// A view left open while a later press reopens its areas stays open and
// shows what they then hold; nothing it shows reaches the archive or the
// working set. So for the package view too.
TEST(ArchiveView, AViewLeftOpenShowsWhatALaterPressCopied) {
    FundAtWork f;
    archive_of_01(f);
    f.archived(3, "01", {{"str_22_4", 3100}});
    f.app().dogcod_a = "01";
    view_archive(f);
    auto* first = static_cast<platform::Form*>(f.session->windows.open_windows("form_lpu_01lpu_146aa").at(0));
    EXPECT_EQ(first->box("str_01_3")->text().toStdString(), "11.00");
    const auto before = f.tables();
    f.app().dogcod_a = "02";
    view_archive(f);
    ASSERT_EQ(f.session->windows.open_windows("form_lpu_01lpu_146aa").size(), 2u);
    first->refresh();
    EXPECT_EQ(first->box("str_01_3")->text().toStdString(), "3.00");
    EXPECT_EQ(f.area(41).record_count(), 1u);
    Edition::type(*first, "str_02_3", "5");
    for (const char* t : {"t_1_0.dbf", "t_2_0.dbf", "t_3_0.dbf", "s_1_0.dbf", "s_2_0.dbf", "s_3_0.dbf"})
        EXPECT_EQ(f.tables().at(t), before.at(t)) << t;
    // A press that finds nothing leaves the extract empty: a blank record.
    f.app().dogcod_a = "P3";
    view_archive(f);
    first->refresh();
    EXPECT_EQ(xbase::trim(first->box("lpu_cod")->text().toStdString()), "");
    EXPECT_EQ(first->box("str_01_3")->text().toStdString(), "0.00");
    EXPECT_EQ(f.session->windows.open_windows("form_lpu_01lpu_146aa").size(), 2u);

    extracted(f, "58", "20194 12");
    view_package(f);
    auto* package_view = static_cast<platform::Form*>(f.session->windows.open_windows("form_lpu_01-1_146_k").at(0));
    extracted(f, "60", "20194 11");
    view_package(f);
    ASSERT_EQ(f.session->windows.open_windows("form_lpu_01-1_146_k").size(), 2u);
    package_view->refresh();
    EXPECT_EQ(package_view->box("lpu_cod")->text().toStdString(), "60");
}

// The press is one change, from the emptied error table to the filled
// extract: every failed write or sync leaves every file of the database
// folder as before it (an earlier extract in ARX\, the error table), the
// stop box naming a table, whether the report lacks section 3 or section 2;
// without a failure it writes what it writes with changes off.
TEST(ArchiveView, TheExtractIsOneChange) {
    const struct {
        const char* what;
        const char* lpu;
    } cases[] = {{"all three sections", "02"}, {"without section 3", "01"}, {"without section 2", "03"}};
    for (const auto& c : cases) {
        const Press<FundAtWork> press{[&c] {
                                          auto f = std::make_unique<FundAtWork>();
                                          archive_of_01(*f);
                                          f->archived(1, "03");
                                          f->area(23).append_blank();
                                          f->area(23).flush();
                                          f->app().dogcod_a = "02";
                                          view_archive(*f);  // the earlier extract
                                          for (platform::Window* w : f->session->windows.open_windows("form_lpu_01lpu_146aa"))
                                              delete w;
                                          f->app().dogcod_a = c.lpu;
                                          main_window(*f);
                                          f->type_period("2020", "1 ", "1 ");
                                          return f;
                                      },
                                      [](FundAtWork& f) { f.click("Command11"); }};
        EXPECT_GT(expect_every_failure_puts_back(press), 0) << c.what;
        expect_same_as_without_changes(press);
    }
}
