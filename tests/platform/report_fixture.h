/*
 * Gives report tests a ready session over a scratch folder: the constructor copies the layout and
 * creates an empty table, and add() then appends the records a report will print.
 */
#pragma once
// A session of the report tests: a program folder with the test layout
// sample_list, the register f_zor_eve open in area 7, and the variable
// "title".
#include "platform/session.h"
#include "platform/test_ui.h"
#include "xbase/scratch.h"

#include <gtest/gtest.h>

namespace report_tests {

using namespace platform;

struct TitledSession : Session {
    using Session::Session;
    // The angle brackets in the value let a test see whether markup characters survive into the
    // printed report. Other names have no value.
    std::optional<std::string> variable(std::string_view name) const override {
        if (name == "title") return std::string("СПИСОК ЛПУ <за месяц>");
        return std::nullopt;
    }
};

// Members are built in this order, and the session needs the folder, ui and clock before it.
struct Fixture {
    Scratch s;
    TestUi ui;
    FixedClock clock{{{2020, 2, 10}, 14, 0, 0}};
    TitledSession session{ui, clock, s.dir};
    Fixture() {
        fs::copy_file(fs::path(LAYOUTS_DIR) / "sample_list.layout", s / "sample_list.layout");
        auto t = xbase::Table::create(s / "f_zor_eve.dbf",
                                      {{"lpu_cod", 'C', 2, 0}, {"lpu_name", 'C', 40, 0}, {"ost_kon", 'N', 16, 2},
                                       {"data_ras", 'D', 8, 0}, {"mark", 'C', 1, 0}},
                                      session.environment);
        // Lets go of the new table before it is opened again, shared, in its work area.
        t.reset();
        session.areas.open(7, s / "f_zor_eve.dbf", "f_zor_eve", xbase::OpenMode::shared);
    }
    // The amount is in hundredths: 12345 is stored as 123.45. The mark stays blank.
    void add(const std::string& code, const std::string& name, std::int64_t cents) {
        xbase::Table& t = session.areas["f_zor_eve"];
        t.append_blank();
        t.replace("lpu_cod", code);
        t.replace("lpu_name", name);
        t.replace("ost_kon", xbase::Decimal(cents, 2));
        t.replace("data_ras", xbase::Date{2020, 1, 31});
    }
};


}  // namespace report_tests
