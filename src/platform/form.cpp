/*
 * Builds a window from a FormSpec and keeps its controls in step with the tables and variables
 * they are bound to. The constructor makes the controls and connects their signals, refresh reads
 * values through the session's work areas into them, and store writes a box back, for a field then
 * showing what the table holds. Connections and the event filter keep pointers or references into
 * spec_, so its lists must not change once the form is built. The descriptor's event and key
 * handlers go through run, which turns an exception into a stop box.
 */
#include "form.h"

#include "field_text.h"
#include "guard.h"
#include "session.h"
#include "texts.h"
#include "typed_number.h"

#include "xbase/error.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace platform {
namespace {

// A key that changes what a box holds: a character, or one that deletes.
bool edits(const QEvent* e) {
    // Shift alone carries no text, and Tab or Enter carries a control character, so none of them
    // counts as an edit.
    if (e->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<const QKeyEvent*>(e);
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) return true;
    return !key->text().isEmpty() && key->text().at(0).isPrint();
}

QString q(const std::string& s) { return QString::fromStdString(s); }

// The digits before the point of a number text, its sign not counted.
int integer_digits(std::string_view number) {
    // "-12.50" gives 2 and "0.5" gives 1. Counting stops at an exponent too, so its digits are not
    // taken for integer ones.
    int n = 0;
    for (char c : number) {
        if (c == '.' || c == 'e' || c == 'E') break;
        if (c >= '0' && c <= '9') ++n;
    }
    return n;
}

// Draws a line under each cell: a grid has row lines and no column lines.
class RowLines : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
};

QTableWidget* make_grid(const GridSpec& g, QWidget* parent) {
    auto* t = new QTableWidget(parent);
    t->setObjectName(q(g.name));
    t->setGeometry(g.geometry);
    t->setColumnCount(int(g.columns.size()));
    QStringList headers;
    for (const GridColumn& c : g.columns) headers << q(c.header);
    t->setHorizontalHeaderLabels(headers);
    t->horizontalHeader()->setFixedHeight(g.header_height);
    t->horizontalHeader()->setVisible(g.header_height > 0);
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setShowGrid(false);
    // A view does not own its delegate; with the table as parent it is deleted along with it.
    t->setItemDelegate(new RowLines(t));
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return t;
}

// The current record of `t` as the grid's last row, its number kept with
// the row's first item.
void add_row(QTableWidget* grid, const GridSpec& g, const xbase::Table& t, const DateSettings& dates) {
    const int row = grid->rowCount();
    grid->insertRow(row);
    const xbase::Record r = t.record();
    const std::optional<QColor> colour = g.text_colour ? std::optional(g.text_colour(r)) : std::nullopt;
    for (std::size_t c = 0; c < g.columns.size(); ++c) {
        const std::string& field = g.columns[c].field;
        // A field the table lacks still gets an empty item, so the first column has somewhere to
        // keep the record number whatever the table's layout.
        auto* item = new QTableWidgetItem(t.has_field(field) ? q(field_text(r, t.field(field), dates)) : QString());
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (colour) item->setForeground(*colour);
        if (c == 0) item->setData(Qt::UserRole, QVariant::fromValue(t.recno()));
        grid->setItem(row, int(c), item);
    }
}

// Row -1, which Qt reports when there is no current cell, gives no record.
std::optional<std::uint32_t> record_of_row(const QTableWidget* grid, int row) {
    const QTableWidgetItem* item = row >= 0 ? grid->item(row, 0) : nullptr;
    if (!item) return std::nullopt;
    return item->data(Qt::UserRole).value<std::uint32_t>();
}

void size_columns(QTableWidget* grid, const GridSpec& g) {
    // The margin is the one Qt's item delegates leave on both sides of a text. With a frame margin
    // of 2, 20 wrapped characters averaging 7 pixels make a column of 20 * 7 + 2 * 3 = 146 pixels.
    const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    for (std::size_t c = 0; c < g.columns.size(); ++c) {
        const int wrap = g.columns[c].wrap_chars;
        if (wrap > 0)
            grid->setColumnWidth(int(c), grid->fontMetrics().averageCharWidth() * wrap + margins);
        else
            grid->resizeColumnToContents(int(c));
    }
    // Rows come after columns, since the height of a wrapped text depends on its column's final
    // width.
    grid->resizeRowsToContents();
}

// The rows are read by moving the table itself (its order and the visibility
// of deleted records decide them), so the record it was on is gone back to:
// another window may be working on it.
void fill_grid(QTableWidget* grid, const GridSpec& g, xbase::WorkAreas& areas, const DateSettings& dates) {
    const QSignalBlocker quiet(grid);  // refilling is not the person moving the cursor
    // Read before the rows are cleared, which loses the current cell. Without one the column is
    // -1, taken here as the first.
    const int column = std::max(grid->currentColumn(), 0);
    grid->setRowCount(0);
    xbase::Table* t = areas.find(g.alias);
    if (!t) return;  // a closed area shows an empty grid
    // End of file is remembered apart from the number, because a table found there has no record
    // to go back to; the loop below ends at end of file and so leaves it as it was.
    const bool was_eof = t->eof();
    const std::uint32_t was = t->recno();
    // Stays -1 when the walk does not meet the old record, for instance because it is hidden; the
    // grid then gets no cursor, but the table still returns to that record.
    int current = -1;
    for (t->go_top(); !t->eof(); t->skip()) {
        if (!was_eof && t->recno() == was) current = grid->rowCount();
        add_row(grid, g, *t, dates);
    }
    if (!was_eof) t->go_to(was);
    size_columns(grid, g);
    if (g.follows_record && current >= 0) {
        grid->setCurrentCell(current, column);
        grid->scrollToItem(grid->item(current, column));
    }
}

}  // namespace

// The base class is initialised first, so it reads the name and options before the descriptor is
// moved into spec_.
Form::Form(FormSpec descriptor, Session& session)
    : Window(descriptor.name, descriptor.options, session.windows), spec_(std::move(descriptor)), session_(&session) {
    setWindowTitle(q(spec_.caption));
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    page_ = new QWidget;
    page_->setFixedSize(spec_.size);
    scroll_->setWidget(page_);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(scroll_);
    resize(spec_.size);
    for (const LabelSpec& l : spec_.labels) {
        auto* label = new QLabel(q(l.text), page_);
        label->setGeometry(l.geometry);
        label->setWordWrap(true);
    }
    for (const BoxSpec& b : spec_.boxes) {
        auto* e = new QLineEdit(page_);
        e->setObjectName(q(b.name));
        e->setGeometry(b.geometry);
        e->setReadOnly(b.read_only);
        e->setToolTip(q(b.tooltip));
        if (b.password) {
            e->setEchoMode(QLineEdit::Password);
            e->setStyleSheet("lineedit-password-character: 42");
        }
        // The later limit wins: a variable 10 wide with max_length 4 takes 4 characters. A field's
        // width is not set here but in refresh, which reads it from the open table.
        if (auto* v = std::get_if<VariableBinding>(&b.binding); v && v->width > 0) e->setMaxLength(v->width);
        if (b.max_length > 0) e->setMaxLength(b.max_length);
        if (!b.read_only)
            connect(e, &QLineEdit::editingFinished, this, [this, &b, e] {
                if (e->isModified()) run([&] { store(b, e); });  // a box left untouched keeps what it shows
            });
        if (b.on_enter) connect(e, &QLineEdit::returnPressed, this, [this, &b] { run([&] { b.on_enter(*this); }); });
        if (b.on_touch || b.typed_as || (!b.read_only && std::holds_alternative<FieldBinding>(b.binding))) {
            e->installEventFilter(this);
            watched_[e] = &b;
        }
        boxes_[b.name] = e;
    }
    for (const ButtonSpec& b : spec_.buttons) {
        auto* p = new QPushButton(q(b.caption), page_);
        p->setObjectName(q(b.name));
        p->setGeometry(b.geometry);
        p->setToolTip(q(b.tooltip));
        // In a dialog an auto-default button can take an Enter pressed in a box as its own click.
        p->setAutoDefault(false);
        connect(p, &QPushButton::clicked, this, [this, &b] {
            if (b.on_click) run([&] { b.on_click(*this); });
        });
        buttons_[b.name] = p;
    }
    for (const OptionGroupSpec& g : spec_.option_groups) {
        auto* box = new QGroupBox(page_);
        box->setObjectName(q(g.name));
        box->setGeometry(g.geometry);
        auto* layout = new QVBoxLayout(box);
        auto* group = new QButtonGroup(box);
        for (std::size_t i = 0; i < g.options.size(); ++i) {
            auto* r = new QRadioButton(q(g.options[i].caption), box);
            r->setToolTip(q(g.options[i].tooltip));
            layout->addWidget(r);
            // The button's id is its index in the options, the same 0-based number that the
            // group's get returns and on_choose receives.
            group->addButton(r, int(i));
        }
        // idClicked comes from a click and not from setChecked, so refresh can show the current
        // choice without running on_choose.
        connect(group, &QButtonGroup::idClicked, this, [this, &g](int id) {
            if (g.on_choose) run([&] { g.on_choose(*this, id); });
        });
        groups_[g.name] = group;
    }
    for (const GridSpec& g : spec_.grids) {
        QTableWidget* grid = make_grid(g, page_);
        grids_[g.name] = grid;
        if (g.on_enter) {
            grid->installEventFilter(this);
            grids_with_enter_[grid] = &g;
        }
        // This signal also fires for a move within one row, so on_move can run while the record
        // stays the same. fill_grid blocks the grid's signals while it refills, otherwise clearing
        // and filling rows would move the table under its own loop.
        if (g.follows_record)
            connect(grid, &QTableWidget::currentCellChanged, this, [this, &g, grid](int row, int, int, int) {
                run([&] {
                    xbase::Table* t = session_->areas.find(g.alias);
                    const auto record = record_of_row(grid, row);
                    if (!t || !record) return;
                    t->go_to(*record);
                    if (g.on_move) g.on_move(*this);
                });
            });
    }
    for (const CheckBoxSpec& c : spec_.check_boxes) {
        auto* box = new QCheckBox(q(c.caption), page_);
        box->setObjectName(q(c.name));
        box->setGeometry(c.geometry);
        check_boxes_[c.name] = box;
    }
    // Runs after all the controls are made, since refresh looks each one up by name with at(),
    // which throws for a missing one.
    refresh();
    // The window opens ready for typing: its first box that takes it has the
    // focus (a window that wants it elsewhere sets it after this).
    for (const BoxSpec& b : spec_.boxes)
        if (!b.read_only) {
            QLineEdit* e = boxes_.at(b.name);
            e->setFocus(Qt::OtherFocusReason);
            given_focus_ = e;
            break;
        }
}

QSize Form::fitted_size(const QSize& most) const {
    const QSize page = page_->size();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
    // One scroll bar takes room that may force the other. With a page of 990 by 600, a limit of
    // 1000 by 590 and a bar of 16, the height needs a vertical bar, 990 + 16 passes 1000, so a
    // horizontal bar is needed too; 1006 by 616 is then cut to the limit.
    bool across = page.width() > most.width(), down = page.height() > most.height();
    if (down && page.width() + bar > most.width()) across = true;
    if (across && page.height() + bar > most.height()) down = true;
    return QSize(page.width() + (down ? bar : 0), page.height() + (across ? bar : 0)).boundedTo(most);
}

bool Form::run(const std::function<void()>& handler) { return guarded(session_->ui, handler); }

// The named lookups give null for an unknown name, so a caller must check before use. The maps
// compare with std::less<>, which lets a string_view be looked up without making a string.
QLineEdit* Form::box(std::string_view name) const {
    auto it = boxes_.find(name);
    return it == boxes_.end() ? nullptr : it->second;
}

QPushButton* Form::button(std::string_view name) const {
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : it->second;
}

QButtonGroup* Form::option_group(std::string_view name) const {
    auto it = groups_.find(name);
    return it == groups_.end() ? nullptr : it->second;
}

QTableWidget* Form::grid(std::string_view name) const {
    auto it = grids_.find(name);
    return it == grids_.end() ? nullptr : it->second;
}

QCheckBox* Form::check_box(std::string_view name) const {
    auto it = check_boxes_.find(name);
    return it == check_boxes_.end() ? nullptr : it->second;
}

std::string Form::shown(const BoxSpec& b) const {
    if (auto* v = std::get_if<VariableBinding>(&b.binding)) return v->get ? v->get() : std::string();
    const auto& f = std::get<FieldBinding>(b.binding);
    xbase::Table* t = session_->areas.find(f.alias);
    if (!t) return "";  // a closed area shows blanks
    if (!t->has_field(f.field)) return f.absent;
    std::string text = field_text(t->record(), t->field(f.field), session_->dates);
    // The asterisks fill the whole format: with 3 integer digits and 2 decimals, 1234.50 shows as
    // six of them, 3 + 2 + 1 for the point. Without decimals there is no point to count, so three
    // are shown.
    if (b.integer_digits > 0 && integer_digits(text) > b.integer_digits) {
        const xbase::FieldDescriptor& d = t->field(f.field);
        return std::string(std::size_t(b.integer_digits + (d.decimals ? d.decimals + 1 : 0)), '*');
    }
    return text;
}

// Overwrites the text of each box, including typing not yet stored, so a box being edited has to
// be stored before this is called if its text matters.
void Form::refresh() {
    for (const BoxSpec& b : spec_.boxes) {
        QLineEdit* e = boxes_.at(b.name);
        if (auto* f = std::get_if<FieldBinding>(&b.binding)) {
            xbase::Table* t = session_->areas.find(f->alias);
            if (t && t->has_field(f->field)) {
                // The limit is set before the text and anew on each refresh, because the area may
                // by now hold a table with another width. A field 10 wide with max_length 4 takes
                // 4 characters.
                const int width = t->field(f->field).width;
                e->setMaxLength(b.max_length > 0 ? std::min(width, b.max_length) : width);
            }
        }
        e->setText(q(shown(b)));
        // Qt shows the end of a text longer than its box; a box that takes
        // no typing is read from its first character.
        if (b.read_only) e->setCursorPosition(0);
        e->setModified(false);
    }
    // An index without a button leaves the present choice as it is.
    for (const OptionGroupSpec& g : spec_.option_groups)
        if (g.get)
            if (auto* r = groups_.at(g.name)->button(g.get())) r->setChecked(true);
    for (const GridSpec& g : spec_.grids) fill_grid(grids_.at(g.name), g, session_->areas, session_->dates);
}

// Writes what was typed to the variable or the field. A variable's setter gets the text as it
// stands; a field's path ends by putting the table's own value back in the box, which also clears
// its modified mark so that the same typing is not written again.
void Form::store(const BoxSpec& b, QLineEdit* e) {
    const std::string typed = e->text().toStdString();
    if (auto* v = std::get_if<VariableBinding>(&b.binding)) {
        if (v->set) v->set(typed);
        return;
    }
    const auto& f = std::get<FieldBinding>(b.binding);
    xbase::Table* t = session_->areas.find(f.alias);
    // may_write is asked last, only when there is a record and a field to write, because it tells
    // the person itself why it refuses.
    if (!t || t->eof() || !t->has_field(f.field) || (spec_.may_write && !spec_.may_write(*this))) {
        e->setText(q(shown(b)));
        return;
    }
    const xbase::FieldDescriptor& d = t->field(f.field);
    try {
        if (d.type == 'C') {
            t->replace(f.field, typed);
        } else if (d.type == 'N' || d.type == 'F') {
            auto n = typed_number(typed);
            if (!n) {
                session_->stop(texts::not_a_number + typed);
                e->setText(q(shown(b)));
                return;
            }
            // Two limits apply: the field's width and the box's own mask. With a mask of 3 integer
            // digits, 1234 is refused even where the field has room for it. The digits are counted
            // in the number as formatted with the field's decimals, not in the typed text.
            if (!xbase::format_field_number(*n, d.width, d.decimals) ||
                (b.integer_digits > 0 && integer_digits(xbase::str(*n, 40, d.decimals)) > b.integer_digits)) {
                session_->stop(texts::value_does_not_fit + (b.shown_name.empty() ? d.name : b.shown_name));
                e->setText(q(shown(b)));
                return;
            }
            t->replace(f.field, *n);
        }
    } catch (const xbase::Error& err) {
        // An engine error is caught here rather than left to run, so that the box can still be set
        // back below.
        session_->stop(texts::not_written + std::string(err.what()));
    }
    // Read back from the table, so the box shows the value in its stored form, or the old value
    // after a failed write. A field that is not of type C, N or F is not written and shows its
    // value again.
    e->setText(q(shown(b)));
}

// A key handler works on what the boxes show, so a box being typed into is
// written first, and its handler run, as leaving it would.
void Form::store_focused_box() {
    // Pressing a key leaves the focus where it is, so neither editingFinished nor a focus event
    // has stored the text yet.
    for (const BoxSpec& b : spec_.boxes) {
        QLineEdit* e = boxes_.at(b.name);
        if (e->hasFocus() && e->isModified() && !b.read_only) {
            store(b, e);
            if (b.on_touch) b.on_touch(*this);  // as leaving it would
        }
    }
}

void Form::keyPressEvent(QKeyEvent* e) {
    auto it = spec_.keys.find(e->key());
    if (it != spec_.keys.end()) {
        // Storing and the handler share one run: if an exception escapes the first, the handler
        // does not go on with a value that was not written.
        run([&] {
            store_focused_box();
            it->second(*this);
        });
        return;
    }
    Window::keyPressEvent(e);
}

void Form::changeEvent(QEvent* e) {
    Window::changeEvent(e);
    // The same event tells of gaining and of losing activation, so the handler has to find out
    // which it was.
    if (e->type() == QEvent::ActivationChange && spec_.on_focus_change) run([&] { spec_.on_focus_change(*this); });
}

// The type is read from the open table, so while its area is closed a number box behaves like any
// other box.
bool Form::takes_a_number(const BoxSpec& b) const {
    const auto* f = std::get_if<FieldBinding>(&b.binding);
    if (b.read_only || !f) return false;
    const xbase::Table* t = session_->areas.find(f->alias);
    if (!t || !t->has_field(f->field)) return false;
    const char type = t->field(f->field).type;
    return type == 'N' || type == 'F';
}

// Sees the events of watched boxes and grids before they do; returning true keeps an event from
// them. For a box the order is: translate a key, settle whether the given focus still holds,
// store, run on_touch, then select.
bool Form::eventFilter(QObject* watched, QEvent* e) {
    if (auto grid = grids_with_enter_.find(watched); grid != grids_with_enter_.end() && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            run([&] { grid->second->on_enter(*this); });
            return true;
        }
    }
    auto it = watched_.find(watched);
    if (it != watched_.end()) {
        const BoxSpec& b = *it->second;
        QLineEdit* edit = boxes_.at(b.name);
        // With a typed_as that makes capitals, "a" is inserted as "A" and the key goes no further,
        // while "A" is unchanged and reaches the box as usual. Shortcuts with Ctrl, Alt or Meta
        // are not translated.
        if (e->type() == QEvent::KeyPress && b.typed_as && !edit->isReadOnly()) {
            const auto* key = static_cast<QKeyEvent*>(e);
            const QString typed = key->text();
            const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
            if (plain && typed.size() == 1 && typed.at(0).isPrint()) {
                const QString as = q(b.typed_as(typed.toStdString()));
                if (as != typed) {
                    edit->insert(as);
                    return true;
                }
            }
        }
        // A box being left writes first, so that its handler sees the value.
        const bool leaving = e->type() == QEvent::FocusOut && edit->isModified() && !b.read_only;
        // The box the window gave the focus is not touched by holding it: not
        // until the person clicks it (which enters it, as any other box) or
        // types into it; left untouched, it is an ordinary box again.
        if (watched == given_focus_ && (e->type() == QEvent::MouseButtonPress || edits(e))) {
            given_focus_ = nullptr;
            // A press in a box that already has the focus brings no FocusIn, so the selection on
            // release is arranged here.
            if (e->type() == QEvent::MouseButtonPress && takes_a_number(b)) select_on_release_ = watched;
        }
        // Taken after a press has ended the given focus, so that the press counts as a touch, but
        // before leaving ends it below, so that leaving an untouched box does not.
        const bool given = watched == given_focus_;
        if (given && e->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
            // Switching to another window or opening a popup only lends the focus out; the box has
            // it back afterwards, still untouched.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) given_focus_ = nullptr;
        }
        // A click into an unfocused box sends FocusIn and then the press, so on_touch can run
        // twice for it and must bear repeating.
        const bool touched =
            b.on_touch && !given &&
            (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut || e->type() == QEvent::MouseButtonPress);
        // The box itself handles FocusOut only after this filter. For a field, store has by then
        // cleared the modified mark, so the editingFinished that follows writes nothing more.
        if (leaving || touched) run([&] {
                if (leaving) store(b, edit);
                if (touched) b.on_touch(*this);
            });
        // A number box is entered with its whole text selected, by a click as
        // by Tab, so that what is typed replaces the value shown.
        if (e->type() == QEvent::FocusIn && takes_a_number(b)) {
            edit->selectAll();
            // After a mouse entry the press still to come drops this selection, so it is made
            // again on release; entry by Tab needs no second step.
            const auto reason = static_cast<QFocusEvent*>(e)->reason();
            select_on_release_ = reason == Qt::MouseFocusReason ? watched : nullptr;
        }
        if (e->type() == QEvent::MouseButtonRelease && select_on_release_ == watched) {
            select_on_release_ = nullptr;
            if (!edit->hasSelectedText()) edit->selectAll();  // a drag chose its own part
        }
        // A box left before the button is released must not select its text at some later release.
        if (e->type() == QEvent::FocusOut && select_on_release_ == watched) select_on_release_ = nullptr;
    }
    return Window::eventFilter(watched, e);
}

// What the boxes wrote is committed as the window goes, so that nothing typed
// waits for another window to move the record.
void Form::closing() {
    run([&] {
        for (const BoxSpec& b : spec_.boxes)
            if (auto* f = std::get_if<FieldBinding>(&b.binding))
                if (xbase::Table* t = session_->areas.find(f->alias)) t->commit();
    });
    // Runs apart from the commits, so on_close is still called when one of them throws.
    if (spec_.on_close) run([&] { spec_.on_close(*this); });
}

}  // namespace platform
