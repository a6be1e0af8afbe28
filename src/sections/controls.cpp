#include "controls.h"

#include "control_errors.h"
#include "texts.h"

#include <cstdio>

namespace sections {
namespace {

using xbase::Decimal;

std::vector<Term> cells(int section, std::initializer_list<const char*> fields) {
    std::vector<Term> t;
    for (const char* f : fields) t.push_back({section, f});
    return t;
}

Check sum_check(std::string name, int section, const char* total, std::initializer_list<const char*> parts,
                std::string prefix, std::string middle) {
    return {std::move(name), cells(section, {total}), cells(section, parts), FailsWhen::sides_differ, std::move(prefix),
            std::move(middle)};
}

// 06 + 07а − 07б − 07, the right side of X1 and X3.
std::vector<Term> accepted_bills() { return {{1, "str_06_3"}, {1, "str_07a_3"}, {1, "str_07b_3", -1}, {1, "str_07_3", -1}}; }

std::vector<Check> cross_checks(std::vector<Term> x1_left, std::string x1_prefix, std::string x2_prefix) {
    return {
        {"X1", std::move(x1_left), accepted_bills(), FailsWhen::sides_differ, std::move(x1_prefix),
         " не <> 06.3+07a.3-07b.3-07.3=", " разн.=", 14, true},
        {"X2", cells(3, {"str_21_8", "str_26_8"}), {{1, "str_08_3"}, {1, "str_09_3", -1}}, FailsWhen::sides_differ,
         std::move(x2_prefix), " не <> стр.08.3-09.3 = ", " разн.= ", 14, true},
        {"X3", {{1, "str_01_3"}, {1, "str_04_3"}, {1, "str_01a_3"}, {1, "str_01b_3", -1}}, accepted_bills(),
         FailsWhen::sides_differ, "Стр.01.3+04.3+01а_3-01б.3=", " не <> стр.06.3+07a.3-07b.3-07.3=", " разн.=", 12, true},
        {"X4", cells(1, {"str_09_3"}), cells(1, {"str_08_3"}), FailsWhen::left_greater, "Стр.09.3= ", " > стр.08.3 = ",
         " разн.= ", 14, true},
        {"X5", cells(1, {"str_07_3"}), cells(1, {"str_06_3"}), FailsWhen::left_greater, "Стр.07.3= ", " > стр.06.3 = ",
         " разн.= ", 14, true},
    };
}

std::vector<Check> joined(std::vector<Check> a, std::vector<Check> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Decimal side(const std::vector<Term>& terms, xbase::Table* const (&tables)[3]) {
    Decimal sum(0, 2);
    for (const Term& t : terms) {
        xbase::Table* table = tables[t.section - 1];
        if (!table || table->eof() || !table->has_field(t.field)) continue;
        const Decimal v = table->number(t.field);
        sum = t.sign < 0 ? sum - v : sum + v;
    }
    return sum.rescaled(2);
}

}  // namespace

const std::vector<Check>& rule_set_a() {
    static const std::vector<Check> a = joined(
        {
            sum_check("S1", 2, "str_10_8", {"str_11_8", "str_12_8", "str_13_8", "str_14_8", "str_11b_8", "str_11c_8", "str_12b_8"},
                      "Стр.10.8 =", " не <> стр. 11.8+12.8+13.8+14.8 = "),
            sum_check("S2", 2, "str_10_9", {"str_11_9", "str_12_9", "str_13_9", "str_14_9", "str_11b_9", "str_11c_9", "str_12b_9"},
                      "Стр.10.9 =", " не <> стр. 11.9+12.9+13.9+14.9 = "),
            sum_check("S3", 2, "str_15_8", {"str_16_8", "str_18_8", "str_19_8", "str_16b_8", "str_20_8"}, "Стр.15.8 =",
                      " не <> стр. 16.8+18.8+19.8+20.8 = "),
            sum_check("S4", 2, "str_15_9", {"str_16_9", "str_18_9", "str_19_9", "str_16b_9", "str_20_9"}, "Стр.15.9 =",
                      " не <> стр. 16.9+18.9+19.9+20.9 = "),
            sum_check("S5", 3, "str_21_8", {"str_22_8", "str_23_8", "str_24_8", "str_25_8", "str_22b_8", "str_22c_8", "str_23b_8"},
                      "Стр.21.8 =", " не <> стр. 22.8+23.8+24.8+25.8 = "),
            sum_check("S6", 3, "str_26_8", {"str_27_8", "str_29_8", "str_30_8", "str_27b_8", "str_31_8"}, "Стр.26.8 =",
                      " не <> стр. 27.8+29.8+30.8+31.8 = "),
            sum_check("S7", 3, "str_21_9", {"str_22_9", "str_23_9", "str_24_9", "str_25_9", "str_22b_9", "str_22c_9", "str_23b_9"},
                      "Стр.21.9 =", " не <> стр. 22.9+23.9+24.9+25.9 = "),
            sum_check("S8", 3, "str_26_9", {"str_27_9", "str_29_9", "str_30_9", "str_27b_9", "str_31_9"}, "Стр.26.9 =",
                      " не <> стр. 27.9+29.9+30.9+31.9 = "),
        },
        cross_checks(cells(2, {"str_10_8", "str_15_8"}), "Стр.10.8+15.8=", "Стр.21.8+26.8 = "));
    return a;
}

const std::vector<Check>& rule_set_b() {
    static const std::vector<Check> b = joined(
        {
            sum_check("S1", 2, "str_10_8", {"str_11_8", "str_12_8", "str_13_8", "str_14_8"}, "Стр.10.8 =",
                      " не <> стр. 11.8+12.8+13.8+14.8 = "),
            sum_check("S2", 2, "str_10_9", {"str_11_9", "str_12_9", "str_13_9", "str_14_9"}, "Стр.10.9 =",
                      " не <> стр. 11.9+12.9+13.9+14.9 = "),
            sum_check("S3", 2, "str_15_8", {"str_16_8", "str_18_8", "str_19_8"}, "Стр.15.8 =", " не <> стр. 16.8+18.8+19.8 = "),
            sum_check("S4", 2, "str_15_9", {"str_16_9", "str_18_9", "str_19_9"}, "Стр.15.9 =", " не <> стр. 16.9+18.9+19.9 = "),
            sum_check("S5", 3, "str_21_8", {"str_22_8", "str_23_8", "str_24_8", "str_25_8"}, "Стр.21.8 =",
                      " не <> стр. 22.8+23.8+24.8+25.8 = "),
            sum_check("S6", 3, "str_26_8", {"str_27_8", "str_29_8", "str_30_8"}, "Стр.26.8 =", " не <> стр. 27.8+29.8+30.8 = "),
            sum_check("S7", 3, "str_21_9", {"str_22_9", "str_23_9", "str_24_9", "str_25_9"}, "Стр.21.9 =",
                      " не <> стр. 22.9+23.9+24.9+25.9 = "),
            sum_check("S8", 3, "str_26_9", {"str_27_9", "str_29_9", "str_30_9"}, "Стр.26.9 =", " не <> стр. 27.9+29.9+30.9 = "),
        },
        cross_checks(cells(2, {"str_10_8", "str_15_8", "str_20_8"}), "Стр.10.8+15.8+20.8=", "Стр.21.8+26.8= "));
    return b;
}

std::vector<Failure> failed_checks(startup::Session& s, const ControlRun& run) {
    xbase::Table* tables[3];
    for (int i = 0; i < 3; ++i) tables[i] = s.areas.table(run.areas[i]);
    std::vector<Failure> failed;
    bool moved = false;
    for (const Check& c : run.checks) {
        if (c.cross && run.cross_values == CrossValues::first_records && !moved) {
            for (int i : {1, 2})
                if (tables[i]) tables[i]->go_top();
            moved = true;
        }
        const Decimal left = side(c.left, tables), right = side(c.right, tables);
        if (c.fails_when == FailsWhen::left_greater ? left > right : left != right) failed.push_back({&c, left, right});
    }
    return failed;
}

int append_failures(startup::Session& s, const ControlRun& run) {
    const std::vector<Failure> failed = failed_checks(s, run);
    for (const Failure& f : failed) {
        const Check& c = *f.check;
        const int w = c.text_width;
        append_control_error(s,
                             c.prefix + number_text(f.left, w) + c.middle + number_text(f.right, w) + c.difference_label +
                                 number_text(c.difference(f.left, f.right), w),
                             f.left, f.right, s.app.kod0);
    }
    return int(failed.size());
}

int run_controls(startup::Session& s, const ControlRun& run) {
    s.app.ohib_razd1 = 0;
    empty_control_errors(s);
    return append_failures(s, run);
}

bool controls_passed(startup::Session& s, int failures) {
    if (failures == 0) return true;
    startup::AppState& a = s.app;
    a.ohib_razd1 = 1;
    std::string text;
    if (a.ohib_razd3 == 1) text = texts::correct_section_3;
    else if (a.ohib_razd2 == 1) text = texts::correct_section_2;
    else {
        char count[16];
        std::snprintf(count, sizeof count, "%10d", failures);
        text = std::string(texts::correct_section_1) + count;
    }
    s.ui.message_box({text, texts::attention_title, platform::Icon::stop, platform::Buttons::ok, false, 2000});
    return false;
}

}  // namespace sections
