/*
 * Sets up the section 1 screen of form 14-Ф and what happens when it opens and when it is left.
 * make_use hands the shared screen its controls and four steps: opening compares rows 01 and 05
 * with figures held outside the report, escape and emergency_exit save by two different rules, and
 * next_sheet goes on to section 2. The steps find the other sections' records by the key of the
 * working section 1 record. Row 43 of section 2 is recomputed on both saving ways out, first in
 * the working record and then in the stored one.
 */
#include "section1_f14.h"

#include "texts.h"

#include "db/keys.h"
#include "db/record_layouts.h"
#include "db/registers.h"
#include "db/work_area_map.h"
#include "exchange/packers.h"
#include "sections/cell_names.h"
#include "sections/control_errors.h"
#include "sections/section1_screen.h"
#include "sections/texts.h"
#include "platform/press.h"
#include "xbase/text.h"

namespace form14 {
namespace {

using sections::Check;
using sections::Section1Screen;
using startup::Session;
using xbase::Decimal;

// Rows under 10 get a leading zero, so 8 gives "08" and 16 stays "16". Cell names and check names
// are built from it.
std::string row_text(int row) { return (row < 10 ? "0" : "") + std::to_string(row); }
std::string cell3(int row) { return db::cell_name(row_text(row), 3); }

// A total of section 1 against the sum of its parts, which its text names first.
Check sum(int total, std::vector<int> parts, const std::string& prefix) {
    // The parts go on the left and the total on the right, all in section 1, so the difference is
    // total minus parts: parts adding up to 100 against a row 08 of 90 give -10.
    Check c{.name = "S" + row_text(total),
            .right = {{1, cell3(total)}},
            .prefix = prefix,
            .middle = " не <> стр." + row_text(total) + ".3= ",
            .difference_label = " разн.= ",
            .text_width = 16,
            .right_minus_left = true,
            .records_sides = false};
    for (int p : parts) c.left.push_back({1, cell3(p)});
    return c;
}

std::vector<Check> make_checks() {
    std::vector<Check> c;
    for (int row = 16; row <= 42; ++row) c.push_back(line_pair(2, row, 3, row + 29));
    // Here section 3 is the left side, unlike in the loop above, so the difference is row 15 minus
    // row 44.
    c.push_back(line_pair(3, 44, 2, 15));
    // Rows 03 and 08 are themselves parts of row 02, so their own sums are controlled before it.
    // Rows 05 and 10 enter none of the sums.
    c.push_back(sum(8, {9, 11, 12, 13}, "Строки(09.3+11.3+12.3+13.3) = "));
    c.push_back(sum(3, {4, 6, 7}, "Строки(04.3+06.3+07.3)= "));
    c.push_back(sum(2, {3, 8, 14}, "Строки(03.3+08.3+14.3)= "));
    return c;
}

xbase::Table& area(Session& s, int n) { return *s.areas.table(n); }

std::string report_key(const xbase::Table& t) {
    return db::lpu_period_key(t.text("lpu_cod"), t.text("god_0"), t.text("kvart"), t.text("mes_0"));
}

// The record of the report's key in an area, on order 1; nullptr without one.
xbase::Table* found(Session& s, int n, const std::string& key) {
    // A hit leaves the table on order 1 and on that record; opening and next_sheet call this for
    // the positioning alone. nullptr stands both for an area without a table and for a key without
    // a record.
    xbase::Table* t = s.areas.table(n);
    if (!t) return nullptr;
    t->select_order(1);
    return t->seek(key) ? t : nullptr;
}

std::string amount(Decimal v, int width = 15) { return sections::number_text(v, width); }

// ing_sum3 as a number; its two blanks read as 0.
Decimal others(const Session& s) { return xbase::val(s.app.ing_sum3); }

void opening(Session& s, const sections::Section1Use&) {
    startup::AppState& a = s.app;
    // Zeroed first, so a missing register or an organisation absent from it leaves 0, and a
    // nonzero row 01 is then reported below.
    a.ostkon = Decimal();
    xbase::Table* work = s.areas.table(db::area::working[1]);
    if (!work || work->eof()) return;
    const std::string key = report_key(*work);
    if (xbase::Table* reg = s.areas.table(db::area::lpu_register))
        if (const auto row = db::look_up(*reg, db::Register::lpu, work->text("lpu_cod"))) a.ostkon = row->balance;
    s.areas.select(db::area::working[1]);
    // The key was taken before this search; rows 01 and 05 are read after it, from the record it
    // found.
    if (!found(s, db::area::working[1], key)) return;
    const Decimal row01 = work->number("str_01_3"), row05 = work->number("str_05_3");
    if (row01 != a.ostkon)
        platform::box(s, texts::balance_differs + amount(row01) + texts::balance_real + amount(a.ostkon), texts::notice_title,
               platform::Icon::question);
    if (row05 != others(s))
        platform::box(s, texts::others_differ + amount(row05) + texts::others_real + a.ing_sum3, texts::notice_title,
               platform::Icon::question);
}

// Only tells: escape goes on to the controls whatever row 05 holds. With ing_prom at 5 the text
// carries no amounts.
void warn_about_row05(Session& s, const xbase::Table& work) {
    const Decimal row05 = work.number("str_05_3");
    if (row05 == others(s)) return;
    if (s.app.ing_prom == 5) platform::box(s, texts::others_warning, texts::others_warning_title, platform::Icon::stop);
    else
        platform::box(s, texts::others_differ + amount(row05) + texts::others_real + s.app.ing_sum3, texts::others_long_title,
               platform::Icon::stop);
}

// Row 43 of the working record of section 2 := 01 + 02 - 15 where it
// differs, its notice told to the press; a value that does not fit is said
// and nothing changes. False then.
bool correct_row43(platform::Press& press, Session& s, const xbase::Table& work, xbase::Table* section2, bool emergency) {
    // Without a section 2 record there is nothing to correct; that counts as success and does not
    // hold back the store.
    if (!section2) return true;
    // With 100 in row 01, 50 in row 02 and 30 in row 15 this gives 120; a row 43 of 110 is then
    // replaced, and the notice shows both 120 and 110.
    const Decimal x = work.number("str_01_3") + work.number("str_02_3") - section2->number("str_15_3");
    const Decimal was = section2->number("str_43_3");
    if (x == was) return true;
    const xbase::FieldDescriptor& d = section2->field("str_43_3");
    // Tested against the field's own width and decimals before the replace, so an oversized value
    // leaves row 43 as it was.
    if (!xbase::format_field_number(x, d.width, d.decimals)) {
        s.stop(std::string(sections::texts::sum_does_not_fit) + sections::shown_cell_name(db::Form::f14, 2, d.name));
        return false;
    }
    section2->replace("str_43_3", x);
    section2->commit();
    section2->flush();
    const std::string text = (emergency ? texts::row43_emergency : texts::row43_escape) + amount(x, 16) + texts::row43_was +
                             amount(was);
    if (emergency) press.tell({text, texts::row43_title, platform::Icon::stop, platform::Buttons::ok, false, 0});
    else press.tell({text, texts::row43_title, platform::Icon::question, platform::Buttons::ok, false, 3000});
    return true;
}

// The stored record of section 2 takes row 43 of the working one.
void store_row43(Session& s, const std::string& key, const xbase::Table* section2) {
    // Both callers come here only after correct_row43 has returned true, so the working row 43 is
    // already recomputed. A report without a stored section 2 is passed over, and an equal value
    // causes no write.
    if (!section2) return;
    xbase::Table* store = found(s, db::area::stores[2], key);
    if (!store || store->number("str_43_3") == section2->number("str_43_3")) return;
    store->replace("str_43_3", section2->number("str_43_3"));
    store->commit();
    store->flush();
}

void escape(Section1Screen& w) {
    Session& s = w.edition();
    startup::AppState& a = s.app;
    // Set below from row 15 of section 2 and row 44 of section 3; a section without a record
    // leaves its value at zero.
    a.sss153 = a.sss443 = Decimal();
    xbase::Table& work = area(s, db::area::working[1]);
    if (work.eof()) {
        s.stop(storing::texts::blank_key);
        return;
    }
    const std::string key = report_key(work);
    warn_about_row05(s, work);
    xbase::Table* two = found(s, db::area::working[2], key);
    xbase::Table* three = found(s, db::area::working[3], key);
    if (two) a.sss153 = two->number("str_15_3");
    if (three) a.sss443 = three->number("str_44_3");
    if (xbase::trim(work.text("lpu_cod")) != startup::fund_code) {
        xbase::Table* reg = s.areas.table(db::area::lpu_register);
        a.ostkon = Decimal();
        if (reg) {
            reg->select_order(1);
            if (reg->seek(key)) a.ostkon = reg->number("ost_kon");
        }
    }
    // What was typed is committed first, so that a put-back keeps it; the
    // controls' failures, row 43 and, once they pass, section 1 and row 43
    // of the stored section 2 are one press, whose boxes follow it.
    w.commit_typed();
    // Declared outside the block because the test after the press decides by them whether the
    // window may be left.
    int failures = 0;
    bool fits = false, stored = false;
    {
        platform::Press press(s, sections::texts::escape_legend);
        using sections::no_area;
        // A section whose record was not found is passed as no_area, so the controls do not read
        // whatever record its table happens to stand on.
        failures = sections::run_controls(
            press, s,
            {{db::area::working[1], two ? db::area::working[2] : no_area, three ? db::area::working[3] : no_area},
             form14_checks()});
        // Corrected in the working record whatever the controls found; stored
        // only once they pass.
        fits = correct_row43(press, s, work, two, false);
        s.areas.select(db::area::working[1]);
        // The stored tables are touched only when both hold, and the stored row 43 only after
        // section 1 itself has been stored.
        if (failures == 0 && fits) {
            a.ohib_razd1 = 0;
            sections::empty_control_errors(s);
            stored = w.store(press);
            if (stored) store_row43(s, key, two);
        }
        // Committed after failed controls too, so the failures and the corrected working row 43
        // are kept while the user goes on with the screen.
        press.commit();
    }
    // If one of the three fails, this returns before release and the screen stays, with sss153 and
    // sss443 still holding the values read above.
    if (!sections::controls_passed(s, failures) || !fits || !stored) return;
    exchange::reindex_store(s);
    platform::box(s, texts::no_errors, sections::texts::attention_title, platform::Icon::question, 1000);
    a.sss153 = a.sss443 = Decimal();
    w.release();
}

void emergency_exit(Section1Screen& w, const std::string& caption) {
    Session& s = w.edition();
    // Unlike escape, this way out runs no controls: the list of errors is emptied and section 1 is
    // stored as it stands.
    w.commit_typed();
    {
        // Row 43 of section 2, working and stored, and section 1 are one
        // press.
        platform::Press press(s, caption);
        sections::empty_control_errors(s);
        xbase::Table& work = area(s, db::area::working[1]);
        if (!work.eof()) {
            const std::string key = report_key(work);
            xbase::Table* two = found(s, db::area::working[2], key);
            // The stored row 43 follows only if the new value fitted; otherwise the working and
            // the stored one both keep what they had.
            if (correct_row43(press, s, work, two, true)) store_row43(s, key, two);
        }
        // A refused store is said in its own box; the window is left all the
        // same, since this is the way out that keeps nothing from being trapped.
        w.store(press, true);
        press.commit();
    }
    platform::box(s, sections::texts::emergency_exit, sections::texts::attention_title, platform::Icon::stop, 3000);
    w.release();
}

// The section 2 sheet over the report's record: nothing is stored or checked.
void next_sheet(Section1Screen& w, const std::string&) {
    Session& s = w.edition();
    xbase::Table& work = area(s, db::area::working[1]);
    // The result is not needed: the call is there to put section 2 on this report's record before
    // its sheet opens.
    if (!work.eof()) found(s, db::area::working[2], report_key(work));
    s.areas.select(db::area::working[2]);
    // The next sheet is opened from this screen, so the release has to come after it.
    sections::open_in_chain(w, "form_n14_02");
    w.release();
    s.windows.refresh_active();
}

sections::Section1Use make_use() {
    using sections::Action;
    sections::Section1Use u{"form_lpu_01_kop", db::area::working, "r_1_0", db::area::stores[1]};
    u.rules = form14_checks;
    u.lines = sections::Section1Lines::form14;
    u.balance_box = true;
    u.recipient_box = false;
    u.computes_sums = false;
    const char* print_tip = "Печать полисов в режиме потока для экст.случая";
    u.buttons = {{Action::error_list, "ПРОСМОТР ОШИБОК", "", "form_f14_ohib"},
                 {Action::next_sheet, " >>>>> Лист", "Выход на следующий лист"},
                 {Action::nothing, " № 1", "Формирование 2-го раздела формы"},
                 {Action::print_form14, "Печать ч. №1", print_tip, "", {"forma_f14_00", "forma_f14_01", "forma_f14_02"}},
                 {Action::print_form14, "Печать ч. №2(2)", print_tip, "", {"forma_f14_04", "forma_f14_05"},
                  {"forma_f14_04", "forma_f14_05_foms"}},
                 {Action::print_form14, "Печать ч. №2(2)", print_tip, "", {"forma_f14_04_02", "forma_f14_05_01"}},
                 {Action::emergency_exit, "Авар.выход", "Аварийный выход с сохранением с ошибками "}};
    u.error_list_selects_section1 = true;
    u.next_sheet = "form_n14_02";
    u.store_notices = sections::StoreNotices{sections::texts::data_corrected, sections::texts::data_entered, 500};
    u.emergency_notices = sections::StoreNotices{sections::texts::data_corrected, sections::texts::data_entered, 1000};
    u.legend = sections::texts::escape_legend;
    u.close_box = platform::CloseBox::absent;
    u.maximised = true;
    // An exit step has to call release itself; returning without it is how escape keeps the user
    // on the screen after an error.
    u.escape_step = escape;
    u.emergency_step = emergency_exit;
    u.next_step = next_sheet;
    u.opening = opening;
    return u;
}

}  // namespace

// line_pair(2, 16, 3, 45) is named X16 and sets section 2 row 16 against section 3 row 45: with 10
// and 12 in them the difference is 2. The name comes from the left row alone.
Check line_pair(int a, int left, int b, int right) {
    return {.name = "X" + row_text(left),
            .left = {{a, cell3(left)}},
            .right = {{b, cell3(right)}},
            .prefix = "Строка " + row_text(left) + ".3= ",
            .middle = " не <> стр." + row_text(right) + ".3= ",
            .difference_label = "  разн. = ",
            .text_width = 15,
            .right_minus_left = true,
            .records_sides = false};
}

const std::vector<Check>& form14_checks() {
    // Built on the first call and kept for the rest of the run, so references to the list stay
    // valid.
    static const std::vector<Check> checks = make_checks();
    return checks;
}

const sections::Section1Use& form14_section1_use() {
    static const sections::Section1Use use = make_use();
    return use;
}

void register_form14_section1(Session& s) {
    // Both names open the same screen with the same settings. The session is captured by
    // reference, so it must outlive the registered windows.
    for (const char* name : {"form_lpu_01_kop", "form_n14_01"})
        s.windows.add(name, [&s] { return sections::open_section1_screen(s, form14_section1_use()); });
}

}  // namespace form14
