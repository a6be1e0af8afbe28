/*
 * Fills a demonstration installation with made-up but consistent statistics. Each number comes
 * from figure(), a formula over the positions of organisation, department, category and measure,
 * and annual_norm() works back from the same figures to a norm. write_analysis_tables creates the
 * tables of the "stat" folder, among them the department directory and the norms, and the
 * insurers' captions; write_demo_statistics creates the import files and enters their paths in the
 * settings table, which must already exist. Both derive the period from `made`, so they need the
 * same date for norms and figures to agree.
 */
#include "demo_statistics.h"

#include "demo_figures.h"

#include "db/analysis_tables.h"
#include "db/registers.h"
#include "startup/session.h"
#include "xbase/table.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <stdexcept>

namespace tools {
namespace {

namespace fs = std::filesystem;
using xbase::Decimal;

struct Department {
    const char* code;
    const char* name;
    const char* type;  // otd_type
};

// The first digit of a code is the department's group and has to be 1 to 3, since it picks one of
// three sums in write_analysis_tables; the other two digits are its code within the group. The
// position in this list enters the figures, so reordering changes them.
const Department departments[] = {
    {"100", "Поликлиника, общий прием", "П"},       {"118", "Стоматологическое отделение", "О"},
    {"120", "Женская консультация", "Н"},           {"201", "Дневной стационар при поликлинике", "П"},
    {"301", "Терапевтическое отделение", "П"},      {"302", "Хирургическое отделение", "П"},
};

// The order matters: figure() and annual_norm() treat index 0 as the total of indexes 1 and 2.
const char* const categories[] = {" ", "В", "Д"};

struct Period {
    int year, month;
};

// The month before `made`; for a date in January 2024 that is December 2023.
Period statistics_period(const xbase::Date& made) {
    return made.month == 1 ? Period{made.year - 1, 12} : Period{made.year, made.month - 1};
}

// A record's figure: its organisation, department, category and measure
// give a different number each.
Decimal figure(std::size_t lpu, std::size_t department, std::size_t category, std::size_t measure, int month) {
    // Multiplying by the month makes the figure grow like a total since January. With all indexes
    // 0 and month 3 the base is 360.
    const std::int64_t base = std::int64_t(120 + 35 * lpu + 17 * department + 9 * measure) * month;
    // Shares in hundredths, where 60 and 40 add up to 100: a base of 360 gives 360.00 for both
    // together, 216.00 and 144.00 for the two parts.
    const std::int64_t share = category == 0 ? 100 : category == 1 ? 60 : 40;
    return Decimal(base * share, 2);
}

// The position of a measure in the list, which is the index figure() takes; a name not in the list
// gives the list's size.
std::size_t measure_of(const char* name) {
    const auto& m = db::nr_measures();
    return std::size_t(std::find(m.begin(), m.end(), name) - m.begin());
}

// The annual norm of a department's adults or children: the year so far
// has reached 80 % to 120 % of it, a different share for each; category " "
// is both together, as its figures are. The NR file carries it as its own
// norm too.
Decimal annual_norm(std::size_t lpu, std::size_t department, std::size_t category, int month) {
    // Added up from the two parts rather than worked out from a percentage of its own, so that the
    // total's share lies between theirs.
    if (category == 0) return annual_norm(lpu, department, 1, month) + annual_norm(lpu, department, 2, month);
    // The remainder runs from 0 to 40, hence 80 to 120. Organisation 0, department 0, category 1
    // gives 85; organisation 1, department 2, category 1 gives 80 + 34 = 114.
    const std::int64_t percent = 80 + std::int64_t((7 * lpu + 11 * department + 5 * category) % 41);
    const Decimal accepted = figure(lpu, department, category, measure_of("pr_all"), month);
    // The figure is `percent` hundredths of the norm: 850.00 at 85 % makes a norm of 1000.00.
    return Decimal::divide(accepted * Decimal::integer(100), Decimal::integer(percent), 2);
}

// The NR file's measure of a record: its norm, or its figure.
Decimal measure_value(std::size_t lpu, std::size_t department, std::size_t category, std::size_t measure, int month) {
    return measure == measure_of("norm") ? annual_norm(lpu, department, category, month)
                                         : figure(lpu, department, category, measure, month);
}

// Marks the record as covering January to `month` of the year, in the three columns that numbers()
// adds last.
void period(xbase::Table& t, int year, int month) {
    t.replace("n2", Decimal::integer(year));
    t.replace("n3_start", Decimal::integer(1));
    t.replace("n3_end", Decimal::integer(month));
}

// Adds to a file's key columns its measures, with two decimals, and the period columns that
// period() fills. A table built without it would lack those fields.
std::vector<xbase::FieldSpec> numbers(std::vector<xbase::FieldSpec> f, const std::vector<std::string>& names) {
    for (const std::string& n : names) f.push_back({n, 'N', 12, 2});
    for (const char* n : {"n2", "n3_start", "n3_end"}) f.push_back({n, 'N', 4, 0});
    return f;
}

// One record for each organisation, department and category, 18 for an organisation. The loop
// indexes are the ones write_analysis_tables passes to annual_norm, so the norm here equals the
// one in lpu_norm.dbf.
void nr_file(const fs::path& file, int year, int month, const xbase::Environment& env) {
    auto t = xbase::Table::create(file, numbers({{"n4", 'C', 2, 0}, {"otd_cod", 'C', 3, 0}, {"kateg", 'C', 1, 0},
                                                 {"otd_type", 'C', 1, 0}},
                                                db::nr_measures()),
                                  env);
    const auto& lpus = demo_organisations();
    for (std::size_t l = 0; l < lpus.size(); ++l)
        for (std::size_t d = 0; d < std::size(departments); ++d)
            for (std::size_t c = 0; c < std::size(categories); ++c) {
                t->append_blank();
                t->replace("n4", lpus[l]);
                t->replace("otd_cod", departments[d].code);
                t->replace("kateg", categories[c]);
                t->replace("otd_type", departments[d].type);
                for (std::size_t m = 0; m < db::nr_measures().size(); ++m)
                    t->replace(db::nr_measures()[m], measure_value(l, d, c, m, month));
                period(*t, year, month);
            }
    t->close();
}

void st_file(const fs::path& file, int year, int month, const xbase::Environment& env) {
    const std::vector<std::string> values = {"pe", "oe", "ne", "r2", "r3", "r4", "r5", "r6", "npe", "noe",
                                             "nne", "n57", "n58", "n59", "n60", "n61", "n62"};
    auto t = xbase::Table::create(
        file, numbers({{"n4", 'C', 2, 0}, {"n1", 'C', 2, 0}, {"otd_cod", 'C', 3, 0}, {"kateg", 'C', 1, 0}}, values), env);
    const auto& lpus = demo_organisations();
    // Blank codes are padded to the width of their fields. The index `d` below counts in `codes`,
    // not in `departments`: "100" is 1 here and 0 there.
    const char* const insurers[] = {"  ", "58", "60", "61"};
    const char* const codes[] = {"   ", "100", "118", "301"};
    for (std::size_t l = 0; l < lpus.size(); ++l)
        for (std::size_t i = 0; i < std::size(insurers); ++i)
            for (std::size_t d = 0; d < std::size(codes); ++d)
                for (std::size_t c = 0; c < std::size(categories); ++c) {
                    t->append_blank();
                    t->replace("n4", lpus[l]);
                    t->replace("n1", insurers[i]);
                    t->replace("otd_cod", codes[d]);
                    t->replace("kateg", categories[c]);
                    // Adding the insurer's index to the organisation's sets the insurers' rows
                    // apart: for the blank category each step adds 35 times the month.
                    for (std::size_t v = 0; v < values.size(); ++v)
                        t->replace(values[v], figure(l + i, d, c, v, month));
                    period(*t, year, month);
                }
    t->close();
}

void write_text(const fs::path& file, const std::string& text) {
    std::ofstream out(file);
    out << text;
    // Closing writes out what is still buffered, so the test after it catches a failed open, write
    // or close alike.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

void write_analysis_tables(const fs::path& installation, const xbase::Date& made) {
    const startup::Folders folders = startup::Folders::under(installation);
    const fs::path stat = folders.database / "stat";
    const xbase::Environment env;
    xbase::Table::create(stat / "nr_00.dbf", db::nr_00_fields(), env)->close();
    xbase::Table::create(stat / "st_00.dbf", db::st_00_fields(), env)->close();
    for (const char* t : {"nr_01.dbf", "nr_02.dbf"}) xbase::Table::create(stat / t, db::nr_01_fields(), env)->close();
    {
        auto t = xbase::Table::create(stat / "otdlpu.dbf", db::otdlpu_fields(), env);
        // Department "120" is left out: its rows are named as not in the directory.
        for (const Department& d : departments) {
            if (std::string(d.code) == "120") continue;
            t->append_blank();
            // The code is split in two: "118" becomes type 1 and department "18".
            t->replace("typelpu", Decimal::integer(d.code[0] - '0'));
            t->replace("cod_otd", std::string(d.code + 1));
            t->replace("naimotd", d.name);
        }
        t->close();
    }
    {
        // The norms of a group, an organisation and the region are the sums
        // of their departments', so that their shares lie between theirs.
        const int month = statistics_period(made).month;
        auto t = xbase::Table::create(stat / "lpu_norm.dbf", db::lpu_norm_fields(), env);
        // Appends one norm record; the last two arguments stay empty except in the rows of an
        // organisation or the region.
        auto row = [&](const std::string& n4, const std::string& otd, std::size_t c, Decimal norm,
                       const std::string& code_r = "", const std::string& name = "") {
            t->append_blank();
            t->replace("N4", n4);
            t->replace("OTD", otd);
            t->replace("KATEG", categories[c]);
            t->replace("CODE_R", code_r);
            t->replace("NORM_YEAR", norm);
            t->replace("N5", name);
        };
        std::array<Decimal, std::size(categories)> region{};
        const auto& lpus = demo_organisations();
        for (std::size_t l = 0; l < lpus.size(); ++l) {
            // Sums by group for this organisation alone, starting again from zero for the next.
            std::array<std::array<Decimal, std::size(categories)>, 3> groups{};
            for (std::size_t d = 0; d < std::size(departments); ++d)
                for (std::size_t c = 0; c < std::size(categories); ++c) {
                    const Decimal norm = annual_norm(l, d, c, month);
                    // The first digit less one: department "201" adds to groups[1].
                    Decimal& group = groups[std::size_t(departments[d].code[0] - '1')][c];
                    group = group + norm;
                    // The blank category counts towards the sums but gets no row at department
                    // level; groups, organisations and the region have rows for all three
                    // categories.
                    if (c > 0) row(lpus[l], departments[d].code, c, norm);
                }
            for (std::size_t c = 0; c < std::size(categories); ++c) {
                Decimal organisation;
                for (std::size_t g = 0; g < groups.size(); ++g) {
                    // Group rows carry the digit padded to the three characters of a department
                    // code, such as "2  ".
                    row(lpus[l], std::to_string(g + 1) + "  ", c, groups[g][c]);
                    organisation = organisation + groups[g][c];
                }
                // The organisation's own row has its code in the department column as well, and
                // its name only in the blank category.
                row(lpus[l], lpus[l] + " ", c, organisation, "", c == 0 ? "Медицинская организация " + lpus[l] : "");
                region[c] = region[c] + organisation;
            }
        }
        // The region's norms: blank organisation and department, "s3".
        for (std::size_t c = 0; c < std::size(categories); ++c) row("", "", c, region[c], "s3");
        t->close();
    }
    write_text(folders.program / "smo_naim.conf",
               "# The insurers' captions of the analyses by insurer: code = caption (at most 30 characters).\n"
               "56 = \"АО «СК Мед-Полис»\"\n58 = \"ООО «СМК Надёжность»\"\n59 = \"ООО «СМО Гарант-Мед»\"\n"
               "60 = \"АО «СК Забота-Мед»\"\n61 = \"ООО «МСК Здоровье»\"\n");
}

void write_demo_statistics(const fs::path& installation, const xbase::Date& made) {
    const startup::Folders folders = startup::Folders::under(installation);
    const fs::path import = folders.database / "import";
    const xbase::Environment env;
    const auto [year, month] = statistics_period(made);
    const std::string y = std::to_string(year);
    nr_file(import / ("NR" + y + ".DBF"), year, month, env);
    st_file(import / ("ST" + y + ".DBF"), year, month, env);
    xbase::Table::create(import / "REETERR.DBF", {{"n4", 'C', 2, 0}, {"ohib", 'C', 60, 0}}, env)->close();
    // The table is opened, not created, and its first record is changed in place, leaving the
    // other settings as they were.
    auto settings = xbase::Table::open(folders.database / "prom_izm.dbf", env, {xbase::OpenMode::exclusive});
    settings->go_top();
    const std::string folder = "c:\\dxv\\bd_oms\\import\\";
    // The folder is a fixed text, whatever `installation` is; the file names carry the same year
    // as the files created above, so the two must be changed together.
    settings->replace("per_2", folder + "ST" + y + ".DBF");
    settings->replace("per_3", folder + "NR" + y + ".DBF");
    settings->replace("per_4", folder + "IN" + y + ".DBF");
    settings->replace("per_5", folder + "REETERR.DBF");
    settings->replace("per_8", folder + "PER_LPU4.DBF");
    settings->close();
}

}  // namespace tools
