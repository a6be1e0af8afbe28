/*
 * Builds the table of editions: for each program name, which files must be present, which tables
 * go into which work areas with their indexes and layout tests, and which period rule, windows and
 * lookup apply. Small builders return one TableStep each, the functions for a kind of edition
 * string them into ordered lists, and make_editions puts those lists into Edition records. Nothing
 * is opened or checked here; the records are plain data for the start-up run. They are built once,
 * at the first call of editions(), and find_edition returns pointers into that shared list.
 */
#include "edition.h"

#include "db/index_families.h"
#include "db/keys.h"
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

// The percentages are fixed texts chosen by family and section, not measured progress: every
// section of r and rr says 20%, while the other families say 20%, 40% and 60% for sections 1, 2
// and 3.
const char* section_notice(Family f, int section) {
    if (f == Family::r || f == Family::rr) return notice_20;
    return section == 1 ? notice_20 : section == 2 ? notice_40 : notice_60;
}

// Section n of family f into its area of the group.
TableStep section(const db::SectionAreas& group, Family f, int n, const Ladder* ladder = nullptr, int orders = 0) {
    std::string name = db::section_table(f, n);
    // The initialisers go by position, so they must keep the member order of TableStep; the two
    // empty braces are indexes, filled in below, and also_delete. The families rr, ss and tt take
    // the N-2 layout, the others N-1. Only the address of the layout is kept, so section_layout
    // must hand out an object that outlives the editions.
    TableStep s{group[n], name + ".dbf", name, OpenMode::exclusive, {}, {}, section_notice(f, n), ladder,
                &db::section_layout(f == Family::rr || f == Family::ss || f == Family::tt ? db::Form::n2 : db::Form::n1, n)};
    for (const auto& i : db::section_indexes("", f, n, orders)) s.indexes.push_back({i.file.string(), i.expression});
    return s;
}

TableStep ohib_oms() { return {db::area::control_errors, "ohib_oms.dbf", "ohib_oms", OpenMode::exclusive, {}, {}, ""}; }
TableStep prom_izm() { return {db::area::settings, "prom_izm.dbf", "prom_izm", OpenMode::shared, {}, {}, ""}; }
// The alias can differ from the file: the lpu_2011 edition opens f_zor_eve.dbf as f14_f_lpu. The
// two index files are the same under either alias.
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
    // The name comes from the alias, which section() sets to the table name: a step for ss_1_0
    // gets ss_1_0_4.idx to delete. Its list of indexes to build is left as it is.
    s.also_delete.push_back(s.alias + "_4.idx");
    return s;
}

std::vector<RequiredFile> lpu_files() {
    return {{"r_1_0.dbf", "r_1_0.dbf"},     {"ohib_oms.dbf", "ohib_oms.dbf"}, {"f_zor_eve.dbf", "f_zor_eve.dbf"},
            {"prom_izm.dbf", "prom_izm.dbf"}, {"s_1_0.dbf", "s_1_0.DBF"},     {"r_2_0.dbf", "r_2_0.DBF"},
            {"r_3_0.dbf", "r_3_0.DBF"},     {"s_2_0.dbf", "s_2_0.DBF"},       {"s_3_0.dbf", "s_3_0.DBF"}};
}

// The order comes from successive inserts: ten files, then for the fund its six tt and t tables,
// then six r and s tables, and for the fund six more in ARX and INP. That makes 16 entries for an
// insurer and 28 for the fund.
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
    // Element i of test goes with r section i + 1 for 0 to 2 and with s section i - 2 for 3 to 5,
    // so test[4] belongs to s section 2. r_orders reaches the r sections only; the s sections keep
    // the default 0.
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
    // Applied to the ss and tt steps: for the fund it adds the fourth index file to the deletions,
    // for an insurer it hands the step back unchanged. The rr steps do not pass through it.
    auto n2 = [fund](TableStep s) { return fund ? without_fourth(std::move(s)) : s; };
    // Of the N-2 sections only the second is tested, by ladder_d; sections 1 and 3 have a null
    // ladder, though their layout is still set.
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
    // Here r goes into the review areas and s into the received ones, whereas lpu_tables puts the
    // same families into working and stores; in this list rr and ss hold those two groups.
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

// The form 14-Ф folder: its required files in their order (the section
// tables 2, 1, 3 of each family), then the five tables it opens besides.
std::vector<RequiredFile> form14_files() {
    // Twelve named tables, nine section tables and five more make 26 entries, the same 26 files
    // that form14_tables lists in a different order, so a table added to one list usually concerns
    // the other too.
    std::vector<RequiredFile> f;
    for (const char* t : {"tfoms_2009", "smo_itg_2009", "per_lpu4", "spr_lpu_anal", "spr_kat_anal", "anal_uhet", "spr_lpu",
                          "spr_lpu0", "spr_lpu1", "ohib_f14", "f14_f_lpu", "prom_izm"})
        f.push_back({std::string(t) + ".dbf", std::string(t) + ".dbf"});
    for (const char* family : {"r", "s", "t"})
        for (int n : {2, 1, 3}) {
            const std::string name = std::string(family) + "_" + std::to_string(n) + "_0";
            f.push_back({name + ".dbf", name + ".DBF"});
        }
    for (const char* t : {"s_33_0", "s_77_0", "spr_lpu2", "spr_lpu3", "spr_lpu1_1"})
        f.push_back({std::string(t) + ".dbf", std::string(t) + ".dbf"});
    return f;
}

// Texts of any width.
xbase::FieldSpec text(const char* name, int width = 0) { return {name, 'C', width, 0}; }
// With width 0, right_type accepts N or F and returns before it compares decimals, so the 2 here
// does not restrict the table.
xbase::FieldSpec number(const char* name) { return {name, 'N', 0, 2}; }

TableStep form14_table(int area, const char* table, const char* alias, OpenMode mode,
                       std::vector<std::pair<std::string, std::string>> indexes, const char* notice = "") {
    return {area, std::string(table) + ".dbf", alias, mode, std::move(indexes), {}, notice};
}

// A section table of form 14-Ф: r_ with its first order, s_ with three,
// t_ with the period first and lpu_period_key third.
TableStep form14_section(Family f, int n) {
    const std::string name = db::section_table(f, n);
    const db::SectionAreas& group = f == Family::r ? db::area::working : f == Family::s ? db::area::stores : db::area::f14::archive;
    std::vector<std::string> keys = {db::lpu_period_key_expression, db::lpu_cod_expression, db::period_key_expression};
    // The s tables keep all three keys in the order above; t swaps the outer two, so that its file
    // _1 is ordered by period; r keeps just the first. A table r_2_0 thus has r_2_0_1.idx alone,
    // while t_2_0 has t_2_0_1.idx to t_2_0_3.idx.
    if (f == Family::t) std::swap(keys[0], keys[2]);
    if (f == Family::r) keys.resize(1);
    TableStep s{group[n], name + ".dbf", name, OpenMode::exclusive, {}, {}, section_notice(f == Family::r ? f : Family::s, n)};
    for (std::size_t i = 0; i < keys.size(); ++i) s.indexes.push_back({name + "_" + std::to_string(i + 1) + ".idx", keys[i]});
    s.layout = &db::section_layout(db::Form::f14, n);
    // Every field of the layout is listed as needed; these steps have no ladder, so nothing in
    // them asks for missing fields to be added.
    s.needed = s.layout->fields();
    return s;
}

// Three index files on lpu_cod, nom_por and cod_lpu, and more if given.
std::vector<std::pair<std::string, std::string>> spr_orders(const std::string& prefix,
                                                            std::vector<std::pair<std::string, std::string>> more = {}) {
    // The prefix brings its own underscore: "spr1_" gives spr1_01.idx to spr1_03.idx. The files in
    // `more` follow these, so their names go on at 04.
    std::vector<std::pair<std::string, std::string>> i = {
        {prefix + "01.idx", "lpu_cod"}, {prefix + "02.idx", "nom_por"}, {prefix + "03.idx", "cod_lpu"}};
    i.insert(i.end(), more.begin(), more.end());
    return i;
}

std::vector<TableStep> form14_tables() {
    namespace a = db::area;
    namespace f14 = db::area::f14;
    const OpenMode sh = OpenMode::shared, ex = OpenMode::exclusive;
    // Table, alias and index names need not agree: tfoms_2009 uses tfoms_2008_1.idx, and ohib_f14
    // opens as med4 in the control_errors area.
    std::vector<TableStep> t = {
        form14_table(f14::tfoms_2009, "tfoms_2009", "tfoms_2009", sh, {{"tfoms_2008_1.idx", "cod"}},
                     "Индексация файла tfoms ----> 9.5%"),
        form14_table(f14::smo_itg_2009, "smo_itg_2009", "smo_itg_2009", sh, {{"smo_itg_2008_1.idx", "kod"}},
                     "Индексация файла smo ----> 9%"),
        form14_table(f14::per_lpu4, "per_lpu4", "per_lpu4", sh, {{"per_lpu4_1.idx", "cd"}}, "Индексация файла smo ----> 10%"),
        form14_table(f14::spr_lpu_anal, "spr_lpu_anal", "spr_lpu_anal", sh, {{"spr_lpu_anal_1.idx", "ALLTRIM(naim_0)"}}),
        form14_table(f14::spr_kat_anal, "spr_kat_anal", "spr_kat_anal", sh, {{"spr_kat_anal_1.idx", "ALLTRIM(naim_kat)"}}),
        form14_table(f14::anal_uhet, "anal_uhet", "anal_uhet", sh, {{"anal_uhet_1.idx", "cd"}}),
        form14_table(a::control_errors, "ohib_f14", "med4", ex, {}),
    };
    // Element 2 is per_lpu4, and back() is ohib_f14 only as long as nothing more has been pushed;
    // inserting a table above or moving these lines would attach the field lists to the wrong
    // steps.
    t[2].needed = {text("cd"), number("sum3")};
    t.back().needed = {{"data_vvod", 'D', 8, 0}, text("ohib"),  text("lpu_name"),   text("god_0", 4), text("kvart", 2),
                       text("mes_0", 2),         text("str0"),  text("zn_str_ekr"), text("zn_str_dbf")};
    for (Family f : {Family::r, Family::s})
        for (int n = 1; n <= 3; ++n) t.push_back(form14_section(f, n));
    for (const auto& [area, name] : {std::pair{f14::s_33_0, "s_33_0"}, {f14::s_77_0, "s_77_0"}}) {
        TableStep s = form14_table(area, name, name, ex, {}, notice_60);
        // The index files are numbered _1 to _3 as for an s table and keyed by the first three
        // orders of family s, so family_orders must supply at least three. These two steps get no
        // layout and no needed fields.
        for (int i = 1; i <= 3; ++i)
            s.indexes.push_back({std::string(name) + "_" + std::to_string(i) + ".idx",
                                 db::family_orders(Family::s)[std::size_t(i - 1)]});
        t.push_back(s);
    }
    // The register takes the same area and index file names as f_zor_eve in the other editions.
    // The files do not collide, because this edition works in its own database folder, bd_f14_bux.
    TableStep reg = form14_table(a::lpu_register, "f14_f_lpu", "f14_f_lpu", sh,
                                 {{"f14_1.idx", db::f_zor_eve_order1}, {"f14_2.idx", db::f_zor_eve_order2}}, notice_80);
    reg.needed = {text("lpu_cod", 2), text("lpu_name"), text("adr_poh"), number("ost_kon"), text("sdano", 1),
                  text("ohib_0", 2),  text("god_0", 4), text("kvart", 2), text("mes_0", 2), {"data_ras", 'D', 8, 0},
                  text("reg_0", 1)};
    t.push_back(reg);
    for (int n = 1; n <= 3; ++n) t.push_back(form14_section(Family::t, n));
    const char* notice_90 = "Индексация файла  ----> 90%";
    const char* notice_95 = "Индексация файла  ----> 95%";
    t.push_back(form14_table(f14::spr_lpu, "spr_lpu", "spr_lpu", ex, spr_orders("spr_"), notice_90));
    t.push_back(form14_table(f14::spr_lpu0, "spr_lpu0", "spr_lpu0", ex, spr_orders("spr0_"), notice_90));
    t.push_back(form14_table(f14::spr_lpu1, "spr_lpu1", "spr_lpu1", ex,
                             spr_orders("spr1_", {{"spr1_04.idx", "yrov"},
                                                  {"spr1_05.idx", "yrov9"},
                                                  {"spr1_06.idx", "yrov11"},
                                                  {"spr1_07.idx", "yrov12"}}),
                             notice_95));
    t.push_back(form14_table(f14::spr_lpu2, "spr_lpu2", "spr_lpu2", ex, spr_orders("spr2_"), notice_95));
    t.push_back(form14_table(f14::spr_lpu3, "spr_lpu3", "spr_lpu3", ex, spr_orders("spr3_"), notice_95));
    t.push_back(form14_table(f14::spr_lpu1_1, "spr_lpu1_1", "spr_lpu1_1", ex, {}));
    TableStep settings = prom_izm();
    settings.needed = {text("per_1"), text("per6")};
    t.push_back(settings);
    return t;
}

std::vector<Edition> make_editions() {
    // Each array runs r sections 1 to 3, then s sections 1 to 3. strict refuses a table whose
    // field count is not the expected one; correction tests only the first sections, with
    // ladder_a, which can add fields; none leaves all six pointers null.
    const Ladder* const strict[6] = {&ladder_e_section1(), &ladder_e_sections23(), &ladder_e_sections23(),
                                     &ladder_e_section1(), &ladder_e_sections23(), &ladder_e_sections23()};
    const Ladder* const correction[6] = {&ladder_a(), nullptr, nullptr, &ladder_a(), nullptr, nullptr};
    const Ladder* const none[6] = {};
    const char* v13 = "V-1.3.7-1 от 06.03.2013";
    const char* v136 = "V-1.3.6 от 08.06.2012";
    // run_edition compares success with par0 after the identification window: 2 for pr_oms_foms
    // and pr_oms_smo_foms, 1 for the others. Those two also have Lookup::none, so they go to the
    // main window without a register search. The start quarter and month are texts of two
    // characters, padded with a blank.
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
        // Prepares the form 14-Ф folder and hands over to that application's
        // own login and main window.
        {.program = "pr_oms_smo_foms", .kind = EditionKind::form14, .version = "V-1.8 от 06.10.2011",
         .period_rule = PeriodRule::fixed, .caption = CaptionStyle::by_quarter, .start_kvart = "3 ", .start_mes = "9 ",
         .required = form14_files(), .tables = form14_tables(), .identification_window = "PassIn_f14_tfoms",
         .success = 2, .recipient_test = false, .lookup = Lookup::none, .main_window = "fdxv2_n14_foms",
         .database_folder = "bd_f14_bux"},
    };
}

}  // namespace

const std::vector<Edition>& editions() {
    // Built on the first call, which the language guards against concurrent callers, and const
    // afterwards. The vector therefore never reallocates, and pointers to its elements stay valid
    // until the program exits.
    static const std::vector<Edition> all = make_editions();
    return all;
}

const Edition* find_edition(std::string_view program) {
    // The whole name is compared and capitals count, so pr_zor_eve does not match pr_zor_eve_k.
    for (const Edition& e : editions())
        if (e.program == program) return &e;
    return nullptr;
}

}  // namespace startup
