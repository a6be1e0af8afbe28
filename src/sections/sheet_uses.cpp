/*
 * Describes the screens that show section 2 or 3 as one list of records: the work area and alias
 * each reads, the area it stores to if it has one, its buttons, its neighbours and its special
 * rules. Screens refer to each other by name strings, so a renamed screen has to be changed in
 * every next, previous and archive_screen that mentions it. Many entries are copied from a
 * finished one and then altered, which makes the order of the assignments matter. row_set and
 * sheet_grid then tell which rows and which printed table go with an entry.
 */
#include "sheet_uses.h"

#include "form2_rules.h"

#include "db/work_area_map.h"

namespace sections {
namespace {

const char* const section3_tooltip = "Формирование 3-го раздела формы";
const char* const section2_tooltip = "Формирование 2-го раздела формы";

SheetButton previous() { return {SheetAction::previous, " <<<<< Лист", "Выход на предыдущий лист"}; }
SheetButton next() { return {SheetAction::next, " >>>>> Лист", "Выход на следующий лист"}; }
// Serves as a label in the row of buttons: it has a caption and a tooltip, but its action is
// nothing.
SheetButton inert(const char* caption, const char* tooltip = section3_tooltip) {
    return {SheetAction::nothing, caption, tooltip};
}
SheetButton number(int section) { return inert(section == 2 ? " № 2" : " № 3"); }

std::vector<SheetUse> make_uses() {
    // The same work area numbers serve sheets of different forms, so an area alone does not tell
    // which form is shown; the form field does.
    std::vector<SheetUse> u;
    // Entry: the medical organisation's working records and stores.
    for (const char* name : {"form_lpu_02", "form_lpu_02_W", "form_lpu_02_k"}) {
        const std::string n = name;
        SheetUse e{name, 2, SheetKind::entry, db::area::working[2], "r_2_0", db::area::stores[2]};
        e.caption_suffix = n == "form_lpu_02_k" ? "" : " (сборка для СМО)";
        e.says_missing_carry = n != "form_lpu_02_k";
        e.buttons = {next(), previous(), number(2), inert("ЛПУ", section2_tooltip)};
        e.next = "form_lpu_03";
        // These three entries set no fixed previous screen and raise this flag in its place.
        e.previous_by_payer = true;
        if (n == "form_lpu_02_W") e.own_chain = Chain{true, false};
        // An explicit default Chain, whereas form_lpu_02 is assigned none and keeps what SheetUse
        // starts with.
        if (n == "form_lpu_02_k") e.own_chain = Chain{};
        u.push_back(e);
    }
    {
        SheetUse e{"form_lpu_03", 3, SheetKind::entry, db::area::working[3], "r_3_0", db::area::stores[3]};
        e.buttons = {previous(), number(3)};
        // All three section 2 entry sheets above lead here, but the way back names only
        // form_lpu_02.
        e.previous = "form_lpu_02";
        u.push_back(e);
    }
    // Review at the insurer and the fund.
    for (const char* name : {"form_lpu_02lpu_ww5", "form_lpu_02SMO_W5"}) {
        // The two screens differ in name and in the chain set below; they read and store through
        // the same areas and lead to the same section 3 sheet.
        SheetUse r{name, 2, SheetKind::review, db::area::n1_review[2], "r_2_0", db::area::n1_received[2]};
        r.buttons = {previous(), next(), {SheetAction::errors, "Просм.Ошибок", ""},
                     {SheetAction::correction, "Исправл.Ошибок", ""}, number(2), inert("ЛПУ-ТФОМС", section2_tooltip)};
        r.previous = "form_lpu_01lpu_146";
        r.region_previous = "form_lpu_01smo_146";
        r.next = "form_lpu_03lpu_w5";
        if (std::string(name) == "form_lpu_02SMO_W5") r.own_chain = Chain{false, true};
        u.push_back(r);
    }
    {
        SheetUse r{"form_lpu_03lpu_w5", 3, SheetKind::review, db::area::n1_review[3], "r_3_0",
                   db::area::n1_received[3]};
        r.buttons = {previous(), {SheetAction::errors, "Просм.Ошибок", ""}, {SheetAction::correction, "Исправл.Ошибок", ""},
                     number(3), inert("ЛПУ-ТФОМС", section2_tooltip)};
        r.previous = "form_lpu_02lpu_ww5";
        u.push_back(r);
    }
    // The fund's package views, archive copies and archive extracts.
    for (int section : {2, 3}) {
        const std::string n = std::to_string(section);
        // Built without a store area, as are the archive sheets below.
        SheetUse p{"form_lpu_0" + n + "lpu_k", section, SheetKind::package_view, db::area::package[section],
                   "v_" + n + "_0"};
        p.buttons = {previous()};
        if (section == 2) p.buttons.push_back(next());
        p.buttons.push_back({SheetAction::archive, "АРХИВ РАЗД.№" + n + " ", section2_tooltip});
        p.buttons.push_back(number(section));
        if (section == 2) p.buttons.push_back(inert(" СМО"));
        // Has to match the name given to the archive copy further down in this same pass: for
        // section 2 both are "form_lpu_02lpu_a".
        p.archive_screen = "form_lpu_0" + n + "lpu_a";
        p.previous = section == 2 ? "form_lpu_01-1_146_k" : "form_lpu_02lpu_k";
        if (section == 2) p.next = "form_lpu_03lpu_k";
        p.legend_count = section == 2 ? 1 : 2;
        u.push_back(p);

        SheetUse c{"form_lpu_0" + n + "lpu_a", section, SheetKind::archive_copy, db::area::n1_review[section],
                   "r_" + n + "_0"};
        c.buttons = {number(section)};
        if (section == 2) c.buttons.push_back(inert(" СМО"));
        c.legend_count = p.legend_count;
        u.push_back(c);

        // Copied once the buttons and the legend count are in place, so the extract shares them
        // with the archive copy. Only the name, kind, area and alias differ.
        SheetUse x = c;
        x.name = "form_lpu_0" + n + "lpu_aa";
        x.kind = SheetKind::archive_extract;
        x.area = db::area::archive_extract[section];
        x.alias = "u_" + n + "_0";
        u.push_back(x);
    }
    // The early reviews at the insurer and the fund: of the region total,
    // storing today's date and the payer, and of one organisation, keeping
    // its own date and stored payer.
    for (int section : {2, 3}) {
        const std::string n = std::to_string(section);
        // Reads and stores through the same areas as the one-organisation sheet below; what
        // separates the two is the flags, the buttons and the neighbours.
        SheetUse t{"form_lpu_0" + n + "smo", section, SheetKind::early_review, db::area::n1_review[section],
                   "r_" + n + "_0", db::area::n1_received[section]};
        t.buttons = {previous()};
        if (section == 2) t.buttons.push_back(next());
        t.buttons.push_back(number(section));
        if (section == 2) t.buttons.push_back(inert("СМО", section2_tooltip));
        t.previous = section == 2 ? "form_lpu_01smo_146" : "form_lpu_02smo";
        if (section == 2) t.next = "form_lpu_03smo";
        t.review_number_heading = true;
        t.stamps_today = true;
        t.format_digits = 13;
        if (section == 2)
            t.unformatted = {"str_11_5", "str_12_4", "str_13_4", "str_14_4", "str_16_4", "str_18_4", "str_19_4", "str_20_4"};
        u.push_back(t);

        SheetUse o{"form_lpu_0" + n + "lpu", section, SheetKind::early_review, db::area::n1_review[section],
                   "r_" + n + "_0", db::area::n1_received[section]};
        // Buttons stand in the order of this list, and here next comes before previous, unlike on
        // the region sheet.
        o.buttons = section == 2 ? std::vector<SheetButton>{next(), previous(), number(2), inert(" СМО")}
                                 : std::vector<SheetButton>{previous(), number(3)};
        o.previous = section == 2 ? "form_lpu_01lpu_146" : "form_lpu_02lpu";
        if (section == 2) o.next = "form_lpu_03lpu";
        o.format_digits = 13;
        u.push_back(o);
    }
    // Form N-2: section 2 of the insurer (also opened as form_smo_02 by
    // the earlier section 1 screen), of the fund, which carries and computes
    // nothing, and of the insurer's correction chain, whose totals leave out
    // the sub-rows and row 28; section 3 of each, modal above its section 2,
    // controlled on Esc before it is stored.
    {
        SheetUse w{"form_smo_02_W", 2, SheetKind::entry, db::area::working[2], "rr_2_0", db::area::stores[2]};
        w.form = db::Form::n2;
        w.also_named = {"form_smo_02"};
        w.says_missing_carry = false;
        w.buttons = {previous(), next(), number(2), inert("СМО")};
        w.previous = "form_smo_01_146";
        w.next = "form_smo_03";
        w.own_chain = Chain{true, false};
        w.year_totals = YearTotals::sum_of_parts;
        u.push_back(w);

        // Takes over the chain and the year totals of the insurer's sheet, although this one
        // computes nothing.
        SheetUse f = w;
        f.name = "form_smo_02_foms_w";
        // The copy has to drop the second name, or form_smo_02 would stand for more than one
        // sheet.
        f.also_named.clear();
        f.computes = false;
        f.previous = "form_smo_01_foms";
        f.next = "form_smo_03_foms";
        u.push_back(f);

        // Copied from the insurer's sheet and not from the fund's, so computing stays as it is
        // there.
        SheetUse a = w;
        a.name = "form_smo_02A";
        a.also_named.clear();
        a.previous = "form_smo_01_146a";
        a.next = "form_smo_03a";
        // Replaces the chain copied from the insurer's sheet with a default one.
        a.own_chain = Chain{};
        u.push_back(a);

        SheetUse t{"form_smo_03", 3, SheetKind::entry, db::area::working[3], "rr_3_0", db::area::stores[3]};
        t.form = db::Form::n2;
        t.modal = t.maximised = true;
        t.says_missing_carry = false;
        t.buttons = {previous(), number(3), inert(" СМО")};
        t.previous = "form_smo_02_W";
        t.own_chain = Chain{};
        t.year_totals = YearTotals::month_and_previous;
        // Set before the copies below are made, so the fund's and the correction chain's sheets
        // run the same checks on Esc.
        t.escape_checks = form2_section3_checks;
        u.push_back(t);

        SheetUse tf = t;
        tf.name = "form_smo_03_foms";
        tf.computes = false;
        tf.previous = "form_smo_02_foms_w";
        u.push_back(tf);

        // Starts again from the insurer's sheet, because the fund's copy has its computing
        // switched off.
        SheetUse ta = t;
        ta.name = "form_smo_03a";
        ta.typed_previous = true;
        ta.previous = "form_smo_02A";
        ta.label = "сборка СМО";
        u.push_back(ta);
    }
    // Form 14-Ф: section 2 after its section 1 screen, then section 3; each
    // stores the record it shows and computes nothing.
    for (int section : {2, 3}) {
        const std::string n = std::to_string(section);
        SheetUse f{"form_n14_0" + n, section, SheetKind::entry, db::area::working[section], "r_" + n + "_0",
                   db::area::stores[section]};
        f.form = db::Form::f14;
        f.computes = false;
        f.says_missing_carry = false;
        f.buttons = section == 2 ? std::vector<SheetButton>{next(), previous()} : std::vector<SheetButton>{previous()};
        // Section 2 goes back to the section 1 screen, and section 3 to the section 2 entry made
        // in the first pass of this loop.
        f.previous = section == 2 ? "form_n14_01" : "form_n14_02";
        if (section == 2) f.next = "form_n14_03";
        f.own_chain = Chain{};
        f.empties_errors = false;
        f.report_areas = db::area::working;
        u.push_back(f);
    }
    return u;
}

}  // namespace

const std::vector<SheetUse>& sheet_uses() {
    // Built on the first call and not changed afterwards, so references to single entries stay
    // valid.
    static const std::vector<SheetUse> uses = make_uses();
    return uses;
}

// A review sheet gets its full set whatever the chain says, and the chain matters to entry sheets
// alone. Package views, archive sheets and early reviews fall through to the base rows, so the
// line "11b" is on form_lpu_02lpu_ww5 but not on form_lpu_02lpu_k.
RowSet row_set(const SheetUse& u, const Chain& c) {
    if (u.kind == SheetKind::review) return RowSet::review;
    if (u.kind == SheetKind::entry && c.with_sub_rows) return RowSet::with_sub_rows;
    return RowSet::base;
}

// Both the form and the section are needed, because section 2 of form N-2 has other row numbers
// than that of form N-1.
const SectionGrid& sheet_grid(const SheetUse& u) { return section_grid(u.form, u.section); }

}  // namespace sections
