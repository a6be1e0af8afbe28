#pragma once
// The report N-2 of the insurer "58" (or of the fund's review, kod0 WW) for
// February 2020 in its working tables rr_1_0 .. rr_3_0, the stores ss_1_0 ..
// ss_3_0 beside them.
#include "edition_fixture.h"

#include <string>

using Cents = std::initializer_list<std::pair<const char*, std::int64_t>>;

struct Form2 : Edition {
    std::string code;

    explicit Form2(const char* program = "pr_oms_smo", platform::Ui* screen = nullptr, const char* report_of = "58")
        : Edition(program, screen), code(report_of) {
        startup::AppState& a = app();
        a.kod0 = a.kod_fil = std::string(program) == "pr_oms_foms" ? "WW" : report_of;
        a.naim0 = "СМК «Надёжность»";
        a.own = {a.kod0, a.naim0, a.adr0};
        a.mes0 = "2 ";
        for (int n : {1, 2, 3}) working(n);
    }

    // A record of the report in an area: its organisation, a period
    // ("20201 2 " by default) and the given cells.
    void record(int area_number, Cents cents = {}, const char* period = "20201 2 ", const char* lpu = nullptr) {
        xbase::Table& t = area(area_number);
        t.append_blank();
        t.replace("lpu_cod", lpu ? lpu : code.c_str());
        const std::string p = period;
        t.replace("god_0", p.substr(0, 4));
        t.replace("kvart", p.substr(4, 2));
        t.replace("mes_0", p.substr(6, 2));
        t.replace("data_ras", std::optional<xbase::Date>(xbase::Date{2020, 3, 2}));
        set(area_number, cents);
    }
    void working(int section, Cents cents = {}) { record(section, cents); }
    // The report stored for a period, section 1 to 3.
    void stored(int section, Cents cents, const char* period = "20201 1 ") { record(3 + section, cents, period); }

    xbase::Decimal cell(int area_number, const char* field) { return area(area_number).number(field); }
    xbase::Record store_record(int section, std::uint32_t n = 1) { return area(3 + section).record(n); }
};

inline xbase::Decimal cents(std::int64_t c) { return xbase::Decimal(c, 2); }
