/*
 * Builds a demonstration installation: configuration files, logins, empty tables and registers,
 * then reports and packages according to the kind asked for. make_base does the common part and is
 * the first step of both entry points; it refuses a folder that already has a database, so neither
 * of them updates an existing installation. The work added afterwards opens tables that make_base
 * has created and cannot come before it. Periods come from the fixed tables below or from the
 * system date. A configuration file that cannot be written throws, which leaves the folder partly
 * built.
 */
#include "demo_install.h"

#include "demo_f14.h"
#include "demo_figures.h"
#include "demo_fund.h"
#include "demo_packages.h"
#include "demo_statistics.h"

#include "db/index_families.h"
#include "identification/account_table.h"
#include "identification/recipients.h"
#include "sections/texts.h"
#include "db/record_layouts.h"
#include "db/registers.h"
#include "startup/config.h"
#include "startup/edition.h"
#include "xbase/file_io.h"
#include "xbase/table.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace tools {
namespace fs = std::filesystem;

#ifndef LAYOUTS_DIR
// When the build sets no folder the path is empty, which copy_layouts takes as nothing to copy.
#define LAYOUTS_DIR ""
#endif

fs::path default_layouts_folder() { return LAYOUTS_DIR; }

namespace {

// The period each edition is configured for; 0 for the current year. The
// fixed-period editions get the period they were issued for.
struct Period {
    // Matched against Edition::program; an edition without a row makes write_edition_configs
    // throw, so a new edition needs one here.
    const char* program;
    // Quarter and month reach the file only under a fixed period rule, so 0 does for the other
    // editions.
    int year, quarter, month;
};
const Period periods[] = {
    {"pr_zor_eve", 0, 0, 0},       {"pr_oms_smo", 0, 0, 0},         {"pr_oms_foms", 0, 0, 0},
    {"pr_zor_eve_k", 2015, 1, 2},  {"pr_zor_eve_kor", 2012, 3, 9}, {"pr_zor_eve_foms", 2011, 3, 9},
    {"pr_oms_smo_foms", 2011, 3, 9},
};

// The archive correction's months: the system month of a correction, the
// latest period corrected, the system months of a view and the one period
// viewed.
struct Correction {
    int month, last_quarter, last_month;
    // A comma-separated list, written to the configuration as it stands.
    std::string view_months;
    int view_quarter, view_month;
};
// These are the values correction_for gives in October: corrections up to September, views in
// September or October, and August as the month viewed.
const Correction issued_correction{10, 3, 9, "9,10", 3, 8};

// Whole-number division groups the months: 9 gives 3 and 10 gives 4.
int quarter_of(int month) { return (month - 1) / 3 + 1; }

// For today: corrections in the system month up to the month before, views
// in that month or the next of the month before it; in January and February
// the year's first months, since a correction keeps within its year.
Correction correction_for(const xbase::Date& today) {
    // max keeps both months from falling to 0 or below. March gives 2 and 1, February 1 and 1; in
    // January both are 1, so the month corrected is the system month itself.
    const int m = today.month, last = std::max(m - 1, 1), viewed = std::max(m - 2, 1);
    // The two coincide in January alone, which gets "1" rather than a repeated month; February
    // gets "1,2".
    const std::string months = last == m ? std::to_string(m) : std::to_string(last) + "," + std::to_string(m);
    return {m, quarter_of(last), last, months, quarter_of(viewed), viewed};
}

}  // namespace

// Settles each edition's period in layers, a later one overriding an earlier: the row of
// `periods`, then the start period for fixed editions set for today, then the correction's own
// period. An existing file is replaced whole.
void write_edition_configs(const startup::Folders& folders, bool for_today) {
    const xbase::Date today = xbase::system_date();
    const db::Period start = demo_period(today);
    for (const startup::Edition& e : startup::editions()) {
        const Period* p = nullptr;
        for (const Period& q : periods)
            if (e.program == q.program) p = &q;
        if (!p) throw std::logic_error("no demo period for " + e.program);
        const bool fixed = e.period_rule == startup::PeriodRule::fixed;
        const Correction c = for_today ? correction_for(today) : issued_correction;
        int year = p->year ? p->year : today.year, quarter = p->quarter, month = p->month;
        // In January 2024 the start period is December 2023: the zor_eve window gets 2024 with
        // quarter 4 and month 12, while another fixed edition gets 2023 with the same quarter and
        // month, unless the correction below replaces them.
        if (for_today && fixed) {
            // A window that holds its period to the system date takes the
            // system year as its reporting year (in January too, when the
            // month before lies in the year before).
            year = e.main_window == "zor_eve" ? today.year : std::stoi(start.god);
            quarter = std::stoi(start.kvart);
            month = std::stoi(start.mes);
        }
        // Has to follow the general case, whose values it replaces. In January the two differ
        // most: the general case gives last December, this one January of the system year.
        if (for_today && e.main_window == "zor_eve_korrek") {
            year = today.year;
            quarter = c.last_quarter;
            month = c.last_month;
        }
        const fs::path file = startup::edition_config_file(folders, e);
        std::ofstream out(file);
        out << "# " << e.program << ", demonstration installation\n"
            << "reporting_year = " << year << "\n";
        // Other editions get the year alone, so their file says nothing about quarter or month.
        if (fixed) out << "quarter = " << quarter << "\nmonth = " << month << "\n";
        if (e.main_window == "zor_eve_korrek")
            out << "# The archive correction: the system month of a correction, the latest period\n"
                << "# corrected, the system months of a view and the one period viewed.\n"
                << "correction_month = " << c.month << "\nlast_quarter = " << c.last_quarter << "\nlast_month = " << c.last_month
                << "\nview_months = " << c.view_months << "\nview_quarter = " << c.view_quarter
                << "\nview_month = " << c.view_month << "\n";
        if (e.kind == startup::EditionKind::form14)
            out << "# The territorial fund as the form 14-Ф application names it.\n"
                << "fund_name = Территориальный фонд обязательного медицинского страхования Заречной области\n"
                << "fund_header_name = ТФОМС Заречной области\n"
                << "fund_postal_address = 440000, г. Заречный, ул. Советская, д. 1\n";
        // Closing flushes the buffer, so the test after it also catches a write that fails late,
        // as on a full disk, besides a file that could not be opened.
        out.close();
        if (!out) throw std::runtime_error("cannot write " + file.string());
    }
}

namespace {

// What every site of the region shares: the fund's name and address, the
// archive password.
void write_region_configs(const startup::Folders& folders) {
    {
        // write_edition_configs writes the same name and postal address for form 14-Ф, so a change
        // belongs in both places.
        const fs::path file = startup::fund_config_file(folders);
        std::ofstream out(file);
        out << "# The territorial fund, as the headers of the region totals name it.\n"
            << "fund_name = Территориальный фонд обязательного медицинского страхования Заречной области\n"
            << "fund_postal_address = 440000, г. Заречный, ул. Советская, д. 1\n";
        // Closed before the test, as with the edition files, so that a failed flush is noticed.
        out.close();
        if (!out) throw std::runtime_error("cannot write " + file.string());
    }
    // The archive password is the same at every site of a region; the demo's own.
    xbase::write_file_atomically(folders.program / "archive.conf",
                                 "# Report packages: the password of every site of the region, and how written\n"
                                 "# packages are encrypted (aes256, or traditional for sites whose archivers read no AES).\n"
                                 "archive_password = demo\narchive_encryption = aes256\n",
                                 0600);
}

// The demonstration logins; the README lists them.
const identification::NewAccount lpu_accounts[] = {
    {"LPU001", "demo-lpu-001", "ГБУЗ «Городская поликлиника № 1»", "г. Заречный, ул. Ленина, д. 12", "", "01", 1},
    {"LPU101", "demo-lpu-101", "ГБУЗ «Городская поликлиника № 1», филиал", "г. Заречный, ул. Ленина, д. 14", "", "01", 1},
    {"LPU002", "demo-lpu-002", "ГБУЗ «Детская городская больница № 2»", "г. Заречный, ул. Садовая, д. 5", "", "02", 1},
    {"LPU003", "demo-lpu-003", "ГБУЗ «Поликлиника № 3»", "г. Заречный, ул. Мира, д. 3", "", "p3", 1},
    {"LPU004", "demo-lpu-004", "ЧУЗ «Поликлиника „Профмедицина“»", "г. Заречный, ул. Мира, д. 33а", "", "P3", 1},
    {"LPU058", "demo-lpu-058", "ГБУЗ «Районная больница № 58»", "р.п. Лесной, ул. Больничная, д. 1", "", "58", 1},
    {"LPU060", "demo-lpu-060", "ООО «Медицинский центр „Здоровье“»", "г. Заречный, пр. Победы, д. 60", "", "60", 1},
};
// The codes 58 and 60 tie these logins to the rows of `insurers` below; two of the organisations'
// logins above bear the same codes, which is why the two sets go into separate files.
const identification::NewAccount smo_accounts[] = {
    {"CMO058", "demo-smo-058", "ООО «СМК „Надёжность“»", "г. Заречный, ул. Московская, д. 58",
     "440000, г. Заречный, а/я 58", "58", 1},
    {"CMO060", "demo-smo-060", "АО «СК „Забота-Мед“»", "г. Заречный, ул. Пушкина, д. 60",
     "440008, г. Заречный, ул. Пушкина, д. 60, каб. 12", "60", 1},
};
// WW is also the payer code under which store_previous_month files the fund's reports.
const identification::NewAccount fund_account{"ТФОМС", "12345", "ТФОМС населения Заречной области",
                                              "440000, г. Заречный, ул. Советская, д. 1", "", "WW", 2};

// Makes six files from three sets of logins. The organisations' set goes unchanged into two of
// them, the insurers' set and the fund's account into one each; the last two files take altered
// copies, so the declared sets stay as they are.
void write_accounts(const startup::Folders& folders) {
    using identification::account_file;
    const auto cost = identification::DigestCost::minimal;
    const std::vector<identification::NewAccount> lpu(std::begin(lpu_accounts), std::end(lpu_accounts));
    identification::write_accounts(account_file(folders.program, "kontr_lpu"), lpu, cost);
    identification::write_accounts(account_file(folders.program, "passin_lpu"), lpu, cost);
    identification::write_accounts(account_file(folders.program, "passin_smo"),
                                   {std::begin(smo_accounts), std::end(smo_accounts)}, cost);
    identification::write_accounts(account_file(folders.program, "passin_smo_tfoms"), {fund_account}, cost);
    // A copy, because the form 14-Ф file below still needs fund_account with its own code.
    auto spare = fund_account;
    spare.code = "00001";
    identification::write_accounts(account_file(folders.program, "passin_lpu_tfoms"), {spare}, cost);
    // The form 14-Ф login takes the organisations and the fund, each with
    // outcome 2.
    std::vector<identification::NewAccount> f14 = lpu;
    f14.push_back(fund_account);
    // Runs after the fund has joined the list and changes the copies alone: the seven
    // organisations go from 1 to 2, while the fund has 2 already.
    for (identification::NewAccount& a : f14) a.outcome = 2;
    identification::write_accounts(account_file(folders.program, "PassIn_f14_tfoms"), f14, cost);
}

void write_recipients(const startup::Folders& folders) {
    const char* insurers[][2] = {{"58", "СМК «Надёжность»"}, {"56", "СК «Медстрах»"},    {"61", "СМО «Здоровье»"},
                                 {"60", "СК «Забота-Мед»"},   {"59", "СМК «Альянс»"},     {"64", "СМО «Север»"},
                                 {"62", "СК «Южная»"},        {"55", "СМК «Восток»"}};
    auto name_of = [&](const std::string& code) {
        // A linear search over the eight pairs; a code that is not among them gives an empty name,
        // and its caption is then written empty.
        for (auto& i : insurers)
            if (code == i[0]) return std::string(i[1]);
        return std::string();
    };
    std::ofstream out(identification::recipients_file(folders.program));
    out << "# Options of the recipient groups: insurers' captions and names, every tool tip.\n";
    for (const char* window : {"kontr_lpu", "kontr_lpu0"}) {
        // Must hold at least nine codes, since places 1 to 9 read entries 0 to 8.
        const auto codes = identification::recipient_codes(window);
        for (int p = 1; p <= 9; ++p) {
            const std::string& code = codes[p - 1];
            const std::string key = std::string(window) + "." + std::to_string(p) + ".";
            // The first and last places get a tool tip alone. If place 2 of kontr_lpu has code 58,
            // its keys are kontr_lpu.2.caption, kontr_lpu.2.name and kontr_lpu.2.tooltip, with the
            // name in quotes and the caption without.
            if (p != 1 && p != 9)
                out << key << "caption = " << name_of(code) << "\n" << key << "name = \"" << name_of(code) << "\"\n";
            out << key << "tooltip = Код " << code << "\n";
        }
    }
    out.close();
    if (!out) throw std::runtime_error("cannot write " + identification::recipients_file(folders.program).string());
}

// The form 14-Ф application's layouts go into its own program folder.
void copy_layouts(const fs::path& from, const startup::Folders& folders) {
    // With an error code is_directory does not throw, so a folder that is missing or cannot be
    // examined means an installation without layouts, not a failed one.
    std::error_code ec;
    if (from.empty() || !fs::is_directory(from, ec)) return;
    const fs::path f14 = folders.root / sections::texts::form14_program_folder;
    fs::create_directories(f14);
    for (const fs::directory_entry& f : fs::directory_iterator(from))
        if (f.is_regular_file() && f.path().extension() == ".layout") {
            // The file name decides the target: forma_f14_ goes to the form 14-Ф folder, other
            // layouts to the common program folder, which must exist by now. Subfolders are not
            // entered, and a layout of the same name is overwritten.
            const bool own = f.path().filename().string().starts_with("forma_f14_");
            fs::copy_file(f.path(), (own ? f14 : folders.program) / f.path().filename(), fs::copy_options::overwrite_existing);
        }
}

void empty_table(const fs::path& file, const std::vector<xbase::FieldSpec>& fields, const xbase::Environment& env) {
    xbase::Table::create(file, fields, env);
}

struct Organisation {
    const char* code;
    const char* name;
    const char* address;
    // 87654321 is stored as 876543.21. demo_f14.cpp repeats the balances of 01 and 02 as row 01 of
    // their form 14-Ф reports.
    std::int64_t balance_kopecks;
};

// "p3" and "P3" are two organisations; "58" and "60" are also insurers' codes.
const Organisation organisations[] = {
    {"01", "ГБУЗ «Городская поликлиника № 1»", "440000, г. Заречный, ул. Ленина, д. 12", 125000000},
    {"02", "ГБУЗ «Детская городская больница № 2»", "440011, г. Заречный, ул. Садовая, д. 5", 87654321},
    {"58", "ГБУЗ «Районная больница № 58»", "442200, р.п. Лесной, ул. Больничная, д. 1", 0},
    {"60", "ООО «Медицинский центр „Здоровье“»", "440026, г. Заречный, пр. Победы, д. 60, оф. 3", 4500050},
    {"p3", "ГБУЗ «Поликлиника № 3»", "440039, г. Заречный, ул. Мира, д. 3", 31000000},
    {"P3", "ЧУЗ «Поликлиника „Профмедицина“»", "440039, г. Заречный, ул. Мира, д. 33а", 150},
};

struct Insurer {
    const char* code;
    const char* name;
    const char* legal_address;
    const char* postal_address;
};

// The same codes as demo_insurers returns; a report for an insurer missing here would have no row
// in smo.dbf.
const Insurer insurers[] = {
    {"58", "ООО «Страховая медицинская компания „Надёжность“»", "440000, г. Заречный, ул. Московская, д. 58",
     "440000, г. Заречный, а/я 58"},
    {"60", "АО «Страховая компания „Забота-Мед“»", "440008, г. Заречный, ул. Пушкина, д. 60",
     "440008, г. Заречный, ул. Пушкина, д. 60, каб. 12"},
};

// The organisations' register must be complete and closed on return: make_f14_folder copies the
// file, and the fund's work opens it exclusively to mark submissions.
void write_registers(const fs::path& db, const xbase::Environment& env) {
    {
        auto t = xbase::Table::create(db / "f_zor_eve.dbf", db::f_zor_eve_fields(), env);
        int n = 0;
        for (const Organisation& o : organisations) {
            t->append_blank();
            t->replace("lpu_cod", o.code);
            t->replace("lpu_name", o.name);
            t->replace("adr_poh", o.address);
            t->replace("ost_kon", xbase::Decimal(o.balance_kopecks, 2));
            // Numbers the organisations 1 to 6 in the order of the array, so inserting one shifts
            // those after it.
            t->replace("nom_por", xbase::Decimal::integer(++n));
            // The rows start without a submission; make_fund_at_work later marks those whose
            // reports it stores.
            db::reset_submission_mark(*t);
        }
        // The fund's start makes it afresh from the register; made here too so
        // that every table of the editions is there.
        t->copy_to(db / "f_zor_eve0.dbf", {"lpu_cod", "lpu_name"});
        t->close();
    }
    {
        auto t = xbase::Table::create(db / "smo.dbf", db::smo_fields(), env);
        for (const Insurer& i : insurers) {
            t->append_blank();
            t->replace("cod", i.code);
            t->replace("q_name", i.name);
            t->replace("q_j", i.legal_address);
            t->replace("q_adres", i.postal_address);
            db::reset_submission_mark(*t);
        }
        t->close();
    }
    auto t = xbase::Table::create(db / "prom_izm.dbf", db::prom_izm_fields(), env);
    t->append_blank();
    t->close();
}

}  // namespace

fs::path demo_packages_folder(const fs::path& dir) { return dir / "packages"; }

namespace {

// Searched in both directions by site_name and site_named, where the first match wins, so neither
// a site nor a name may appear twice.
const std::pair<DemoSite, const char*> site_names[] = {{DemoSite::organisation, "lpu"},
                                                       {DemoSite::insurer, "smo"},
                                                       {DemoSite::fund, "fund"},
                                                       {DemoSite::f14_organisation, "f14_lpu"},
                                                       {DemoSite::f14_fund, "f14_fund"}};

// The tables and settings every installation holds, its configuration for
// today or as issued, and the form 14-Ф folder with organisation 01's report
// of `f14_stored` when given.
void make_base(const fs::path& dir, const fs::path& layouts, bool for_today, const std::optional<db::Period>& f14_stored,
               const xbase::Date& f14_date) {
    const startup::Folders folders = startup::Folders::under(dir);
    // Claimed first, so that a second run stops before it writes anything.
    std::error_code ec;
    // symlink_status looks at the entry itself, so even a dangling link counts as taken. A path
    // that cannot be examined gets a type other than not_found and is refused as well.
    if (fs::symlink_status(folders.database, ec).type() != fs::file_type::not_found)
        throw InstallExists(folders.database.string() + " already exists");
    fs::create_directories(dir);
    // Returns false when the folder has appeared since the check above, so of two runs started
    // together one claims it and the other stops here.
    if (!fs::create_directory(folders.database)) throw InstallExists(folders.database.string() + " already exists");

    // Needed before the steps that follow, which put the logins, recipients and layouts into it.
    fs::create_directories(folders.program);
    write_edition_configs(folders, for_today);
    write_region_configs(folders);
    write_accounts(folders);
    write_recipients(folders);
    copy_layouts(layouts, folders);

    const xbase::Environment env;
    const fs::path& db = folders.database;
    // ARX has to exist before the loop below creates tables in it.
    for (const char* sub : {"ARX", "INP", "INP/ARX", "import", "stat", "out"}) fs::create_directories(db / sub);
    using db::Family;
    for (Family f : {Family::r, Family::s, Family::t, Family::rr, Family::ss, Family::tt}) {
        // The doubled letters belong to form N-2, the single ones to form N-1. Six families of
        // three sections make 18 tables, and family r gets three more under ARX.
        const db::Form form = f == Family::rr || f == Family::ss || f == Family::tt ? db::Form::n2 : db::Form::n1;
        for (int n = 1; n <= 3; ++n) {
            const auto fields = db::section_layout(form, n).fields();
            empty_table(db / (db::section_table(f, n) + ".dbf"), fields, env);
            if (f == Family::r) empty_table(db / "ARX" / (db::section_table(f, n) + ".dbf"), fields, env);
        }
    }
    empty_table(db / "ohib_oms.dbf", db::ohib_oms_fields(), env);
    write_registers(db, env);
    write_analysis_tables(dir);
    // Has to follow write_registers, whose register of organisations it copies.
    make_f14_folder(dir, f14_stored, f14_date);
}

// Each demo organisation's report of the month before the start period,
// for the fund and each demo insurer, in the stores: the sheets carry their
// year-to-date cells from it instead of saying that it is missing.
void store_previous_month(const fs::path& dir, const db::Period& p, const xbase::Date& today) {
    const startup::Folders folders = startup::Folders::under(dir);
    const xbase::Environment env;
    // Goes into section 1 alone, as in the reports that the fund's stores receive.
    const std::string version = startup::find_edition("pr_zor_eve")->version;
    // WW, 58 and 60 make three payers, so five organisations give 15 records in each section
    // table. The figures do not depend on the payer.
    std::vector<std::string> payers = {"WW"};
    payers.insert(payers.end(), demo_insurers().begin(), demo_insurers().end());
    for (int n = 1; n <= 3; ++n) {
        // The tables are filled one after another, so a report's three records are written in
        // separate passes and belong together by their keys alone.
        auto t = xbase::Table::open(folders.database / (db::section_table(db::Family::s, n) + ".dbf"), env,
                                    {xbase::OpenMode::exclusive});
        for (const std::string& lpu : demo_organisations())
            for (const std::string& payer : payers)
                append_report(*t, db::Form::n1, n, {lpu, p, payer, n == 1 ? std::optional(version) : std::nullopt, today},
                              lpu_figures(lpu, month_of(p)));
        t->close();
    }
}

}  // namespace

// A site without a row gives an empty string rather than null, so the result can be used as text
// without a check.
const char* site_name(DemoSite site) {
    for (const auto& [s, name] : site_names)
        if (s == site) return name;
    return "";
}

// The comparison is exact and case-sensitive: f14_fund is found, F14_FUND gives nullopt.
std::optional<DemoSite> site_named(std::string_view name) {
    for (const auto& [s, n] : site_names)
        if (name == n) return s;
    return std::nullopt;
}

// The base keeps its issued periods whether or not current work is asked for, while the work added
// is dated by the system date. Passing a stored period makes bd_f14_bux an organisation's folder.
void make_demo_install(const fs::path& dir, const fs::path& layouts, bool current_work) {
    // Quarter and month are two characters wide, the width demo_period gives them through
    // db::fixed.
    make_base(dir, layouts, false, db::Period{"2011", "3 ", "9 "}, xbase::Date{2011, 10, 5});
    if (!current_work) return;
    make_demo_packages(dir, demo_packages_folder(dir));
    make_fund_at_work(dir);
}

// Run on 10 March 2024, the start period is February: an organisation's site then stores January's
// N-1 reports, a form 14-Ф organisation's site holds February's report, and the form 14-Ф fund's
// site gets organisation 02's package for February.
void make_demo_site(const fs::path& dir, DemoSite site, const fs::path& layouts) {
    const xbase::Date today = xbase::system_date();
    const db::Period period = demo_period(today);
    // Without a period the other sites get the fund's kind of bd_f14_bux, with an empty working
    // set and the WW amount.
    make_base(dir, layouts, true, site == DemoSite::f14_organisation ? std::optional(period) : std::nullopt, today);
    // There is no default branch, so a compiler that checks switches over enumerations can point
    // out a new site without a case.
    switch (site) {
        case DemoSite::organisation: store_previous_month(dir, demo_period(today, 1), today); return;
        case DemoSite::f14_organisation: return;
        case DemoSite::insurer: make_demo_packages(dir, demo_packages_folder(dir)); return;
        case DemoSite::fund: make_fund_at_work(dir); return;
        case DemoSite::f14_fund: make_f14_packages(dir, demo_packages_folder(dir), period); return;
    }
}

}  // namespace tools
