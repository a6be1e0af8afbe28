/*
 * Copies a form section from a source record into its store table, updating the record with the
 * same key or appending a new one. A StoreUse says which areas, index order and fields take part;
 * a SectionSource hides whether the record stands in a work area or in an image in memory. Each
 * write checks for a blank key, builds the key, looks for cells that would be lost, seeks, fills
 * the record in memory and commits once. Notices are told only after a write succeeds. Work areas
 * are shared through the session, so a screen passes a BoundRecord to show that its source has not
 * moved.
 */
#include "section_store.h"

#include "texts.h"

#include "db/keys.h"
#include "db/record_layouts.h"
#include "startup/layout_upgrade.h"
#include "startup/texts.h"
#include "xbase/error.h"
#include "xbase/text.h"

namespace storing {
namespace {

const char* const key_fields[] = {"lpu_cod", "kvart", "mes_0", "god_0"};

// The record is tested before its fields, since a closed area or a table at its end has nothing to
// read. One blank part is enough: a record with only mes_0 empty is refused.
bool blank_key(const SectionSource& source) {
    if (!source.at_record()) return true;
    for (const char* f : key_fields)
        if (xbase::trim(source.text(f)).empty()) return true;
    return false;
}

// A cell of the source that the store lacks may hold only zero; a value
// there would be lost without a word.
std::optional<std::string> lost_cell(const SectionSource& source, const xbase::Table& store, const StoreUse& u) {
    // Returns the first such field, for the message. A numeric cell of 0 that the store lacks
    // passes; one of 12.50 stops the write.
    for (const std::string& f : u.data_fields) {
        if (store.has_field(f) || !source.has_field(f)) continue;
        const char type = source.type(f);
        if ((type == 'N' || type == 'F') && !source.value(f).number.is_zero()) return f;
    }
    return std::nullopt;
}

}  // namespace

// Record 0 of an image means no record, and so does a null table. The other readers do not test
// for either, so this must be asked first.
bool SectionSource::at_record() const { return image_ ? record_ > 0 : table_ && !table_->eof(); }

bool SectionSource::has_field(std::string_view field) const {
    return image_ ? image_->field(field) != nullptr : table_->has_field(field);
}

std::string SectionSource::text(std::string_view field) const {
    return image_ ? image_->value(record_, *image_->field(field)).text : table_->text(field);
}

// The field must exist. An image throws for a missing one, while a table's field index is
// dereferenced unchecked; the callers here ask has_field first.
xbase::FieldValue SectionSource::value(std::string_view field) const {
    if (image_) {
        const xbase::FieldDescriptor* f = image_->field(field);
        if (!f) throw xbase::Error("НЕТ ПОЛЯ " + std::string(field));
        return image_->value(record_, *f);
    }
    return table_->record().value(*table_->field_index(field));
}

char SectionSource::type(std::string_view field) const {
    return image_ ? image_->field(field)->type : table_->field(field).type;
}

// Members not named here keep their defaults, so smo is left alone on an update and the notice is
// shown for 500 ms.
StoreUse section1_store(int source_area, int store_area) {
    StoreUse u{.source_area = source_area,
               .store_area = store_area,
               .key_order = 4,
               .payer_in_key = true,
               .title = "ВНИМАНИЕ !!!!  1 РАЗДЕЛ",
               .entered_text = texts::entered,
               .data_fields = {"data_ras"},
               .stamp_version = true};
    for (const db::Cell& c : db::razd1_rec().cells()) u.data_fields.push_back(c.name);
    return u;
}

// The section number also goes into the title: section 2 gives "ВНИМАНИЕ !!!!  2 РАЗДЕЛ".
StoreUse form2_store(int section, int source_area, int store_area, db::Form form) {
    StoreUse u{.source_area = source_area,
               .store_area = store_area,
               .key_order = 1,
               .payer_in_key = false,
               .title = "ВНИМАНИЕ !!!!  " + std::to_string(section) + " РАЗДЕЛ",
               .entered_text = texts::entered,
               .data_fields = {"data_ras"}};
    for (const db::Cell& c : db::section_layout(form, section).cells())
        if (!c.repeat) u.data_fields.push_back(c.name);
    return u;
}

std::string store_key(startup::Session& s, const StoreUse& u, const std::string& lpu, const std::string& god,
                      const std::string& kvart, const std::string& mes) {
    return u.payer_in_key ? db::arx_key(s.app.kod_fil, lpu, god, kvart, mes) : db::lpu_period_key(lpu, god, kvart, mes);
}

namespace {

std::string key_of(startup::Session& s, const StoreUse& u, const SectionSource& t) {
    return store_key(s, u, t.text("lpu_cod"), t.text("god_0"), t.text("kvart"), t.text("mes_0"));
}

}  // namespace

// Does not test for a record: the source area must be open and not at its end, as bound_record and
// still_bound make sure before they call it.
std::string sought_key(startup::Session& s, const StoreUse& u) {
    return key_of(s, u, SectionSource(s.areas.table(u.source_area)));
}

std::optional<BoundRecord> bound_record(startup::Session& s, const StoreUse& u) {
    xbase::Table* t = s.areas.table(u.source_area);
    if (!t || t->eof()) return std::nullopt;
    return BoundRecord{t->contents_id(), t->recno(), sought_key(s, u)};
}

std::optional<BoundRecord> bound_record(startup::Session& s, const StoreUse& u, const std::string& shown_alias) {
    if (s.areas.area_of(shown_alias) != u.source_area) return std::nullopt;
    return bound_record(s, u);
}

bool still_bound(startup::Session& s, const StoreUse& u, const BoundRecord& b) {
    xbase::Table* t = s.areas.table(u.source_area);
    // The record number alone is not enough. The contents id tells another table's contents with
    // the same number apart, and the key shows that the organisation, the period or, for
    // payer-keyed stores, kod_fil has changed since. The null and end tests come first because the
    // key is read from the record.
    return t && !t->eof() && t->contents_id() == b.contents && t->recno() == b.record && sought_key(s, u) == b.key;
}

namespace {

// The fields of the store's current record, changed in memory only.
void fill(startup::Session& s, const StoreUse& u, const SectionSource& source, xbase::Table& store, bool found) {
    // A found record matched on these parts already, so only an appended one needs them.
    if (!found)
        for (const char* f : key_fields) store.replace(f, source.text(f));
    for (const std::string& f : u.data_fields) {
        if (u.date_today && f == "data_ras") continue;
        if (!store.has_field(f)) continue;
        // On an update this also overwrites the number the store held: 12.50 becomes 0. Fields of
        // other types keep what they had.
        if (!source.has_field(f)) {
            // A cell that an older layout lacks reads as zero.
            if (store.field(f).type == 'N') store.replace(f, xbase::Decimal());
            continue;
        }
        store.replace_value(*store.field_index(f), source.value(f));
    }
    if (u.date_today) store.replace("data_ras", std::optional<xbase::Date>(s.clock.today()));
    if (u.payer_in_key && (!found || u.payer_on_update)) store.replace("smo", s.app.kod_fil);
    if (u.stamp_version) store.replace("ver", s.app.versi_p);
}

}  // namespace

std::optional<Stored> write_section(platform::Press& press, startup::Session& s, const StoreUse& u,
                                    const BoundRecord* bound) {
    // Checked before anything is read for the store, so a screen whose source has moved cannot
    // write another record's values under its own title.
    if (bound && !still_bound(s, u, *bound)) {
        s.stop(texts::record_changed);
        return std::nullopt;
    }
    return write_section(press, s, u, SectionSource(s.areas.table(u.source_area)));
}

std::optional<Stored> write_section(platform::Press&, startup::Session& s, const StoreUse& u, const SectionSource& source) {
    if (blank_key(source)) {
        s.stop(texts::blank_key);
        return std::nullopt;
    }
    const std::string key = key_of(s, u, source);
    s.areas.select(u.store_area);
    xbase::Table& store = s.areas.current();
    // Runs before the seek and the append, so a refusal leaves no half-made record behind.
    if (const auto lost = lost_cell(source, store, u)) {
        s.stop(std::string(startup::texts::field_missing_prefix) + startup::table_caption(store.name()) +
               startup::texts::field_missing_middle + *lost);
        return std::nullopt;
    }
    // The key fits only the index order it was built for: 4 for section 1, 1 for form2_store.
    // Under another order the seek could miss an existing record, and a second one would be
    // appended.
    store.select_order(u.key_order);
    const bool found = store.seek(key);
    // The record's changes reach the file in one commit; a value refused on
    // the way leaves the store as it was.
    try {
        if (!found) store.append_blank();
        fill(s, u, source, store, found);
        store.commit();
    } catch (...) {
        // The pending changes are dropped first, then the error goes on. It must not become
        // nullopt, which tells callers that a stop box has already been shown.
        store.discard();
        throw;
    }
    store.flush();
    return Stored{store.recno(), found};
}

namespace {

// The notice of a store that was written, "ОТКОРРЕКТИРОВАНО" or the use's
// not-found text, told to the press to show once its change has happened;
// none where the use shows none.
void tell_notice(platform::Press& press, const StoreUse& u, const Stored& done) {
    if (!u.notice) return;
    press.tell({done.updated ? u.corrected_text : u.entered_text, u.title, platform::Icon::question, platform::Buttons::ok,
                false, u.notice_ms});
}

}  // namespace

bool write_sections(platform::Press& press, startup::Session& s, const std::vector<StoreUse>& uses) {
    std::vector<SectionSource> sources;
    // Each source points at the area's table and holds no copy of the record, so it reads whatever
    // record is current when its turn comes.
    for (const StoreUse& u : uses) sources.emplace_back(s.areas.table(u.source_area));
    return write_sections(press, s, uses, sources);
}

bool write_sections(platform::Press& press, startup::Session& s, const std::vector<StoreUse>& uses,
                    const std::vector<SectionSource>& sources) {
    for (std::size_t i = 0; i < uses.size(); ++i) {
        // There must be a source for each use: at() throws std::out_of_range when the list is
        // shorter.
        const auto done = write_section(press, s, uses[i], sources.at(i));
        // If the second of three is refused, the first is already committed and its notice told,
        // and the third is not tried. Undoing the first is left to the press, so the caller must
        // act on false.
        if (!done) return false;
        tell_notice(press, uses[i], *done);
    }
    return true;
}

bool store_bound(platform::Press& press, startup::Session& s, const StoreUse& u, const std::optional<BoundRecord>& bound) {
    if (!bound) {
        // Opened on no record: whatever stands there now is not its own.
        xbase::Table* t = s.areas.table(u.source_area);
        // A closed area or a table at its end gets the blank-key text; a record standing there now
        // gets the changed-record text.
        s.stop(t && !t->eof() ? texts::record_changed : texts::blank_key);
        return false;
    }
    // Passing the bound record selects the overload that checks it again just before writing. A
    // refusal there has shown its own box, so no notice follows.
    const auto done = write_section(press, s, u, &*bound);
    if (done) tell_notice(press, u, *done);
    return done.has_value();
}

}  // namespace storing
