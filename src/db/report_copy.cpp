/*
 * Brings one report from a store table into a work table, or starts an empty one there if the
 * store has none. holds_report picks the order and seeks the key, and its answer decides between
 * copying and creating. The work table is not emptied here, so records already in it stay beside
 * the new ones.
 */
#include "report_copy.h"

#include "keys.h"

#include "xbase/text_compare.h"

namespace db {
namespace {

// The value is filled to the field's width first, so code "1" is compared as "1 " and does not
// match "12".
bool holds(const xbase::Record& r, const char* field, const std::string& value, std::size_t width) {
    return xbase::prefix_equal(r.text(field), fixed(value, width));
}

}  // namespace

bool holds_report(xbase::Table& store, const ReportKey& key) {
    const std::string lpu = fixed(key.lpu, 2);
    // Order 4 is the payer key only in families s and t of family_orders; order 1 starts with
    // lpu_cod.
    store.select_order(key.smo ? 4 : 1);
    return store.seek(key.smo ? arx_key(*key.smo, lpu, key.god, key.kvart, key.mes)
                              : lpu_period_key(lpu, key.god, key.kvart, key.mes));
}

bool copy_report(xbase::Table& store, xbase::Table& work, const ReportKey& key, const RecordLayout& layout,
                 const xbase::Date& today) {
    const std::string lpu = fixed(key.lpu, 2);
    const bool found = holds_report(store, key);
    if (found) {
        // The seek proves only that a record exists; this filter takes every record with the same
        // key, duplicates included.
        work.append_from(store, [&](const xbase::Record& r) {
            return (!key.smo || holds(r, "smo", *key.smo, 2)) && holds(r, "lpu_cod", lpu, 2) &&
                   holds(r, "god_0", key.god, 4) && holds(r, "mes_0", key.mes, 2) && holds(r, "kvart", key.kvart, 2);
        });
    } else {
        // The blank record must come first, as the writes below go to the current one.
        work.append_blank();
        write_key_fields(work, key.smo, lpu, {key.god, key.kvart, key.mes});
        work.replace("data_ras", std::optional<xbase::Date>(today));
        for (const Cell& c : layout.cells())
            if (work.has_field(c.name)) work.replace(c.name, xbase::Decimal());
    }
    work.go_top();
    work.flush();
    return found;
}

}  // namespace db
