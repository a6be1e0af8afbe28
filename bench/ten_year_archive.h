#pragma once
// The fund's archives of both forms, ten years of every organisation's and
// insurer's monthly reports, as the benchmarks generate them: straight into
// the empty tables of a demo installation, far quicker than the engine
// would append them.
#include "db/index_families.h"
#include "db/keys.h"
#include "db/record_layouts.h"
#include "xbase/code_page.h"
#include "xbase/table.h"

#include "raw_records.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <strings.h>
#include <vector>

namespace archive {

namespace fs = std::filesystem;

inline constexpr int first_year = 2011, years = 10;

// `organisations` codes of two characters, the same in every run, in code
// order as the fund's lists are kept.
inline std::vector<std::string> organisation_codes(int organisations) {
    std::mt19937_64 rng(20261221);
    const char* a = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::vector<std::string> all;
    for (int i = 0; i < 36; ++i)
        for (int j = 0; j < 36; ++j)
            if (i || j) all.push_back({a[i], a[j]});
    std::shuffle(all.begin(), all.end(), rng);
    all.resize(std::size_t(organisations));
    std::sort(all.begin(), all.end());
    return all;
}

inline const std::vector<std::string> insurer_codes = {"58", "60", "61", "63", "64", "66", "67", "70"};

struct Month {
    int year, month;
};

// The months of the archive's ten years.
inline std::vector<Month> ten_years() {
    std::vector<Month> out;
    for (int year = first_year; year < first_year + years; ++year)
        for (int month = 1; month <= 12; ++month) out.push_back({year, month});
    return out;
}

struct Written {
    std::uint32_t records = 0;
    std::uint64_t bytes = 0;
};

// Every code's report of every month into the empty table at `path` (the
// demo made it, which gives header and descriptors), a month of every code
// at a time. Each code reports about the same sums every month; the
// year-to-date cells add the months of a year up.
inline Written fill(const fs::path& path, const db::RecordLayout& layout, const std::vector<std::string>& codes,
                    const std::string& smo, std::mt19937_64& rng, const std::vector<Month>& months = ten_years()) {
    const xbase::Environment env;
    std::vector<std::uint8_t> header;
    std::vector<xbase::FieldDescriptor> fields;
    std::uint16_t length;
    {
        auto t = xbase::Table::open(path, env, {xbase::OpenMode::exclusive});
        header = t->header().raw;
        fields = t->fields();
        length = t->header().record_length;
    }
    if (fields.size() != layout.full_count()) throw std::runtime_error(path.string() + ": not at the current layout");
    const std::uint32_t count = std::uint32_t(codes.size() * months.size());

    auto find = [&](const char* name) -> const xbase::FieldDescriptor* {
        for (const auto& f : fields)
            if (strcasecmp(f.name.c_str(), name) == 0) return &f;
        return nullptr;
    };
    const auto *f_lpu = find("lpu_cod"), *f_god = find("god_0"), *f_kvart = find("kvart"), *f_mes = find("mes_0"),
               *f_ras = find("data_ras"), *f_smo = find("smo"), *f_ver = find("ver");
    if (!f_lpu || !f_god || !f_kvart || !f_mes || !f_ras || !f_ver) throw std::runtime_error(path.string() + ": a key field is missing");

    struct CellField {
        const xbase::FieldDescriptor* f;
        bool to_date;
    };
    std::vector<CellField> cells;
    for (const db::Cell& c : layout.cells())
        cells.push_back({find(c.name.c_str()), c.period == db::CellPeriod::year_to_date});
    std::vector<std::int64_t> base(codes.size() * cells.size());
    for (auto& b : base) b = rng() % 4 == 0 ? 0 : std::int64_t(std::pow(10.0, 4 + double(rng() % 5000) / 1000));
    std::vector<std::int64_t> to_date(base.size());

    const std::string ver = *xbase::encode(xbase::CodePage::cp1251, "V-1.3.6 от 08.06.2012");
    raw::RecordFile file(path, header, count);
    std::string rec(length, ' ');
    int year_so_far = 0;
    for (const Month& m : months) {
        if (m.year != year_so_far) std::fill(to_date.begin(), to_date.end(), 0);
        year_so_far = m.year;
        const std::string god = std::to_string(m.year), kvart = db::fixed(std::to_string((m.month - 1) / 3 + 1), 2),
                          mes = db::fixed(std::to_string(m.month), 2);
        for (std::size_t o = 0; o < codes.size(); ++o) {
            raw::put(rec.data(), *f_lpu, codes[o]);
            raw::put(rec.data(), *f_god, god);
            raw::put(rec.data(), *f_kvart, kvart);
            raw::put(rec.data(), *f_mes, mes);
            // Counted in the first days of the following month.
            const int day = 1 + int(rng() % 10);
            raw::put(rec.data(), *f_ras,
                     (m.month == 12 ? xbase::Date{m.year + 1, 1, day} : xbase::Date{m.year, m.month + 1, day}).to_dbf());
            if (f_smo) raw::put(rec.data(), *f_smo, smo);
            raw::put(rec.data(), *f_ver, ver);
            for (std::size_t c = 0; c < cells.size(); ++c) {
                const std::size_t k = o * cells.size() + c;
                std::int64_t v = base[k] ? base[k] * (80 + std::int64_t(rng() % 41)) / 100 : 0;
                to_date[k] += v;
                raw::put(rec.data(), *cells[c].f, raw::money_text(cells[c].to_date ? to_date[k] : v, cells[c].f->width));
            }
            file.add(rec);
        }
    }
    file.finish();
    return {count, header.size() + std::uint64_t(count) * length + 1};
}

// The archive tables of both forms, t_ of the organisations and tt_ of the
// insurers, ten years deep; each said as it is written.
struct Filled {
    std::map<std::string, std::uint32_t> tables;  // records of each
    std::uint32_t records = 0;
    std::uint64_t bytes = 0;
};
inline Filled fill_archives(const fs::path& database, const std::vector<std::string>& organisations, std::mt19937_64& rng) {
    Filled out;
    std::printf("\narchive tables, %d years from %d (generator, not the engine)\n", years, first_year);
    for (db::Family f : {db::Family::t, db::Family::tt}) {
        const bool fund_form = f == db::Family::t;
        for (int n = 1; n <= 3; ++n) {
            const std::string name = db::section_table(f, n);
            const auto& layout = db::section_layout(fund_form ? db::Form::n1 : db::Form::n2, n);
            const Written w = fill(database / (name + ".dbf"), layout, fund_form ? organisations : insurer_codes, "WW", rng);
            out.tables[name] = w.records;
            out.records += w.records;
            out.bytes += w.bytes;
            std::printf("  %-8s %6u records, %3zu fields, %7.2f MB\n", name.c_str(), w.records, layout.full_count(), w.bytes / 1e6);
        }
    }
    return out;
}

}  // namespace archive
