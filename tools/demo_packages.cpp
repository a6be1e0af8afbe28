#include "demo_packages.h"

#include "db/index_families.h"
#include "db/keys.h"
#include "db/record_layouts.h"
#include "db/registers.h"
#include "db/work_area_map.h"
#include "exchange/package_names.h"
#include "exchange/programs.h"
#include "platform/clock.h"
#include "platform/ui.h"
#include "startup/edition.h"
#include "startup/session.h"

#include <map>
#include <stdexcept>

namespace tools {
namespace {

namespace fs = std::filesystem;

// The screen of a run without a person: every box takes its default
// answer, and the last stop box is kept to say why a package was not made.
class NoScreen : public platform::Ui {
public:
    std::string last_stop;

    platform::Answer message_box(const platform::MessageBox& b) override {
        if (b.icon == platform::Icon::stop) last_stop = b.text;
        return b.buttons == platform::Buttons::ok ? platform::Answer::ok
               : b.default_no                     ? platform::Answer::no
                                                  : platform::Answer::yes;
    }
    void msg(const std::string&) override {}
    std::optional<fs::path> choose_file(const platform::FileDialog&) override { return std::nullopt; }
    std::optional<fs::path> choose_folder(const platform::FolderDialog&) override { return std::nullopt; }
    void run_event_loop() override { throw std::logic_error("no event loop without a screen"); }
    void end_event_loop() override {}
    void run_modal(platform::Window&) override { throw std::logic_error("no window without a screen"); }
    void window_opened(const platform::Window&) override {}
    void window_closed(const std::string&) override {}
    void preview(const platform::Report&) override {}
    bool print(const platform::Report&) override { return false; }
    bool run_outside_program(const fs::path&, const std::map<std::string, std::string>&) override { return false; }
};

const char* const organisations[] = {"01", "02", "58", "60", "p3"};  // "P3" would share p3's file where case is not told
const char* const insurers[] = {"58", "60"};

// An organisation's size in percent, so that the reports differ.
int size_of(const std::string& lpu) {
    static const std::map<std::string, int> sizes = {{"01", 100}, {"02", 70}, {"58", 40}, {"60", 130}, {"p3", 55}};
    return sizes.at(lpu);
}

// Roubles of an organisation of `size` percent, in kopecks.
xbase::Decimal roubles(std::int64_t r, int size) { return xbase::Decimal(r * size, 2); }

// The figures of one report: the month's cost in column 8, the year's in
// column 9 (the month times the months so far), volumes and persons in
// columns 4 to 7; totals the sums of their parts, section 1 agreeing with
// sections 2 and 3, so that every control passes.
std::map<std::string, xbase::Decimal> figures(const std::string& lpu, int month) {
    const int k = size_of(lpu);
    std::map<std::string, xbase::Decimal> c;
    auto row = [&](const std::string& r, std::int64_t cost, std::int64_t volume, std::int64_t persons) {
        c["str_" + r + "_8"] = roubles(cost, k);
        c["str_" + r + "_9"] = roubles(cost * month, k);
        // Volumes and persons are whole numbers.
        c["str_" + r + "_4"] = xbase::Decimal::integer(volume * k / 100);
        c["str_" + r + "_5"] = xbase::Decimal::integer(volume * k / 100 * month);
        c["str_" + r + "_6"] = xbase::Decimal::integer(persons * k / 100);
        c["str_" + r + "_7"] = xbase::Decimal::integer(persons * k / 100 * month);
    };
    auto total = [&](const std::string& r, std::initializer_list<const char*> parts) {
        for (int col : {8, 9}) {
            xbase::Decimal sum(0, 2);
            for (const char* p : parts) sum = sum + c["str_" + std::string(p) + "_" + std::to_string(col)];
            c["str_" + r + "_" + std::to_string(col)] = sum;
        }
    };
    row("11", 120000, 1500, 800), row("11b", 15000, 300, 150), row("11c", 8000, 90, 60), row("12", 30000, 400, 200);
    row("12b", 5000, 60, 40), row("13", 45000, 250, 20), row("14", 210000, 700, 35);
    row("16", 60000, 500, 300), row("16b", 7000, 80, 50), row("18", 90000, 300, 25), row("19", 150000, 600, 30);
    row("20", 25000, 120, 110);
    total("10", {"11", "12", "13", "14", "11b", "11c", "12b"});
    total("15", {"16", "18", "19", "16b", "20"});
    row("22", 12000, 150, 80), row("22b", 1000, 20, 10), row("22c", 500, 6, 4), row("23", 3000, 40, 20);
    row("23b", 400, 5, 3), row("24", 4000, 20, 2), row("25", 20000, 60, 3);
    row("27", 6000, 50, 30), row("27b", 700, 8, 5), row("29", 9000, 30, 3), row("30", 15000, 60, 3), row("31", 2500, 12, 11);
    total("21", {"22", "23", "24", "25", "22b", "22c", "23b"});
    total("26", {"27", "29", "30", "27b", "31"});
    const xbase::Decimal bills = c["str_10_8"] + c["str_15_8"];
    c["str_07_3"] = roubles(20000, k);
    c["str_07a_3"] = roubles(5000, k);
    c["str_07b_3"] = xbase::Decimal(0, 2);
    c["str_06_3"] = bills + c["str_07_3"] - c["str_07a_3"];
    c["str_01a_3"] = c["str_01b_3"] = xbase::Decimal(0, 2);
    c["str_01_3"] = roubles(400000, k);
    c["str_04_3"] = bills - c["str_01_3"];
    c["str_03_3"] = roubles(500000, k);
    c["str_02_3"] = c["str_03_3"] + c["str_04_3"];
    c["str_09_3"] = roubles(1500, k);
    c["str_08_3"] = c["str_21_8"] + c["str_26_8"] + c["str_09_3"];
    c["str_05_3"] = c["str_21_8"] + c["str_26_8"];
    return c;
}

void write_report(startup::Session& s, const std::string& insurer, const std::string& lpu, const db::Period& period,
                  int month) {
    const auto cells = figures(lpu, month);
    for (int n = 1; n <= 3; ++n) {
        xbase::Table& t = *s.areas.table(db::area::working[n]);
        t.zap();
        t.append_blank();
        t.replace("smo", insurer);
        t.replace("lpu_cod", lpu);
        t.replace("god_0", period.god);
        t.replace("kvart", period.kvart);
        t.replace("mes_0", period.mes);
        t.replace("data_ras", std::optional<xbase::Date>(s.clock.today()));
        for (const db::Cell& c : db::section_layout(db::Form::n1, n).cells()) {
            auto it = cells.find(c.name);
            t.replace(c.name, it == cells.end() ? xbase::Decimal(0, 2) : it->second);
        }
        t.flush();
    }
}

}  // namespace

std::vector<std::string> make_demo_packages(const fs::path& installation, const fs::path& into) {
    const startup::Folders real = startup::Folders::under(installation);
    // The organisations' own databases are not the demo's: one of the packer's
    // own, removed afterwards.
    const fs::path database = installation / ".packing";
    fs::remove_all(database);
    fs::create_directories(database);
    fs::create_directories(into);
    NoScreen screen;
    platform::SystemClock clock;
    const startup::Edition& edition = *startup::find_edition("pr_zor_eve");
    std::vector<std::string> made;
    {
        startup::Session s(screen, clock, {real.root, real.program, database}, edition);
        exchange::register_exchange(s);
        s.app.versi_p = edition.version;
        s.current_folder = database;
        const xbase::Environment& env = s.environment;
        for (int n = 1; n <= 3; ++n) {
            const auto fields = db::section_layout(db::Form::n1, n).fields();
            for (auto [family, areas] : {std::pair{db::Family::r, db::area::working}, {db::Family::s, db::area::stores}}) {
                const std::string table = db::section_table(family, n);
                xbase::Table::create(database / (table + ".dbf"), fields, env)->close();
                std::vector<xbase::IndexSpec> indexes = db::section_indexes(database, family, n);
                s.areas.open(areas[n], database / (table + ".dbf"), table, xbase::OpenMode::exclusive, indexes);
            }
        }
        xbase::Table::create(database / "prom_izm.dbf", db::prom_izm_fields(), env)->close();
        xbase::Table& settings = s.areas.open(db::area::settings, database / "prom_izm.dbf", "prom_izm", xbase::OpenMode::shared);
        settings.append_blank();
        settings.replace("per6", (into / "").string());
        settings.flush();

        const xbase::Date today = clock.today();
        const int month = today.month == 1 ? 12 : today.month - 1;
        const db::Period period{std::to_string(today.month == 1 ? today.year - 1 : today.year),
                                db::fixed(std::to_string((month - 1) / 3 + 1), 2), db::fixed(std::to_string(month), 2)};
        for (const char* insurer : insurers)
            for (const char* lpu : organisations) {
                write_report(s, insurer, lpu, period, month);
                s.app.kod0 = lpu;
                s.app.kod_fil = insurer;
                const std::string name = *exchange::lpu_package_name(insurer, lpu) + ".ZIP";
                if (!s.run_program("vgr_00") || !fs::exists(into / name))
                    throw std::runtime_error("the package " + name + " was not made: " + screen.last_stop);
                made.push_back(name);
            }
        s.areas.close_all();
    }
    fs::remove_all(database);
    return made;
}

}  // namespace tools
