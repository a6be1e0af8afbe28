#pragma once
#include "window.h"

#include <QColor>
#include <QRect>
#include <QSize>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QScrollArea;
class QPushButton;
class QTableWidget;

namespace xbase {
class Record;
}

namespace platform {

class Session;
class Form;

// A box shows a field of the current record of the table under `alias`,
// read through its work area each time, and writes it when the box is left.
struct FieldBinding {
    std::string alias, field;
    // Shown when the open table lacks the field (a table of an older layout).
    std::string absent;
};
// A box bound to a variable of the run, `width` characters wide.
struct VariableBinding {
    std::function<std::string()> get;
    std::function<void(const std::string&)> set;
    int width = 0;
};

struct LabelSpec {
    std::string text;
    QRect geometry;
};

struct BoxSpec {
    std::string name;
    QRect geometry;
    std::variant<FieldBinding, VariableBinding> binding;
    bool read_only = false;
    bool password = false;  // shown as asterisks
    std::string tooltip;
    std::function<void(Form&)> on_enter;  // Enter pressed in the box
    std::function<void(Form&)> on_touch;  // the box got or lost focus, or was clicked
    // A number box's format or input mask: at most this many integer digits
    // are shown (asterisks beyond) and taken; 0 leaves it to the field.
    int integer_digits = 0;
    // At most this many characters are shown and taken; 0 leaves it to the
    // field or the variable's width.
    int max_length = 0;
    // What a typed character becomes in this box (a key of another keyboard
    // layout, a capital); not given: itself.
    std::function<std::string(const std::string& typed)> typed_as;
    // How its messages name the box, as the screen shows it ("Стр.01.3");
    // not given: the field's name.
    std::string shown_name;
};

struct ButtonSpec {
    std::string name, caption;
    QRect geometry;
    std::function<void(Form&)> on_click;
    std::string tooltip;
};

struct OptionSpec {
    std::string caption, tooltip;
};

// Radio buttons; `get` gives the chosen one (0-based), `on_choose` runs
// when the person picks one.
struct OptionGroupSpec {
    std::string name;
    QRect geometry;
    std::vector<OptionSpec> options;
    std::function<int()> get;
    std::function<void(Form&, int)> on_choose;
};

// A column is as wide as its header and texts; one given `wrap_chars` is
// that many characters wide and wraps longer texts over more lines.
struct GridColumn {
    std::string field, header;
    int wrap_chars = 0;
};

// A read-only list of the records of the table under `alias`, in its
// controlling order, read through its work area each time the form
// refreshes; the table's current record stays where it was.
struct GridSpec {
    std::string name;
    QRect geometry;
    std::string alias;
    std::vector<GridColumn> columns;
    // The text colour of a row; the style's colour when not given.
    std::function<QColor(const xbase::Record&)> text_colour;
    int header_height = 20;  // 0: no header, as a list box has none
    // The cursor stands on the table's current record, and moving it to
    // another row or column makes that row's record current and runs
    // `on_move`.
    bool follows_record = false;
    std::function<void(Form&)> on_move;
    // Enter pressed in the grid (a list's pick); the key goes no further.
    std::function<void(Form&)> on_enter;
};

// A check box, unticked when the window opens.
struct CheckBoxSpec {
    std::string name, caption;
    QRect geometry;
};

// A screen as data: the printed form's captions, boxes and buttons.
struct FormSpec {
    std::string name, caption;
    QSize size;
    WindowOptions options;
    std::vector<LabelSpec> labels;
    std::vector<BoxSpec> boxes;
    std::vector<ButtonSpec> buttons;
    std::vector<OptionGroupSpec> option_groups;
    std::vector<GridSpec> grids;
    std::vector<CheckBoxSpec> check_boxes;
    std::map<int, std::function<void(Form&)>> keys;  // Qt::Key -> handler
    std::function<void(Form&)> on_close;
    std::function<void(Form&)> on_focus_change;  // the window got or lost focus
    // Asked before a box writes its field; it says itself why not.
    std::function<bool(Form&)> may_write;
};

// The one window class that every descriptor-built screen is. Its controls
// stand on a page of the descriptor's size inside a scroll area, so a screen
// larger than the window is reached by scrolling.
class Form : public Window {
    Q_OBJECT
public:
    Form(FormSpec descriptor, Session& session);

    Session& session() { return *session_; }
    QLineEdit* box(std::string_view name) const;
    QPushButton* button(std::string_view name) const;
    QButtonGroup* option_group(std::string_view name) const;
    QTableWidget* grid(std::string_view name) const;
    QCheckBox* check_box(std::string_view name) const;
    QScrollArea* scroll_area() const { return scroll_; }

    void refresh() override;
    // As large as its page, with room for the scroll bars it needs.
    QSize fitted_size(const QSize& most) const override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closing() override;

private:
    // Every handler of the window runs through the screen layer's guard.
    bool run(const std::function<void()>& handler);
    std::string shown(const BoxSpec& b) const;
    void store(const BoxSpec& b, QLineEdit* edit);
    void store_focused_box();
    bool takes_a_number(const BoxSpec& b) const;

    FormSpec spec_;
    Session* session_;
    std::map<std::string, QLineEdit*, std::less<>> boxes_;
    std::map<std::string, QPushButton*, std::less<>> buttons_;
    std::map<std::string, QButtonGroup*, std::less<>> groups_;
    std::map<std::string, QTableWidget*, std::less<>> grids_;
    std::map<std::string, QCheckBox*, std::less<>> check_boxes_;
    // Boxes with an on_touch handler or a translation, and editable field boxes.
    std::map<QObject*, const BoxSpec*> watched_;
    std::map<QObject*, const GridSpec*> grids_with_enter_;
    QScrollArea* scroll_ = nullptr;
    QWidget* page_ = nullptr;
    // A number box that took the focus by a press selects its text when the
    // press ends, since the press itself places the cursor.
    QObject* select_on_release_ = nullptr;
    // The box that has the focus as the window opens (its first that takes
    // typing): holding the focus so is no touch of it.
    QObject* given_focus_ = nullptr;
};

}  // namespace platform
