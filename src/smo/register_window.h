#pragma once
#include "platform/form.h"
#include "startup/session.h"

#include <string>
#include <vector>

namespace smo {

// What the two registers share: a header with the current organisation's
// name and address and the check box "Работнику ТФОМС", a grid over the
// register whose cursor is its current row, and the way out.
platform::FormSpec register_frame(startup::Session& s, const std::string& name, const std::string& caption,
                                  const std::string& alias, std::vector<platform::GridColumn> columns, QSize size,
                                  const QRect& grid);

// Opening: near seeking on for the rest of the run, the register's area
// selected in code order at its first row.
void open_register(startup::Session& s, int area);

// The register's row that the keys act on: the grid has the focus and its
// cursor stands in the code column on a row.
bool on_code_column(platform::Form& f);

// A key of the grid: the handler over the current row, while the cursor
// stands in the code column.
std::function<void(platform::Form&)> grid_key(void (*handler)(startup::Session&));

// The text of a field of the current row without its padding blanks.
std::string row_text(const xbase::Table& reg, const char* field);

// The grid takes the keys when the window opens.
platform::Form* with_grid_focus(platform::Form* f);

}  // namespace smo
