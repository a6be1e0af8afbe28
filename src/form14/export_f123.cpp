/*
 * Fills the export table for form 123 from the section 1 and section 3 stores of one period, then
 * starts the packer on it. export_for_form123 checks the period, finds the table file, computes
 * all rows through export_row and tests that they fit before it empties the table. The table is
 * closed again before the packer runs. The stores are shared work areas, so selecting an order or
 * seeking here moves them for other code as well.
 */
#include "export_f123.h"

#include "main_window_steps.h"
#include "texts.h"

#include "db/f14_tables.h"
#include "db/keys.h"
#include "db/record_layouts.h"
#include "db/registers.h"
#include "db/work_area_map.h"
#include "exchange/texts.h"
#include "sections/texts.h"
#include "startup/settings_record.h"
#include "totals/texts.h"
#include "platform/press.h"
#include "xbase/file_io.h"
#include "xbase/text.h"

#include <cstdio>

namespace form14 {
namespace {

using startup::Session;
using xbase::Decimal;

Decimal cell(const xbase::Table& t, int line, int column) {
    return t.number(db::cell_name(std::to_string(line), column));
}

// Column 6 is folded into column 5.
Decimal in_column(const xbase::Table& t, int line, int column) {
    // Asking for column 5 gives the sum of columns 5 and 6; with 10.00 and 2.50 it is 12.50.
    return column == 5 ? cell(t, line, 5) + cell(t, line, 6) : cell(t, line, column);
}

std::string period_key(const startup::AppState& a) { return db::period_key(a.god0, a.kvart0, a.mes0); }

// Every row of the period, in the order of the store's period index.
std::vector<ExportRow> rows_of_period(Session& s) {
    xbase::Table& three = *s.areas.table(db::area::stores[3]);
    // The period index must be selected before the seek. It keeps the records of one period
    // together, so the walk can stop at the first record of another period.
    three.select_order(3);
    std::vector<ExportRow> rows;
    const std::string period = period_key(s.app);
    if (!three.seek(period)) return rows;
    for (; !three.eof() && db::period_key(three.text("god_0"), three.text("kvart"), three.text("mes_0")) == period;
         three.skip())
        rows.push_back(export_row(s, three));
    return rows;
}

// The first field of the rows whose value the table cannot hold.
std::optional<std::string> misfit(const xbase::Table& table, const std::vector<ExportRow>& rows) {
    // Fields that the table lacks are skipped here just as they are when the rows are written, so
    // a value that would not be written cannot stop the export.
    for (const ExportRow& r : rows)
        for (const auto& [field, value] : r.cells) {
            if (!table.has_field(field)) continue;
            const xbase::FieldDescriptor& d = table.field(field);
            if (!xbase::format_field_number(value, d.width, d.decimals)) return field;
        }
    return std::nullopt;
}

}  // namespace

std::string fund_setting(const Session& s, const char* key) {
    const auto it = s.config.settings.find(key);
    return it == s.config.settings.end() ? "" : it->second;
}

ExportRow export_row(Session& s, const xbase::Table& section3) {
    ExportRow r;
    r.cd = section3.text("lpu_cod");
    xbase::Table& reg = *s.areas.table(db::area::lpu_register);
    // A register row wins even for the fund's code; the setting is used only when the register has
    // none.
    if (const auto row = db::look_up(reg, db::Register::lpu, r.cd)) r.naim = row->name;
    else if (r.cd == startup::fund_code) r.naim = fund_setting(s, "fund_name");
    else r.naim = texts::unknown_name;
    xbase::Table& one = *s.areas.table(db::area::stores[1]);
    one.select_order(1);
    // The store is sought by code and period together, which needs order 1; a miss gives 0.00.
    r.cells["str_02_3"] = one.seek(db::lpu_period_key(r.cd, section3.text("god_0"), section3.text("kvart"),
                                                      section3.text("mes_0")))
                              ? one.number("str_02_3")
                              : Decimal(0, 2);
    // Line 65 sums six lines; line 71 carries line 57.
    const std::map<int, std::vector<int>> sources = {{44, {44}}, {45, {45}}, {65, {65, 66, 68, 55, 71, 69}},
                                                     {67, {67}}, {70, {70}}, {71, {57}}};
    for (int line : db::f14::export_lines)
        for (int column : db::f14::export_columns) {
            Decimal sum(0, 2);
            for (int from : sources.at(line)) sum = sum + in_column(section3, from, column);
            r.cells[db::cell_name(std::to_string(line), column)] = sum;
        }
    return r;
}

void export_for_form123(Session& s, const startup::PeriodBoxes& boxes) {
    startup::copy_period_boxes(s, boxes);
    const startup::AppState& a = s.app;
    box(s, texts::export_period + a.god00 + "  " + a.kvart00 + "  " + a.mes00, texts::export_period_title,
        platform::Icon::question);
    if (!startup::typed_period_checks(s, first_year)) return;
    // Only section 1 is asked whether the period has reports, so section 3 may still turn out to
    // have no rows further down.
    xbase::Table& one = *s.areas.table(db::area::stores[1]);
    one.select_order(3);
    if (!one.seek(period_key(a))) {
        box(s, totals::texts::mismatch, totals::texts::mismatch_title, platform::Icon::stop, 3000);
        return;
    }
    const auto file = xbase::find_ignoring_case(s.folders.database / "OMS_OUT" / "SPR_124_BUX.dbf");
    if (!file) {
        box(s, texts::no_export_table, texts::no_export_table_title, platform::Icon::stop, 3000);
        return;
    }
    // Must follow the period seek above: export_row selects another order on the same section 1
    // area and moves its record.
    const std::vector<ExportRow> rows = rows_of_period(s);
    const int area = db::area::f14::export_table;
    xbase::Table& table = s.areas.open(area, *file, "qqq1", xbase::OpenMode::exclusive);
    // Tested before the table is emptied, so a value that does not fit leaves the old contents in
    // place.
    if (const auto field = misfit(table, rows)) {
        s.areas.close(area);
        s.stop(std::string(sections::texts::cells_do_not_fit) + *field);
        return;
    }
    {
        // The table holds every row of the export or what it held before;
        // the change ends before the boxes and before the packer reads the
        // file by its path.
        platform::Press press(s, texts::export_button);
        table.zap();
        for (const ExportRow& r : rows) {
            table.append_blank();
            table.replace("cd", r.cd);
            table.replace("naim", r.naim);
            for (const auto& [field, value] : r.cells)
                if (table.has_field(field)) table.replace(field, value);
        }
        table.flush();  // the last row too is the change's
        press.commit();
    }
    s.areas.close(area);
    // Reached with the table already emptied: an export without rows clears the previous one, and
    // the packer is not started.
    if (rows.empty()) {
        box(s, texts::no_rows, texts::no_rows_title, platform::Icon::stop);
        return;
    }
    char count[16];
    // Ten places, padded with blanks on the left: 37 becomes eight blanks and "37".
    std::snprintf(count, sizeof count, "%10d", int(rows.size()));
    box(s, texts::rows_written, count, platform::Icon::question, 3000);
    box(s, texts::file_made, texts::file_made_title, platform::Icon::question, 3000);
    box(s, texts::other_folder, texts::other_folder_title, platform::Icon::question, 3000);
    // A cancelled choice runs no packer.
    if (!startup::choose_into_per6(s, true)) return;
    if (startup::chosen_path(s).empty()) {
        box(s, exchange::texts::no_destination, exchange::texts::refused_title, platform::Icon::stop);
        return;
    }
    s.run_program("vgr_00_oms");
}

}  // namespace form14
