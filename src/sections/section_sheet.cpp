/*
 * Builds, opens and runs the data sheets of sections 2 and 3, one form class serving every use
 * that the sheet tables describe. A use and its grid are turned into a form specification, whose
 * callbacks come back here when a box is touched or a key or button pressed. Values the table does
 * not hold, such as the carried year-to-date sums, live in a SheetState shared by the sheet and
 * its box bindings. Opening binds the archive record and computes the derived cells, touching a
 * box recomputes them, and leaving stores the sheet, commits and opens the next window of the
 * chain.
 */
#include "section_sheet.h"

#include "archive_lookup.h"
#include "control_errors.h"
#include "texts.h"

#include "db/keys.h"
#include "db/record_layouts.h"
#include "db/work_area_map.h"
#include "platform/texts.h"
#include "platform/press.h"
#include "platform/typed_number.h"
#include "xbase/text.h"

#include <algorithm>
#include <cstdio>

namespace sections {
namespace {

using xbase::Decimal;

// The cast is unchecked. It holds because the callbacks using it are installed by describe, which
// is called from the SectionSheet constructor.
SectionSheet& sheet(platform::Form& f) { return static_cast<SectionSheet&>(f); }

// Looked up afresh at each call and possibly null. The two opening functions dereference it
// without a test because the constructor has already checked the table and its current record.
xbase::Table* shown_table(SectionSheet& w) { return w.edition().areas.table(w.use().area); }

std::string section_title(int section) { return "ВНИМАНИЕ !!!!  " + std::to_string(section) + " РАЗДЕЛ"; }

// Reads as 0.00 when the table has no current record or lacks the field, so sums and carries can
// name cells that a given table does not have. Anything else is brought to two decimals.
Decimal cell_value(xbase::Table& t, const std::string& cell) {
    return t.eof() || !t.has_field(cell) ? Decimal(0, 2) : t.number(cell).rescaled(2);
}

// An empty row list gives 0.00. Rows holding 10.00 and 5.50 in the column give 15.50.
Decimal sum(xbase::Table& t, const std::vector<std::string>& rows, int column) {
    Decimal total(0, 2);
    for (const std::string& r : rows) total = total + cell_value(t, db::cell_name(r, column));
    return total;
}

// A computed cell: written when it fits; otherwise the cell keeps its value,
// a stop box names it and the sheet will not be left until it fits.
void set_cell(SectionSheet& w, xbase::Table& t, const std::string& cell, Decimal value) {
    // With no current record or no such field nothing is written and no box is shown, and an
    // earlier entry in too_wide stays as it was.
    if (t.eof() || !t.has_field(cell)) return;
    const xbase::FieldDescriptor& d = t.field(cell);
    if (!xbase::format_field_number(value, d.width, d.decimals)) {
        w.state().too_wide.insert(cell);
        w.edition().stop(std::string(texts::sum_does_not_fit) + w.grid().shown_name(cell));
        return;
    }
    // A value that fits lifts the block this cell put on leave, which refuses to go on while
    // too_wide has entries.
    w.state().too_wide.erase(cell);
    t.replace(cell, value);
}

Decimal carried(SectionSheet& w, const std::string& cell) {
    auto it = w.state().carry.find(cell);
    return it == w.state().carry.end() ? Decimal(0, 2) : it->second;
}

// Whether a total's year-to-date cell is the sum of its parts' ones: in the
// fuller sets of form N-1, or where the use says so.
bool year_by_parts(SectionSheet& w) {
    // The rule taken from the row set applies to by_row_set alone; month_and_previous ignores
    // which rows are shown.
    const YearTotals y = w.use().year_totals;
    return y == YearTotals::sum_of_parts || (y == YearTotals::by_row_set && w.rows() != RowSet::base);
}

// A total's two cells in a month column and the year-to-date one after it:
// the month is the sum of its parts; the year-to-date the sum of theirs, or
// the month total plus the previous period's total.
void set_total(SectionSheet& w, xbase::Table& t, const GroupTotal& g, int month, bool month_too) {
    // The column passed must be a month column, since its year_to_date names the second cell to
    // write.
    const RowSet set = w.rows();
    const int year_column = w.grid().column(month).year_to_date;
    // Written before the year-to-date, which may read this cell back. If the new month sum does
    // not fit, the year-to-date below is built on the old month value.
    if (month_too) set_cell(w, t, db::cell_name(g.total, month), sum(t, parts(g, set), month));
    // With parts of 10.00 and 5.50 the month total is 15.50. If 100.00 was carried for the total,
    // the year-to-date becomes 115.50; by parts, it is the sum of whatever the parts' own
    // year-to-date cells hold now, so those must be up to date first.
    const Decimal year = year_by_parts(w)
                             ? sum(t, parts(g, set), year_column)
                             : cell_value(t, db::cell_name(g.total, month)) + carried(w, db::cell_name(g.total, year_column));
    set_cell(w, t, db::cell_name(g.total, year_column), year);
}

// The box of an ИТОГО line's cell.
std::string itogo_box(std::size_t line, int column) { return "itogo" + std::to_string(line) + "_" + std::to_string(column); }

bool shown_detail(const SheetRow& r, RowSet set) { return r.kind == SheetRow::detail && shows(r, set); }

// The year-to-date carry of an entry sheet's opening.
void carry_on_opening(SectionSheet& w) {
    // Works in two passes: first the carry is filled from the previous period's stored record,
    // then the year-to-date cells are computed from it. The constructor calls this after the store
    // record is bound and only when the use computes.
    startup::Session& s = w.edition();
    const SheetUse& u = w.use();
    const SectionGrid& g = w.grid();
    const RowSet set = w.rows();
    xbase::Table& t = *shown_table(w);
    SheetState& st = w.state();
    // Starting empty keeps values of an earlier filling out of the sums.
    st.carry.clear();
    std::vector<std::string> carry_cells;
    for (const SheetRow& r : g.rows)
        if (shown_detail(r, set))
            for (const SheetColumn& c : g.columns)
                if (c.year_to_date) carry_cells.push_back(db::cell_name(r.row, c.year_to_date));
    // Totals are carried besides the detail rows, because month_and_previous adds the total's own
    // earlier year-to-date, not those of its parts.
    for (const GroupTotal& total : g.totals)
        for (int month : g.total_columns) carry_cells.push_back(db::cell_name(total.total, g.column(month).year_to_date));
    // Each cell gets an explicit zero, which stands when there is no previous period or its record
    // is not found.
    for (const std::string& c : carry_cells) st.carry[c] = Decimal(0, 2);

    // Without a previous period nothing is sought, so that no record of a
    // blank period can feed the year-to-date cells.
    if (const auto before = db::previous_period(s.app.god0, s.app.kvart0, s.app.mes0)) {
        // The key is built for the previous period but with the current record's lpu_cod, and it
        // has to match the order selected just below for the seek to work.
        const storing::StoreUse key = section_store_use(u);
        xbase::Table& store = *s.areas.table(u.store_area);
        store.select_order(key.key_order);
        if (store.seek(storing::store_key(s, key, t.text("lpu_cod"), before->god, before->kvart, before->mes))) {
            // A cell the store does not have comes back as 0.00, so a narrower stored record still
            // gives a usable carry.
            for (const std::string& c : carry_cells) st.carry[c] = cell_value(store, c);
        } else if (u.says_missing_carry) {
            s.ui.message_box({texts::no_previous_report + before->god + " ; " + before->kvart + " ; " + before->mes,
                              "ВНИМАНИЕ !!!!  НЕТ ДАННЫХ В АРХИВЕ по " + std::to_string(u.section) + " РАЗДЕЛу(нажм.кл.)",
                              platform::Icon::stop});
        }
    }
    // Detail rows come before the totals, because a total computed by parts reads the year-to-date
    // cells written in this loop.
    for (const SheetRow& r : g.rows)
        if (shown_detail(r, set))
            for (const SheetColumn& c : g.columns)
                if (c.year_to_date) {
                    const std::string year = db::cell_name(r.row, c.year_to_date);
                    // With 100.00 carried and 12.50 in the month, the year-to-date cell gets
                    // 112.50. Opening again gives the same result, as the old year-to-date value
                    // is not read.
                    set_cell(w, t, year, carried(w, year) + cell_value(t, db::cell_name(r.row, c.number)));
                }
    for (const GroupTotal& total : g.totals)
        for (int month : g.total_columns) {
            const int year_column = g.column(month).year_to_date;
            if (year_by_parts(w)) {
                // This branch also recomputes the month total, while the other one takes the month
                // total as it stands in the table.
                set_total(w, t, total, month, true);
                continue;
            }
            // Its month total as it stands, and the previous year-to-date
            // of the total or, in form N-1's base set, of its parts.
            Decimal year = cell_value(t, db::cell_name(total.total, month));
            // Suppose the month total is 15.50. With month_and_previous and 100.00 carried for the
            // total, the result is 115.50; otherwise carries of 40.00 and 60.00 for two parts give
            // the same 115.50.
            if (u.year_totals == YearTotals::month_and_previous) year = year + carried(w, db::cell_name(total.total, year_column));
            else
                for (const std::string& p : total.parts) year = year + carried(w, db::cell_name(p, year_column));
            set_cell(w, t, db::cell_name(total.total, year_column), year);
        }
}

// The review sheet's opening: the ИТОГО line and the four sum controls.
void review_on_opening(SectionSheet& w) {
    // The ИТОГО sums go to the sheet state and not to the table; the checks write their failures
    // through a press that is committed before the sheet is shown.
    startup::Session& s = w.edition();
    const SheetUse& u = w.use();
    const SectionGrid& g = w.grid();
    xbase::Table& t = *shown_table(w);
    for (std::size_t line = 0; line < g.itogo.size(); ++line)
        for (const SheetColumn& c : g.columns)
            w.state().itogo[itogo_box(line, c.number)] = sum(t, g.itogo[line].rows, c.number);
    ControlRun run{{0, 0, 0}, {}};
    // Areas are indexed from zero by section, so section 2 fills slot 1 and section 3 slot 2; the
    // slots of the other sections stay 0.
    run.areas[u.section - 1] = u.area;
    for (const ReviewControl& r : review_controls(g)) run.checks.push_back(r.check);
    // The sheet's opening is a press of its own, named as the sheet is.
    platform::Press press(s, g.caption);
    // One box is shown however many checks failed; the details are left to the recorded failures.
    if (append_failures(press, s, run) > 0) press.tell({g.correct_errors, "ВНИМАНИЕ !!!! (нажм.кл.) ", platform::Icon::stop});
    press.commit();
}

// The record of the shown report's key in `area` made current on its
// order 1, and the area selected.
void stand_on_report(SectionSheet& w, int area) {
    startup::Session& s = w.edition();
    xbase::Table* shown = shown_table(w);
    xbase::Table* t = s.areas.table(area);
    // Without a shown record the target's position is left alone, but its area is still selected.
    // The key is read from the shown record before the selection moves.
    if (shown && !shown->eof() && t) {
        t->select_order(1);
        t->seek(db::lpu_period_key(shown->text("lpu_cod"), shown->text("god_0"), shown->text("kvart"), shown->text("mes_0")));
    }
    s.areas.select(area);
}

// An empty result means there is no window to open: leave then releases the sheet without opening
// another. The region_total chain takes its own window only when the use names one.
std::string previous_window(SectionSheet& w) {
    const SheetUse& u = w.use();
    if (!u.previous_by_payer) return w.chain().region_total && !u.region_previous.empty() ? u.region_previous : u.previous;
    return startup::window_for_payer(w.edition(), "form_lpu_01-1_146", "form_lpu_01_146").value_or("");
}

// Builds on the same areas and order as section_store_use and adds what the writing itself needs:
// the notices, the date and payer flags and the list of fields.
storing::StoreUse store_use(SectionSheet& w, bool by_escape) {
    const SheetUse& u = w.use();
    const std::string& entered = by_escape ? w.grid().escape_notice : w.grid().button_notice;
    if (u.form != db::Form::n1) {
        storing::StoreUse su = storing::form2_store(u.section, u.area, u.store_area, u.form);
        su.entered_text = entered;
        su.corrected_text = w.grid().corrected_notice;
        return su;
    }
    const bool review = u.kind == SheetKind::review;
    storing::StoreUse su{.source_area = u.area,
                         .store_area = u.store_area,
                         .key_order = 4,
                         .payer_in_key = true,
                         .title = section_title(u.section),
                         .entered_text = entered,
                         .data_fields = {"data_ras"}};
    // Both flags take one value: set for review sheets and for uses that stamp today, clear for
    // the rest.
    su.date_today = su.payer_on_update = review || u.stamps_today;
    const db::RecordLayout& layout = *w.grid().layout;
    // An entry sheet in the base row set stores the base cells alone, so cells it does not show
    // are not in its list of fields to write. Review sheets and the fuller sets list every cell of
    // the layout.
    const auto cells = review || w.rows() != RowSet::base ? layout.cells() : layout.base_cells;
    for (const db::Cell& c : cells) su.data_fields.push_back(c.name);
    return su;
}

void show_errors(SectionSheet& w) {
    startup::Session& s = w.edition();
    // The errors area is selected before the window opens, and the refresh afterwards goes to
    // whichever window is then active.
    s.areas.select(db::area::control_errors);
    s.open_window("form_lpu_ohib");
    s.windows.refresh_active();
}

// The press carries the button's caption and is made just for the two ways out, where leave
// commits it. After leave the sheet has been released or kept open, so nothing here touches it
// again.
void on_button(SectionSheet& w, const SheetButton& b) {
    switch (b.action) {
        case SheetAction::previous:
        case SheetAction::next: {
            platform::Press press(w.edition(), b.caption);
            return leave(press, w, b.action == SheetAction::next ? Way::next : Way::previous, false);
        }
        case SheetAction::errors: return show_errors(w);
        case SheetAction::correction: return correct_totals(w);
        case SheetAction::archive:
            return take_from_archive(w.edition(), w.use().archive_screen, b.caption, w.chain().report_name);
        case SheetAction::nothing: return;
    }
}

// The controls of a sheet's Esc, inside its press: its failures recorded,
// the count told and the sheet kept open, or nothing failed.
bool escape_controls_pass(platform::Press& press, SectionSheet& w) {
    // The caller must have checked that escape_checks is set, since it is called here without a
    // test.
    startup::Session& s = w.edition();
    const SheetUse& u = w.use();
    // Emptied first, so that the table holds the failures of this run and not those of an earlier
    // Esc.
    empty_control_errors(s);
    ControlRun run{{0, 0, 0}, u.escape_checks()};
    run.areas[u.section - 1] = u.area;
    const int failures = append_failures(press, s, run);
    if (failures == 0) return true;
    char count[16];
    // The count is padded to ten places: 3 failures give nine spaces and a 3. Even the longest int
    // takes 11 characters, which fits the 16 with its terminator.
    std::snprintf(count, sizeof count, "%10d", failures);
    press.tell({texts::failures_count + std::string(count), texts::attention_title, platform::Icon::stop,
                platform::Buttons::ok, false, 2000});
    (u.section == 2 ? s.app.ohib_razd2 : s.app.ohib_razd3) = 1;
    return false;
}

// Archive sheets take a short way out: nothing is stored, no next window is opened and too_wide is
// not consulted. The other kinds go through their controls, if they have some, and then through
// leave.
void escape(SectionSheet& w) {
    const SheetKind k = w.use().kind;
    startup::Session& s = w.edition();
    if (k == SheetKind::archive_copy || k == SheetKind::archive_extract) {
        // An extract leaves the recorded errors alone, here as in leave.
        if (k == SheetKind::archive_copy) empty_control_errors(s);
        (w.use().section == 2 ? s.app.ohib_razd2 : s.app.ohib_razd3) = 0;
        s.areas.select(w.use().area);
        w.release();
        return;
    }
    platform::Press press(s, texts::sheet_escape_legend);
    // The press is committed although the sheet stays open, so that the failures just recorded are
    // kept for the user to look at.
    if (w.use().escape_checks && !escape_controls_pass(press, w)) return press.commit();
    leave(press, w, Way::previous, true);
}

// A previous period's year-to-date value typed into its box: it stands for
// the carried value until the rule of its row renews the cell; written to no
// table.
void type_previous(startup::Session& s, SheetState& state, const std::string& cell, const std::string& shown,
                   const std::string& typed) {
    const auto n = platform::typed_number(typed);
    if (!n) {
        s.stop(platform::texts::not_a_number + typed);
        return;
    }
    // Sixteen places with two decimals is the limit for the box. The test comes before the
    // assignment, so a refused number leaves the previous carry in force.
    if (!xbase::format_field_number(*n, 16, 2)) {
        s.stop(platform::texts::value_does_not_fit + shown);
        return;
    }
    state.carry[cell] = n->rescaled(2);
}

// Where each column of cells stands, and on the entry sheets the previous
// month's column beside each year-to-date one.
struct Columns {
    // Both maps are keyed by column number. carry_x is keyed by the year-to-date column that the
    // extra box stands beside, and is empty when no carry is asked for.
    std::map<int, int> x, carry_x;
    // The first free x after the last column, from which the form's width is taken.
    int right = 0;
};

// Suppose cells start at 100 with a step of 50 and the columns are month, year-to-date, month,
// year-to-date. With carry they stand at 100, 150, 250 and 300, the carry boxes at 200 and 350,
// and right is 400. Without carry they stand at 100, 150, 200 and 250, and right is 300.
Columns place_columns(const SectionGrid& g, bool with_carry) {
    const SheetGeometry& at = g.geometry;
    Columns c;
    int x = at.cells_x;
    for (const SheetColumn& col : g.columns) {
        c.x[col.number] = x;
        x += at.cell_step;
        if (with_carry && col.period == db::CellPeriod::year_to_date) {
            c.carry_x[col.number] = x;
            x += at.cell_step;
        }
    }
    c.right = x;
    return c;
}

QRect spanned(SheetGeometry::Span s, int y, int height) { return {s.x, y, s.width, height}; }

// The columns must have been placed with carry when the use is an entry sheet, or the lookup in
// carry_x throws.
void add_headings(platform::FormSpec& f, const SectionGrid& g, const SheetUse& u, const Columns& cols) {
    const SheetGeometry& at = g.geometry;
    const bool entry = u.kind == SheetKind::entry;
    f.labels.push_back({g.caption_heading, spanned(at.caption, at.heading_y, at.heading_height)});
    f.labels.push_back({u.kind == SheetKind::review || u.review_number_heading ? g.review_number_heading : g.number_heading,
                        spanned(at.number, at.heading_y, at.heading_height)});
    f.labels.push_back({g.unit_heading, spanned(at.unit, at.heading_y, at.heading_height)});
    std::size_t measure = 0;
    for (const SheetColumn& c : g.columns) {
        // A column that names a year-to-date partner is a month column, and the headings of the
        // pair are laid from it. The partner itself is passed over here.
        if (!c.year_to_date) continue;
        const int left = cols.x.at(c.number);
        // Measures are taken in order, one per month column, so the grid needs at least as many;
        // at() throws when they run out.
        f.labels.push_back({g.measures.at(measure++), {left, at.measure_y, at.measure_width, at.measure_height}});
        f.labels.push_back({g.month_heading, {left, at.period_y, at.cell_width, at.period_height}});
        f.labels.push_back({g.year_to_date_heading, {cols.x.at(c.year_to_date), at.period_y, at.cell_width, at.period_height}});
        if (entry) {
            const int p = cols.carry_x.at(c.year_to_date);
            for (std::size_t line = 0; line < g.carry_heading.size(); ++line)
                f.labels.push_back({g.carry_heading[line],
                                    {p, at.carry_y + int(line) * at.carry_line_height, at.cell_width, at.carry_line_height}});
        }
    }
    // column_numbers is matched to these spans by position and may hold three entries at most, as
    // the index below is not checked.
    const SheetGeometry::Span text_columns[] = {at.caption, at.number, at.unit};
    for (std::size_t n = 0; n < g.column_numbers.size(); ++n)
        f.labels.push_back({g.column_numbers[n], spanned(text_columns[n], at.numbers_y, at.numbers_height)});
    for (const SheetColumn& c : g.columns)
        f.labels.push_back({std::to_string(c.number), {cols.x.at(c.number), at.numbers_y, at.cell_width, at.numbers_height}});
}

// Runs before the sheet object exists, as an argument to its base class. The bindings therefore
// hold the shared state, and the callbacks that need the sheet take it from the form they are
// given. References to the session and to the use are kept in callbacks, so both must outlive the
// form.
platform::FormSpec describe(startup::Session& s, const SheetUse& u, RowSet set, const std::shared_ptr<SheetState>& state) {
    const SectionGrid& g = sheet_grid(u);
    const SheetGeometry& at = g.geometry;
    const bool entry = u.kind == SheetKind::entry;
    const Columns cols = place_columns(g, entry);
    platform::FormSpec f;
    f.name = u.name;
    f.caption = g.caption + u.caption_suffix;
    f.options.close_box = platform::CloseBox::absent;
    f.options.minimise_button = f.options.maximise_button = false;
    if (u.kind == SheetKind::review || u.modal) f.options.modal = true;
    if (u.kind == SheetKind::review || u.maximised) f.options.placement = platform::Placement::maximised;
    auto field = [&u](const std::string& name) { return platform::FieldBinding{u.alias, name, "0.00"}; };
    int x = at.left;
    for (const std::string& key : g.keys) {
        f.boxes.push_back({key, {x, at.keys_y, at.key_width, at.box_height}, platform::FieldBinding{u.alias, key}, true});
        x += at.key_step;
    }
    add_headings(f, g, u, cols);

    // The rows.
    const int h = at.line_height;
    int y = at.lines_y;
    auto cell_at = [&](int x_of, int line_y) { return QRect(x_of, line_y + at.box_inset, at.cell_width, at.box_height); };
    // y moves down by one line for each row drawn, so a row hidden in this set leaves no gap.
    for (const SheetRow& r : g.rows) {
        if (!shows(r, set)) continue;
        if (r.kind == SheetRow::heading) {
            f.labels.push_back({r.caption, spanned(at.caption, y, h)});
            y += h + at.line_gap;
            continue;
        }
        // Letters and the line's own unit appear in the fuller sets alone; in the base set the row
        // shows its plain unit.
        const bool lettered = set != RowSet::base && !r.letter.empty();
        if (!r.caption.empty()) f.labels.push_back({r.caption, spanned(at.caption, y, h)});
        f.labels.push_back({r.number, spanned(at.line_number, y, h)});
        if (lettered) f.labels.push_back({r.letter, spanned(at.letter, y, h)});
        f.labels.push_back({lettered ? r.line_unit : r.unit, spanned(at.unit, y, h)});
        for (const SheetColumn& col : g.columns) {
            const int c = col.number;
            const QRect box_at = cell_at(cols.x.at(c), y);
            // A group row is crossed in the columns where the grid keeps neither a month nor a
            // year total. Such a cell becomes a label and has no box or binding.
            const bool crossed =
                r.kind == SheetRow::crossed || (r.kind == SheetRow::group && !g.total_month(c) && !g.total_year(c));
            if (crossed) {
                f.labels.push_back({"Х", box_at});
                continue;
            }
            platform::BoxSpec b{db::cell_name(r.row, c), box_at, field(db::cell_name(r.row, c)), true};
            b.shown_name = g.shown_name(b.name);
            // Typing is open in one case: a detail row's cell on an entry sheet, outside the
            // year-to-date columns. Everything else is computed or just shown.
            const bool typed = entry && r.kind == SheetRow::detail && col.period != db::CellPeriod::year_to_date;
            b.read_only = !typed;
            if (std::find(u.unformatted.begin(), u.unformatted.end(), b.name) == u.unformatted.end())
                b.integer_digits = u.format_digits;
            // A group's month box is read-only but still carries the rule, so touching it
            // recomputes that total's year-to-date cell.
            if (entry && u.computes && (typed || (r.kind == SheetRow::group && g.total_month(c)))) {
                const std::string row = r.row;
                b.on_touch = [row, c](platform::Form& form) { cell_rule(sheet(form), row, c); };
            }
            f.boxes.push_back(std::move(b));
        }
        if (entry)
            for (int c : g.carry_columns(r)) {
                const std::string cell = db::cell_name(r.row, c);
                // The box gets a name of its own, apart from the table cell's: row "05" and column
                // 4 give "str05_4". Its value comes from the carry map, and a cell not in the map
                // shows as 0.00.
                platform::BoxSpec b{"str" + r.row + "_" + std::to_string(c), cell_at(cols.carry_x.at(c), y),
                                    platform::VariableBinding{[state, cell] {
                                        auto it = state->carry.find(cell);
                                        return it == state->carry.end() ? std::string("0.00") : it->second.to_string();
                                    }},
                                    !u.typed_previous};
                if (u.typed_previous) {
                    // The setter captures the state and not the form, so it can be made now; it
                    // changes the carry alone, and the table's year-to-date cell follows at the
                    // next run of the row's rule.
                    std::get<platform::VariableBinding>(b.binding).set = [state, cell, shown = g.shown_name(cell),
                                                                          &s](const std::string& typed) {
                        type_previous(s, *state, cell, shown, typed);
                    };
                    // A refused value gives way to the one held.
                    b.on_touch = [](platform::Form& form) { form.refresh(); };
                }
                f.boxes.push_back(std::move(b));
            }
        y += h + at.line_gap;
    }
    if (set == RowSet::review) {
        f.labels.push_back({g.itogo_caption, spanned(at.caption, y, h)});
        f.labels.push_back({g.itogo_number, spanned(at.line_number, y, h)});
        for (std::size_t line = 0; line < g.itogo.size(); ++line) {
            f.labels.push_back({g.itogo[line].letter, spanned(at.letter, y, h)});
            f.labels.push_back({g.itogo[line].unit, spanned(at.unit, y, h)});
            for (const SheetColumn& col : g.columns) {
                const std::string name = itogo_box(line, col.number);
                // Indexing adds a default value for a missing name, which happens when the sheet
                // opened without a current record and the sums were skipped.
                f.boxes.push_back({name, cell_at(cols.x.at(col.number), y),
                                   platform::VariableBinding{[state, name] { return state->itogo[name].to_string(); }},
                                   true});
            }
            y += h + at.line_gap;
        }
    }

    // Legends, banner and buttons.
    for (int i = 0; i < u.legend_count; ++i)
        f.labels.push_back(
            {texts::sheet_escape_legend, {at.left + at.legend_step * i, y + at.legend_y, at.legend_width, at.box_height}});
    if (u.kind == SheetKind::archive_copy || u.kind == SheetKind::archive_extract)
        f.labels.push_back({"ВНИМАНИЕ !!!   ВЫ РАБОТАЕТЕ С АРХИВОМ по МО", spanned(at.banner, y + at.legend_y, at.box_height)});
    if (!u.label.empty()) f.labels.push_back({u.label, spanned(at.banner, y + at.legend_y, at.box_height)});
    y += at.buttons_y;
    // Buttons are named from 1 in the order of the use. Each callback refers to its entry in
    // u.buttons, so that list must not change while the sheet is open.
    for (std::size_t i = 0; i < u.buttons.size(); ++i) {
        const SheetButton& b = u.buttons[i];
        f.buttons.push_back({"button" + std::to_string(i + 1), b.caption,
                             {at.left + int(i) * at.button_step, y, at.button_width, at.button_height},
                             [&b](platform::Form& form) { on_button(sheet(form), b); }, b.tooltip});
    }
    // The width follows the last column but does not fall below min_width; the height follows the
    // rows actually drawn.
    f.size = {std::max(cols.right + at.right_margin, at.min_width), y + at.bottom_margin};
    f.keys[Qt::Key_Escape] = [](platform::Form& form) { escape(sheet(form)); };
    // Writing is refused when no store record was bound at opening or when the binding no longer
    // holds, so an edit cannot go to a record other than the one the sheet opened on. Uses without
    // a store area get no such guard.
    if (u.store_area) f.may_write = [state, &s, &u](platform::Form&) {
        if (state->bound && storing::still_bound(s, section_store_use(u), *state->bound)) return true;
        s.stop(storing::texts::record_changed);
        return false;
    };
    return f;
}

}  // namespace

// The carry lookup, the binding and the still-bound tests all build their store use here, so they
// agree on areas and order. The fields to be written are left to store_use.
storing::StoreUse section_store_use(const SheetUse& u) {
    if (u.form != db::Form::n1) return storing::form2_store(u.section, u.area, u.store_area, u.form);
    storing::StoreUse su;
    su.source_area = u.area;
    su.store_area = u.store_area;
    su.key_order = 4;
    return su;
}

// The base class is initialised first, so describe and row_set see the chain and state before they
// are moved into the members.
SectionSheet::SectionSheet(startup::Session& s, const SheetUse& use, Chain chain, std::shared_ptr<SheetState> state)
    : platform::Form(describe(s, use, row_set(use, chain), state), s), session_(&s), use_(&use), chain_(std::move(chain)),
      state_(std::move(state)) {
    // Must come before the opening calculations: the carry is worked out only when a record was
    // bound.
    if (use.store_area) state_->bound = storing::bound_record(s, section_store_use(use), use.alias);
    xbase::Table* t = s.areas.table(use.area);
    if (t && !t->eof()) {
        if (use.kind == SheetKind::entry && use.computes && state_->bound) carry_on_opening(*this);
        if (use.kind == SheetKind::review) review_on_opening(*this);
    }
    // Last, so that the boxes show the cells and ИТОГО sums just computed.
    refresh();
}

void SectionSheet::open_in_chain(const std::string& window) { session_->open_window(window, chain_); }

// Returns quietly, leaving the table untouched, when there is no current record or the stored
// record is no longer the one bound at opening.
void cell_rule(SectionSheet& w, const std::string& row, int column) {
    xbase::Table* t = shown_table(w);
    SheetState& st = w.state();
    if (!t || t->eof() || !st.bound || !storing::still_bound(w.edition(), section_store_use(w.use()), *st.bound)) return;
    const SectionGrid& g = w.grid();
    if (const GroupTotal* total = g.total_named(row)) {
        set_total(w, *t, *total, column, false);  // a total's own box: its year-to-date follows
    } else {
        const std::string year = db::cell_name(row, g.column(column).year_to_date);
        // A month value of 12.50 with 100.00 carried gives 112.50. The carry is added to the month
        // afresh each time, so running the rule twice changes nothing.
        set_cell(w, *t, year, cell_value(*t, db::cell_name(row, column)) + carried(w, year));
        // The total of a part, and its year-to-date cell with it.
        if (g.total_month(column))
            if (const GroupTotal* total = g.total_of(row, w.rows())) set_total(w, *t, *total, column, true);
    }
    w.refresh();
}

// The order matters: store, commit, position the next area, open the next window, release. The
// sheet's record, chain and state are read right up to the last step.
void leave(platform::Press& press, SectionSheet& w, Way way, bool by_escape) {
    startup::Session& s = w.edition();
    const SheetUse& u = w.use();
    // Comes before any change, so a refusal leaves the errors, the flags and the store as they
    // were and the sheet open.
    if (!w.state().too_wide.empty()) {
        std::string cells;
        for (const std::string& c : w.state().too_wide) cells += (cells.empty() ? "" : ", ") + w.grid().shown_name(c);
        s.stop(texts::cells_do_not_fit + cells);
        return;
    }
    if (u.empties_errors && u.kind != SheetKind::archive_extract) empty_control_errors(s);
    (u.section == 2 ? s.app.ohib_razd2 : s.app.ohib_razd3) = 0;
    // A refused store says so in its own box; the chain goes on, so that
    // nobody is trapped on a sheet without a close box.
    if (u.store_area) storing::store_bound(press, s, store_use(w, by_escape), w.state().bound);
    press.commit();
    s.areas.select(u.area);
    const std::string target = way == Way::next ? u.next : previous_window(w);
    // This table is indexed by the section number itself: from section 2, next takes entry 3 and
    // previous entry 1. It is consulted only when there is a window to open.
    if (u.report_areas && !target.empty()) stand_on_report(w, (*u.report_areas)[u.section + (way == Way::next ? 1 : -1)]);
    if (!target.empty()) w.open_in_chain(target);
    w.release();
}

// Runs the checks again on the present data instead of reading the recorded failures. It shows
// each difference, asks once, and on yes rewrites the totals of all the controls, not just the
// failed ones.
void correct_totals(SectionSheet& w) {
    startup::Session& s = w.edition();
    const SheetUse& u = w.use();
    xbase::Table* t = shown_table(w);
    if (!t || t->eof()) return;
    const std::vector<ReviewControl> controls = review_controls(w.grid());
    ControlRun run{{0, 0, 0}, {}};
    run.areas[u.section - 1] = u.area;
    for (const ReviewControl& r : controls) run.checks.push_back(r.check);
    const std::vector<Failure> failed = failed_checks(s, run);
    for (const Failure& f : failed) {
        // A failure points into run.checks, which was filled in the order of controls, so its
        // offset finds the matching control. run.checks must not grow between the run and this
        // loop, or the pointers would no longer hold.
        const auto& r = controls[std::size_t(f.check - run.checks.data())];
        s.ui.message_box({r.correction + xbase::str(f.check->difference(f.left, f.right), 15, 2),
                          "ВНИМАНИЕ !!!!  ОШИБКА РАСЧЕТА !!!!!(нажм.кл.)", platform::Icon::stop});
    }
    if (failed.empty()) {
        w.refresh();
        return;
    }
    const std::string n = std::to_string(u.section);
    if (s.ui.message_box({"ВНИМАНИЕ !!! БУДЕТЕ ИСПРАВЛЯТЬ ОШИБКИ В РАЗДЕЛЕ №" + n, "ВНИМАНИЕ !!!!(нажм.кл.)",
                          platform::Icon::stop, platform::Buttons::yes_no}) != platform::Answer::yes) {
        s.ui.message_box({w.grid().correction_refused, "ВНИМАНИЕ !!!! (нажм.кл.)", platform::Icon::stop});
        return;
    }
    // All four totals or none: a sum that does not fit its field leaves every
    // total as it was (the review's cells take no typing, so nothing is kept
    // back for the user to mend).
    std::vector<std::pair<std::string, Decimal>> totals;
    std::string too_wide;
    // Sums are all taken before the first replace, so the reverse order decides only the order of
    // the writes and of the names in the refusal box.
    for (auto r = controls.rbegin(); r != controls.rend(); ++r) {
        Decimal total(0, 2);
        // A total whose field the table lacks is left out of the list, so the replace below meets
        // existing fields only.
        if (!t->has_field(r->total)) continue;
        for (const std::string& p : r->parts) total = total + cell_value(*t, p);
        const xbase::FieldDescriptor& d = t->field(r->total);
        if (!xbase::format_field_number(total, d.width, d.decimals))
            too_wide += (too_wide.empty() ? "" : ", ") + w.grid().shown_name(r->total);
        totals.emplace_back(r->total, total);
    }
    if (!too_wide.empty()) {
        s.stop(std::string(texts::totals_do_not_fit) + too_wide);
        return;
    }
    for (const auto& [cell, total] : totals) t->replace(cell, total);
    s.ui.message_box({"ОШИБКИ В РАЗДЕЛЕ №" + n + " ИСПРАВЛЕНЫ !!!", "ВНИМАНИЕ !!!! (нажм.кл.) ", platform::Icon::question});
    w.refresh();
}

// The pointer form of any_cast gives null when nothing, or something of another type, was handed
// over; it does not throw, so any window may open a sheet.
Chain handed_chain(const startup::Session& s) {
    const Chain* c = std::any_cast<Chain>(&s.windows.handed());
    return c ? *c : Chain{};
}

// The openers keep references to the entries of sheet_uses(), which must therefore live as long as
// the registered windows. Each opening makes a new sheet with a fresh state, so no carry or
// refused cell passes from one opening to the next.
void register_section_sheets(startup::Session& s) {
    for (const SheetUse& u : sheet_uses()) {
        auto open = [&s, &u] {
            Chain chain = handed_chain(s);
            // A use with its own chain overrides both flags of the handed one, while the report
            // name is still taken from the chain handed over.
            if (u.own_chain) chain = {u.own_chain->with_sub_rows, u.own_chain->region_total, chain.report_name};
            // An extract starts at its first record. This has to happen before the sheet is made,
            // because the constructor works on the current record.
            if (u.kind == SheetKind::archive_extract) {
                s.areas.select(u.area);
                if (xbase::Table* t = s.areas.table(u.area)) t->go_top();
            }
            return new SectionSheet(s, u, std::move(chain), std::make_shared<SheetState>());
        };
        s.windows.add(u.name, open);
        // The other names share the same opener, so the form carries u.name whichever name opened
        // it.
        for (const std::string& other : u.also_named) s.windows.add(other, open);
    }
}

}  // namespace sections
