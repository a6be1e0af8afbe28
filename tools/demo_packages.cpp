/*
 * Makes demonstration report packages by running the packer programs on a scratch database instead
 * of the installation's own. PackingSite sets up that database with a session on it; for each
 * package it writes one report's figures into the working tables, puts the sender and payer into
 * the application's state and the output folder into the settings record, then runs the packer.
 * The two functions at the end choose which reports are packed and in what order, for a period
 * worked out from the system clock. A package that does not appear ends the run with an exception.
 */
#include "demo_packages.h"

#include "demo_figures.h"
#include "no_screen.h"

#include "db/index_families.h"
#include "db/registers.h"
#include "db/work_area_map.h"
#include "exchange/package_names.h"
#include "exchange/programs.h"
#include "platform/clock.h"
#include "platform/ui.h"
#include "startup/edition.h"
#include "startup/session.h"

#include <map>
#include <memory>
#include <stdexcept>

namespace tools {
namespace {

namespace fs = std::filesystem;

// A database of the packers' own beside the installation, the demo's not
// being an organisation's: the medical organisation's working tables and
// store in areas 1-3 and 4-6 (an insurer's report N-2 in areas 1-3 once
// one is packed) and the settings record. Removed when done.
class PackingSite {
public:
    // The session gets the installation's own root and program folders but the scratch database
    // folder, so the packers run with the real configuration on throwaway tables.
    explicit PackingSite(const fs::path& installation)
        : database_(installation / ".packing"), edition_(*startup::find_edition("pr_zor_eve")) {
        const startup::Folders real = startup::Folders::under(installation);
        // A run that was cut short may have left its folder behind; the tables start from nothing
        // each time.
        fs::remove_all(database_);
        fs::create_directories(database_);
        session_ = std::make_unique<startup::Session>(screen_, clock_, startup::Folders{real.root, real.program, database_},
                                                      edition_);
        startup::Session& s = *session_;
        exchange::register_exchange(s);
        s.app.versi_p = edition_.version;
        s.current_folder = database_;
        for (int n = 1; n <= 3; ++n) {
            open(db::area::working[n], db::Family::r, n);
            open(db::area::stores[n], db::Family::s, n);
        }
        xbase::Table::create(database_ / "prom_izm.dbf", db::prom_izm_fields(), s.environment)->close();
        // The single settings record, which pack() fills with the output folder.
        s.areas.open(db::area::settings, database_ / "prom_izm.dbf", "prom_izm", xbase::OpenMode::shared).append_blank();
    }
    ~PackingSite() {
        try {
            session_->areas.close_all();
        } catch (const std::exception&) {
            // The scratch database goes all the same.
        }
        // The session goes before its folder, so that it no longer holds files there. The
        // error_code form of remove_all does not throw on a failed removal, which would be fatal
        // in a destructor.
        session_.reset();
        std::error_code ec;
        fs::remove_all(database_, ec);
    }
    PackingSite(const PackingSite&) = delete;
    PackingSite& operator=(const PackingSite&) = delete;

    xbase::Date today() { return clock_.today(); }

    // The report of `lpu` for `payer` packed by the medical organisation's
    // packer into `into`; gives the package's name.
    std::string pack_lpu(const std::string& payer, const std::string& lpu, const db::Period& period, const fs::path& into) {
        startup::Session& s = *session_;
        write_report(db::Form::n1, {lpu, period, payer, {}, today()}, lpu_figures(lpu, month_of(period)));
        // The sender and payer here have to agree with the keys just written and with the package
        // name that pack() looks for.
        s.app.kod0 = lpu;
        s.app.kod_fil = payer;
        return pack("vgr_00", *exchange::lpu_package_name(payer, lpu) + ".ZIP", into);
    }
    // An insurer's report N-2 packed by the insurer's packer for the fund.
    std::string pack_insurer(const std::string& insurer, const db::Period& period, const fs::path& into) {
        // The first insurer's report puts the n2 tables into areas 1-3 for the rest of this
        // object's life, so pack_lpu, which writes form n1 there, must not be called afterwards.
        if (!insurer_tables_) {
            for (int n = 1; n <= 3; ++n) open(db::area::working[n], db::Family::rr, n);
            insurer_tables_ = true;
        }
        write_report(db::Form::n2, {insurer, period, {}, {}, today()}, insurer_figures(insurer, month_of(period)));
        session_->app.kod0 = session_->app.kod_fil = insurer;
        return pack("vgr_01", *exchange::smo_package_name(insurer) + ".ZIP", into);
    }

private:
    void open(int area, db::Family family, int n) {
        startup::Session& s = *session_;
        const std::string table = db::section_table(family, n);
        const db::Form form = family == db::Family::rr ? db::Form::n2 : db::Form::n1;
        xbase::Table::create(database_ / (table + ".dbf"), db::section_layout(form, n).fields(), s.environment)->close();
        s.areas.open(area, database_ / (table + ".dbf"), table, xbase::OpenMode::exclusive,
                     db::section_indexes(database_, family, n));
    }
    // The report alone in the working tables.
    void write_report(db::Form form, const ReportKeys& keys, const std::map<std::string, xbase::Decimal>& cells) {
        for (int n = 1; n <= 3; ++n) {
            xbase::Table& t = *session_->areas.table(db::area::working[n]);
            // Without this the rows of the report packed before would go into the next package
            // too.
            t.zap();
            append_report(t, form, n, keys, cells);
            t.flush();
        }
    }
    std::string pack(const char* packer, const std::string& name, const fs::path& into) {
        startup::Session& s = *session_;
        fs::create_directories(into);
        xbase::Table& settings = *s.areas.table(db::area::settings);
        settings.go_top();
        // Joining an empty name adds the closing separator: "out" becomes "out/".
        settings.replace("per6", (into / "").string());
        settings.flush();
        // A packer that reports success still has to have left the file under the expected name.
        if (!s.run_program(packer) || !fs::exists(into / name))
            throw std::runtime_error("the package " + name + " was not made: " + screen_.last_stop);
        return name;
    }

    fs::path database_;
    const startup::Edition& edition_;
    NoScreen screen_;
    platform::SystemClock clock_;
    // Declared after the screen and clock it is built with, so that it is destroyed before them.
    std::unique_ptr<startup::Session> session_;
    bool insurer_tables_ = false;
};

}  // namespace

std::vector<std::string> make_demo_packages(const fs::path& installation, const fs::path& into) {
    PackingSite site(installation);
    const db::Period period = demo_period(site.today());
    std::vector<std::string> made;
    for (const std::string& insurer : demo_insurers())
        for (const std::string& lpu : demo_organisations()) made.push_back(site.pack_lpu(insurer, lpu, period, into));
    return made;
}

std::vector<std::string> make_fund_packages(const fs::path& installation, const fs::path& organisations,
                                            const fs::path& insurers) {
    PackingSite site(installation);
    const db::Period period = demo_period(site.today());
    std::vector<std::string> made;
    // Organisations first: pack_insurer changes the working tables to another form.
    for (const std::string& lpu : demo_organisations()) made.push_back(site.pack_lpu("WW", lpu, period, organisations));
    for (const std::string& insurer : demo_insurers()) made.push_back(site.pack_insurer(insurer, period, insurers));
    return made;
}

}  // namespace tools
