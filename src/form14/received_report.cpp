#include "received_report.h"

#include "texts.h"

#include "db/index_families.h"
#include "db/keys.h"
#include "db/registers.h"
#include "db/work_area_map.h"
#include "sections/cell_names.h"
#include "sections/control_errors.h"
#include "storing/section_store.h"
#include "sections/texts.h"
#include "startup/layout_upgrade.h"
#include "startup/settings_record.h"
#include "startup/texts.h"
#include "totals/texts.h"
#include "totals/total_steps.h"
#include "platform/press.h"
#include "xbase/file_io.h"
#include "xbase/text.h"

namespace form14 {
namespace {

using platform::Icon;
using startup::Session;
using xbase::Decimal;

xbase::Table* received(Session& s, int n) {
    xbase::Table* t = s.areas.table(db::area::package[n]);
    if (!t || !xbase::equal_ignoring_case(s.areas.alias(db::area::package[n]), "v_" + std::to_string(n) + "_0")) return nullptr;
    return t;
}

std::string key_of(const xbase::Table& t) {
    return db::lpu_period_key(t.text("lpu_cod"), t.text("god_0"), t.text("kvart"), t.text("mes_0"));
}

// 01.3 + 02.3 - 15.3 of the first records of sections 1 and 2.
Decimal balance(Session& s) {
    const xbase::Table& one = *received(s, 1);
    const xbase::Table& two = *received(s, 2);
    return one.number("str_01_3") + one.number("str_02_3") - two.number("str_15_3");
}

// The received tables that are there go with the press; their areas, to be
// closed once it has ended, so that a press put back leaves them open on
// their files.
std::vector<int> remove_received(Session& s, platform::Press& press) {
    const auto inp = s.folders.database / "INP";
    std::vector<int> areas;
    for (int n = 1; n <= 3; ++n) {
        const auto file = inp / (db::section_table(db::Family::r, n) + ".dbf");
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) continue;
        areas.push_back(db::area::package[n]);
        press.change().remove_file(file);
        for (const xbase::IndexSpec& index : db::section_indexes(inp, db::Family::r, n, 1)) xbase::remove_case_variants(index.file);
    }
    return areas;
}

// From the emptied error table to the deleted received tables, one press:
// a failed write leaves the working set, the received report and its files
// as they were. False after the box of a refused store.
bool write_into_store(Session& s) {
    platform::Press press(s, texts::write_button);
    sections::empty_control_errors(s);
    // The correction goes to the record that is written: the first of v_2_0.
    xbase::Table& two = *received(s, 2);
    two.go_top();
    const Decimal now = balance(s), was = two.number("str_43_3");
    if (now != was) {
        two.replace("str_43_3", now);
        two.commit();
        press.tell({texts::row43_received + sections::number_text(now, 16) + texts::row43_was + sections::number_text(was, 15),
                    texts::row43_title, Icon::stop});
    }
    s.current_folder = s.folders.database / "INP";
    std::vector<storing::StoreUse> uses;
    for (int n = 1; n <= 3; ++n) {
        received(s, n)->go_top();
        storing::StoreUse u = storing::form2_store(n, db::area::package[n], db::area::stores[n], db::Form::f14);
        u.notice = false;
        uses.push_back(std::move(u));
    }
    if (!storing::write_sections(press, s, uses)) return false;
    // kod0 stays the fund's: the window opened again after this one works
    // for the fund, and nothing here reads the written organisation's code.
    startup::set_status_text(s, texts::status_received);
    const std::vector<int> areas = remove_received(s, press);
    press.commit();
    for (int area : areas) s.areas.close(area);
    return true;
}

}  // namespace

std::optional<std::string> received_report_refusal(Session& s) {
    for (int n = 1; n <= 3; ++n) {
        xbase::Table* t = received(s, n);
        if (t) t->go_top();
        if (!t || t->eof()) return texts::no_received + std::to_string(n);
    }
    // The fields read here beside those the load checked.
    const std::pair<int, const char*> read[] = {{1, "str_01_3"}, {1, "str_02_3"}, {2, "str_15_3"}, {2, "str_43_3"}};
    for (const auto& [n, field] : read) {
        const xbase::Table& t = *received(s, n);
        if (!t.has_field(field) || t.field(field).type != 'N')
            return std::string(startup::texts::field_missing_prefix) + startup::table_caption(t.name()) +
                   startup::texts::field_missing_middle + field;
    }
    const std::string key = key_of(*received(s, 1));
    for (int n = 2; n <= 3; ++n)
        if (key_of(*received(s, n)) != key) return std::string(texts::received_disagree);
    const xbase::Table& one = *received(s, 1);
    const std::string code = one.text("lpu_cod");
    if (xbase::trim(code).empty() || code == totals::region_code) return texts::received_bad_code + code;
    if (!db::find_by_code(*s.areas.table(db::area::lpu_register), code)) return texts::received_unknown_code + code;
    if (!db::well_formed_period(one.text("god_0"), one.text("kvart"), one.text("mes_0")))
        return texts::received_bad_period + one.text("god_0") + one.text("kvart") + one.text("mes_0");
    for (xbase::Table* t : {received(s, 2), s.areas.table(db::area::stores[2])}) {
        const xbase::FieldDescriptor& d = t->field("str_43_3");
        if (!xbase::format_field_number(balance(s), d.width, d.decimals))
            return std::string(sections::texts::sum_does_not_fit) + sections::shown_cell_name(db::Form::f14, 2, d.name);
    }
    return std::nullopt;
}

void write_received_report(Session& s, platform::Form& window) {
    if (const auto why = received_report_refusal(s)) {
        s.ui.message_box({*why, texts::refused_title, Icon::stop});
        return;
    }
    const platform::MessageBox question{texts::write_question, texts::write_question_title, Icon::question,
                                        platform::Buttons::yes_no, true};
    if (s.ui.message_box(question) != platform::Answer::yes) {
        s.ui.message_box({texts::not_written, texts::not_written_title, Icon::question, platform::Buttons::ok, false, 3000});
        window.release();
        return;
    }
    const bool written = write_into_store(s);
    s.current_folder = s.folders.database;
    if (!written) return;
    s.ui.message_box({totals::texts::processed, totals::texts::intake_done_title, Icon::question, platform::Buttons::ok, false, 3000});
    window.release();
}

}  // namespace form14
