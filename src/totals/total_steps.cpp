/*
 * Adds up a section's cells over the records of one period, checks the sums against the table that
 * is to take them, and appends them as one record. Cells, field pointers and sums are parallel
 * vectors, so the same cell list has to go through sum_section, misfit and append_total. Run
 * misfit before append_total, which passes over a field the table lacks without a word.
 */
#include "total_steps.h"

#include "db/keys.h"
#include "db/registers.h"
#include "sections/cell_names.h"
#include "sections/texts.h"
#include "startup/layout_upgrade.h"
#include "startup/texts.h"
#include "xbase/error.h"
#include "xbase/text.h"

namespace totals {

std::vector<db::Cell> summed_cells(db::Form form, int section) {
    std::vector<db::Cell> cells;
    for (const db::Cell& c : db::section_layout(form, section).cells())
        if (!c.repeat) cells.push_back(c);
    return cells;
}

// Joins the three texts at their stored widths: "2024", "02" and "06" give "20240206", comparable
// as a whole.
std::string period_of(const xbase::Record& r) { return r.text("god_0") + r.text("kvart") + r.text("mes_0"); }

// Keeps one slot per cell, null where the field is lacking, so that indexes match the cell list.
// The pointers lead into the table's own descriptors: the table must outlive this object.
CellFields::CellFields(const xbase::Table& t, const std::vector<db::Cell>& cells) {
    for (const db::Cell& c : cells) fields_.push_back(t.has_field(c.name) ? &t.field(c.name) : nullptr);
}

xbase::Decimal CellFields::value(const xbase::Record& r, std::size_t cell) const {
    const xbase::FieldDescriptor* f = fields_[cell];
    if (!f) return {};
    if (f->type == 'N' || f->type == 'F') {
        try {
            if (auto v = xbase::parse_stored_number(std::string_view(r.bytes() + f->offset, f->width))) return *v;
        } catch (const xbase::Error&) {
            // The record's own reading below says which record and field.
        }
    }
    return r.number(f->name);
}

std::optional<SectionSum> sum_section(xbase::Table& store, Walk walk, const std::string& period,
                                      const std::vector<db::Cell>& cells) {
    SectionSum sum{std::vector<xbase::Decimal>(cells.size()), {}, {}};
    const CellFields fields(store, cells);
    auto add = [&](const xbase::Record& r) {
        // An earlier total would count everything twice: 10 and 5 with their total 15 would give
        // 30.
        if (r.text("lpu_cod") == region_code) return;
        // Has to stand before the push_back, since the empty list marks the first record.
        if (sum.organisations.empty()) sum.first_date = r.date("data_ras");
        sum.organisations.push_back(r.text("lpu_cod"));
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (fields.has(i)) sum.cells[i] = sum.cells[i] + fields.value(r, i);
    };
    if (walk == Walk::period_order) {
        // Order 3 keeps a period's records together, so the walk ends at the first other period.
        store.select_order(3);
        if (store.seek(period))
            for (; !store.eof() && period_of(store.record()) == period; store.skip()) add(store.record());
    } else {
        // Order 1 goes by code first, which scatters a period's records, so the whole table is
        // read.
        store.select_order(1);
        for (store.go_top(); !store.eof(); store.skip())
            if (period_of(store.record()) == period) add(store.record());
    }
    // Tests the records, not the sums: records full of zeros still give a result.
    if (sum.organisations.empty()) return std::nullopt;
    return sum;
}

std::optional<std::string> misfit(const xbase::Table& table, db::Form form, int section,
                                  const std::vector<db::Cell>& cells, const std::vector<xbase::Decimal>& sums) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string& name = cells[i].name;
        if (!table.has_field(name)) {
            if (sums[i].is_zero()) continue;
            return std::string(startup::texts::field_missing_prefix) + startup::table_caption(table.name()) +
                   startup::texts::field_missing_middle + name;
        }
        const xbase::FieldDescriptor& d = table.field(name);
        // A sum of 12345 does not fit a field of width 4 without decimals; the first such cell
        // ends the check.
        if (!xbase::format_field_number(sums[i], d.width, d.decimals))
            return sections::texts::sum_does_not_fit + sections::shown_cell_name(form, section, name);
    }
    return std::nullopt;
}

void append_total(platform::Press&, xbase::Table& total, const TotalKeys& keys, const std::vector<db::Cell>& cells,
                  const std::vector<xbase::Decimal>& sums) {
    total.append_blank();
    db::write_key_fields(total, keys.payer, region_code, {keys.god, keys.kvart, keys.mes});
    if (keys.date) total.replace("data_ras", keys.date);
    if (keys.version) total.replace("ver", *keys.version);
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (total.has_field(cells[i].name)) total.replace(cells[i].name, sums[i]);
    total.flush();
}

}  // namespace totals
