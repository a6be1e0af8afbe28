// The register buttons, the switched-off buttons and the pick list of the
// fund's main window.
#include "fund_fixture.h"

#include <QHeaderView>
#include <QTableWidget>

namespace {

// What a press could change besides the tables: the selected area, every
// area's order, the shared variables, the current folder.
std::vector<std::string> state(FundAtWork& f) {
    std::vector<std::string> out;
    startup::Session& s = *f.session;
    out.push_back(std::to_string(s.areas.selected()));
    for (int area = 1; area <= 140; ++area)
        if (const xbase::Table* t = s.areas.table(area))
            out.push_back(std::to_string(area) + ":" + std::to_string(t->order()) + ":" + std::to_string(t->recno()));
    for (const char* v : {"naim0", "adr0", "god0", "kvart0", "mes0", "kod0", "kod_fil", "naim_fil", "mes_2008", "lpuname",
                          "adrpoh", "dogcod_a", "name_lpu_62"})
        out.push_back(*s.app.text(v));
    out.push_back(s.app.god00 + s.app.kvart00 + s.app.mes00);
    out.push_back(s.current_folder.string());
    return out;
}

std::map<std::string, std::string> files(FundAtWork& f) {
    f.session->areas.commit_all();
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(f.folders.database))
        if (e.is_regular_file() && e.path().extension() != ".lck") out[e.path().string()] = read_file(e.path());
    return out;
}

QTableWidget& list(FundAtWork& f) { return *f.main().grid("List2"); }

void enter(QWidget& w) { QTest::keyClick(&w, Qt::Key_Return); }

}  // namespace

// A switched-off button shows its notice, which closes itself after a
// second, and changes nothing, pressed once or twice.
TEST(FundButtons, ASwitchedOffButtonChangesNothing) {
    for (const char* button : {"Command2", "Command6", "Command8"}) {
        FundAtWork f;
        f.received_report("01", 100, "WW");
        f.archived(1, "01");
        f.open_main();
        f.type_period("2019", "4", "12");
        const auto before = files(f);
        const auto was = state(f);
        for (int press = 1; press <= 2; ++press) {
            f.click(button);
            ASSERT_EQ(f.ui.boxes().size(), std::size_t(press)) << button;
            const platform::MessageBox b = f.ui.boxes().back();
            EXPECT_EQ(b.text + "|" + b.title, "ВРЕМЕННО ЗАКРЫТО !!! |ВНИМАНИЕ !!!!!");
            EXPECT_EQ(b.icon, platform::Icon::stop);
            EXPECT_EQ(b.buttons, platform::Buttons::ok);
            EXPECT_EQ(b.timeout_ms, 1000);
        }
        EXPECT_TRUE(files(f) == before) << button;
        EXPECT_EQ(state(f), was) << button;
        EXPECT_EQ(f.main().box("god0")->text().toStdString() + f.main().box("mes0")->text().toStdString(), "201912");
        EXPECT_TRUE(f.ui.opened().empty());
    }
}

// "СПИСОК СМО" opens the register of insurers beside the main window, once
// per press, on area 8 in code order.
TEST(FundButtons, TheRegisterOfInsurersOpensBesideTheMainWindow) {
    FundAtWork f;
    f.open_main();
    f.area(8).select_order(1);
    f.click("Command4");
    EXPECT_EQ(f.session->areas.selected(), 8);
    EXPECT_EQ(f.area(8).order(), 2);
    f.click("Command4");
    EXPECT_EQ(f.ui.opened(), (std::vector<std::string>{"form_smo_pr_foms", "form_smo_pr_foms"}));
    EXPECT_EQ(f.session->windows.open_windows("form_smo_pr_foms").size(), 2u);
    EXPECT_TRUE(f.is_open("foms_oms_smo"));
}

// "СПИСОК ЛПУ" opens the register of organisations on area 7 and waits
// until it is closed; then the main window shows what its keys left.
TEST(FundButtons, TheRegisterOfOrganisationsIsWaitedFor) {
    FundAtWork f;
    f.open_main();
    f.session->areas.select(23);
    f.area(7).select_order(1);
    bool seen = false;
    f.ui.when_modal("form_lpu_pr", [&](platform::Window& w) {
        seen = true;
        EXPECT_EQ(f.session->areas.selected(), 7);
        w.close();
    });
    f.click("Command7");
    EXPECT_TRUE(seen);
    EXPECT_FALSE(f.is_open("form_lpu_pr"));
    EXPECT_EQ(f.ui.opened(), std::vector<std::string>{"form_lpu_pr"});
}

// Enter in the list picks the organisation of the highlighted row: its code
// in the box beside the list, code and name in the run's pick; other rows
// and a click only move the highlight.
TEST(FundButtons, EnterInTheListPicksTheOrganisation) {
    FundAtWork f;
    f.open_main();
    EXPECT_EQ(f.session->areas.selected(), 7);
    QTableWidget& l = list(f);
    ASSERT_EQ(l.rowCount(), 6);
    EXPECT_EQ(l.item(1, 0)->text().toStdString(), "ГБУЗ «Детская городская больница № 2»");
    EXPECT_TRUE(l.horizontalHeader()->isHidden());
    EXPECT_TRUE(f.main().box("Text45")->isReadOnly());
    EXPECT_EQ(f.main().box("Text45")->text().toStdString(), "  ");
    l.setCurrentCell(1, 0);
    EXPECT_EQ(f.app().dogcod_a, "  ");
    enter(l);
    EXPECT_EQ(f.app().dogcod_a, "02");
    EXPECT_EQ(xbase::trim_right(f.app().name_lpu_62), "ГБУЗ «Детская городская больница № 2»");
    EXPECT_EQ(f.app().name_lpu_62.back(), ' ');  // as stored, padded
    EXPECT_EQ(f.main().box("Text45")->text().toStdString(), "02");
    QTest::keyClick(&l, Qt::Key_Down);
    EXPECT_EQ(f.area(7).text("lpu_cod"), "58");
    EXPECT_EQ(f.app().dogcod_a, "02");
    enter(l);
    EXPECT_EQ(f.app().dogcod_a, "58");
    EXPECT_TRUE(f.ui.boxes().empty());

    // An empty register: an empty list, and Enter picks blanks.
    const fs::path reg = f.folders.database / "f_zor_eve.dbf";
    f.session->areas.close(7);
    xbase::Table::create(reg, db::f_zor_eve_fields(), f.session->environment)->close();
    f.session->areas.open(7, reg, "f_zor_eve", xbase::OpenMode::shared);
    f.main().refresh();
    EXPECT_EQ(l.rowCount(), 0);
    enter(l);
    EXPECT_EQ(f.app().dogcod_a, "  ");
    EXPECT_EQ(xbase::trim(f.app().name_lpu_62), "");
}
