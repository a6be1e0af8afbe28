#pragma once
// A report's three section tables as the engine writes them, one record
// each, for the packages that the tests make.
#include "exchange/zip_package.h"

#include "db/index_families.h"
#include "db/record_layouts.h"
#include "xbase/dbf_image.h"
#include "xbase/scratch.h"
#include "xbase/table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

inline std::string bytes_of(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Where a member's stored data lie in a zip: found through the central
// directory, as every reader finds them.
inline std::pair<std::size_t, std::size_t> member_data(const std::string& zip, const std::string& member) {
    auto u16 = [&](std::size_t at) { return std::size_t(std::uint8_t(zip[at])) | std::size_t(std::uint8_t(zip[at + 1])) << 8; };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    for (std::size_t at = zip.find("PK\1\2"); at != std::string::npos; at = zip.find("PK\1\2", at + 4)) {
        if (zip.compare(at + 46, u16(at + 28), member) != 0) continue;
        const std::size_t local = u32(at + 42);
        return {local + 30 + u16(local + 26) + u16(local + 28), u32(at + 20)};
    }
    ADD_FAILURE() << "no member " << member;
    return {0, 0};
}

// A report's three tables as the engine writes them, one record each; a
// tweak changes a section's table before it is read.
struct Report {
    db::Form form = db::Form::n1;
    std::string lpu = "01", god = "2020", kvart = "1 ", mes = "2 ";
    std::function<void(int, xbase::Table&)> tweak;
    std::string missing_field;  // left out of section 2's table
    std::function<void(int, std::vector<xbase::FieldSpec>&)> layout;  // a section's fields before it is made
    std::function<void(int, std::string&)> bytes;                      // a section's file once written

    std::vector<exchange::Member> members(const std::filesystem::path& dir) const {
        std::filesystem::create_directories(dir);
        std::vector<exchange::Member> m;
        const xbase::Environment env;
        for (int n = 1; n <= 3; ++n) {
            const std::string name = db::section_table(form == db::Form::n1 ? db::Family::r : db::Family::rr, n) + ".dbf";
            {
                auto fields = db::section_layout(form, n).fields();
                if (n == 2) std::erase_if(fields, [&](const xbase::FieldSpec& f) { return f.name == missing_field; });
                if (layout) layout(n, fields);
                auto t = xbase::Table::create(dir / name, fields, env);
                t->append_blank();
                t->replace("lpu_cod", lpu);
                t->replace("god_0", god);
                t->replace("kvart", kvart);
                t->replace("mes_0", mes);
                if (form == db::Form::n1) t->replace("smo", "WW");
                if (t->has_field("ver")) t->replace("ver", "V-1.3.7-1 от 06.03.2013");
                t->replace("data_ras", std::optional<xbase::Date>(xbase::Date{2020, 3, 1}));
                t->replace(db::section_layout(form, n).cells().front().name, xbase::Decimal(4200, 2));
                if (tweak) tweak(n, *t);
                t->close();
            }
            if (bytes) {
                std::string b = bytes_of(dir / name);
                bytes(n, b);
                write_file(dir / name, b);
            }
            m.push_back({name, bytes_of(dir / name)});
        }
        return m;
    }
};


// A report whose tables are marked with the Western code page and whose
// organisation code is "é1", a text the stores' Cyrillic code page cannot
// hold; every check of a package but that one passes it.
inline Report western_report() {
    Report r;
    r.lpu = "E1";
    r.bytes = [](int, std::string& table) {
        table[29] = char(0x03);  // cp1252
        const xbase::DbfImage image = xbase::DbfImage::parse(table, "member", xbase::Environment{});
        table[image.header().header_length + std::size_t(image.field("lpu_cod")->offset)] = char(0xE9);  // é
    };
    return r;
}
