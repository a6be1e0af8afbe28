#pragma once
#include "sections/controls.h"
#include "sections/texts.h"
#include "sections/error_list.h"
#include "sections/section1_screen.h"
#include "sections/section_sheet.h"

#include "db/index_families.h"
#include "db/record_layouts.h"
#include "db/registers.h"
#include "db/work_area_map.h"
#include "platform/test_ui.h"
#include "startup/config.h"
#include "startup/period.h"
#include "startup/preparation.h"
#include "startup/test_installation.h"
#include "xbase/text.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

// An edition prepared on a test installation with the section screens and
// the error list registered; on the test double unless a screen is given.
struct Edition {
    Scratch scratch;
    platform::TestUi ui;
    platform::FixedClock clock{{{2020, 2, 10}, 9, 0, 0}};
    startup::Folders folders = make_test_installation(scratch);
    std::unique_ptr<startup::Session> session;

    explicit Edition(const char* program, platform::Ui* screen = nullptr) {
        session = std::make_unique<startup::Session>(screen ? *screen : ui, clock, folders, *startup::find_edition(program));
        startup::Session& s = *session;
        sections::register_section1_screens(s);
        sections::register_error_list(s);
        sections::register_section_sheets(s);
        EXPECT_TRUE(startup::load_configuration(s));
        s.app = startup::start_values(s.edition, s.config.reporting_year);
        s.app.versi_p = "V-test";
        s.app.god0 = "2020";
        s.app.kvart0 = "1 ";
        s.app.mes0 = "1 ";
        s.current_folder = folders.database;
        EXPECT_TRUE(startup::prepare_tables(s));
        ui.clear();
    }

    // Windows left open would outlive the session they point to.
    ~Edition() {
        for (platform::Window* w : session->windows.open_windows()) delete w;
    }

    xbase::Table& area(int n) { return *session->areas.table(n); }
    startup::AppState& app() { return session->app; }

    // Appends a record of the report: payer, organisation "01", January 2020,
    // and the given cells.
    void report(int area_number, const char* smo, std::initializer_list<std::pair<const char*, std::int64_t>> cents = {},
                const char* lpu = "01") {
        xbase::Table& t = area(area_number);
        t.append_blank();
        t.replace("smo", smo);
        t.replace("lpu_cod", lpu);
        t.replace("god_0", "2020");
        t.replace("kvart", "1 ");
        t.replace("mes_0", "1 ");
        t.replace("ver", "V-old");
        t.replace("data_ras", std::optional<xbase::Date>(xbase::Date{2020, 2, 1}));
        set(area_number, cents);
    }
    // The cells set in the current record, which reaches its file as a
    // record the installation held before the test.
    void set(int area_number, std::initializer_list<std::pair<const char*, std::int64_t>> cents) {
        for (auto [field, value] : cents) area(area_number).replace(field, xbase::Decimal(value, 2));
        area(area_number).flush();
    }
    // A row of the register of medical organisations for `code`, named after
    // it, unless the register holds the code already.
    void register_organisation(const std::string& code) {
        xbase::Table& reg = area(db::area::lpu_register);
        if (db::find_by_code(reg, code)) return;
        reg.append_blank();
        reg.replace("lpu_cod", code);
        reg.replace("lpu_name", "Организация " + code);
        reg.flush();
    }

    // Opens a screen and makes it the active window, so that its boxes take
    // the focus as they would under a person's hand.
    template <class Screen = sections::Section1Screen>
    Screen* open(const char* name) {
        auto* w = static_cast<Screen*>(session->windows.open(name));
        if (w) {
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        return w;
    }
    // The newest open window of that name, made the active window.
    template <class Screen = platform::Form>
    Screen* active(const char* name) {
        auto open = session->windows.open_windows(name);
        if (open.empty()) return nullptr;
        auto* w = static_cast<Screen*>(open.back());
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    bool is_open(const char* name) const { return !session->windows.open_windows(name).empty(); }
    std::string last_box() const { return ui.boxes().empty() ? "" : ui.boxes().back().text; }
    std::vector<std::string> box_texts() const {
        std::vector<std::string> t;
        for (const auto& b : ui.boxes()) t.push_back(b.text);
        return t;
    }

    // What a person does on a screen.
    static void escape(platform::Form& w) { QTest::keyClick(&w, Qt::Key_Escape); }
    static void press(platform::Form& w, const char* caption) {
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(caption)) return QTest::mouseClick(b, Qt::LeftButton);
        ADD_FAILURE() << "no button " << caption;
    }
    // Types into a box and leaves it with Return.
    static void type(platform::Form& w, const char* box, const char* text) {
        QLineEdit* e = w.box(box);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, QString::fromUtf8(text));
        QTest::keyClick(e, Qt::Key_Return);
    }

    // A run of the controls as the section 1 screen's Esc runs it, in a
    // press of its own; the number of failures.
    int run_controls(const sections::ControlRun& run) {
        platform::Press press(*session, sections::texts::escape_legend);
        const int failures = sections::run_controls(press, *session, run);
        press.commit();
        return failures;
    }

    // The failure texts in ohib_oms, in their order.
    std::vector<std::string> failures() {
        std::vector<std::string> f;
        xbase::Table& t = area(23);
        for (std::uint32_t n = 1; n <= t.record_count(); ++n) f.push_back(xbase::trim_right(t.record(n).text("ohib")));
        return f;
    }
};

// The fund with a package of "01" extracted into INP, section 1 of an older
// layout without rows 07а, 07б, 01а and 01б.
struct Fund : Edition {
    explicit Fund(platform::Ui* screen = nullptr) : Edition("pr_oms_foms", screen) {
        app().kod0 = app().kod_fil = "WW";
        const auto inp = folders.database / "INP";
        const xbase::Environment env;
        xbase::Table::create(inp / "r_1_0.dbf", db::razd1_rec().base_fields(), env);
        for (int n : {2, 3}) xbase::Table::create(inp / (db::section_table(db::Family::r, n) + ".dbf"),
                                                 db::section_layout(db::Form::n1, n).fields(), env);
        startup::open_section_copies(*session, inp, db::Family::r, db::area::package, "v_");
        for (int n : {31, 32, 33}) report(n, "WW");
    }
    void archive(const char* smo, std::initializer_list<int> sections = {1, 2, 3}) {
        const int areas[] = {21, 22, 27};
        for (int n : sections) report(areas[n - 1], smo, {{n == 1 ? "str_01_3" : n == 2 ? "str_11_4" : "str_22_4", 4200}});
    }
};
