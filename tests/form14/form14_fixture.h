/*
 * Builds a throwaway demo installation in a scratch folder and opens a session on it, so a test
 * can call the program's own functions and then read the tables and the message boxes.
 * Construction lays down the files, picks the edition, registers the windows and then, if asked,
 * prepares the tables. Tests queue answers on the ui first, run an action, and check boxes and
 * areas afterwards.
 */
#pragma once
#include "registration.h"

#include "demo_install.h"
#include "platform/form.h"
#include "platform/test_ui.h"
#include "startup/config.h"
#include "startup/period.h"
#include "startup/preparation.h"
#include "xbase/scratch.h"
#include "xbase/text.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A demo installation with every window registered and, unless told
// otherwise, the edition's tables prepared as its start leaves them: the
// form 14-Ф edition on bd_f14_bux by default.
struct Site {
    // Members are destroyed in reverse order, so the session goes before the ui, clock and folders
    // it was built from, and the scratch folder goes last.
    Scratch scratch;
    platform::TestUi ui;
    // Fixed at 5 October 2011, the date the tests expect wherever a record is dated today.
    platform::FixedClock clock{{{2011, 10, 5}, 9, 0, 0}};
    startup::Folders folders;
    std::unique_ptr<startup::Session> session;

    explicit Site(const char* program = "pr_oms_smo_foms", bool prepare = true) {
        tools::make_demo_install(scratch.dir, tools::default_layouts_folder(), false);
        const startup::Edition& e = *startup::find_edition(program);
        folders = startup::Folders::under(scratch.dir, e.database_folder);
        session = std::make_unique<startup::Session>(ui, clock, folders, e);
        register_everything(*session);
        if (prepare) prepare_edition();
    }
    // The edition's start as far as its tables.
    void prepare_edition() {
        const startup::Edition& e = session->edition;
        startup::Session& s = *session;
        EXPECT_TRUE(startup::load_configuration(s));
        // Needs the configuration loaded just above, which supplies the reporting year.
        s.app = startup::start_values(e, s.config.reporting_year);
        if (e.period_rule == startup::PeriodRule::fixed) {
            EXPECT_TRUE(startup::set_reporting_period(s));
        }
        s.current_folder = folders.database;
        EXPECT_TRUE(startup::prepare_tables(s));
        // Drops whatever the preparation showed, so a test counts boxes from its own first action.
        ui.clear();
    }
    ~Site() {
        for (platform::Window* w : session->windows.open_windows()) delete w;
    }

    startup::Session& s() { return *session; }
    // The area must be open, as a closed one has a null table.
    xbase::Table& area(int n) { return *session->areas.table(n); }
    startup::AppState& app() { return session->app; }
    bool is_open(const char* name) const { return !session->windows.open_windows(name).empty(); }
    std::vector<std::string> box_texts() const {
        std::vector<std::string> t;
        for (const auto& b : ui.boxes()) t.push_back(b.text);
        return t;
    }
    static void press(platform::Form& w, const char* caption) {
        // Takes the first button whose caption matches exactly; without one the test fails but
        // runs on.
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(caption)) return QTest::mouseClick(b, Qt::LeftButton);
        ADD_FAILURE() << "no button " << caption;
    }
    static void escape(platform::Form& w) { QTest::keyClick(&w, Qt::Key_Escape); }
    // The failure texts of the error table, in their order.
    std::vector<std::string> failures() {
        std::vector<std::string> f;
        xbase::Table& t = area(23);
        for (std::uint32_t n = 1; n <= t.record_count(); ++n) f.push_back(xbase::trim_right(t.record(n).text("ohib")));
        return f;
    }
};
