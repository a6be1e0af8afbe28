#pragma once
// The fund on a test installation: its main window, the insurer's windows
// and registers, the section screens, the packers and the loaders
// registered; kod0 "WW".
#include "smo/insurer_fixture.h"

#include "fund/main_window.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>

// The count boxes of a move into or out of the archive, text and title:
// per section its found, written and corrected counts (`found` names its
// section, the others are followed by the section's digit and " = "), each
// count right-aligned as the title, then the last box.
inline std::vector<std::string> count_report(const std::array<std::string, 3>& found, const std::string& written,
                                             const std::string& corrected,
                                             const std::array<std::array<int, 3>, 3>& counts, const std::string& last) {
    std::vector<std::string> out;
    char title[16];
    for (std::size_t n = 0; n < 3; ++n) {
        const std::string digit = std::to_string(n + 1);
        const std::string texts[] = {found[n], written + digit + " = ", corrected + digit + " = "};
        for (std::size_t k = 0; k < 3; ++k) {
            std::snprintf(title, sizeof title, "%10d", counts[n][k]);
            out.push_back(texts[k] + " | " + title);
        }
    }
    out.push_back(last);
    return out;
}

struct FundAtWork : Insurer {
    explicit FundAtWork(platform::Ui* screen = nullptr) : Insurer(screen, "pr_oms_foms", "WW") {
        fund::register_main_window(*session);
        app().adr0 = app().own.adr0 = "440000, г. Заречный, ул. Советская, д. 1";
    }

    // An archived report N-1 of organisation `lpu`, section `n` (into area
    // 21, 22 or 27).
    void archived(int n, const char* lpu, const std::map<std::string, std::int64_t>& cents = {},
                  const char* period = "20201 1 ") {
        const int areas[] = {21, 22, 27};
        report_into(areas[n - 1], lpu, cents, "WW", period);
    }

    // An insurer's report N-2 in the fund's working set, section `n` (into
    // area 4, 5 or 6), dated `date`.
    void insurers(int n, const char* code, const std::map<std::string, std::int64_t>& cents = {},
                  const char* period = "20201 1 ", xbase::Date date = {2020, 2, 3}) {
        report_into(3 + n, code, cents, "", period);
        xbase::Table& t = area(3 + n);
        t.go_to(t.record_count());
        t.replace("data_ras", std::optional<xbase::Date>(date));
        t.flush();
    }

    // Every cell of section `n` of a report: `base` plus the cell's place in
    // the layout, in kopecks, so that no two cells hold the same.
    std::map<std::string, std::int64_t> every_cell(db::Form form, int n, std::int64_t base) {
        std::map<std::string, std::int64_t> cents;
        std::int64_t place = 0;
        for (const db::Cell& c : db::section_layout(form, n).cells())
            if (!c.repeat) cents[c.name] = base + ++place;
        return cents;
    }

    // Every table file of the database folder, byte for byte, as the disk
    // holds it once the open tables are committed.
    std::map<std::string, std::string> tables() {
        session->areas.commit_all();
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(folders.database))
            if (e.is_regular_file() && e.path().extension() == ".dbf")
                files[e.path().filename().string()] = read_file(e.path());
        return files;
    }

    // The box texts with their titles.
    std::vector<std::string> said() const {
        std::vector<std::string> t;
        for (const auto& b : ui.boxes()) t.push_back(b.text + " | " + b.title);
        return t;
    }

    // The records of a table of `area_number`, by their key and one cell.
    std::vector<std::string> keys(int area_number) {
        std::vector<std::string> out;
        xbase::Table& t = area(area_number);
        for (std::uint32_t n = 1; n <= t.record_count(); ++n) {
            const xbase::Record r = t.record(n);
            out.push_back(r.text("lpu_cod") + r.text("god_0") + r.text("kvart") + r.text("mes_0"));
        }
        return out;
    }
};
