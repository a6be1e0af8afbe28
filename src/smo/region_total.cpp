#include "region_total.h"

#include "texts.h"

#include "db/keys.h"
#include "db/record_layouts.h"
#include "db/registers.h"
#include "db/work_area_map.h"
#include "sections/control_errors.h"
#include "sections/texts.h"
#include "startup/layout_upgrade.h"
#include "startup/settings_record.h"
#include "startup/texts.h"
#include "xbase/text.h"

#include <array>
#include <vector>

namespace smo {
namespace {

using startup::Session;
using xbase::Decimal;

const char* const fund_code = "WW";

// One section's total before it is written: its cells' sums, and for
// section 1 the organisations added, in the order they were added.
struct SectionSum {
    std::vector<Decimal> cells;
    std::vector<std::string> organisations;
};

std::string period_of(const xbase::Table& t) { return t.text("god_0") + t.text("kvart") + t.text("mes_0"); }

// The organisations' records of the period in the store of section `n`,
// summed over the record layout's cells; nothing when the store holds none
// (records of the region total itself never count).
std::optional<SectionSum> sum_section(Session& s, int n) {
    const startup::AppState& a = s.app;
    const std::string period = db::period_key(a.god0, a.kvart0, a.mes0);
    const auto cells = db::section_layout(db::Form::n1, n).cells();
    xbase::Table& store = *s.areas.table(db::area::n1_received[n]);
    store.select_order(3);
    SectionSum sum{std::vector<Decimal>(cells.size()), {}};
    bool any = false;
    if (store.seek(period))
        for (; !store.eof() && period_of(store) == period; store.skip()) {
            const std::string lpu = store.text("lpu_cod");
            if (lpu == fund_code) continue;
            any = true;
            if (n == 1) sum.organisations.push_back(lpu);
            for (std::size_t i = 0; i < cells.size(); ++i)
                if (store.has_field(cells[i].name)) sum.cells[i] = sum.cells[i] + store.number(cells[i].name);
        }
    if (!any) return std::nullopt;
    return sum;
}

// A sum that its cell of the region total cannot hold, or a cell that the
// region total's table lacks while its sum is not zero: named, else nothing.
std::optional<std::string> misfit(Session& s, int n, const SectionSum& sum) {
    const auto cells = db::section_layout(db::Form::n1, n).cells();
    const xbase::Table& total = *s.areas.table(db::area::n1_review[n]);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string& name = cells[i].name;
        if (!total.has_field(name)) {
            if (sum.cells[i].is_zero()) continue;
            return std::string(startup::texts::field_missing_prefix) + startup::table_caption(total.name()) +
                   startup::texts::field_missing_middle + name;
        }
        const xbase::FieldDescriptor& d = total.field(name);
        if (!xbase::format_field_number(sum.cells[i], d.width, d.decimals)) return sections::texts::sum_does_not_fit + name;
    }
    return std::nullopt;
}

// Every row's mark reset, walked in record order, since the reset changes
// the keys of order 1.
void reset_marks(xbase::Table& reg) {
    reg.select_order(0);
    for (reg.go_top(); !reg.eof(); reg.skip()) db::reset_submission_mark(reg);
    reg.select_order(2);
    reg.flush();
}

void empty_region_total(Session& s) {
    for (int area : db::area::n1_review) s.areas.table(area)->zap();
    sections::empty_control_errors(s);
}

// Each organisation added in section 1 whose row carries no period yet is
// marked with the period and counted.
int mark_organisations(Session& s, const std::vector<std::string>& organisations) {
    const startup::AppState& a = s.app;
    xbase::Table& reg = *s.areas.table(db::area::lpu_register);
    int count = 0;
    for (const std::string& lpu : organisations) {
        if (!db::find_by_code(reg, lpu)) continue;
        if (!xbase::trim(reg.text("god_0") + reg.text("mes_0") + reg.text("kvart")).empty()) continue;
        db::set_submission_mark(reg, "1 ", a.god0, a.kvart0, a.mes0, s.clock.today());
        ++count;
    }
    reg.flush();
    return count;
}

void write_total(Session& s, int n, const SectionSum& sum) {
    const startup::AppState& a = s.app;
    const auto cells = db::section_layout(db::Form::n1, n).cells();
    xbase::Table& total = *s.areas.table(db::area::n1_review[n]);
    total.append_blank();
    total.replace("lpu_cod", fund_code);
    total.replace("kvart", a.kvart0);
    total.replace("mes_0", a.mes0);
    total.replace("god_0", a.god0);
    total.replace("data_ras", std::optional<xbase::Date>(s.clock.today()));
    total.replace("smo", a.kod_fil);
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (total.has_field(cells[i].name)) total.replace(cells[i].name, sum.cells[i]);
    total.go_top();
    total.flush();
}

}  // namespace

bool build_region_total(Session& s) {
    startup::AppState& a = s.app;
    a.naim_fil = a.naim0;
    a.naim0_1 = a.naim0;
    std::array<SectionSum, 3> sums;
    for (int n = 1; n <= 3; ++n) {
        auto sum = sum_section(s, n);
        if (!sum) {
            s.ui.message_box({texts::no_period_data[n - 1], n == 1 ? texts::attention : texts::attention_3,
                              platform::Icon::stop, platform::Buttons::ok, false, 3000});
            return false;
        }
        sums[std::size_t(n - 1)] = std::move(*sum);
    }
    for (int n = 1; n <= 3; ++n)
        if (const auto why = misfit(s, n, sums[std::size_t(n - 1)])) {
            s.stop(*why);
            return false;
        }
    reset_marks(*s.areas.table(db::area::lpu_register));
    empty_region_total(s);
    const int count = mark_organisations(s, sums[0].organisations);
    for (int n = 1; n <= 3; ++n) write_total(s, n, sums[std::size_t(n - 1)]);
    s.ui.message_box({texts::processed_count + xbase::str(Decimal::integer(count), 10), texts::processed_title,
                      platform::Icon::question, platform::Buttons::ok, false, 1500});
    startup::set_status_text(s, texts::status_region_total);
    a.lpuname = s.config.fund_name;
    a.adrpoh = s.config.fund_address;
    s.areas.select(db::area::n1_review[1]);
    s.open_window("form_lpu_01smo_146");
    s.windows.refresh_active();
    return true;
}

void reset_register_marks(Session& s) {
    reset_marks(*s.areas.table(db::area::lpu_register));
    empty_region_total(s);
}

}  // namespace smo
