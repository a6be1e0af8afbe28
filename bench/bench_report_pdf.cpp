// The report writer over long tables: the layout stat_f14_06 (the fund's
// norm fulfilment of every organisation with the region total) printed to
// a PDF file over a generated table of nr_02's fields, beside its floor:
// the same cells' texts and rules painted straight into a PDF printer with
// QPainter (report_floor.h), in the same run, taking turns. Times are the
// processor time of the run (the machine is shared; the wall-clock time is
// given beside it). The peak memory of each is measured apart, at each row
// count: the process's peak resident memory (reset before it), which takes
// in the pages of the table's file as the painting reads them, and the
// peak of its own memory, the file's pages left out (sampled every 10 ms).
//
//   bench_report_pdf [--dir DIR] [--rows N[,N...]] [--runs N] [--preview]
//
// --rows gives the tables' row counts (300000,600000); --runs how many
// runs of each the best is taken of (1); --preview paints into Qt's print
// preview instead of a PDF file.
//
// Exits 0 when the goal is met (the report within 1.5x of its floor at
// every row count), 1 when it is missed.

#include "timing.h"
#include "demo_install.h"
#include "raw_records.h"
#include "report_floor.h"
#include "work_folder.h"

#include "db/analysis_tables.h"
#include "platform/clock.h"
#include "platform/session.h"
#include "platform/test_ui.h"
#include "xbase/text.h"

#include <QApplication>

#include <atomic>
#include <cstdio>
#include <thread>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using timing::Clock;
using timing::die;
using timing::since;

// What the layout names beside the table's fields.
struct ReportSession : platform::Session {
    using Session::Session;
    std::optional<std::string> variable(std::string_view name) const override {
        if (name == "per1") return std::string("Успешная обработка    !!!!!!   ");
        if (name == "versi_p") return std::string("V-1.3.6 от 08.06.2012");
        return std::nullopt;
    }
};

// A screen whose preview paints the report into Qt's print preview.
struct PreviewingUi : platform::TestUi {
    int pages = 0;
    void preview(const platform::Report& r) override {
        pages = floor_print::preview([&](QPrinter& p) { r.paint(p); });
    }
};

const char* const departments[] = {
    "Поликлиника, общий прием", "Стоматологическое отделение", "нет в справочнике", " ИТОГО : по ПОЛИКЛИНИКЕ",
    "Дневной стационар при поликлинике", " ИТОГО : по ДН.СТАЦИОНАРУ", "Терапевтическое отделение",
    "Хирургическое отделение", "Кардиологическое отделение", "Неврологическое отделение", " ИТОГО : по СТАЦИОНАРУ",
    " ИТОГО :", "Гинекологическое отделение", "Педиатрическое отделение", "Травматологическое отделение"};

// The rows as the norm analysis writes them: organisation by organisation,
// departments with their categories and group totals.
void write_rows(const fs::path& file, std::uint32_t rows) {
    const xbase::Environment env;
    auto t = xbase::Table::create(file, db::nr_01_fields(), env);
    const std::vector<std::uint8_t> header(t->header().raw.begin(), t->header().raw.end());
    const std::vector<xbase::FieldDescriptor> fields = t->fields();
    t->close();
    auto field = [&](const char* name) {
        for (const auto& d : fields)
            if (xbase::equal_ignoring_case(d.name, name)) return d;
        die(std::string("no field ") + name);
    };
    const std::size_t length = header[10] | (header[11] << 8);
    raw::RecordFile out(file, header, rows);
    std::mt19937_64 rng(20261210);
    std::string rec(length, ' ');
    const auto cp = [](const char* s) { return xbase::encode(xbase::CodePage::cp1251, s).value(); };
    const std::string adults = cp("Взрослые"), children = cp("Дети");
    for (std::uint32_t n = 0; n < rows; ++n) {
        std::fill(rec.begin(), rec.end(), ' ');
        const std::uint32_t department = n / 2 % 15;
        raw::put(rec.data(), field("n4"), std::to_string(10 + n / 30 % 90));
        if (n % 2 == 0) raw::put(rec.data(), field("otd_cod"), std::to_string(100 + department * 7));
        raw::put(rec.data(), field("kateg_nam"), n % 2 ? children : adults);
        if (n % 2 == 0) raw::put(rec.data(), field("naim_otd"), cp(departments[department]));
        for (const char* m : {"norm", "pr_all", "prognoz", "otklon", "proz_otkl"}) {
            const auto d = field(m);
            const std::int64_t v = std::int64_t(rng() % 10'000'000) - (m[0] == 'o' ? 5'000'000 : 0);
            raw::put(rec.data(), d, raw::money_text(v, d.width));
        }
        raw::put(rec.data(), field("n2"), "2026");
        raw::put(rec.data(), field("n3_start"), " 1");
        raw::put(rec.data(), field("n3_end"), "11");
        out.add(rec);
    }
    out.finish();
}

// The process's resident memory, now or at its peak, in MiB, and the
// peak's reset to what it holds now.
double status_mib(const char* entry) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(entry, 0) == 0) return std::stod(line.substr(std::string(entry).size())) / 1024;
    return 0;
}
double peak_mib() { return status_mib("VmHWM:"); }
double resident_mib() { return status_mib("VmRSS:"); }
double own_mib() { return status_mib("RssAnon:"); }
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The pages of a PDF file the engine wrote: a page object each.
int pdf_pages(const fs::path& pdf) {
    std::ifstream in(pdf, std::ios::binary);
    const std::string mark = "/Type /Page\n";
    int pages = 0;
    std::string carry;
    for (std::string chunk(1 << 20, '\0'); in.read(chunk.data(), std::streamsize(chunk.size())) || in.gcount() > 0;) {
        const std::string text = carry + chunk.substr(0, std::size_t(in.gcount()));
        for (std::size_t at = 0; (at = text.find(mark, at)) != std::string::npos; at += mark.size()) ++pages;
        carry = text.substr(text.size() > mark.size() ? text.size() - mark.size() + 1 : 0);
    }
    return pages;
}

struct Figures {
    double seconds = 1e9, wall = 1e9, peak = 0, own = 0;
    int pages = 0;
};

// Times one painting, keeping the best, and its peak memory.
template <class Painting>
void measure(Figures& f, Painting&& paint) {
    reset_peak();
    std::atomic<bool> painting = true;
    double own = own_mib();
    std::thread sampler([&] {
        while (painting) {
            own = std::max(own, own_mib());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const double cpu = timing::thread_seconds();
    const auto t0 = Clock::now();
    paint();
    f.seconds = std::min(f.seconds, timing::thread_seconds() - cpu);
    f.wall = std::min(f.wall, since(t0));
    painting = false;
    sampler.join();
    f.peak = std::max(f.peak, peak_mib());
    f.own = std::max(f.own, own);
}

}  // namespace

int main(int argc, char** argv) {
    fs::path dir;
    std::vector<std::uint32_t> counts = {300'000, 600'000};
    int runs = 1;
    bool preview = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--dir") dir = next();
        else if (a == "--runs") runs = std::max(1, std::stoi(next()));
        else if (a == "--preview") preview = true;
        else if (a == "--rows") {
            counts.clear();
            std::stringstream list(next());
            for (std::string n; std::getline(list, n, ',');) counts.push_back(std::uint32_t(std::stoul(n)));
        } else {
            std::fprintf(stderr, "usage: bench_report_pdf [--dir DIR] [--rows N[,N...]] [--runs N] [--preview]\n");
            return 2;
        }
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    try {
        const WorkFolder work(dir, "bench_report_pdf");
        const fs::path program = work.path() / "pr_oms";
        fs::create_directories(program);
        fs::copy_file(tools::default_layouts_folder() / "stat_f14_06.layout", program / "stat_f14_06.layout",
                      fs::copy_options::overwrite_existing);
        const floor_print::Columns columns{
            {"n4", "otd_cod", "naim_otd", "kateg_nam", "norm", "pr_all", "prognoz", "otklon", "proz_otkl", "n2",
             "n3_start", "n3_end"},
            {"МО", "Код отд.", "Отделение", "Категория", "Норматив на год", "Принято", "Прогноз на год", "Отклонение",
             "% выполнения", "Год", "С мес.", "По мес."},
            "Анализ по файлу NR и годовым нормативам",
            "страница "};
        std::printf("| what | rows | pages | processor s | wall s | rows/s | peak MiB | own peak MiB |\n"
                    "|---|---:|---:|---:|---:|---:|---:|---:|\n");
        bool met = true;
        for (std::uint32_t rows : counts) {
            const fs::path table = work.path() / ("nr_02_" + std::to_string(rows) + ".dbf");
            auto t0 = Clock::now();
            write_rows(table, rows);
            std::fprintf(stderr, "%u rows written in %.1f s\n", rows, since(t0));
            PreviewingUi ui;
            platform::FixedClock clock{{{2026, 12, 10}, 9, 30, 0}};
            ReportSession s(ui, clock, program);
            xbase::Table& t = s.areas.open(133, table, "tfoms1", xbase::OpenMode::exclusive);
            const double held = resident_mib(), held_own = own_mib();
            Figures floor, report;
            const fs::path pdf = work.path() / "report.pdf";
            for (int n = 0; n < runs; ++n) {
                measure(floor, [&] {
                    if (preview) {
                        floor.pages = floor_print::preview([&](QPrinter& p) { floor_print::paint(p, t, columns, s.dates); });
                        return;
                    }
                    QPrinter printer(QPrinter::HighResolution);
                    printer.setOutputFormat(QPrinter::PdfFormat);
                    printer.setOutputFileName(QString::fromStdString(pdf.string()));
                    printer.setPageOrientation(QPageLayout::Landscape);
                    floor.pages = floor_print::paint(printer, t, columns, s.dates);
                });
                t.go_top();
                measure(report, [&] {
                    const bool shown = preview ? s.preview_report("stat_f14_06") : s.report_to_pdf("stat_f14_06", pdf);
                    if (!shown) die("the report was not written");
                });
                report.pages = preview ? ui.pages : pdf_pages(pdf);
            }
            const char* where = preview ? "the print preview" : "a PDF file";
            std::printf("| the table open (resident before painting) | %u | | | | | %.0f | %.0f |\n", rows, held, held_own);
            std::printf("| the floor: cells and rules painted into %s | %u | %d | %.2f | %.2f | %.0f | %.0f | %.0f |\n",
                        where, rows, floor.pages, floor.seconds, floor.wall, rows / floor.seconds, floor.peak, floor.own);
            std::printf("| stat_f14_06 into %s | %u | %d | %.2f | %.2f | %.0f | %.0f | %.0f |\n", where, rows,
                        report.pages, report.seconds, report.wall, rows / report.seconds, report.peak, report.own);
            std::printf("own memory above what it held before: the floor %.0f MiB, the report %.0f MiB\n",
                        floor.own - held_own, report.own - held_own);
            const double ratio = report.seconds / floor.seconds;
            std::printf("goal: report / floor within 1.5x over %u rows: %.2fx %s\n", rows, ratio,
                        ratio <= 1.5 ? "MET" : "MISSED");
            met = met && ratio <= 1.5;
            s.areas.close_all();
            fs::remove(table);
        }
        return met ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_report_pdf: %s\n", e.what());
        return 2;
    }
}
