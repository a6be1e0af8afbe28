#pragma once
#include "storing/section_store.h"
#include "sheet_uses.h"

#include "platform/form.h"
#include "platform/press.h"
#include "startup/session.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace sections {

// What a sheet holds besides its record: the previous period's year-to-date
// values (entry), the ИТОГО line (review), the cells whose computed value
// did not fit, and the record it opened on.
struct SheetState {
    std::map<std::string, xbase::Decimal> carry, itogo;
    std::set<std::string> too_wide;
    std::optional<storing::BoundRecord> bound;
};

// A sheet of section 2 or 3 of form N-1 or N-2 in one of its uses.
class SectionSheet : public platform::Form {
public:
    SectionSheet(startup::Session& s, const SheetUse& use, Chain chain, std::shared_ptr<SheetState> state);

    startup::Session& edition() { return *session_; }
    const SheetUse& use() const { return *use_; }
    const SectionGrid& grid() const { return sheet_grid(*use_); }
    const Chain& chain() const { return chain_; }
    RowSet rows() const { return row_set(*use_, chain_); }
    SheetState& state() { return *state_; }
    // Opens the next window of its chain. A sheet or section 1 screen that
    // this opens works in the same chain; the chain is handed over for that
    // one opening only, so a sheet opened by any other window starts in the
    // plain chain.
    void open_in_chain(const std::string& window);

private:
    startup::Session* session_;
    const SheetUse* use_;
    Chain chain_;
    std::shared_ptr<SheetState> state_;
};

// The store of a sheet as far as its record's key goes: the key order and
// whether the payer is part of the key.
storing::StoreUse section_store_use(const SheetUse& u);

enum class Way { previous, next };

// What the sheet's keys and buttons do.
// The way out by a button or by Esc, inside its press, which it commits
// before the next window opens.
void leave(platform::Press& press, SectionSheet& w, Way way, bool by_escape);
void correct_totals(SectionSheet& w);
// The rule of a box of an entry sheet, run when it is left or clicked.
void cell_rule(SectionSheet& w, const std::string& row, int column);

// The chain handed to the window being made; the plain chain when none was.
Chain handed_chain(const startup::Session& s);

// The sheets of every use, by their window names.
void register_section_sheets(startup::Session& s);

}  // namespace sections
