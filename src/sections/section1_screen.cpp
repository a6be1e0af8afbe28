/*
 * Turns a Section1Use record and its grid into a working window, and carries out that window's
 * keys and buttons. describe() lays out labels, boxes and buttons from the two. The constructor
 * then binds the record that a storing use may write. On Esc, next sheet and emergency exit, a
 * storing screen without a step of its own commits the typed bytes first, then opens a press,
 * stores and commits the press, and only then leaves or stays. Uses whose store_area is 0 skip the
 * commit and the store. The handlers share the session's selected area and the ohib_razd1 flag.
 */
#include "section1_screen.h"

#include "archive_lookup.h"
#include "control_errors.h"
#include "section_sheet.h"
#include "texts.h"

#include "db/keys.h"
#include "db/registers.h"
#include "db/work_area_map.h"
#include "platform/press.h"
#include "platform/typed_number.h"
#include "startup/app_binding.h"
#include "xbase/text.h"

#include <QLineEdit>

#include <algorithm>

namespace sections {
namespace {

using startup::AppState;

bool listed(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The cast is unchecked. It holds because describe() attaches these handlers and only the
// Section1Screen constructor calls describe().
Section1Screen& screen(platform::Form& f) { return static_cast<Section1Screen&>(f); }

// The error table's area is selected before the list opens. A button without a window name falls
// back to form_lpu_ohib.
void show_errors(Section1Screen& w, const Section1Button& b) {
    startup::Session& s = w.edition();
    s.areas.select(db::area::control_errors);
    s.open_window(b.window.empty() ? "form_lpu_ohib" : b.window);
    // Runs after the window is open, so section 1 and not the error table is the area left
    // selected.
    if (w.use().error_list_selects_section1) s.areas.select(w.use().areas[1]);
    s.windows.refresh_active();
}

void print(Section1Screen& w, const Section1Button& b) {
    startup::Session& s = w.edition();
    // The button's own layouts win over the use's. The print button of form_smo_01 brings
    // forma_cmo_01 to forma_cmo_03, although its use has no print_layouts.
    const std::vector<std::string>& layouts = b.layouts.empty() ? w.use().print_layouts : b.layouts;
    if (layouts.empty()) {
        s.ui.message_box({"ЗАКРЫТО !!!", "ВНИМАНИЕ !!!!!", platform::Icon::stop});
        return;
    }
    // The layouts name the sections' working tables; a screen over copies
    // (a package, the archive) prints the report it shows.
    std::map<std::string, int, std::less<>> shown;
    // Six names are mapped, two per section: for n = 2 both r_2_0 and rr_2_0 lead to
    // w.use().areas[2].
    for (int n = 1; n <= 3; ++n)
        for (const char* family : {"r_", "rr_"}) shown[family + std::to_string(n) + "_0"] = w.use().areas[n];
    s.report_tables = std::move(shown);
    // The table mapping is session state, so it is cleared on success and on a throw alike. Left
    // behind, it would send a later report to this screen's tables.
    try {
        for (const std::string& layout : layouts) s.preview_report(layout);
    } catch (...) {
        s.report_tables.clear();
        throw;
    }
    s.report_tables.clear();
}

// The layouts of the form 14-Ф application read these variables of its
// report header, empty here.
void print_form14(Section1Screen& w, const Section1Button& b) {
    startup::Session& s = w.edition();
    // The assignment replaces the whole set, so variables put there by an earlier report do not
    // reach these layouts.
    s.report_variables = {{"sumfio", ""}, {"rab07", ""}, {"strdolj", ""}, {"nomdog", "      "}, {"kolzap", "0"}};
    // Both conditions are needed: a button without fund_layouts prints its ordinary layouts at the
    // fund too, as the forma_f14_04_02 button does.
    const bool fund = s.app.kod0 == startup::fund_code && !b.fund_layouts.empty();
    for (const std::string& layout : fund ? b.fund_layouts : b.layouts)
        s.preview_report(layout, s.folders.root / texts::form14_program_folder);
}

// The switch names every Action and has no default, so a new Action needs its own case here or its
// button does nothing.
void on_button(Section1Screen& w, const Section1Button& b) {
    switch (b.action) {
        case Action::error_list: return show_errors(w, b);
        case Action::next_sheet: return next_sheet(w, b.caption);
        case Action::emergency_exit: return emergency_exit(w, b.caption);
        case Action::print: return print(w, b);
        case Action::print_form14: return print_form14(w, b);
        case Action::archive: return take_from_archive(w.edition(), "form_lpu_01lpu_146a", b.caption, w.report_name());
        case Action::open_beside:
            w.edition().open_window(b.window);
            w.edition().windows.refresh_active();
            return;
        case Action::nothing: return;
    }
}

// The handlers keep references to u and to its buttons, so the use must outlive the form. The uses
// of section1_uses() do, being elements of a static list.
platform::FormSpec describe(startup::Session& s, const Section1Use& u, const std::string& report_name) {
    const Section1Grid& g = u.grid();
    const Section1Geometry& at = g.geometry;
    platform::FormSpec f;
    f.name = u.name;
    f.caption = g.caption;
    f.options.close_box = u.close_box;
    f.options.minimise_button = f.options.maximise_button = false;
    if (u.maximised) f.options.placement = platform::Placement::maximised;

    // The header.
    auto field = [&u](const std::string& name) { return platform::FieldBinding{u.alias, name}; };
    for (const KeyBox& k : g.keys) {
        // The label ends label_gap short of its box: with label_x 10, box_x 60 and a gap of 4 it
        // is 46 wide.
        f.labels.push_back({k.caption, {k.label_x, at.keys_y, k.box_x - k.label_x - at.label_gap, at.box_height}});
        f.boxes.push_back({k.field, {k.box_x, at.keys_y, k.box_width, at.box_height}, field(k.field), true});
    }
    if (g.version_length > 0) {
        platform::BoxSpec ver{"ver", g.version, field("ver"), true};
        ver.max_length = g.version_length;
        f.boxes.push_back(std::move(ver));
    }
    f.labels.push_back({g.month_name.caption, g.month_name.label});
    f.boxes.push_back({"mes_2008", g.month_name.box, startup::bind(s, &AppState::mes_2008), true});
    if (u.recipient_box) {
        f.labels.push_back({g.recipient.caption, g.recipient.label});
        f.boxes.push_back({"naim_fil", g.recipient.box, startup::bind(s, &AppState::naim_fil), true});
    }
    QRect name = g.name;
    // The name box gives up width so that the balance box fits beside it.
    if (u.balance_box) name.setWidth(g.name_beside_balance);
    // The lambda holds its own copy of the name, so a later change of naim0 in the session does
    // not alter what this box shows.
    f.boxes.push_back({"name", name, platform::VariableBinding{[report_name] { return report_name; }}, true});
    if (u.balance_box)
        f.boxes.push_back({"ostkon", g.balance, platform::VariableBinding{[&s] { return s.app.ostkon.to_string(); }, {}}, true});

    // The table: headings, then one line per row.
    const TableColumn* columns[] = {&g.caption_column, &g.number_column, &g.value_column, &g.note_column};
    for (const TableColumn* c : columns) f.labels.push_back({c->heading, {c->x, at.table_y, c->width, at.heading_height}});
    for (const TableColumn* c : columns)
        f.labels.push_back({c->number, {c->x, at.table_y + at.heading_height, c->width, at.numbers_height}});
    auto in = [](const TableColumn& c, int y, int height) { return QRect(c.x, y, c.width, height); };
    int y = at.lines_y;
    for (const Section1Row& r : g.rows) {
        // A row with an empty row code is a subheading: it gets its caption and the subheading
        // height, but no number and no box.
        const bool heading = r.row.empty();
        const int h = heading ? at.subheading_height : at.line_height;
        f.labels.push_back({u.row03_two_blanks && !r.variant.empty() ? r.variant : r.caption, in(g.caption_column, y, h)});
        if (!heading) f.labels.push_back({r.number, in(g.number_column, y, h)});
        if (!heading && r.box) {
            const std::string cell = g.cell(r.row);
            platform::BoxSpec b{cell, in(g.value_column, y + at.box_inset, at.box_height), platform::FieldBinding{u.alias, cell, "0.00"}};
            b.shown_name = g.shown_name(cell);
            // Any one of three things locks the box: the use as a whole, a sum the grid holds for
            // the row, or the use's own list.
            b.read_only = u.read_only || g.sum_of(r.row) || listed(u.read_only_rows, r.row);
            // A row missing from digits keeps the default of BoxSpec.
            if (auto d = u.digits.find(r.row); d != u.digits.end()) b.integer_digits = d->second;
            const std::vector<const RowSum*> sums = g.sums_with(r.row);
            // Only boxes that take typing start a sum. A total that is itself a part is locked and
            // gets no handler here; recompute_sum() passes its change on. The captured vector
            // holds pointers, so the grid's sums must stay in place while the form lives.
            if (!sums.empty() && !b.read_only && u.computes_sums) b.on_touch = [sums](platform::Form& form) {
                for (const RowSum* sum : sums) recompute_sum(screen(form), *sum);
            };
            f.boxes.push_back(std::move(b));
        }
        // After the loop y stands below the last line, and the legend, the buttons and the form's
        // height are all measured from it.
        y += h + at.line_gap;
    }
    for (int i = 0; i < u.legend_count; ++i)
        f.labels.push_back({u.legend, {at.left + at.legend_step * i, y + at.legend_y, at.legend_width, at.box_height}});

    // The buttons.
    const int per_line = at.buttons_per_line, step = at.button_width + at.button_gap, line = at.button_height + at.button_gap;
    for (std::size_t i = 0; i < u.buttons.size(); ++i) {
        const Section1Button& b = u.buttons[i];
        // Buttons fill a line from the left and then wrap: with four per line, index 5 gives
        // column 1 of the second line.
        const QRect place(at.left + int(i % per_line) * step, y + at.buttons_y + int(i / per_line) * line, at.button_width,
                          at.button_height);
        f.buttons.push_back({"button" + std::to_string(i + 1), b.caption, place,
                             [&b](platform::Form& form) { on_button(screen(form), b); }, b.tooltip});
    }
    // Division rounded up: five buttons at four per line give (5 + 3) / 4 = 2 lines, and no
    // buttons give 0.
    const int lines = int((u.buttons.size() + per_line - 1) / per_line);
    f.size = {at.width, y + at.buttons_y + lines * line + at.bottom_margin};
    f.keys[Qt::Key_Escape] = [](platform::Form& form) { escape(screen(form)); };
    // Set for storing uses only. When the area has left the bound record, the write is refused
    // with a message, so typed values cannot land in another record.
    if (u.store_area) f.may_write = [](platform::Form& form) {
        Section1Screen& w = screen(form);
        if (w.still_bound()) return true;
        w.edition().stop(storing::texts::record_changed);
        return false;
    };
    return f;
}

// The opening step of the package and archive views: their section 1 table
// at its first record; of the earlier screen of form N-2: the balance of the
// organisation shown, and its table on the first record of its key.
void opening_step(startup::Session& s, const Section1Use& u) {
    xbase::Table* t = s.areas.table(u.areas[1]);
    // The area is selected even when its table is not there; only the move to the first record
    // needs the table.
    if (u.goes_top_on_opening) {
        s.areas.select(u.areas[1]);
        if (t) t->go_top();
    }
    if (!u.balance_from_register) return;
    // Zeroed before the checks, so that a missing table, register or register row leaves zero and
    // not the balance of an organisation shown earlier.
    s.app.ostkon = xbase::Decimal();
    xbase::Table* reg = s.areas.table(db::area::lpu_register);
    if (!t || t->eof() || !reg) return;
    if (const auto row = db::look_up(*reg, db::Register::lpu, t->text("lpu_cod"))) s.app.ostkon = row->balance;
    // The key is built while the table still stands on the shown record, and order 1 is chosen
    // before the seek because a seek searches the order in force.
    const std::string key = db::lpu_period_key(t->text("lpu_cod"), t->text("god_0"), t->text("kvart"), t->text("mes_0"));
    t->select_order(1);
    t->seek(key);
}

// The form in the grid's layout picks the kind of store. store_notices is looked at only for forms
// other than N-1.
storing::StoreUse store_use(const Section1Use& u) {
    const db::Form form = u.grid().layout->form;
    if (form != db::Form::n1) {
        storing::StoreUse su = storing::form2_store(1, u.areas[1], u.store_area, form);
        if (u.store_notices) {
            su.corrected_text = u.store_notices->corrected;
            su.entered_text = u.store_notices->entered;
            su.notice_ms = u.store_notices->ms;
        }
        return su;
    }
    storing::StoreUse su = storing::section1_store(u.areas[1], u.store_area);
    if (!u.stores_shown_cells) return su;
    // The field list is replaced, not extended: data_ras plus one cell for each row that is not a
    // subheading, so cells the screen does not show are left out of it.
    su.stamp_version = false;
    su.data_fields = {"data_ras"};
    for (const Section1Row& r : u.grid().rows)
        if (!r.row.empty()) su.data_fields.push_back(u.grid().cell(r.row));
    return su;
}

}  // namespace

// The base class is built first, so describe() reads report_name before it is moved into the
// member. store_use_ must be ready before the body binds the record.
Section1Screen::Section1Screen(startup::Session& s, const Section1Use& use, std::string report_name)
    : platform::Form(describe(s, use, report_name), s), session_(&s), use_(&use), report_name_(std::move(report_name)),
      store_use_(store_use(use)) {
    if (stores()) bound_ = storing::bound_record(s, store_use_, use.alias);
}

// A screen that stores nothing never gets a bound record, so this is false for it.
bool Section1Screen::still_bound() const {
    return bound_ && storing::still_bound(*session_, store_use_, *bound_);
}

// Committed before the store, so that a store is never followed by a commit
// of the working record that fails and takes the typed values back with it.
// The failed commit has put the record's old bytes back; the typed ones are
// held in it again, as the boxes still show them, for the next try.
void Section1Screen::commit_typed() {
    xbase::Table* t = session_->areas.table(store_use_.source_area);
    if (!t || !t->uncommitted() || !still_bound()) return;
    // Record number and bytes are taken before the commit, because afterwards the record may hold
    // its old bytes again. The explicit length copies the whole record, zero bytes included.
    const std::uint32_t record = t->recno();
    const std::string typed(t->record().bytes(), t->header().record_length);
    try {
        t->commit();
    } catch (...) {
        // The bytes go back only while the table stands on the same record; anywhere else they
        // would overwrite a different one. The rethrow then stops the caller before it opens its
        // press.
        if (!t->eof() && t->recno() == record) t->replace_record(typed);
        throw;
    }
}

// Works on a copy, so the emergency texts do not linger in store_use_ for a later ordinary store.
storing::StoreUse Section1Screen::use_for(bool emergency) const {
    storing::StoreUse su = store_use_;
    if (emergency && use_->emergency_notices) {
        su.corrected_text = use_->emergency_notices->corrected;
        su.entered_text = use_->emergency_notices->entered;
        su.notice_ms = use_->emergency_notices->ms;
    }
    return su;
}

// False means the store was refused. Esc and next sheet then stay on the screen, while the
// emergency exit ignores the result.
bool Section1Screen::store(platform::Press& press, bool emergency) {
    return storing::store_bound(press, *session_, use_for(emergency), bound_);
}

// Adds up the parts, writes the total and then climbs to the sums that contain that total. The
// grid's sums must not form a circle, or the recursion would not end.
void recompute_sum(Section1Screen& w, const RowSum& sum) {
    startup::Session& s = w.edition();
    const Section1Grid& g = w.use().grid();
    const std::string total = g.cell(sum.total);
    xbase::Table* t = s.areas.find(w.use().alias);
    if (!t || t->eof() || !t->has_field(total) || (w.stores() && !w.still_bound())) return;
    // The boxes as they show now: a box being left has not written yet.
    auto shown = [&](const std::string& field) {
        // Text that is no number falls back to the value in the table, and to zero when the table
        // lacks the field.
        auto n = platform::typed_number(w.box(field)->text().toStdString());
        return n ? *n : t->has_field(field) ? t->number(field) : xbase::Decimal();
    };
    xbase::Decimal value;
    for (const std::string& part : sum.parts) value = value + shown(g.cell(part));
    const xbase::FieldDescriptor& d = t->field(total);
    // Checked before writing. In a field of width 5 with 2 decimals 99.99 fits, but 100.00 needs
    // six characters: the old total stays and the sums above it are not touched.
    if (!xbase::format_field_number(value, d.width, d.decimals)) {
        s.stop(std::string(texts::sum_does_not_fit) + g.shown_name(total));
        return;
    }
    t->replace(total, value);
    // The box must be set before the sums above are worked out, since they read this total from
    // its box and not from the table.
    w.box(total)->setText(QString::fromStdString(xbase::trim(t->text(total))));
    // A total that is a part of another: that one follows.
    for (const RowSum* next : g.sums_with(sum.total)) recompute_sum(w, *next);
}

// Runs the controls, stores, and leaves only if both allow it. A use with its own escape_step does
// none of this.
void escape(Section1Screen& w) {
    startup::Session& s = w.edition();
    const Section1Use& u = w.use();
    if (u.escape_step) return u.escape_step(w);
    // The controls' failures and the store are one press; what was typed is
    // the working record's before it. A cell that holds no number ends the
    // handler before anything is stored.
    if (w.stores()) w.commit_typed();
    platform::Press press(s, texts::escape_legend);
    const int failures = run_controls(press, s, {{u.areas[1], u.areas[2], u.areas[3]}, u.checks(), u.cross_values});
    // In the list of uses only form_lpu_01lpu_146aa sets this. It stores nothing, so no bound
    // record is lost by the move.
    if (u.section1_to_first_after_run)
        if (xbase::Table* t = s.areas.table(u.areas[1])) t->go_top();
    const bool refused = w.stores() && !w.store(press);
    // Committed even after a refused store, so what the controls wrote in this press is kept.
    press.commit();
    if (refused) {
        // The screen stays open here and controls_passed() is not reached, so the flag is set from
        // the failure count directly.
        s.app.ohib_razd1 = failures > 0 ? 1 : 0;
        return;
    }
    if (controls_passed(s, failures, u.decision_ms)) w.release();
    if (!w.stores()) s.areas.select(u.areas[1]);
}

void next_sheet(Section1Screen& w, const std::string& caption) {
    startup::Session& s = w.edition();
    if (w.use().next_step) return w.use().next_step(w, caption);
    // No controls run on this path, so the flag of an earlier Esc is cleared.
    s.app.ohib_razd1 = 0;
    if (w.stores()) w.commit_typed();
    {
        // The error table emptied and the store: one press, ended before
        // the sheet opens.
        platform::Press press(s, caption);
        empty_control_errors(s);
        const bool refused = w.stores() && !w.store(press);
        press.commit();
        // On a refused store the sheet does not open and the screen stays, but the error table has
        // already been emptied.
        if (refused) return;
    }
    // The sheet opens while this screen still exists, because the chain takes the report name from
    // it; the release comes after.
    open_in_chain(w, w.use().next_sheet);
    w.release();
    s.windows.refresh_active();
}

void open_in_chain(Section1Screen& w, const std::string& window) {
    w.edition().open_window(window, Chain{.report_name = w.report_name()});
}

// Leaves without running controls. A commit_typed() that throws still ends it before the press
// opens and before the release.
void emergency_exit(Section1Screen& w, const std::string& caption) {
    startup::Session& s = w.edition();
    if (w.use().emergency_step) return w.use().emergency_step(w, caption);
    const bool as_escape = w.use().emergency_as_escape;
    if (as_escape) s.app.ohib_razd1 = 0;
    if (w.stores()) w.commit_typed();
    {
        platform::Press press(s, caption);
        empty_control_errors(s);
        // A refused store is said in its own box; the window is left all the
        // same, since this is the way out that keeps nothing from being
        // trapped.
        if (w.stores()) w.store(press, true);
        press.commit();
    }
    // Shown once the press is committed, so the press is not held open while the box waits.
    if (!as_escape)
        s.ui.message_box({texts::emergency_exit, texts::attention_title,
                          platform::Icon::stop, platform::Buttons::ok, false, w.use().emergency_ms});
    w.release();
}

Section1Screen* open_section1_screen(startup::Session& s, const Section1Use& u) {
    // The name as the screen opens: the register or view that opened it
    // gives the edition's own organisation back as it is done, the screen
    // and its chain go on naming the report's.
    const std::string name = handed_chain(s).report_name.value_or(u.reviewed_name ? s.app.naim0_1 : s.app.naim0);
    // The opening step must come before the constructor, which binds the record the table stands
    // on at that moment.
    if (u.opening) u.opening(s, u);
    else opening_step(s, u);
    return new Section1Screen(s, u, name);
}

// The lambdas keep references to the session and to elements of the static list, so both must live
// as long as the registry may call them.
void register_section1_screens(startup::Session& s) {
    for (const Section1Use& u : section1_uses()) s.windows.add(u.name, [&s, &u] { return open_section1_screen(s, u); });
}

}  // namespace sections
