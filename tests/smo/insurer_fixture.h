#pragma once
// The insurer "58" on a test installation with its main window, the
// registers, the section screens, the packers and loaders registered.
#include "sections/edition_fixture.h"

#include "exchange/programs.h"
#include "smo/main_window.h"

#include <QTableWidget>

#include <filesystem>
#include <map>

inline const char* const insurer_name = "ООО «Страховая медицинская компания „Надёжность“»";
inline const char* const insurer_address = "440000, г. Заречный, ул. Московская, д. 58";
inline const char* const fund_full_name = "Территориальный фонд обязательного медицинского страхования Заречной области";

struct Insurer : Edition {
    explicit Insurer(platform::Ui* screen = nullptr, const char* program = "pr_oms_smo", const char* code = "58")
        : Edition(program, screen) {
        smo::register_main_window(*session);
        exchange::register_exchange(*session);
        startup::AppState& a = app();
        a.kod0 = a.kod_fil = code;
        a.naim0 = std::string(code) == "WW" ? "ТФОМС населения Заречной области" : insurer_name;
        a.adr0 = insurer_address;
        a.own = {a.kod0, a.naim0, a.adr0};
        a.god0 = "2020", a.kvart0 = "1 ", a.mes0 = "1 ";
    }

    // A received report N-1 of organisation `lpu` for the payer `smo` and
    // the period, section `n` (into area 14, 15 or 17), with its cells.
    void received(int n, const char* lpu, std::map<std::string, std::int64_t> cents = {}, const char* smo = "58",
                  const char* period = "20201 1 ") {
        const int areas[] = {14, 15, 17};
        report_into(areas[n - 1], lpu, cents, smo, period);
    }
    // The same into the table of `area_number`; the payer where it has one.
    void report_into(int area_number, const char* lpu, const std::map<std::string, std::int64_t>& cents, const char* smo,
                     const char* period) {
        xbase::Table& t = area(area_number);
        t.append_blank();
        if (t.has_field("smo")) t.replace("smo", smo);  // form N-2 has no payer
        t.replace("lpu_cod", lpu);
        const std::string p = period;
        t.replace("god_0", p.substr(0, 4));
        t.replace("kvart", p.substr(4, 2));
        t.replace("mes_0", p.substr(6, 2));
        for (const auto& [cell, value] : cents) t.replace(cell, xbase::Decimal(value, 2));
        t.flush();
    }
    // The same in all three sections, one cell each.
    void received_report(const char* lpu, std::int64_t cents = 100, const char* smo = "58",
                         const char* period = "20201 1 ") {
        received(1, lpu, {{"str_01_3", cents}}, smo, period);
        received(2, lpu, {{"str_11_4", cents}}, smo, period);
        received(3, lpu, {{"str_22_4", cents}}, smo, period);
    }

    // A stored report N-2 of the insurer `code`, section `n` (area 4, 5 or
    // 6), with one cell.
    void stored_n2(int n, const char* code, const char* cell, std::int64_t cents, const char* period = "20201 1 ") {
        xbase::Table& t = area(3 + n);
        t.append_blank();
        t.replace("lpu_cod", code);
        const std::string p = period;
        t.replace("god_0", p.substr(0, 4));
        t.replace("kvart", p.substr(4, 2));
        t.replace("mes_0", p.substr(6, 2));
        t.replace(cell, xbase::Decimal(cents, 2));
        t.flush();
    }

    // The texts of the stop boxes shown.
    std::vector<std::string> stop_texts() const {
        std::vector<std::string> t;
        for (const auto& b : ui.boxes())
            if (b.icon == platform::Icon::stop) t.push_back(b.text);
        return t;
    }

    // The register row of `code` in f_zor_eve (area 7) or smo (area 8).
    xbase::Record row(const char* code, int register_area = 7) {
        xbase::Table& reg = area(register_area);
        EXPECT_TRUE(db::find_by_code(reg, code)) << code;
        return reg.record();
    }
    std::string mark(const char* code, int register_area = 7) {
        const xbase::Record r = row(code, register_area);
        return r.text("sdano") + "|" + r.text("ohib_0") + "|" + r.text("god_0") + r.text("kvart") + r.text("mes_0");
    }
    // Makes the row of `code` the register's current one.
    void on_row(const char* code, int register_area = 7) { EXPECT_TRUE(db::find_by_code(area(register_area), code)); }

    // The fund's loader of an insurer's package run on a package file.
    bool take_in(const std::filesystem::path& package) {
        area(16).go_top();
        area(16).replace("per6", package.string());
        area(16).flush();
        return session->run_program("zagr_03a_tfoms");
    }

    // The edition's main window.
    platform::Form& main() {
        return *static_cast<platform::Form*>(session->windows.open_windows(session->edition.main_window).at(0));
    }
    void open_main() {
        session->windows.open(session->edition.main_window);
        ui.clear();
    }
    void click(const char* button) { QTest::mouseClick(main().button(button), Qt::LeftButton); }
    void type_period(const char* god, const char* kvart, const char* mes) {
        for (auto [box, text] : {std::pair{"god0", god}, {"kvart0", kvart}, {"mes0", mes}}) {
            QLineEdit* e = main().box(box);
            e->setText(QString::fromUtf8(text));
        }
    }
};
