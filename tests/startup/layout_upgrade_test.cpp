/*
 * Runs layout_upgrade against tables created in a scratch folder with too few, enough or too many
 * fields. Each table is built from the front of a record layout and upgraded in place; its field
 * count, the returned outcome and the message boxes kept by TestUi are then compared with what is
 * expected. The ladder passed in decides the result: s_3_0 with 85 fields grows to 91 under
 * ladder_c but ends the run under ladder_e_sections23. A filled table is also upgraded, to follow
 * its values and deletion marks.
 */
#include "startup/layout_upgrade.h"

#include "platform/test_ui.h"
#include "xbase/error.h"
#include "xbase/scratch.h"

#include <gtest/gtest.h>

using namespace startup;

namespace {

// The table reports names in capitals (STR_01B_3) and the layouts spell them in small letters, so
// they are lowered here. Field order is kept, so comparing with layout_names checks positions as
// well.
std::vector<std::string> names(const xbase::Table& t) {
    std::vector<std::string> out;
    for (const auto& f : t.fields()) {
        std::string n = f.name;
        // std::tolower is undefined for negative values, which a plain char can hold, hence the
        // cast to unsigned char first.
        for (char& c : n) c = char(std::tolower(static_cast<unsigned char>(c)));
        out.push_back(n);
    }
    return out;
}

std::vector<std::string> layout_names(const db::RecordLayout& l) {
    std::vector<std::string> out;
    for (const auto& f : l.fields()) out.push_back(f.name);
    return out;
}

// The first `count` fields of a layout.
std::unique_ptr<xbase::Table> table_of(const fs::path& p, const db::RecordLayout& l, std::size_t count,
                                       const xbase::Environment& env) {
    // A copy, so that cutting it down leaves the shared layout whole. The count must not exceed
    // the layout's own, or resize would append default-made fields.
    auto fields = l.fields();
    fields.resize(count);
    return xbase::Table::create(p, fields, env);
}

}  // namespace

// The limit in a message belongs to the ladder's step, and only the last number is the table's
// count: r_2_0 with 69 fields is reported as "<= 67" followed by 69.
TEST(LayoutUpgrade, LaddersByFieldCount) {
    struct Case {
        const char* table;
        const db::RecordLayout& layout;
        const Ladder& ladder;
        std::size_t count;
        const char* text;  // empty: no message
        // Equal to count where nothing may be added: r_1_0 with 15 fields matches no step of
        // ladder_a, stays at 15 without a message and still goes on.
        std::size_t after;
        UpgradeOutcome outcome;
    } cases[] = {
        {"r_1_0", db::razd1_rec(), ladder_a(), 19, "КОЛ_ВО СТРОК В ТАБЛИЦЕ R_1_0 <= 18:         19", 20, UpgradeOutcome::go_on},
        {"s_1_0", db::razd1_rec(), ladder_a(), 16, "КОЛ_ВО СТРОК В ТАБЛИЦЕ S_1_0 <= 16:         16", 20, UpgradeOutcome::go_on},
        {"s_1_0", db::razd1_rec(), ladder_a(), 17, "КОЛ_ВО СТРОК В ТАБЛИЦЕ S_1_0 <= 17:         17", 20, UpgradeOutcome::go_on},
        {"r_1_0", db::razd1_rec(), ladder_a(), 15, "", 15, UpgradeOutcome::go_on},
        {"r_1_0", db::razd1_rec(), ladder_a(), 20, "", 20, UpgradeOutcome::go_on},
        {"s_3_0", db::razd3_rec(), ladder_c(), 85, "КОЛ_ВО СТРОК В ТАБЛИЦЕ S_3_0 <= 85:         85", 91, UpgradeOutcome::go_on},
        {"s_3_0", db::razd3_rec(), ladder_c(), 86, "", 86, UpgradeOutcome::go_on},
        {"r_3_0", db::razd3_rec(), ladder_c(), 61, "КОЛ_ВО СТРОК В ТАБЛИЦЕ R_3_0 <= 61:         61", 91, UpgradeOutcome::go_on},
        {"t_3_0", db::razd3_rec(), ladder_c(), 75, "", 75, UpgradeOutcome::go_on},
        {"r_2_0", db::razd2_rec(), ladder_b(), 69, "КОЛ_ВО СТРОК В ТАБЛИЦЕ R_2_0 <= 67:         69", 91, UpgradeOutcome::go_on},
        {"t_2_0", db::razd2_rec(), ladder_b(), 67, "КОЛ_ВО СТРОК В ТАБЛИЦЕ t_2_0 <= 67:         67", 91, UpgradeOutcome::go_on},
        {"r_2_0", db::razd2_rec(), ladder_b(), 80, "", 80, UpgradeOutcome::go_on},
        {"ss_2_0", db::smo_razd2_rec(), ladder_d(), 66, "КОЛ_ВО СТРОК В ТАБЛИЦЕ SS_2_0 = 66:         66", 121, UpgradeOutcome::go_on},
        {"tt_2_0", db::smo_razd2_rec(), ladder_d(), 97, "КОЛ_ВО СТРОК В ТАБЛИЦЕ TT_2_0 = 97:         97", 121, UpgradeOutcome::go_on},
        {"rr_2_0", db::smo_razd2_rec(), ladder_d(), 100, "", 100, UpgradeOutcome::go_on},
        {"s_3_0", db::razd3_rec(), ladder_e_sections23(), 85, "КОЛ_ВО СТРОК В ТАБЛИЦЕ S_3_0 НЕСТАНДАРТНО:         85", 85, UpgradeOutcome::end_run},
        {"r_1_0", db::razd1_rec(), ladder_e_section1(), 21, "КОЛ_ВО СТРОК В ТАБЛИЦЕ R_1_0 НЕСТАНДАРТНО:         21", 21, UpgradeOutcome::end_run},
        {"s_2_0", db::razd2_rec(), ladder_e_sections23(), 91, "", 91, UpgradeOutcome::go_on},
    };
    for (const Case& c : cases) {
        // New for every case, because names such as r_1_0 recur and the box count below must come
        // from one case alone.
        Scratch s;
        platform::TestUi ui;
        xbase::Environment env;
        std::size_t made = std::min(c.count, c.layout.full_count());
        auto t = table_of(s / (std::string(c.table) + ".dbf"), c.layout, made, env);
        if (c.count > made) {  // a count beyond the layout: extra fields
            // For r_1_0 with 21 fields the layout supplies 20 and the loop adds one, extra_20.
            std::vector<xbase::FieldSpec> extra;
            for (std::size_t i = made; i < c.count; ++i) extra.push_back({"extra_" + std::to_string(i), 'N', 16, 2});
            t->add_fields(extra);
        }
        const std::string label = std::string(c.table) + " " + std::to_string(c.count);
        EXPECT_EQ(layout_upgrade(*t, c.ladder, c.layout, ui), c.outcome) << label;
        EXPECT_EQ(t->fields().size(), c.after) << label;
        if (*c.text) {
            // ASSERT leaves the test at once, so boxes()[0] is not read from an empty list.
            ASSERT_EQ(ui.boxes().size(), 1u) << label;
            const platform::MessageBox b = ui.boxes()[0];
            EXPECT_EQ(b.text, c.text);
            EXPECT_EQ(b.timeout_ms, 3000);
            // An upgrade is announced with the question icon, a refusal with the stop icon and a
            // title saying that the table was not updated.
            const bool refused = c.outcome == UpgradeOutcome::end_run;
            EXPECT_EQ(b.icon, refused ? platform::Icon::stop : platform::Icon::question);
            EXPECT_EQ(b.title, refused ? "ВНИМАНИЕ ! ТАБЛИЦА НЕ ОБНОВЛЕНА !" : "ВНИМАНИЕ ! БУДЕТ ПРОВЕДЕНО ДОБАВЛЕНИЕ !");
        } else {
            EXPECT_TRUE(ui.boxes().empty()) << label;
        }
        // The right count could still hide wrong or misplaced fields, so a table that reached full
        // size must also match the layout name by name.
        if (c.after == c.layout.full_count()) {
            EXPECT_EQ(names(*t), layout_names(c.layout)) << label;
        }
    }
}

TEST(LayoutUpgrade, RecordsKeepTheirValuesAndFlagsAndNoFieldIsAddedTwice) {
    Scratch s;
    platform::TestUi ui;
    xbase::Environment env;
    // 18 fields: the base and str_07a_3, str_07b_3 ... but an older site put
    // str_01a_3 in place of str_07b_3.
    auto fields = db::razd1_rec().base_fields();
    fields.push_back({"str_07a_3", 'N', 16, 2});
    fields.push_back({"str_01a_3", 'N', 16, 2});
    auto t = xbase::Table::create(s / "s_1_0.dbf", fields, env);
    for (int i = 1; i <= 3; ++i) {
        t->append_blank();
        t->replace("lpu_cod", "0" + std::to_string(i));
        // A different amount in each record, in the very field the ladder would add again, shows
        // whether a column was lost or shifted.
        t->replace("str_01a_3", xbase::Decimal(i * 100 + 1, 2));
    }
    t->go_to(2);
    // Only record 2 carries the mark, and it must still be there, on that record alone, after the
    // fields are added.
    t->delete_record();
    // rows01ab would add str_01a_3 again; it is skipped, and str_07b_3 is still missing.
    EXPECT_EQ(layout_upgrade(*t, ladder_a(), db::razd1_rec(), ui), UpgradeOutcome::end_run);
    // The second box is the refusal naming the missing field. It comes after the adding, so
    // end_run does not mean that the table was left untouched.
    ASSERT_EQ(ui.boxes().size(), 2u);
    EXPECT_EQ(ui.boxes()[1].text, "В ТАБЛИЦЕ S_1_0 НЕТ ПОЛЯ STR_07B_3");
    EXPECT_EQ(ui.boxes()[1].icon, platform::Icon::stop);
    // The 18 fields plus str_01b_3 alone.
    ASSERT_EQ(t->fields().size(), 19u);
    EXPECT_EQ(t->fields().back().name, "STR_01B_3");
    for (std::uint32_t n = 1; n <= 3; ++n) {
        EXPECT_EQ(t->record(n).number("str_01a_3"), xbase::Decimal(n * 100 + 1, 2));
        // The new field reads as zero in records that existed before it.
        EXPECT_EQ(t->record(n).number("str_01b_3"), xbase::Decimal());
        EXPECT_EQ(t->record(n).deleted(), n == 2);
    }
}
