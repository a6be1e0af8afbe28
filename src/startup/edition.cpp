#include "edition.h"

#include "db/index_families.h"
#include "db/registers.h"
#include "db/work_area_map.h"

namespace startup {
namespace {

using db::Family;
using xbase::OpenMode;

const char* const notice_20 = "Индексация файла  ----> 20%";
const char* const notice_40 = "Индексация файла  ----> 40%";
const char* const notice_60 = "Индексация файла  ----> 60%";
const char* const notice_80 = "Индексация файла fx14_1 ----> 80%";
const char* const notice_85 = "Индексация файла fx14_1 ----> 85%";

const char* section_notice(Family f, int section) {
    if (f == Family::r || f == Family::rr) return notice_20;
    return section == 1 ? notice_20 : section == 2 ? notice_40 : notice_60;
}

// Section n of family f into its area of the group.
TableStep section(const db::SectionAreas& group, Family f, int n, const Ladder* ladder = nullptr, int orders = 0) {
    std::string name = db::section_table(f, n);
    TableStep s{group[n], name + ".dbf", name, OpenMode::exclusive, {}, {}, section_notice(f, n), ladder,
                &db::section_layout(f == Family::rr || f == Family::ss || f == Family::tt ? db::Form::n2 : db::Form::n1, n)};
    for (const auto& i : db::section_indexes("", f, n, orders)) s.indexes.push_back({i.file.string(), i.expression});
    return s;
}

TableStep ohib_oms() { return {db::area::control_errors, "ohib_oms.dbf", "ohib_oms", OpenMode::exclusive, {}, {}, ""}; }
TableStep prom_izm() { return {db::area::settings, "prom_izm.dbf", "prom_izm", OpenMode::shared, {}, {}, ""}; }
TableStep f_zor_eve(const char* alias = "f_zor_eve") {
    return {db::area::lpu_register, "f_zor_eve.dbf", alias, OpenMode::shared,
            {{"f14_1.idx", db::f_zor_eve_order1}, {"f14_2.idx", db::f_zor_eve_order2}}, {}, notice_80};
}
TableStep f_zor_eve0() {
    TableStep s{db::area::register_copy, "f_zor_eve0.dbf", "f_zor_eve0", OpenMode::shared, {{"f14_22.idx", "lpu_cod"}}, {}, notice_80};
    s.register_copy = true;
    return s;
}
TableStep smo() {
    return {db::area::smo_register, "smo.dbf", "smo", OpenMode::shared, {{"smo_1.idx", db::smo_order1}, {"smo_2.idx", db::smo_order2}}, {},
            notice_85};
}
// At the fund the fourth index files of the N-2 tables go, and none is built.
TableStep without_fourth(TableStep s) {
    s.also_delete.push_back(s.alias + "_4.idx");
    return s;
}

std::vector<RequiredFile> lpu_files() {
    return {{"r_1_0.dbf", "r_1_0.dbf"},     {"ohib_oms.dbf", "ohib_oms.dbf"}, {"f_zor_eve.dbf", "f_zor_eve.dbf"},
            {"prom_izm.dbf", "prom_izm.dbf"}, {"s_1_0.dbf", "s_1_0.DBF"},     {"r_2_0.dbf", "r_2_0.DBF"},
            {"r_3_0.dbf", "r_3_0.DBF"},     {"s_2_0.dbf", "s_2_0.DBF"},       {"s_3_0.dbf", "s_3_0.DBF"}};
}

std::vector<RequiredFile> smo_files(bool fund) {
    std::vector<RequiredFile> f = {{"smo.dbf", "smo.dbf"},           {"rr_1_0.dbf", "rr_1_0.dbf"},
                                   {"ohib_oms.dbf", "ohib_oms.dbf"}, {"f_zor_eve.dbf", "f_zor_eve.dbf"},
                                   {"prom_izm.dbf", "prom_izm.dbf"}, {"ss_1_0.dbf", "ss_1_0.DBF"},
                                   {"rr_2_0.dbf", "rr_2_0.DBF"},     {"rr_3_0.dbf", "rr_3_0.DBF"},
                                   {"ss_2_0.dbf", "ss_2_0.DBF"},     {"ss_3_0.dbf", "ss_3_0.DBF"}};
    if (fund)
        f.insert(f.end(), {{"tt_1_0.dbf", "tt_1_0.DBF"}, {"tt_2_0.dbf", "tt_2_0.DBF"}, {"tt_3_0.dbf", "tt_3_0.DBF"},
                           {"t_1_0.dbf", "t_1_0.DBF"},   {"t_2_0.dbf", "t_2_0.DBF"},   {"t_3_0.dbf", "t_3_0.DBF"}});
    f.insert(f.end(), {{"r_1_0.dbf", "r_1_0.dbf"}, {"s_1_0.dbf", "s_1_0.DBF"}, {"r_2_0.dbf", "r_2_0.DBF"},
                       {"r_3_0.dbf", "r_3_0.DBF"}, {"s_2_0.dbf", "s_2_0.DBF"}, {"s_3_0.dbf", "s_3_0.DBF"}});
    if (fund) {
        using K = RequiredFile::Kind;
        f.insert(f.end(), {{"ARX/r_1_0.dbf", "r_1_0.dbf", K::in_arx},
                           {"ARX/r_2_0.dbf", "r_2_0.DBF", K::in_arx},
                           {"ARX/r_3_0.dbf", "r_3_0.DBF", K::in_arx},
                           {"INP/r_1_0.dbf", "r_1_0.dbf", K::warning_in_inp},
                           {"INP/r_2_0.dbf", "r_2_0.DBF", K::warning_in_inp},
                           {"INP/r_3_0.dbf", "r_3_0.DBF", K::warning_in_inp}});
    }
    return f;
}

// The medical organisation's tables; `test` gives the ladders of r_1_0 ..
// s_3_0 in that order (nullptr: not tested).
std::vector<TableStep> lpu_tables(const Ladder* const (&test)[6], int r_orders = 0, const char* register_alias = "f_zor_eve") {
    return {ohib_oms(),
            section(db::area::working, Family::r, 1, test[0], r_orders),
            section(db::area::working, Family::r, 2, test[1], r_orders),
            section(db::area::working, Family::r, 3, test[2], r_orders),
            section(db::area::stores, Family::s, 1, test[3]),
            section(db::area::stores, Family::s, 2, test[4]),
            section(db::area::stores, Family::s, 3, test[5]),
            f_zor_eve(register_alias),
            prom_izm()};
}

std::vector<TableStep> smo_tables(bool fund) {
    auto n2 = [fund](TableStep s) { return fund ? without_fourth(std::move(s)) : s; };
    std::vector<TableStep> t = {ohib_oms(),
                                section(db::area::working, Family::rr, 1),
                                section(db::area::working, Family::rr, 2, &ladder_d()),
                                section(db::area::working, Family::rr, 3),
                                n2(section(db::area::stores, Family::ss, 1)),
                                n2(section(db::area::stores, Family::ss, 2, &ladder_d())),
                                n2(section(db::area::stores, Family::ss, 3)),
                                f_zor_eve()};
    if (fund) t.push_back(f_zor_eve0());
    using db::area::n1_received, db::area::n1_review, db::area::n1_archive, db::area::n2_archive;
    t.insert(t.end(), {smo(), prom_izm(), section(n1_review, Family::r, 1, &ladder_a()),
                       section(n1_review, Family::r, 2, &ladder_b()), section(n1_review, Family::r, 3, &ladder_c()),
                       section(n1_received, Family::s, 1, &ladder_a()), section(n1_received, Family::s, 2, &ladder_b()),
                       section(n1_received, Family::s, 3, &ladder_c())});
    if (fund)
        t.insert(t.end(), {section(n1_archive, Family::t, 1), section(n1_archive, Family::t, 2, &ladder_b()),
                           section(n1_archive, Family::t, 3, &ladder_c()), n2(section(n2_archive, Family::tt, 1)),
                           n2(section(n2_archive, Family::tt, 2, &ladder_d())), n2(section(n2_archive, Family::tt, 3))});
    return t;
}

std::vector<Edition> make_editions() {
    const Ladder* const strict[6] = {&ladder_e_section1(), &ladder_e_sections23(), &ladder_e_sections23(),
                                     &ladder_e_section1(), &ladder_e_sections23(), &ladder_e_sections23()};
    const Ladder* const correction[6] = {&ladder_a(), nullptr, nullptr, &ladder_a(), nullptr, nullptr};
    const Ladder* const none[6] = {};
    const char* v13 = "V-1.3.7-1 от 06.03.2013";
    const char* v136 = "V-1.3.6 от 08.06.2012";
    return {
        {.program = "pr_zor_eve", .kind = EditionKind::lpu, .version = v13, .period_rule = PeriodRule::from_system_date,
         .caption = CaptionStyle::one_blank, .start_kvart = "1 ", .start_mes = "1 ", .required = lpu_files(),
         .tables = lpu_tables(strict), .identification_window = "kontr_lpu", .success = 1, .recipient_test = true,
         .lookup = Lookup::lpu_register, .main_window = "zor_eve"},
        {.program = "pr_zor_eve_k", .kind = EditionKind::lpu_fixed, .version = v13, .period_rule = PeriodRule::fixed,
         .caption = CaptionStyle::one_blank, .start_kvart = "1 ", .start_mes = "2 ", .required = lpu_files(),
         .tables = lpu_tables(strict), .identification_window = "kontr_lpu", .success = 1, .recipient_test = true,
         .lookup = Lookup::lpu_register, .main_window = "zor_eve_kor"},
        {.program = "pr_zor_eve_kor", .kind = EditionKind::lpu_correction, .version = v136,
         .period_rule = PeriodRule::fixed, .caption = CaptionStyle::one_blank, .start_kvart = "3 ", .start_mes = "9 ",
         .required = lpu_files(), .tables = lpu_tables(correction), .identification_window = "kontr_lpu", .success = 1,
         .recipient_test = true, .lookup = Lookup::lpu_register, .main_window = "zor_eve_korrek"},
        {.program = "pr_zor_eve_foms", .kind = EditionKind::lpu_2011, .version = "V-1.8 от 06.10.2011",
         .period_rule = PeriodRule::fixed, .caption = CaptionStyle::months_so_far, .start_kvart = "3 ",
         .start_mes = "9 ", .required = lpu_files(), .tables = lpu_tables(none, 1, "f14_f_lpu"),
         .identification_window = "passin_lpu", .success = 1, .recipient_test = false, .lookup = Lookup::lpu_register,
         .main_window = "zor_eve"},
        {.program = "pr_oms_smo", .kind = EditionKind::smo, .version = v13, .period_rule = PeriodRule::from_system_date,
         .caption = CaptionStyle::insurer, .start_kvart = "1 ", .start_mes = "1 ", .required = smo_files(false),
         .tables = smo_tables(false), .identification_window = "passin_smo", .success = 1, .recipient_test = false,
         .lookup = Lookup::smo_register, .main_window = "oms_smo", .fund_texts = true},
        {.program = "pr_oms_foms", .kind = EditionKind::fund, .version = v136,
         .period_rule = PeriodRule::from_system_date, .caption = CaptionStyle::insurer, .start_kvart = "1 ",
         .start_mes = "1 ", .required = smo_files(true), .tables = smo_tables(true),
         .identification_window = "passin_smo_tfoms", .success = 2, .recipient_test = false, .lookup = Lookup::none,
         .main_window = "foms_oms_smo", .fund_texts = true},
    };
}

}  // namespace

const std::vector<Edition>& editions() {
    static const std::vector<Edition> all = make_editions();
    return all;
}

const Edition* find_edition(std::string_view program) {
    for (const Edition& e : editions())
        if (e.program == program) return &e;
    return nullptr;
}

}  // namespace startup
