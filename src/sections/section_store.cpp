/*
 * Copies the current record of a source work area into a store table, replacing the record with
 * the same period key or appending one. bound_record notes which record a caller was opened on,
 * and store_bound passes that note to store_section, which refuses if the area has since moved.
 * The refusals come before the first write, so a refused call leaves the store's records as they
 * were. The store's area is selected on the way and stays selected.
 */
#include "section_store.h"

#include "texts.h"

#include "db/keys.h"
#include "db/record_layouts.h"
#include "startup/layout_upgrade.h"
#include "startup/texts.h"
#include "xbase/text.h"

namespace sections {
namespace {

const char* const key_fields[] = {"lpu_cod", "kvart", "mes_0", "god_0"};

bool blank_key(const xbase::Table& source) {
    if (source.eof()) return true;
    for (const char* f : key_fields)
        if (xbase::trim(source.text(f)).empty()) return true;
    return false;
}

// A cell of the source that the store lacks may hold only zero; a value
// there would be lost without a word.
std::optional<std::string> lost_cell(const xbase::Table& source, const xbase::Table& store, const StoreUse& u) {
    for (const std::string& f : u.data_fields) {
        if (store.has_field(f) || !source.has_field(f)) continue;
        const char type = source.field(f).type;
        if ((type == 'N' || type == 'F') && !source.number(f).is_zero()) return f;
    }
    return std::nullopt;
}

}  // namespace

StoreUse section1_store(int source_area, int store_area) {
    StoreUse u{source_area, store_area, 4, true, "ВНИМАНИЕ !!!!  1 РАЗДЕЛ", texts::entered, {"data_ras"}, true};
    for (const db::Cell& c : db::razd1_rec().cells()) u.data_fields.push_back(c.name);
    return u;
}

// Dereferences the table untested, so callers check the area first. The payer in the longer key
// comes from the session and not from the source record.
std::string sought_key(startup::Session& s, const StoreUse& u) {
    const xbase::Table& t = *s.areas.table(u.source_area);
    const std::string lpu = t.text("lpu_cod"), god = t.text("god_0"), kvart = t.text("kvart"), mes = t.text("mes_0");
    return u.payer_in_key ? db::arx_key(s.app.kod_fil, lpu, god, kvart, mes) : db::lpu_period_key(lpu, god, kvart, mes);
}

std::optional<BoundRecord> bound_record(startup::Session& s, const StoreUse& u) {
    xbase::Table* t = s.areas.table(u.source_area);
    if (!t || t->eof()) return std::nullopt;
    return BoundRecord{t->contents_id(), t->recno(), sought_key(s, u)};
}

// The key is compared as well as the contents and the record number, so a key field edited in
// place also breaks the bond.
bool still_bound(startup::Session& s, const StoreUse& u, const BoundRecord& b) {
    xbase::Table* t = s.areas.table(u.source_area);
    return t && !t->eof() && t->contents_id() == b.contents && t->recno() == b.record && sought_key(s, u) == b.key;
}

bool store_section(startup::Session& s, const StoreUse& u, const BoundRecord* bound) {
    xbase::Table* source = s.areas.table(u.source_area);
    if (bound && !still_bound(s, u, *bound)) {
        s.stop(texts::record_changed);
        return false;
    }
    if (!source || blank_key(*source)) {
        s.stop(texts::blank_key);
        return false;
    }
    const std::string key = sought_key(s, u);
    s.areas.select(u.store_area);
    xbase::Table& store = s.areas.current();
    // Tested before the append, since a refusal after it would leave a half-filled record behind.
    if (const auto lost = lost_cell(*source, store, u)) {
        s.stop(std::string(startup::texts::field_missing_prefix) + startup::table_caption(store.name()) +
               startup::texts::field_missing_middle + *lost);
        return false;
    }
    // The seek searches by the selected order, so the order has to be set first.
    store.select_order(u.key_order);
    const bool found = store.seek(key);
    if (u.notice)
        s.ui.message_box({found ? texts::corrected : u.entered_text, u.title, platform::Icon::question,
                          platform::Buttons::ok, false, u.notice_ms});
    if (!found) {
        store.append_blank();
        // A found record already holds these values, as they are what it was sought by.
        for (const char* f : key_fields) store.replace(f, source->text(f));
    }
    for (const std::string& f : u.data_fields) {
        // Today's date is written after the loop, so the source's own date is passed over here.
        if (u.date_today && f == "data_ras") continue;
        if (!store.has_field(f)) continue;
        if (!source->has_field(f)) {
            // A cell that an older layout lacks reads as zero.
            if (store.field(f).type == 'N') store.replace(f, xbase::Decimal());
            continue;
        }
        store.replace_value(*store.field_index(f), source->record().value(*source->field_index(f)));
    }
    if (u.date_today) store.replace("data_ras", std::optional<xbase::Date>(s.clock.today()));
    if (u.payer_in_key && (!found || u.payer_on_update)) store.replace("smo", s.app.kod_fil);
    if (u.stamp_version) store.replace("ver", s.app.versi_p);
    store.flush();
    return true;
}

bool store_bound(startup::Session& s, const StoreUse& u, const std::optional<BoundRecord>& bound) {
    // A null bound makes store_section skip the comparison, so an empty one must be refused here
    // instead of being passed on.
    if (bound) return store_section(s, u, &*bound);
    // Opened on no record: whatever stands there now is not its own.
    xbase::Table* t = s.areas.table(u.source_area);
    s.stop(t && !t->eof() ? texts::record_changed : texts::blank_key);
    return false;
}

}  // namespace sections
