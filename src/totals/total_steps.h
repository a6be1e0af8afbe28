#pragma once
#include "platform/press.h"
#include "startup/session.h"

#include "db/record_layouts.h"
#include "xbase/date.h"
#include "xbase/decimal.h"
#include "xbase/table.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The steps of a region total: per section one record with lpu_cod "WW"
// whose cells are the sums of the same cells over every other
// organisation's record of the period. The insurer's "РАСЧЕТ ЛПУ" and the
// fund's consolidations of both forms are made of them; each forms its sums
// before it changes anything.
namespace totals {

inline constexpr const char* region_code = "WW";

// The cells a total sums: every cell of the section's layout but the
// repeated year-to-date cells of form N-2, which nothing fills.
std::vector<db::Cell> summed_cells(db::Form form, int section);

// The cells' fields of one table, found once, so that reading the cells of
// its records looks up no name.
class CellFields {
public:
    CellFields(const xbase::Table& t, const std::vector<db::Cell>& cells);
    bool has(std::size_t cell) const { return fields_[cell] != nullptr; }
    // The cell's value in the record; zero where the table lacks the cell.
    // Throws the engine's error when it holds no number.
    xbase::Decimal value(const xbase::Record& r, std::size_t cell) const;

private:
    std::vector<const xbase::FieldDescriptor*> fields_;
};

// How the records of the period are taken: from the first of them in order
// 3 (period_key) while the period lasts, or through the whole table in
// order 1 (lpu_period_key), so that the lowest code comes first.
enum class Walk { period_order, code_order };

// One section's sums over the store's records of the period, the region
// total's own records left out.
struct SectionSum {
    std::vector<xbase::Decimal> cells;       // as summed_cells gives them
    std::vector<std::string> organisations;  // the code of each record summed, in the walk's order
    std::optional<xbase::Date> first_date;   // data_ras of the first record summed
};

// Nothing when the store holds no record of the period but the region
// total's own. A cell that the store lacks (an older layout) adds nothing.
std::optional<SectionSum> sum_section(xbase::Table& store, Walk walk, const std::string& period,
                                      const std::vector<db::Cell>& cells);

// The refusal of sums of a form's section that the table cannot take: a
// sum that does not fit its cell ("СУММА НЕ ПОМЕЩАЕТСЯ В ПОЛЕ " + the cell
// as the screens name it), or a cell that the table lacks while its sum is
// not zero (named by its field); nothing when all fit.
std::optional<std::string> misfit(const xbase::Table& table, db::Form form, int section,
                                  const std::vector<db::Cell>& cells, const std::vector<xbase::Decimal>& sums);

// What a total record holds beside its cells: lpu_cod "WW", the period, and
// where given the date, the payer smo and the version ver.
struct TotalKeys {
    std::string god, kvart, mes;
    std::optional<xbase::Date> date;
    std::optional<std::string> payer, version;
};
// Appends the total record inside the press of the total, and leaves the
// table on it.
void append_total(platform::Press& press, xbase::Table& total, const TotalKeys& keys, const std::vector<db::Cell>& cells,
                  const std::vector<xbase::Decimal>& sums);

// The period of a section record as its key holds it.
std::string period_of(const xbase::Record& r);

}  // namespace totals
