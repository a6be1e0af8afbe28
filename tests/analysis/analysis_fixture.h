/*
 * Gives the analysis tests small input tables and reads the results back as lines of text that can
 * be compared. The constructor leaves valid but empty NR and ST files and the settings record
 * pointing at them; a test then calls nr, st or norms with its own rows, runs the program, and
 * checks what rows() and its shorthands return. Input tables are created through the session's
 * environment and closed at once, so the program under test finds finished files. Field lists and
 * record writers share the same lists of names, which keeps the two in step.
 */
#pragma once
// The fund on a test installation with statistics files of its own making
// in the import folder and their paths in prom_izm.
#include "fund/fund_fixture.h"

#include "db/analysis_tables.h"
#include "xbase/text.h"

#include <string>
#include <vector>

struct Analyses : FundAtWork {
    Analyses() {
        // A file of zero length, not an empty table: it exists under its name but has no header to
        // read.
        write_file(import() / "REETERR.DBF", "");
        nr({});
        st({});
        paths(st_path(), nr_path(), "c:\\dxv\\bd_oms\\import\\REETERR.DBF", "c:\\dxv\\bd_oms\\import\\PER_LPU4.DBF");
    }

    fs::path import() const { return folders.database / "import"; }
    fs::path stat() const { return folders.database / "stat"; }
    static std::string nr_path() { return "c:\\dxv\\bd_oms\\import\\NR2020.DBF"; }
    static std::string st_path() { return "c:\\dxv\\bd_oms\\import\\ST2020.DBF"; }

    // The arguments do not follow the field numbers: nr goes to per_3, reeterr to per_5, and the
    // optional last one, in, to per_4. Table 16 stays open in the session, so the values are
    // flushed, not closed.
    void paths(const std::string& st, const std::string& nr, const std::string& reeterr, const std::string& per_lpu4,
               const std::string& in = "") {
        xbase::Table& t = area(16);
        t.go_top();
        t.replace("per_2", st);
        t.replace("per_3", nr);
        t.replace("per_4", in);
        t.replace("per_5", reeterr);
        t.replace("per_8", per_lpu4);
        t.flush();
    }

    // An NR record: organisation, department, category, type, the value v
    // whose multiples 1v .. 8v are its eight measures, and its last month.
    struct Nr {
        const char *n4, *otd_cod, *kateg, *otd_type;
        std::int64_t v;
        int n3_end = 9;
        // Any negative value means that the eighth measure keeps its multiple of v; 0 is a real
        // override and is written.
        std::int64_t pr_all = -1;  // in place of 8v
    };
    // An annual norm of lpu_norm, in whole units.
    struct Norm {
        const char *n4, *otd, *kateg, *code_r;
        std::int64_t year;
        const char* n5 = "";
    };
    // An ST record: every value field holds k.
    struct St {
        const char *n4, *n1, *otd_cod, *kateg;
        std::int64_t k;
        int n3_end = 9;
    };

    // Takes the list by value and appends the period fields last, so the callers' own fields keep
    // their positions.
    static std::vector<xbase::FieldSpec> with_period(std::vector<xbase::FieldSpec> f) {
        f.push_back({"n2", 'N', 4, 0});
        f.push_back({"n3_start", 'N', 2, 0});
        f.push_back({"n3_end", 'N', 2, 0});
        return f;
    }
    static std::vector<xbase::FieldSpec> nr_fields() {
        std::vector<xbase::FieldSpec> f = {{"n4", 'C', 2, 0}, {"otd_cod", 'C', 3, 0}, {"kateg", 'C', 1, 0},
                                           {"otd_type", 'C', 1, 0}};
        for (const std::string& m : db::nr_measures()) f.push_back({m, 'N', 12, 2});
        return with_period(f);
    }
    // Both the ST structure and its records are made from this list, so a name added here gets a
    // field and a value together. It is built once and handed out by reference.
    static const std::vector<std::string>& st_values() {
        static const std::vector<std::string> v = {"pe", "oe", "ne", "r2", "r3", "r4", "r5", "r6", "npe",
                                                   "noe", "nne", "n57", "n58", "n59", "n60", "n61", "n62"};
        return v;
    }
    static std::vector<xbase::FieldSpec> st_fields() {
        std::vector<xbase::FieldSpec> f = {{"n4", 'C', 2, 0}, {"n1", 'C', 2, 0}, {"otd_cod", 'C', 3, 0}, {"kateg", 'C', 1, 0}};
        for (const std::string& v : st_values()) f.push_back({v, 'N', 12, 2});
        return with_period(f);
    }
    static void period(xbase::Table& t, int n3_end) {
        // The year has to agree with the 2020 in the names of the NR and ST files; the period
        // always starts in January, and only its last month varies.
        t.replace("n2", xbase::Decimal::integer(2020));
        t.replace("n3_start", xbase::Decimal::integer(1));
        t.replace("n3_end", xbase::Decimal::integer(n3_end));
    }

    // One NR record appended to `t`: the measures the table has, each m-th
    // of them m times v.
    static void append_nr(xbase::Table& t, const Nr& r) {
        t.append_blank();
        t.replace("n4", r.n4);
        t.replace("otd_cod", r.otd_cod);
        t.replace("kateg", r.kateg);
        t.replace("otd_type", r.otd_type);
        // Decimal takes the number in units of its last place, hence the factor 100 with scale 2:
        // for v = 10 the third measure (m = 2) is 10 * 3 * 100 = 3000, that is 30.00. Measures the
        // table lacks are skipped, so a test can pass nr() a shorter field list.
        for (std::size_t m = 0; m < db::nr_measures().size(); ++m)
            if (t.has_field(db::nr_measures()[m]))
                t.replace(db::nr_measures()[m], xbase::Decimal(r.v * std::int64_t(m + 1) * 100, 2));
        // Has to follow the loop, which would otherwise write the multiple of v over it.
        if (r.pr_all >= 0) t.replace("pr_all", xbase::Decimal(r.pr_all * 100, 2));
        period(t, r.n3_end);
    }
    void nr(const std::vector<Nr>& records, const std::vector<xbase::FieldSpec>& fields = nr_fields()) {
        auto t = xbase::Table::create(import() / "NR2020.DBF", fields, session->environment);
        for (const Nr& r : records) append_nr(*t, r);
        t->close();
    }
    // The fund's window open over an NR file, with an organisation picked.
    void window_over(const std::vector<Nr>& records, const char* pick) {
        // The file is written and closed and the organisation set before the window opens, so that
        // the window starts from both.
        nr(records);
        app().dogcod_a = pick;
        open_main();
    }
    void norms(const std::vector<Norm>& rows) {
        auto t = xbase::Table::create(stat() / "lpu_norm.dbf", db::lpu_norm_fields(), session->environment);
        for (const Norm& n : rows) {
            t->append_blank();
            t->replace("N4", n.n4);
            t->replace("OTD", n.otd);
            t->replace("KATEG", n.kateg);
            t->replace("CODE_R", n.code_r);
            // Whole units again become hundredths: a norm of 1200 is passed as 120000 with scale
            // 2.
            t->replace("NORM_YEAR", xbase::Decimal(n.year * 100, 2));
            t->replace("N5", n.n5);
        }
        t->close();
    }
    void st(const std::vector<St>& records) {
        auto t = xbase::Table::create(import() / "ST2020.DBF", st_fields(), session->environment);
        for (const St& r : records) {
            t->append_blank();
            t->replace("n4", r.n4);
            t->replace("n1", r.n1);
            t->replace("otd_cod", r.otd_cod);
            t->replace("kateg", r.kateg);
            for (const std::string& v : st_values()) t->replace(v, xbase::Decimal(r.k * 100, 2));
            period(*t, r.n3_end);
        }
        t->close();
    }

    // The rows of a result table of stat, each as its fields' texts (right
    // blanks cut) and numbers joined by "|".
    // Numbers in whole units, or with their decimals where `cents`.
    std::vector<std::string> rows(const char* table, const std::vector<std::string>& fields, bool cents = false) {
        // The result is read below through a second opening of the file, so whatever the session's
        // tables still hold in memory must be written first.
        session->areas.commit_all();
        auto t = xbase::Table::open(stat() / (std::string(table) + ".dbf"), session->environment, {xbase::OpenMode::shared, true, false});
        std::vector<std::string> out;
        // Record numbers start at 1, and no index is attached, so the lines come in the order of
        // the file.
        for (std::uint32_t n = 1; n <= t->record_count(); ++n) {
            const xbase::Record r = t->record(n);
            std::string line;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                const std::string& f = fields[i];
                // Only the right blanks of texts are cut, so a blank category gives an empty part
                // between two bars: "05", " " and 12.00 become "05||12" without cents.
                line += (i ? "|" : "") +
                        (t->field(f).type == 'C' ? xbase::trim_right(r.text(f)) : (cents ? r.number(f) : r.number(f).rescaled(0)).to_string());
            }
            out.push_back(line);
        }
        return out;
    }
    std::vector<std::string> nr_00() { return rows("nr_00", {"n4", "otd_cod", "kateg", "naim_otd", "otd_type", "norm", "pr_all", "n3_end"}); }
    std::vector<std::string> norm_rows(const char* table) {
        // Decimals are kept here because the percentage and the deviation would lose their
        // fraction in whole units.
        return rows(table, {"n4", "otd_cod", "kateg", "kateg_nam", "naim_otd", "norm", "pr_all", "prognoz", "otklon",
                            "proz_otkl", "n3_end"},
                    true);
    }
    std::vector<std::string> nr_00_all() {
        return rows("nr_00", {"n4", "lpu_name", "otd_cod", "kateg", "naim_otd", "otd_type", "norm", "pr_all", "n3_end"});
    }
    std::vector<std::string> st_00() {
        // r1, r7 and n56 are not among the fields st() writes, so these columns show values the
        // program itself has put into the result.
        return rows("st_00", {"n4", "n1", "n1_nam", "otd_cod", "kateg", "r1", "r7", "n56", "n62", "n3_end"});
    }
};
