/*
 * Copies one section's records of a period between two tables, merging records that share an
 * organisation and period. copy_misfit first adds up the source by organisation and tests those
 * sums against the target's fields; copy_period then writes them. Both walk the source on its
 * period order, starting where holds_period leaves it and stopping at the first record of another
 * period. The caller deletes conflicting target records beforehand, since the test looks only at
 * source values.
 */
#include "period_copy.h"

#include "total_steps.h"
#include "working_set.h"

#include <map>

namespace totals {
namespace {

using xbase::Decimal;

bool of_period(const xbase::Table& t, const std::string& period) { return period_of(t.record()) == period; }

// With the kept rule the date is read from the target record itself, so it is written back as it
// was.
std::optional<xbase::Date> date_of(startup::Session& s, DateRule rule, const xbase::Table& from, const xbase::Table& into) {
    if (rule == DateRule::own) return from.record().date("data_ras");
    if (rule == DateRule::kept) return into.record().date("data_ras");
    return s.clock.today();
}

}  // namespace

// Besides answering, it selects the period order and leaves the table on the record found, which
// the walks below depend on.
bool holds_period(xbase::Table& t, const std::string& period, int period_order) {
    t.select_order(period_order);
    return t.seek(period);
}

// Single records may fit where their sum does not: 60 and 50 for one organisation are tested as
// 110, the value the merged record would hold.
std::optional<std::string> copy_misfit(startup::Session& s, const SectionCopy& c, const std::string& period) {
    const auto cells = summed_cells(c.form, c.section);
    xbase::Table& from = *s.areas.table(c.from);
    const CellFields fields(from, cells);
    std::map<std::string, std::vector<Decimal>> by_organisation;
    if (holds_period(from, period, c.from_period_order))
        for (; !from.eof() && of_period(from, period); from.skip()) {
            // The first record of an organisation creates its row of sums, one per cell; later
            // ones add to the same row.
            auto& sums = by_organisation.try_emplace(from.text("lpu_cod"), cells.size()).first->second;
            for (std::size_t i = 0; i < cells.size(); ++i) sums[i] = sums[i] + fields.value(from.record(), i);
        }
    for (const auto& entry : by_organisation)
        if (auto why = misfit(*s.areas.table(c.into), c.form, c.section, cells, entry.second)) return why;
    return std::nullopt;
}

CopyCounts copy_period(platform::Press&, startup::Session& s, const SectionCopy& c, const std::string& period) {
    const startup::AppState& a = s.app;
    const auto cells = summed_cells(c.form, c.section);
    xbase::Table& from = *s.areas.table(c.from);
    xbase::Table& into = *s.areas.table(c.into);
    const CellFields source(from, cells), target(into, cells);
    // The seek below joins organisation and period, so the target must be on its key order while
    // the source stays on its period order.
    into.select_order(c.into_key_order);
    CopyCounts n;
    if (!holds_period(from, period, c.from_period_order)) return n;
    for (; !from.eof() && of_period(from, period); from.skip()) {
        ++n.found;
        const std::string lpu = from.text("lpu_cod");
        // Also finds a record appended earlier in this same walk. Three source records, two of one
        // organisation, entering an empty target give found 3, written 2, corrected 1.
        const bool there = into.seek(lpu + period);
        if (there) {
            if (c.correction) s.ui.message_box({c.correction + lpu, c.correction_title, platform::Icon::stop});
            ++n.corrected;
        } else {
            into.append_blank();
            // The key goes in at once, so that a later source record of the same organisation can
            // find this one.
            for (const char* key : {"lpu_cod", "god_0", "kvart", "mes_0"}) into.replace(key, from.text(key));
            ++n.written;
        }
        // A cell the table lacks holds zero here: the sums were tested.
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (source.has(i) && target.has(i)) {
                const Decimal value = source.value(from.record(), i);
                // Adds to a record already there, 10 and 5 giving 15, and sets the value outright
                // in one just appended.
                into.replace(cells[i].name, there ? target.value(into.record(), i) + value : value);
            }
        into.replace("data_ras", date_of(s, there ? c.corrected_date : c.appended_date, from, into));
        if (c.stamps_payer_and_version) {
            into.replace("smo", a.kod_fil);
            if (c.section == 1) into.replace("ver", a.versi_p);
        }
    }
    into.flush();
    return n;
}

// An organisation is repeated once for each of its records.
std::vector<std::string> organisations_of_period(xbase::Table& t, const std::string& period, int period_order) {
    std::vector<std::string> codes;
    if (holds_period(t, period, period_order))
        for (; !t.eof() && of_period(t, period); t.skip()) codes.push_back(t.text("lpu_cod"));
    return codes;
}

// The found text already holds its digit and equals sign, while the written and corrected texts
// get both here: section 2 adds "2 = ". The count itself goes into the title.
void tell_counts(platform::Press& press, const CountTexts& texts, const std::array<CopyCounts, 3>& counts) {
    for (int n = 1; n <= 3; ++n) {
        const CopyCounts& c = counts[std::size_t(n - 1)];
        const std::string digit = std::to_string(n);
        for (const auto& [text, count] : {std::pair{std::string(texts.found[std::size_t(n - 1)]), c.found},
                                          {texts.written + digit + " = ", c.written},
                                          {texts.corrected + digit + " = ", c.corrected}})
            press.tell({text, count_text(count), platform::Icon::question});
    }
}

}  // namespace totals
