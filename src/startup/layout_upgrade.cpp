/*
 * Brings an older table up to the current layout, judging its age by its number of fields.
 * layout_upgrade takes the first arm of a ladder that matches the count: it keeps the table,
 * refuses it, or adds the absent cells of the arm's groups, with a box before the change. Unless
 * refused, the table is then compared with the layout by name and type, and a mismatch ends the
 * run. copy_refusal and holds_fields apply the same type rule, one returning a text and the other
 * showing a box.
 */
#include "layout_upgrade.h"

#include "texts.h"

#include "platform/ui.h"
#include "xbase/decimal.h"
#include "xbase/text.h"

#include <cctype>

namespace startup {
namespace {

bool passes(const Arm& a, int n) {
    switch (a.test) {
        case CountTest::exactly: return n == a.count;
        case CountTest::at_least: return n >= a.count;
        case CountTest::other_than: return n != a.count;
    }
    return false;
}

// The type a field of the current layout must have where a table holds it:
// the key texts at their widths, ver a text of any width, the date, and
// the cells as numbers of two decimals.
bool right_type(const xbase::FieldDescriptor& have, const xbase::FieldSpec& want) {
    // A wanted C of width 2 rejects a C of width 3. For numbers the width is not compared, only
    // the decimals, and F counts as N; a wanted width of 0 leaves just the type.
    if (want.width == 0) return want.type == 'N' ? have.type == 'N' || have.type == 'F' : have.type == want.type;
    if (want.type == 'N') return (have.type == 'N' || have.type == 'F') && have.decimals == want.decimals;
    if (want.type != have.type) return false;
    return want.type != 'C' || want.name == "ver" || have.width == want.width;
}

// Returns false in every case, so a check can show the box and fail in one statement.
bool refuse(platform::Ui& ui, const xbase::Table& table, const char* middle, const std::string& field) {
    ui.message_box({field_refusal(table.name(), middle, field), texts::attention, platform::Icon::stop});
    return false;
}

// The names and types of the fields that the screens, loaders and sums
// read: a renamed or retyped cell would otherwise pass the count and be
// dropped without a word by every store.
bool layout_holds(const xbase::Table& table, const db::RecordLayout& layout, platform::Ui& ui) {
    const std::vector<xbase::FieldSpec> fields = layout.fields();
    for (const xbase::FieldSpec& f : fields)
        if (table.has_field(f.name) && !right_type(table.field(f.name), f))
            return refuse(ui, table, texts::wrong_field_type_middle, f.name);
    // Names are looked for only at equal counts, where a missing field means that another stands
    // in its place. A table with more or fewer fields passes here once the types hold;
    // layout_upgrade tests for missing ones itself after adding.
    if (table.fields().size() != fields.size()) return true;
    for (const xbase::FieldSpec& f : fields)
        if (!table.has_field(f.name)) return refuse(ui, table, texts::field_missing_middle, f.name);
    return true;
}

}  // namespace

std::optional<std::string> copy_refusal(const xbase::Table& table, const db::RecordLayout& layout,
                                        const std::vector<std::string>& required) {
    const std::string file = table.path().string();
    // Required fields must be there; other layout fields may be absent and are judged by type only
    // if present. nullopt means no objection.
    for (const std::string& name : required)
        if (!table.has_field(name)) return texts::field_missing_prefix + file + texts::field_missing_middle + name;
    for (const xbase::FieldSpec& f : layout.fields())
        if (table.has_field(f.name) && !right_type(table.field(f.name), f))
            return texts::field_missing_prefix + file + texts::wrong_field_type_middle + f.name;
    return std::nullopt;
}

bool holds_fields(const xbase::Table& table, const std::vector<xbase::FieldSpec>& fields, platform::Ui& ui) {
    for (const xbase::FieldSpec& f : fields) {
        if (!table.has_field(f.name)) return refuse(ui, table, texts::field_missing_middle, f.name);
        if (!right_type(table.field(f.name), f)) return refuse(ui, table, texts::wrong_field_type_middle, f.name);
    }
    return true;
}

const Ladder& ladder_a() {
    // The first match wins, so the thresholds must fall: 17 fields fail 20 and 18 and get row07b
    // and rows01ab, whereas with 16 at the top every larger table would take that arm. 18 and 19
    // take the second arm; below 16 none matches.
    static const Ladder l{{
        {CountTest::at_least, 20, ArmAction::keep, {}, ""},
        {CountTest::at_least, 18, ArmAction::add, {&db::razd1_rows01ab()}, " <= 18: "},
        {CountTest::at_least, 17, ArmAction::add, {&db::razd1_row07b(), &db::razd1_rows01ab()}, " <= 17: "},
        {CountTest::at_least, 16, ArmAction::add, {&db::razd1_row07a(), &db::razd1_row07b(), &db::razd1_rows01ab()},
         " <= 16: "},
    }};
    return l;
}

const Ladder& ladder_b() {
    static const Ladder l{{
        {CountTest::at_least, 70, ArmAction::keep, {}, ""},
        {CountTest::at_least, 67, ArmAction::add, {&db::razd2_subrows()}, " <= 67: "},
    }};
    return l;
}

const Ladder& ladder_c() {
    // These counts are exact, so the order of the arms does not matter; 62 fields match none of
    // them, and the table goes straight to the layout check.
    static const Ladder l{{
        {CountTest::exactly, 91, ArmAction::keep, {}, ""},
        {CountTest::exactly, 61, ArmAction::add, {&db::razd3_subrows(), &db::razd3_row31()}, " <= 61: "},
        {CountTest::exactly, 85, ArmAction::add, {&db::razd3_row31()}, " <= 85: "},
    }};
    return l;
}

const Ladder& ladder_d() {
    static const Ladder l{{
        {CountTest::exactly, 121, ArmAction::keep, {}, ""},
        {CountTest::exactly, 66, ArmAction::add, {&db::smo_razd2_cells1(), &db::razd2_subrows()}, " = 66: "},
        {CountTest::exactly, 97, ArmAction::add, {&db::razd2_subrows()}, " = 97: "},
    }};
    return l;
}

const Ladder& ladder_e_section1() {
    // Together the two arms cover every count, so no table falls past this ladder unjudged.
    static const Ladder l{{
        {CountTest::other_than, 20, ArmAction::refuse, {}, " НЕСТАНДАРТНО: "},
        {CountTest::exactly, 20, ArmAction::keep, {}, ""},
    }};
    return l;
}

const Ladder& ladder_e_sections23() {
    static const Ladder l{{
        {CountTest::other_than, 91, ArmAction::refuse, {}, " НЕСТАНДАРТНО: "},
        {CountTest::exactly, 91, ArmAction::keep, {}, ""},
    }};
    return l;
}

std::string field_refusal(const std::string& table, const char* middle, const std::string& field) {
    return texts::field_missing_prefix + xbase::ascii_capitals(table) + middle + xbase::ascii_capitals(field);
}

std::string table_caption(const std::string& table) {
    // Only the prefix t_ keeps its small letters: t_2_0 stays as it is, tt_2_0 becomes TT_2_0.
    return table.rfind("t_", 0) == 0 ? table : xbase::ascii_capitals(table);
}

UpgradeOutcome layout_upgrade(xbase::Table& table, const Ladder& ladder, const db::RecordLayout& layout,
                              platform::Ui& ui) {
    const int count = int(table.fields().size());
    const Arm* arm = nullptr;
    for (const Arm& a : ladder.arms)
        if (passes(a, count)) {
            arm = &a;
            break;
        }
    // A count that no arm covers is treated like keep: no notice, no added fields, only the layout
    // check.
    if (!arm || arm->action == ArmAction::keep)
        return layout_holds(table, layout, ui) ? UpgradeOutcome::go_on : UpgradeOutcome::end_run;
    const std::string text = texts::layout_count_prefix + table_caption(table.name()) + arm->text_tail +
                             xbase::str(xbase::Decimal(count, 0), 10);
    if (arm->action == ArmAction::refuse) {
        ui.message_box({text, texts::table_not_upgraded, platform::Icon::stop, platform::Buttons::ok, false, 3000});
        return UpgradeOutcome::end_run;
    }
    ui.message_box({text, texts::upgrade_notice, platform::Icon::question, platform::Buttons::ok, false, 3000});
    std::vector<xbase::FieldSpec> added;
    // Cells already present are skipped, so a table of 19 fields does not get a name twice.
    for (const db::FieldGroup* g : arm->groups)
        for (const db::Cell& c : g->cells)
            if (!table.has_field(c.name)) added.push_back(db::cell_field(c));
    if (!added.empty()) table.add_fields(added);
    // Needed because layout_holds lets missing fields pass when the counts differ.
    for (const xbase::FieldSpec& f : layout.fields())
        if (!table.has_field(f.name)) {
            refuse(ui, table, texts::field_missing_middle, f.name);
            return UpgradeOutcome::end_run;
        }
    return layout_holds(table, layout, ui) ? UpgradeOutcome::go_on : UpgradeOutcome::end_run;
}

}  // namespace startup
