/*
 * Describes the section 1 screens as data, one Section1Use per window name. make_uses() fills a
 * first entry for a group of screens, and many of the others are copies of an earlier one with
 * only the differences set, so a change to a source entry also reaches the copies made from it.
 * section1_uses() builds the list on its first call and hands out the same one afterwards.
 * checks() puts together a use's controls from its rule set, leaving out some and rewording
 * others.
 */
#include "section1_uses.h"

#include "form2_rules.h"
#include "texts.h"

#include <algorithm>

namespace sections {
namespace {

const char* const section2_tooltip = "Формирование 2-го раздела формы";
const char* const archive_banner = "ВНИМАНИЕ !!!   ВЫ РАБОТАЕТЕ С АРХИВОМ по МО";
// Replaces only the leading text of check X2 in the uses that name it; checks() leaves the rest of
// the rule as it is.
const char* const x2_without_blank = "Стр.21.8+26.8= ";

// No window is named, so show_errors() opens form_lpu_ohib. Uses with another list write the
// button out in full.
Section1Button errors() { return {Action::error_list, "ПРОСМОТР ОШИБОК", ""}; }
Section1Button next() { return {Action::next_sheet, " >>>>> Лист", "Выход на следующий лист"}; }
Section1Button emergency() { return {Action::emergency_exit, "Авар.выход", "Аварийный выход с сохранением с ошибками "}; }
// Carries no layouts, so the use's print_layouts decide. Where these are empty, as in
// form_lpu_01-1_146, the button only shows the box saying that printing is closed.
Section1Button print() { return {Action::print, "Печать ч. №1", "Печать полисов в режиме потока для экст.случая"}; }
// Looks like the other buttons, but on_button() returns at once for it.
Section1Button inert(const char* caption) { return {Action::nothing, caption, section2_tooltip}; }

// The formats of the model use, and with row 06 formatted as well.
std::map<std::string, int> model_formats() {
    // Integer digits by row code. Rows left out, such as 02 and 06, keep the default of the box.
    return {{"01", 12}, {"03", 13}, {"04", 12}, {"05", 12}, {"07", 12}, {"08", 12}, {"09", 12}};
}
std::map<std::string, int> formats_with_06() {
    auto f = model_formats();
    f["06"] = 12;
    return f;
}
// The region total's input masks, at most the 13 integer digits a cell holds.
std::map<std::string, int> region_masks() {
    std::map<std::string, int> m = {{"01", 14}, {"01a", 13}, {"01b", 13}, {"02", 14}, {"03", 13}, {"04", 13}, {"05", 14},
                                    {"06", 13}, {"07", 14}, {"07a", 15}, {"07b", 13}, {"08", 15}, {"09", 14}};
    // Cuts 14 and 15 down to 13, so 07a goes from 15 to 13. No listed value is below 13, so every
    // row ends at 13.
    for (auto& [row, digits] : m) digits = std::min(digits, 13);
    return m;
}
// These vectors are built at program start, so section1_uses() must not be called from a static
// initialiser in another source file, which might run before them.
const std::vector<std::string> insurer_read_only = {"05", "08", "09"};
const std::vector<std::string> no_x4_x5 = {"X4", "X5"};

// The earlier screens that store without any control.
const std::vector<Check>& no_checks() {
    // A static, because rules is a function that returns a reference; a local vector would be gone
    // by the time checks() walks it.
    static const std::vector<Check> none;
    return none;
}

// push_back copies the entry, so changing the local variable afterwards does not alter what is
// already in the list. Settings must therefore be complete before the push.
std::vector<Section1Use> make_uses() {
    std::vector<Section1Use> u;
    {
        // The values follow the member order: name, areas, alias, store area, rules. With the
        // fifth left out the use gets rule_set_a.
        Section1Use m{"form_lpu_01-1_146", db::area::working, "r_1_0", db::area::stores[1]};
        m.cross_values = CrossValues::first_records;
        m.digits = model_formats();
        m.buttons = {errors(), next(), emergency(), print(), inert(" № 1"), inert("ЛПУ")};
        m.next_sheet = "form_lpu_02_W";
        m.legend = texts::escape_legend;
        u.push_back(m);

        // Starts from everything set above, including the six buttons, the next sheet and the
        // legend.
        Section1Use i = m;
        i.name = "form_lpu_01_146";
        i.without = no_x4_x5;
        i.prefixes = {{"X2", x2_without_blank}};
        // Sets the default again, since the copy brought first_records along.
        i.cross_values = CrossValues::current_records;
        i.balance_box = true;
        i.read_only_rows = insurer_read_only;
        // Replaces the inherited map as a whole: rows 01, 03, 04, 05 and 07 lose their formats and
        // only 08 and 09 keep one.
        i.digits = {{"08", 12}, {"09", 12}};
        i.buttons.push_back(inert("СМО"));
        i.emergency_ms = 1000;
        u.push_back(i);

        // Begun afresh and not copied, so whatever is not named here has the defaults of
        // Section1Use: current_records, no read-only rows, every check of rule_set_a.
        Section1Use r{"form_lpu_01lpu_146", db::area::n1_review, "r_1_0", db::area::n1_received[1]};
        r.prefixes = {{"X2", x2_without_blank}};
        r.reviewed_name = r.balance_box = true;
        r.digits = formats_with_06();
        // Row 03 takes its variant caption, provided the grid has one for it.
        r.row03_two_blanks = true;
        r.buttons = {errors(), next(), emergency(), print(), inert(" № 1")};
        r.next_sheet = "form_lpu_02lpu_ww5";
        r.emergency_ms = 1000;
        r.print_layouts = {"forma_lpu_01_146", "forma_lpu_02_146W", "forma_lpu_03_W"};
        r.legend = texts::escape_legend;
        u.push_back(r);

        Section1Use t{"form_lpu_01smo_146", db::area::n1_review, "r_1_0", db::area::n1_received[1]};
        t.prefixes = {{"X2", x2_without_blank}};
        t.middles = {{"S6", " не <> стр. 27.8+29.8+30.8+27b.8+31.8 = "}};
        t.reviewed_name = t.balance_box = true;
        t.digits = region_masks();
        t.buttons = {errors(), next(), emergency(), print(), inert(" № 1"), inert("СМО"), inert("ТФОМС")};
        t.next_sheet = "form_lpu_02SMO_W5";
        t.emergency_ms = 1000;
        t.legend = texts::escape_legend;
        // describe() repeats the same legend twice side by side, legend_step apart.
        t.legend_count = 2;
        u.push_back(t);
    }
    {
        // Store area 0: Esc runs the controls of rule_set_b over the package tables, but nothing
        // is committed or stored and there is no bound record.
        Section1Use p{"form_lpu_01-1_146_k", db::area::package, "v_1_0", 0, rule_set_b};
        p.digits = formats_with_06();
        p.buttons = {errors(), next(), emergency(), print(), inert(" № 1"), inert("ЛПУ-ПРОСМОТР"),
                     {Action::archive, "АРХИВ РАЗД.№1 ", section2_tooltip}};
        // The archive button has to stay last in the list above, because the next use removes it
        // with pop_back().
        p.next_sheet = "form_lpu_02lpu_k";
        p.print_layouts = {"forma_lpu_01_146", "forma_lpu_02_146", "forma_lpu_03"};
        p.legend = texts::escape_legend;
        p.goes_top_on_opening = true;
        u.push_back(p);

        Section1Use i = p;
        i.name = "form_lpu_01_146_k";
        i.without = no_x4_x5;
        i.balance_box = true;
        i.read_only_rows = insurer_read_only;
        i.buttons.pop_back();
        i.emergency_ms = 1000;
        // Undoes the inherited setting, so this screen opens on whatever record the table already
        // stands.
        i.goes_top_on_opening = false;
        u.push_back(i);
    }
    {
        // The archive button in section1_screen.cpp passes this window name as a literal, so the
        // two must be changed together. Esc here still runs the controls and stores, while the
        // close box leaves without either.
        Section1Use c{"form_lpu_01lpu_146a", db::area::n1_review, "r_1_0", db::area::n1_received[1], rule_set_b};
        c.balance_box = true;
        c.digits = formats_with_06();
        c.buttons = {inert(" № 1")};
        c.legend = archive_banner;
        c.close_box = platform::CloseBox::working;
        u.push_back(c);

        Section1Use v{"form_lpu_01lpu_146aa", db::area::archive_extract, "u_1_0", 0, rule_set_b};
        v.prefixes = {{"X1", "Стр.10.8+15.8+20.8 = "}};
        v.cross_values = CrossValues::first_records;
        // Both cross_values and this setting concern first records: after the controls the table
        // goes back to its first record, which is also where the screen opens.
        v.section1_to_first_after_run = true;
        v.balance_box = true;
        v.digits = formats_with_06();
        // The fourth value is the window to open. The screen itself stays open behind it, since
        // open_beside does not release it.
        v.buttons = {{Action::open_beside, "АРХИВ РАЗД.№2 ", section2_tooltip, "form_lpu_02lpu_aa"},
                     {Action::open_beside, "АРХИВ РАЗД.№3 ", section2_tooltip, "form_lpu_03lpu_aa"},
                     errors(), emergency(), inert(" № 1")};
        v.legend = archive_banner;
        v.goes_top_on_opening = true;
        u.push_back(v);

        // An archived report of an insurer payer, shown at the fund: the
        // insurer's layout, rule set B without X4 and X5, no box that takes
        // typing, nothing stored.
        Section1Use a{insurer_archive_screen, db::area::n1_review, "r_1_0", 0, rule_set_b};
        a.without = no_x4_x5;
        a.balance_box = true;
        // Locks every box whatever its row, and so describe() attaches no sum handlers either.
        a.read_only = true;
        a.digits = {{"08", 12}, {"09", 12}};
        a.legend = archive_banner;
        a.close_box = platform::CloseBox::working;
        u.push_back(a);
    }
    {
        // The earlier screens of rows 01-09, which store without controls:
        // over the medical organisation's areas, rows 07-09 (the fund's)
        // read-only, a report to an insurer; over the insurer's and the fund's.
        Section1Use o{"form_lpu_01", db::area::working, "r_1_0", db::area::stores[1], no_checks};
        // Makes store_use() take its fields from the rows on the screen and leave the version
        // unstamped. The copies made from this entry below inherit it, as they do the empty set of
        // checks.
        o.stores_shown_cells = true;
        o.balance_box = true;
        o.lines = Section1Lines::nine_rows_insurer_first;
        o.read_only_rows = {"07", "08", "09"};
        o.digits = {{"01", 12}, {"03", 13}, {"04", 12}, {"05", 12}, {"06", 12}, {"07", 12}, {"08", 12}, {"09", 12}};
        o.buttons = {errors(), next(), emergency(), print(), inert(" № 1")};
        o.next_sheet = "form_lpu_02";
        o.emergency_ms = 3000;
        o.print_layouts = {"forma_lpu_01", "forma_lpu_02", "forma_lpu_03"};
        o.legend = texts::escape_legend;
        u.push_back(o);

        // Takes over layout, formats, buttons and prints, and moves to the review areas with their
        // own store.
        Section1Use l = o;
        l.name = "form_lpu_01lpu";
        l.areas = db::area::n1_review;
        l.store_area = db::area::n1_received[1];
        l.reviewed_name = true;
        // Frees rows 07 to 09, which the copied entry had locked.
        l.read_only_rows.clear();
        l.next_sheet = "form_lpu_02lpu";
        u.push_back(l);

        // Copied from the entry just before, so it keeps the review areas, the naim0_1 name and
        // the cleared read-only list.
        Section1Use t = l;
        t.name = "form_lpu_01smo";
        t.next_sheet = "form_lpu_02smo";
        t.emergency_as_escape = true;
        u.push_back(t);

        // For the fund as payer: every row but 02 typed, row 05 the fund's.
        Section1Use f = o;
        // Copied from form_lpu_01 and not from the review screens, so it works on the working
        // areas and stores to stores[1].
        f.name = "form_lpu_01-1";
        f.lines = Section1Lines::nine_rows_fund_first;
        f.read_only_rows.clear();
        f.error_list_selects_section1 = true;
        u.push_back(f);

        // The early screen with rows 07а and 07б and its own controls; row
        // 02 is typed nowhere and computed by nothing.
        Section1Use k{"form_lpu_01_kop_146", db::area::working, "r_1_0", db::area::stores[1], rule_set_c};
        k.stores_shown_cells = true;
        k.balance_box = true;
        k.recipient_box = false;
        k.lines = Section1Lines::without_01a_01b;
        // Typing in a part no longer starts a sum. The totals stay locked all the same, because
        // describe() locks a row with a sum whether or not the use computes it.
        k.computes_sums = false;
        // Names form_oms_ohib as its list, since the usual errors() button would lead to
        // form_lpu_ohib.
        k.buttons = {{Action::error_list, "ПРОСМОТР ОШИБОК", "", "form_oms_ohib"}, next(), inert(" № 1")};
        k.next_sheet = "form_lpu_02";
        k.legend = texts::escape_legend;
        k.close_box = platform::CloseBox::absent;
        k.maximised = true;
        u.push_back(k);
    }
    {
        // Form N-2: the insurer's own report over its working tables and
        // store, no input masks, no version and no recipient; its emergency
        // exit says so in its store notices.
        Section1Use n{"form_smo_01_146", db::area::working, "rr_1_0", db::area::stores[1], form2_rule_set};
        // The form is read from the layout behind these lines, and by it store_use() chooses
        // between the store of form N-1 and that of the other forms.
        n.lines = Section1Lines::form2;
        n.balance_box = true;
        n.recipient_box = false;
        n.buttons = {errors(), next(), emergency(), inert(" № 1")};
        n.next_sheet = "form_smo_02_W";
        n.decision_ms = 1000;
        n.emergency_ms = 3000;
        // use_for() puts these texts in for the emergency exit only; Esc and next sheet keep the
        // usual ones. The 1000 ms here belong to the store's notice, the 3000 ms above to the
        // closing box that follows it.
        n.emergency_notices = StoreNotices{texts::data_corrected, texts::data_entered, 1000};
        n.legend = texts::escape_legend;
        n.close_box = platform::CloseBox::absent;
        u.push_back(n);

        // The fund's review of one insurer's report or of the region total.
        Section1Use f = n;
        f.name = "form_smo_01_foms";
        // Printing comes last here on purpose of order: the correction screen below drops it with
        // pop_back().
        f.buttons = {errors(), next(), inert(" № 1"), emergency(),
                     {Action::print, "Печать ф. №2", "Печать полисов в режиме потока для экст.случая"}};
        f.next_sheet = "form_smo_02_foms_w";
        f.print_layouts = {"forma_smo_01_146", "forma_smo_02_146", "forma_smo_03"};
        u.push_back(f);

        // The insurer's correction chain, with the older totals of section 2.
        Section1Use a = f;
        a.name = "form_smo_01_146a";
        // Only the rule set is exchanged; areas, store and notices stay those of the copied entry.
        a.rules = form2_correction_rule_set;
        a.buttons.pop_back();
        a.next_sheet = "form_smo_02A";
        a.print_layouts.clear();
        u.push_back(a);

        // The earlier screen: its own captions, no controls, its balance
        // from the register, and the prints of its time.
        Section1Use o = n;
        // Goes back to form_smo_01_146 as its source, so it takes nothing from the two review
        // screens between them.
        o.name = "form_smo_01";
        o.rules = no_checks;
        o.lines = Section1Lines::form2_earlier;
        // opening_step() looks up the balance for the record the table stands on and moves to the
        // first record of that record's key before the screen binds to it.
        o.balance_from_register = true;
        o.error_list_selects_section1 = true;
        const char* const print_tip = "Печать полисов в режиме потока для экст.случая";
        // The empty string before the layouts in the print buttons fills the place of window, as
        // the members are set by position. A second list, where given, is what the fund prints
        // instead.
        o.buttons = {{Action::error_list, "ПРОСМОТР ОШИБОК", "", "form_oms_ohib"},
                     next(),
                     emergency(),
                     inert(" № 1"),
                     {Action::print, "Печать ч. №1", print_tip, "", {"forma_cmo_01", "forma_cmo_02", "forma_cmo_03"}},
                     {Action::print_form14, "Печать ч. №2(2)", print_tip, "", {"forma_f14_04", "forma_f14_05"},
                      {"forma_f14_04", "forma_f14_05_foms"}},
                     {Action::print_form14, "Печать ч. №2(2)", print_tip, "", {"forma_f14_04_02", "forma_f14_05_01"}}};
        o.next_sheet = "form_smo_02";
        u.push_back(o);
    }
    return u;
}

}  // namespace

// Each call builds a new list. The rule sets are shared by several uses, so texts are changed on a
// copy: for form_lpu_01_146 checks X4 and X5 are skipped and X2 gets its new prefix. An empty rule
// set gives an empty list.
std::vector<Check> Section1Use::checks() const {
    std::vector<Check> c;
    for (const Check& k : rules()) {
        if (std::find(without.begin(), without.end(), k.name) != without.end()) continue;
        Check x = k;
        if (auto p = prefixes.find(k.name); p != prefixes.end()) x.prefix = p->second;
        if (auto m = middles.find(k.name); m != middles.end()) x.middle = m->second;
        c.push_back(std::move(x));
    }
    return c;
}

// Built once and never changed. The open screens and the window registry keep references to its
// elements, which adding or removing entries later would break.
const std::vector<Section1Use>& section1_uses() {
    static const std::vector<Section1Use> uses = make_uses();
    return uses;
}

}  // namespace sections
