#pragma once
// The fund's sites that its crash and power-cut tests run their presses
// over.
#include "fund_fixture.h"

#include "exchange/report_tables.h"
#include "exchange/zip_package.h"

inline constexpr const char* january = "20201 1 ";
inline constexpr const char* february = "20201 2 ";

// Three organisations in every section of the working set for January
// 2020, two of them archived for January and all three for December 2019;
// the register marks them, an error row is left: each press of the table
// finds what it works on and asks its questions. The last package's
// extract is in INP, as a start requires, and the fund has started once.
inline void three_organisations(FundAtWork& f) {
    for (int n = 1; n <= 3; ++n)
        xbase::Table::create(f.folders.database / "INP" / (db::section_table(db::Family::r, n) + ".dbf"),
                             db::section_layout(db::Form::n1, n).fields(), f.session->environment)
            ->close();
    const char* const codes[] = {"01", "02", "60"};
    for (std::size_t k = 0; k < 3; ++k) {
        const std::int64_t base = 100000 * std::int64_t(k + 1);
        for (int n = 1; n <= 3; ++n) {
            f.received(n, codes[k], f.every_cell(db::Form::n1, n, base), "WW", january);
            f.archived(n, codes[k], f.every_cell(db::Form::n1, n, base + 50000), "20194 12");
            if (k > 0) f.archived(n, codes[k], f.every_cell(db::Form::n1, n, base + 70000), january);
        }
        f.on_row(codes[k]);
        db::set_submission_mark(f.area(7), "0 ", "2020", "1 ", "1 ", {2020, 2, 5});
        f.area(7).flush();
    }
    f.area(23).append_blank();
    f.area(23).flush();
    f.session->areas.close_all();
}

// Three organisations' packages of February 2020 in the import folder, for
// one group of the batch intake; the working set empty, an earlier
// package's tables in INP, as a start requires.
inline void three_packages(FundAtWork& f) {
    const Report earlier;
    for (const exchange::Member& m : earlier.members(f.scratch.dir / "earlier"))
        write_file(f.folders.database / "INP" / m.name, m.bytes);
    for (const char* code : {"01", "02", "60"}) {
        f.on_row(code);
        Report r;
        r.lpu = code;
        const std::string file = std::string("OMS_088_") + code + ".ZIP";
        const fs::path made = f.scratch.dir / ("made_" + file);
        fs::create_directories(made);
        exchange::write_zip(made / file, r.members(f.scratch.dir / ("tables_" + file)), exchange::Encryption::aes256, "demo");
        fs::rename(made / file, f.folders.database / "import" / file);
    }
    f.session->areas.close_all();
}
