#pragma once
#include "form14_fixture.h"

#include "db/record_layouts.h"
#include "db/work_area_map.h"
#include "xbase/decimal.h"

#include <map>
#include <string>
#include <vector>

// The fund's side of form 14-Ф: reports of organisations written straight
// into section tables, and the tables' records as bytes to compare.
namespace f14_fund {

using xbase::Decimal;
inline Decimal cents(std::int64_t c) { return Decimal(c, 2); }

inline std::string row(int r) { return (r < 10 ? "0" : "") + std::to_string(r); }
inline std::string c3(int r) { return db::cell_name(row(r), 3); }

inline void keyed(xbase::Table& t, const std::string& code, const std::string& mes, xbase::Date date) {
    t.append_blank();
    t.replace("lpu_cod", code);
    t.replace("god_0", "2011");
    t.replace("kvart", mes == "6 " ? "2 " : "3 ");
    t.replace("mes_0", mes);
    t.replace("data_ras", std::optional<xbase::Date>(date));
}

// A report that passes every control: section 1 rows 01 = a and 02 = b,
// section 2 row L column 3 = base + L (columns 4-6 a fourth of it), section 3
// row L + 29 the same (columns 4-8 a fifth), row 43 = a + b - row 15.
struct Report {
    std::string code, mes = "9 ";
    std::int64_t a = 100000, b = 50000, base = 1000;
    xbase::Date date{2011, 10, 1};
    bool one = true, two = true, three = true;
};

inline void write_report(startup::Session& s, const db::SectionAreas& areas, const Report& r) {
    if (r.one) {
        xbase::Table& t = *s.areas.table(areas[1]);
        keyed(t, r.code, r.mes, r.date);
        t.replace("str_01_3", cents(r.a));
        t.replace("str_02_3", cents(r.b));
        t.replace("str_14_3_3", cents(7));
        t.commit();
    }
    if (r.two) {
        xbase::Table& t = *s.areas.table(areas[2]);
        keyed(t, r.code, r.mes, r.date);
        for (int l = 15; l <= 42; ++l) {
            t.replace(c3(l), cents(r.base + l));
            for (int c = 4; c <= 6; ++c) t.replace(db::cell_name(row(l), c), cents((r.base + l) / 4));
        }
        t.replace("str_43_3", cents(r.a + r.b - (r.base + 15)));
        t.commit();
    }
    if (r.three) {
        xbase::Table& t = *s.areas.table(areas[3]);
        keyed(t, r.code, r.mes, r.date);
        for (int l = 15; l <= 42; ++l) {
            t.replace(c3(l + 29), cents(r.base + l));
            for (int c = 4; c <= 8; ++c) t.replace(db::cell_name(row(l + 29), c), cents((r.base + l) / 5));
        }
        t.commit();
    }
}

// Every record of a table, as bytes, in record order.
inline std::vector<std::string> records(xbase::Table& t) {
    t.commit();
    std::vector<std::string> out;
    for (std::uint32_t n = 1; n <= t.record_count(); ++n) {
        const xbase::Record r = t.record(n);
        out.emplace_back(r.bytes(), t.header().record_length);
    }
    return out;
}

// The tables the fund's buttons touch: r_, s_, the register, t_, the errors.
inline std::map<int, std::vector<std::string>> snapshot(startup::Session& s) {
    std::map<int, std::vector<std::string>> m;
    for (int area : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 23}) m[area] = records(*s.areas.table(area));
    return m;
}

}  // namespace f14_fund
