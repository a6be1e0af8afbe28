#pragma once
// The medical organisations' packages of form N-1 to the fund that the
// package benchmarks make: February 2020, every cell filled.
#include "exchange/zip_package.h"

#include "db/index_families.h"
#include "db/record_layouts.h"
#include "xbase/table.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bench_packages {

namespace fs = std::filesystem;

inline std::string bytes_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// "A0" .. "Z9": organisation codes that are no insurer's and not the fund's.
inline std::string code(int n) { return std::string(1, char('A' + n / 10 % 26)) + char('0' + n % 10); }

// `count` packages "OMS_088_" + code + ".ZIP" in `dir`, their tables made
// in folders below it.
inline std::vector<fs::path> make_packages(const fs::path& dir, int count, exchange::Encryption encryption,
                                           const std::string& password) {
    const xbase::Environment env;
    std::vector<fs::path> files;
    for (int i = 0; i < count; ++i) {
        const fs::path tables = dir / ("t" + std::to_string(i));
        fs::create_directories(tables);
        std::vector<exchange::Member> members;
        for (int n = 1; n <= 3; ++n) {
            const std::string name = db::section_table(db::Family::r, n) + ".dbf";
            {
                auto t = xbase::Table::create(tables / name, db::section_layout(db::Form::n1, n).fields(), env);
                t->append_blank();
                t->replace("lpu_cod", code(i));
                t->replace("god_0", "2020");
                t->replace("kvart", "1 ");
                t->replace("mes_0", "2 ");
                t->replace("smo", "WW");
                t->replace("data_ras", std::optional<xbase::Date>(xbase::Date{2020, 3, 1}));
                for (const db::Cell& c : db::section_layout(db::Form::n1, n).cells())
                    t->replace(c.name, xbase::Decimal(100 * i + n, 2));
                t->close();
            }
            members.push_back({name, bytes_of(tables / name)});
        }
        files.push_back(dir / ("OMS_088_" + code(i) + ".ZIP"));
        exchange::write_zip(files.back(), members, encryption, password);
    }
    return files;
}

}  // namespace bench_packages
