#include "demo_f14.h"

#include "db/f14_tables.h"
#include "db/index_families.h"
#include "db/record_layouts.h"
#include "db/registers.h"
#include "xbase/table.h"

namespace tools {
namespace fs = std::filesystem;

namespace {

// Organisation 01's report of September 2011, which passes the controls of
// the section 1 screen: section 3 column 3 repeats section 2 row by row
// (row L + 29), and row 43 is 01 + 02 - 15.
void store_demo_report(const fs::path& db, const xbase::Environment& env) {
    using xbase::Decimal;
    auto keyed = [](xbase::Table& t) {
        t.append_blank();
        t.replace("lpu_cod", "01");
        t.replace("god_0", "2011");
        t.replace("kvart", "3 ");
        t.replace("mes_0", "9 ");
        t.replace("data_ras", std::optional<xbase::Date>(xbase::Date{2011, 10, 5}));
    };
    auto cents = [](std::int64_t c) { return Decimal(c, 2); };
    auto s1 = xbase::Table::open(db / "s_1_0.dbf", env, {xbase::OpenMode::exclusive});
    keyed(*s1);
    // 03 = 04 + 06 + 07, 08 = 09 + 11 + 12 + 13, 02 = 03 + 08 + 14.
    const std::pair<const char*, std::int64_t> rows[] = {
        {"str_01_3", 125000000}, {"str_04_3", 30000000}, {"str_06_3", 15000000}, {"str_07_3", 5000000},
        {"str_03_3", 50000000},  {"str_09_3", 20000000}, {"str_11_3", 4000000},  {"str_12_3", 3000000},
        {"str_13_3", 3000000},   {"str_08_3", 30000000}, {"str_14_3", 10000000}, {"str_02_3", 90000000},
        {"str_05_3", 1250000}};
    for (const auto& [cell, value] : rows) s1->replace(cell, cents(value));
    s1->close();
    auto s2 = xbase::Table::open(db / "s_2_0.dbf", env, {xbase::OpenMode::exclusive});
    auto s3 = xbase::Table::open(db / "s_3_0.dbf", env, {xbase::OpenMode::exclusive});
    keyed(*s2);
    keyed(*s3);
    std::int64_t row15 = 0;
    for (int row = 15; row <= 42; ++row) {
        const std::int64_t value = 1000000 + 25000 * (row - 15);
        if (row == 15) row15 = value;
        s2->replace(db::cell_name(std::to_string(row), 3), cents(value));
        s3->replace(db::cell_name(std::to_string(row + 29), 3), cents(value));
        for (int column = 4; column <= 6; ++column)
            s2->replace(db::cell_name(std::to_string(row), column), cents(value / 4));
        for (int column = 4; column <= 8; ++column)
            s3->replace(db::cell_name(std::to_string(row + 29), column), cents(value / 5));
    }
    s2->replace("str_43_3", cents(125000000 + 90000000 - row15));
    s2->close();
    s3->close();
}

void empty(const fs::path& file, const std::vector<xbase::FieldSpec>& fields, const xbase::Environment& env) {
    xbase::Table::create(file, fields, env)->close();
}

}  // namespace

void make_f14_folder(const fs::path& dir) {
    const fs::path db = dir / "bd_f14_bux";
    const xbase::Environment env;
    for (const char* sub : {"INP", "OMS_OUT"}) fs::create_directories(db / sub);
    using db::Family;
    for (Family f : {Family::r, Family::s, Family::t})
        for (int n = 1; n <= 3; ++n)
            empty(db / (db::section_table(f, n) + ".dbf"), db::section_layout(db::Form::f14, n).fields(), env);
    for (const db::f14::KeyTable& t : db::f14::key_only_tables()) empty(db / t.file, t.fields, env);
    empty(db / "ohib_f14.dbf", db::f14::ohib_f14_fields(), env);
    empty(db / "OMS_OUT" / "SPR_124_BUX.dbf", db::f14::spr_124_bux_fields(), env);
    {
        auto settings = xbase::Table::create(db / "prom_izm.dbf", db::prom_izm_fields(), env);
        settings->append_blank();
        settings->close();
    }
    fs::copy_file(dir / "bd_oms" / "f_zor_eve.dbf", db / "f14_f_lpu.dbf");
    {
        // The out-of-region amounts of two organisations.
        auto amounts = xbase::Table::create(db / "per_lpu4.dbf", db::f14::per_lpu4_fields(), env);
        for (const auto& [code, kopecks] : {std::pair{"01", 1250000}, {"02", 380000}}) {
            amounts->append_blank();
            amounts->replace("cd", code);
            amounts->replace("SUM3", xbase::Decimal(kopecks, 2));
        }
        amounts->close();
    }
    store_demo_report(db, env);
}

}  // namespace tools
