// The fund's day on the real Qt screen layer (offscreen): the login, a
// package loaded through the file dialog, "РАСЧЕТ ЛПУ " with the region
// total stored from its screen, and "в АРХИВ ЛПУ" moving the period.
#include "exchange/report_tables.h"
#include "platform/qt_answers.h"
#include "platform/qt_person.h"
#include "platform/qt_ui.h"
#include "registration.h"
#include "startup/frame.h"
#include "startup/test_installation.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

namespace {

using xbase::Decimal;

// Organisation 01's report of January 2020 whose sections agree, so that
// every control passes: 42.00 received and spent, 42.00 billed in row 11.
Report agreeing_report() {
    // Sets only the month and the cells below; `tweak` is given the section number and that
    // section's table.
    Report r;
    r.mes = "1 ";
    r.tweak = [](int n, xbase::Table& t) {
        // Row n - 1 belongs to section n. Sections 2 and 3 name their one cell twice only to fill
        // the pair; the second write repeats the same value.
        const char* cells[][2] = {{"str_06_3", "str_08_3"}, {"str_11_8", "str_11_8"}, {"str_22_8", "str_22_8"}};
        // 4200 with two decimals is 42.00.
        for (const char* c : cells[n - 1]) t.replace(c, Decimal(4200, 2));
    };
    return r;
}

// Opens the file by its path, apart from the session's work areas, so the checks after the run see
// what it left on disk.
std::unique_ptr<xbase::Table> read(const fs::path& p) {
    return xbase::Table::open(p, xbase::Environment{}, {xbase::OpenMode::shared, true, false});
}

}  // namespace

TEST(FundOnScreen, FromTheLoginThroughALoadAndRaschetLpuToTheArchive) {
    Scratch scratch;
    platform::QtUi qt;
    QtAnswers answers;
    // With the clock in February 2020 the main window proposes January, "20201 1 ", which is the
    // month the package has to carry.
    platform::FixedClock clock({{2020, 2, 10}, 9, 0, 0});
    const startup::Folders folders = make_test_installation(scratch);
    const fs::path package = scratch.dir / "carried" / "OMS_088_01.ZIP";
    fs::create_directories(package.parent_path());
    exchange::write_zip(package, agreeing_report().members(scratch.dir / "tables"), exchange::Encryption::aes256, "demo");
    startup::Session x(qt, clock, folders, *startup::find_edition("pr_oms_foms"));
    register_everything(x);
    // The steps are only queued here and run while `run_edition` below is at work. A step that
    // returns false is tried again, so each one first checks that the screen it needs has come.
    Person person([&] { give_up(x, qt); });
    auto main = [&x] { return open_form(x, "foms_oms_smo"); };
    person.then([&] {
        platform::Form* login = open_form(x, "passin_smo_tfoms");
        if (!login) return false;
        EXPECT_EQ(login->box("login")->text().toStdString(), "ТФОМС");
        QTest::keyClicks(login->box("password"), "12345");
        click(*login, login->button("ok"));
        return true;
    });
    person.then([&] {
        platform::Form* m = main();
        if (!m || !QTest::qWaitForWindowExposed(m)) return false;
        EXPECT_EQ(m->box("naim0")->text().toStdString(), "ТФОМС населения Заречной области");
        EXPECT_EQ(m->box("god0")->text().toStdString() + m->box("kvart0")->text().toStdString() +
                      m->box("mes0")->text().toStdString(),
                  "20201 1 ");
        // The choice is queued before the click, because the click is what brings up the file
        // dialog.
        answers.choose_next(package);
        click(*m, m->button("load_lpu"));
        return true;
    });
    person.then([&] {
        const auto& said = answers.boxes();
        if (std::find(said.begin(), said.end(), "ЗАПРОС ОБРАБОТАН УСПЕШНО:") == said.end()) return false;
        platform::Form* m = main();
        click(*m, m->button("raschet_lpu"));
        return true;
    });
    person.then([&] {
        platform::Form* total = open_form(x, "form_lpu_01smo_146");
        if (!total || !QTest::qWaitForWindowExposed(total)) return false;
        // One organisation is loaded, so the region total equals its own 42.00.
        EXPECT_EQ(total->box("str_06_3")->text().toStdString(), "42.00");
        EXPECT_EQ(total->box("name")->text().toStdString(), "ТФОМС населения Заречной области");
        // The key has to reach an active window; if activation does not come in time, the whole
        // step is repeated.
        total->activateWindow();
        if (!QTest::qWaitForWindowActive(total)) return false;
        key(*total, Qt::Key_Escape);
        return true;
    });
    person.then([&] {
        // The archive button waits until the total's screen has closed, which needs the controls
        // to pass.
        if (open_form(x, "form_lpu_01smo_146")) return false;
        platform::Form* m = main();
        click(*m, m->button("to_archive"));
        return true;
    });
    person.then([&] {
        const auto& said = answers.boxes();
        // The load has already left this same text among the boxes, so searching the whole list
        // would succeed before the move ended. Only the last box tells that the move is done.
        if (said.empty() || said.back() != "ЗАПРОС ОБРАБОТАН УСПЕШНО:") return false;
        platform::Form* m = main();
        click(*m, m->button("exit"));
        return true;
    });
    startup::run_edition(x);

    EXPECT_TRUE(person.done()) << testing::PrintToString(answers.boxes());
    const auto& said = answers.boxes();
    EXPECT_NE(std::find(said.begin(), said.end(), "КОЛ-ВО ОБРАБОТАННЫХ ЛПУ:=          1"), said.end())
        << testing::PrintToString(said);
    EXPECT_NE(std::find(said.begin(), said.end(), "ВВЕДЕНО"), said.end()) << testing::PrintToString(said);
    EXPECT_EQ(said.back(), "ВЫХОД ИЗ МАКЕТА!!!");
    // The organisation's report and the stored region total are in the
    // archive, the working set is empty, the register unmarked.
    auto archive = read(folders.database / "t_1_0.dbf");
    // The loop reads records 1 and 2, so a wrong count must stop the test here.
    ASSERT_EQ(archive->record_count(), 2u);
    std::vector<std::string> keys;
    for (std::uint32_t n = 1; n <= 2; ++n) {
        const xbase::Record r = archive->record(n);
        // For the organisation this joins "WW", "01", "2020", "1 " and "1 " into "WW0120201 1 ";
        // the region total has "WW" as its `lpu_cod` too. The keys are compared in record order,
        // the organisation first.
        keys.push_back(r.text("smo") + r.text("lpu_cod") + r.text("god_0") + r.text("kvart") + r.text("mes_0"));
        EXPECT_EQ(r.number("str_06_3"), Decimal(4200, 2));
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"WW0120201 1 ", "WWWW20201 1 "}));
    for (const char* t : {"s_1_0.dbf", "s_2_0.dbf", "s_3_0.dbf"}) EXPECT_EQ(read(folders.database / t)->record_count(), 0u) << t;
    auto reg = read(folders.database / "f_zor_eve.dbf");
    // Every register row is checked, so a mark left on another organisation would show as well.
    for (std::uint32_t n = 1; n <= reg->record_count(); ++n) EXPECT_EQ(reg->record(n).text("sdano"), "-");
}
