#include "demo_fund.h"

#include "demo_figures.h"
#include "demo_install.h"
#include "demo_packages.h"
#include "demo_statistics.h"

#include "db/index_families.h"
#include "db/registers.h"
#include "startup/edition.h"
#include "startup/session.h"

#include <algorithm>

namespace tools {
namespace {

namespace fs = std::filesystem;
using db::Family;

// A report is counted and received in the first days of the next month.
xbase::Date received_on(const db::Period& p) {
    const int month = month_of(p), year = std::stoi(p.god);
    return month == 12 ? xbase::Date{year + 1, 1, 5} : xbase::Date{year, month + 1, 5};
}

struct Writer {
    const xbase::Environment env{};
    const std::string fund_version = startup::find_edition("pr_oms_foms")->version;
    const std::string lpu_version = startup::find_edition("pr_zor_eve")->version;

    // Each demo organisation's report of `p` into the tables of `family`
    // in `folder`, as the fund stores them: payer WW, its version in
    // section 1 where `version` says so.
    void lpu_reports(const fs::path& folder, Family family, const db::Period& p, const std::string& version,
                     const std::vector<std::string>& organisations = demo_organisations()) {
        for (int n = 1; n <= 3; ++n) {
            auto t = xbase::Table::open(folder / (db::section_table(family, n) + ".dbf"), env, {xbase::OpenMode::exclusive});
            for (const std::string& lpu : organisations)
                append_report(*t, db::Form::n1, n,
                              {lpu, p, std::string("WW"), n == 1 ? std::optional(version) : std::nullopt, received_on(p)},
                              lpu_figures(lpu, month_of(p)));
            t->close();
        }
    }
    void insurer_reports(const fs::path& folder, const db::Period& p) {
        for (int n = 1; n <= 3; ++n) {
            auto t = xbase::Table::open(folder / (db::section_table(Family::tt, n) + ".dbf"), env, {xbase::OpenMode::exclusive});
            for (const std::string& insurer : demo_insurers())
                append_report(*t, db::Form::n2, n, {insurer, p, {}, {}, received_on(p)}, insurer_figures(insurer, month_of(p)));
            t->close();
        }
    }
    // The register's rows of the organisations submitted for `p`.
    void mark(const fs::path& database, const db::Period& p) {
        const auto& codes = demo_organisations();
        auto reg = xbase::Table::open(database / "f_zor_eve.dbf", env, {xbase::OpenMode::exclusive});
        for (reg->go_top(); !reg->eof(); reg->skip())
            if (std::find(codes.begin(), codes.end(), reg->text("lpu_cod")) != codes.end())
                db::set_submission_mark(*reg, "0 ", p.god, p.kvart, p.mes, received_on(p));
        reg->close();
    }
    // The extracted tables of the last package loaded: its three sections
    // as the organisation packed them.
    void extract(const fs::path& inp, const db::Period& p) {
        for (int n = 1; n <= 3; ++n)
            xbase::Table::create(inp / (db::section_table(Family::r, n) + ".dbf"), db::section_layout(db::Form::n1, n).fields(),
                                 env)
                ->close();
        lpu_reports(inp, Family::r, p, lpu_version, {demo_organisations().back()});
    }
};

}  // namespace

void make_fund_at_work(const fs::path& installation) {
    const startup::Folders folders = startup::Folders::under(installation);
    const fs::path& db = folders.database;
    const xbase::Date today = xbase::system_date();
    Writer w;
    for (int back = 12; back >= 1; --back) {
        const db::Period p = demo_period(today, back);
        if (back > 1) w.lpu_reports(db, Family::t, p, w.fund_version);
        w.insurer_reports(db, p);
    }
    const db::Period working = demo_period(today, 1);
    w.lpu_reports(db, Family::s, working, w.fund_version);
    w.mark(db, working);
    w.extract(db / "INP", working);
    // The insurers' packages apart: the batch intake of the import folder
    // stops at the first of them.
    make_fund_packages(installation, db / "import", demo_packages_folder(installation));
    write_demo_statistics(installation);
}

}  // namespace tools
