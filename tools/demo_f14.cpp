/*
 * Writes the form 14-Ф side of a demonstration installation from two organisations' fixed amounts.
 * append_report turns one organisation's amounts into three section records whose totals agree; it
 * fills both the stored working set of make_f14_folder and the scratch tables of
 * make_f14_packages. The folder builder closes its tables before it reopens three of them
 * exclusively, and it needs bd_oms with its register to be there already. The package maker runs
 * the application's own unload inside a session and judges its success by whether the ZIP file
 * exists.
 */
#include "demo_f14.h"

#include "no_screen.h"

#include "db/f14_tables.h"
#include "db/index_families.h"
#include "db/record_layouts.h"
#include "db/registers.h"
#include "db/work_area_map.h"
#include "form14/unload_f14.h"
#include "platform/clock.h"
#include "startup/edition.h"
#include "startup/session.h"
#include "xbase/table.h"

#include <memory>
#include <stdexcept>

namespace tools {
namespace fs = std::filesystem;

namespace {

using xbase::Decimal;

// An organisation's form 14-Ф report: row 01 its register's opening balance,
// row 05 its out-of-region amount, the other figures its share (a
// divisor) of organisation 01's.
struct Figures {
    const char* code;
    // Kopecks, used in full; `divisor` applies to the shared rows alone.
    std::int64_t balance, others;
    int divisor;
};
// The balances repeat those of 01 and 02 in the register that demo_install.cpp writes, so the two
// places have to change together.
const Figures reports[] = {{"01", 125000000, 1250000, 1}, {"02", 87654321, 380000, 2}};

// A code other than 01 or 02 throws, so a new report needs its row in `reports` first.
const Figures& figures_of(const std::string& code) {
    for (const Figures& f : reports)
        if (code == f.code) return f;
    throw std::logic_error("no demo report of form 14-Ф for " + code);
}

Decimal cents(std::int64_t c) { return Decimal(c, 2); }

// Starts a record and sets its keys without committing; append_report writes the cells into the
// same record and commits it then.
void keyed(xbase::Table& t, const std::string& code, const db::Period& p, const xbase::Date& date) {
    t.append_blank();
    t.replace("lpu_cod", code);
    t.replace("god_0", p.god);
    t.replace("kvart", p.kvart);
    t.replace("mes_0", p.mes);
    t.replace("data_ras", std::optional<xbase::Date>(date));
}

// The report, which passes the controls of the section 1 screen and of the
// fund's consolidation: section 3 column 3 repeats section 2 row by row
// (row L + 29), within section 1 03 = 04 + 06 + 07, 08 = 09 + 11 + 12 + 13,
// 02 = 03 + 08 + 14, and row 43 is 01 + 02 - 15.
void append_report(xbase::Table& one, xbase::Table& two, xbase::Table& three, const std::string& code, const db::Period& p,
                   const xbase::Date& date) {
    const Figures& f = figures_of(code);
    // The division loses nothing: the base amounts are even, so organisation 02's halves are exact
    // and the sums of section 1 still hold (25000000 = 15000000 + 7500000 + 2500000).
    auto share = [&f](std::int64_t c) { return cents(c / f.divisor); };
    keyed(one, code, p, date);
    one.replace("str_01_3", cents(f.balance));
    one.replace("str_05_3", cents(f.others));
    // Base amounts in kopecks. The totals are typed in, not computed, so a changed part needs its
    // totals changed too: 50000000 = 30000000 + 15000000 + 5000000.
    const std::pair<const char*, std::int64_t> rows[] = {
        {"str_04_3", 30000000}, {"str_06_3", 15000000}, {"str_07_3", 5000000},  {"str_03_3", 50000000},
        {"str_09_3", 20000000}, {"str_11_3", 4000000},  {"str_12_3", 3000000},  {"str_13_3", 3000000},
        {"str_08_3", 30000000}, {"str_14_3", 10000000}, {"str_02_3", 90000000}};
    for (const auto& [cell, value] : rows) one.replace(cell, share(value));
    one.commit();
    keyed(two, code, p, date);
    keyed(three, code, p, date);
    Decimal row15;
    for (int row = 15; row <= 42; ++row) {
        // For organisation 01 this runs from 10000.00 in row 15 by steps of 250.00 to 16750.00 in
        // row 42.
        const Decimal value = share(1000000 + 25000 * (row - 15));
        if (row == 15) row15 = value;
        two.replace(db::cell_name(std::to_string(row), 3), value);
        three.replace(db::cell_name(std::to_string(row + 29), 3), value);
        for (int column = 4; column <= 6; ++column)
            two.replace(db::cell_name(std::to_string(row), column), cents(value.units() / 4));
        for (int column = 4; column <= 8; ++column)
            three.replace(db::cell_name(std::to_string(row + 29), column), cents(value.units() / 5));
    }
    // The 90000000 is row 02 of section 1 again and has to change with it. For organisation 01:
    // 1250000.00 + 900000.00 - 10000.00 = 2140000.00.
    two.replace("str_43_3", cents(f.balance) + share(90000000) - row15);
    two.commit();
    three.commit();
}

// Closed at once, so that the table can be opened exclusively later.
void empty(const fs::path& file, const std::vector<xbase::FieldSpec>& fields, const xbase::Environment& env) {
    xbase::Table::create(file, fields, env)->close();
}

// The section tables of form 14-Ф of `family` in `folder`, empty.
void section_tables(const fs::path& folder, db::Family family, const xbase::Environment& env) {
    for (int n = 1; n <= 3; ++n)
        empty(folder / (db::section_table(family, n) + ".dbf"), db::section_layout(db::Form::f14, n).fields(), env);
}

}  // namespace

void make_f14_folder(const fs::path& dir, const std::optional<db::Period>& stored, const xbase::Date& date) {
    const fs::path db = dir / "bd_f14_bux";
    const xbase::Environment env;
    for (const char* sub : {"INP", "OMS_OUT"}) fs::create_directories(db / sub);
    for (db::Family f : {db::Family::r, db::Family::s, db::Family::t}) section_tables(db, f, env);
    for (const db::f14::KeyTable& t : db::f14::key_only_tables()) empty(db / t.file, t.fields, env);
    empty(db / "ohib_f14.dbf", db::f14::ohib_f14_fields(), env);
    empty(db / "OMS_OUT" / "SPR_124_BUX.dbf", db::f14::spr_124_bux_fields(), env);
    {
        auto settings = xbase::Table::create(db / "prom_izm.dbf", db::prom_izm_fields(), env);
        settings->append_blank();
        settings->close();
    }
    // Throws when the register is not there yet or the target already is.
    fs::copy_file(dir / "bd_oms" / "f_zor_eve.dbf", db / "f14_f_lpu.dbf");
    {
        auto amounts = xbase::Table::create(db / "per_lpu4.dbf", db::f14::per_lpu4_fields(), env);
        std::int64_t region = 0;
        for (const Figures& f : reports) {
            amounts->append_blank();
            amounts->replace("cd", f.code);
            amounts->replace("SUM3", cents(f.others));
            // Summed in either case but written for the fund alone: 12500.00 + 3800.00 = 16300.00.
            region += f.others;
        }
        // The fund's folder holds the region's amount too, which its region
        // total's section 1 is compared with.
        if (!stored) {
            amounts->append_blank();
            amounts->replace("cd", "WW");
            amounts->replace("SUM3", cents(region));
        }
        amounts->close();
    }
    if (!stored) return;
    std::unique_ptr<xbase::Table> s[3];
    for (int n = 1; n <= 3; ++n)
        s[n - 1] = xbase::Table::open(db / (db::section_table(db::Family::s, n) + ".dbf"), env, {xbase::OpenMode::exclusive});
    append_report(*s[0], *s[1], *s[2], "01", *stored, date);
    for (auto& t : s) t->close();
}

std::vector<std::string> make_f14_packages(const fs::path& installation, const fs::path& into, const db::Period& period) {
    const fs::path scratch = installation / ".packing_f14";
    // A run that threw has left its scratch folder behind, since the removal at the end is then
    // skipped; clearing it keeps old tables out of this package.
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    fs::create_directories(into);
    NoScreen screen;
    platform::SystemClock clock;
    const startup::Edition& edition = *startup::find_edition("pr_oms_smo_foms");
    const startup::Folders real = startup::Folders::under(installation, edition.database_folder);
    std::vector<std::string> made;
    {
        // The root and program folders are the real ones, but the scratch folder takes the place
        // of the database. The enclosing block ends the session before that folder is removed.
        startup::Session s(screen, clock, {real.root, real.program, scratch}, edition);
        s.app.versi_p = edition.version;
        section_tables(scratch, db::Family::r, s.environment);
        for (int n = 1; n <= 3; ++n)
            s.areas.open(db::area::working[n], scratch / (db::section_table(db::Family::r, n) + ".dbf"),
                         db::section_table(db::Family::r, n), xbase::OpenMode::exclusive,
                         db::section_indexes(scratch, db::Family::r, n, 1));
        xbase::Table::create(scratch / "prom_izm.dbf", db::prom_izm_fields(), s.environment)->close();
        xbase::Table& settings = s.areas.open(db::area::settings, scratch / "prom_izm.dbf", "prom_izm", xbase::OpenMode::shared);
        settings.append_blank();
        // Joining an empty path adds a trailing separator, so a folder `out` is stored as `out/`.
        settings.replace("per6", (into / "").string());
        settings.commit();
        const std::string code = "02";
        append_report(*s.areas.table(1), *s.areas.table(2), *s.areas.table(3), code, period, clock.today());
        // The unload gets nothing but the session, so organisation and period travel in `app` and
        // must match the keys of the record just appended.
        s.app.kod0 = code;
        s.app.god0 = period.god;
        s.app.kvart0 = period.kvart;
        s.app.mes0 = period.mes;
        form14::unload_to_fund(s);
        const std::string name = "OMS_088_" + code + ".ZIP";
        // No area may still hold a scratch table when the folder is deleted.
        s.areas.close_all();
        if (!fs::exists(into / name)) throw std::runtime_error("the package " + name + " was not made: " + screen.last_stop);
        made.push_back(name);
    }
    fs::remove_all(scratch);
    return made;
}

}  // namespace tools
