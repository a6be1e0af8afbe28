#pragma once
#include "texts.h"

#include "db/record_layouts.h"
#include "platform/press.h"
#include "platform/ui.h"
#include "startup/session.h"
#include "xbase/dbf_image.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace storing {

// How one screen or loader stores a shown section: the current record of
// the source area is written into the store under its key, updated when
// the key is there and appended when not, after a notice saying which.
struct StoreUse {
    int source_area = 0, store_area = 0, key_order = 0;
    // Form N-1 stores are keyed by the recipient kod_fil as payer, and an
    // appended record takes it as smo; form N-2 stores have no payer part.
    bool payer_in_key = true;
    std::string title;                       // of both notices
    std::string entered_text;                // the not-found notice
    std::vector<std::string> data_fields;    // copied on update and on append
    bool stamp_version = false;              // ver := versi_p
    bool date_today = false;                 // data_ras := today, not copied
    bool payer_on_update = false;            // smo := kod_fil on update too
    int notice_ms = 500;
    bool notice = true;  // the loaders show none for section 3
    std::string corrected_text = texts::corrected;  // the found notice
};

// Section 1 of form N-1 from `source_area` into `store_area`, order 4.
StoreUse section1_store(int source_area, int store_area);

// A section of form N-2 from `source_area` into `store_area`, order 1 by
// lpu_period_key: data_ras and every cell of the layout but the repeated
// ones of section 2, never the version.
// Form 14-Ф stores the same way, with its own layout.
StoreUse form2_store(int section, int source_area, int store_area, db::Form form = db::Form::n2);

// The record a section is stored from: the current record of an area's
// table, or a record of a package member held in memory.
class SectionSource {
public:
    explicit SectionSource(const xbase::Table* table) : table_(table) {}
    SectionSource(const xbase::DbfImage& image, std::uint32_t record) : image_(&image), record_(record) {}
    bool at_record() const;  // not past the end of an area's table
    bool has_field(std::string_view field) const;
    std::string text(std::string_view field) const;
    xbase::FieldValue value(std::string_view field) const;
    char type(std::string_view field) const;

private:
    const xbase::Table* table_ = nullptr;
    const xbase::DbfImage* image_ = nullptr;
    std::uint32_t record_ = 0;
};

// The sought key: kod_fil + lpu_cod + period of the source record (form
// N-1), or lpu_cod + period (form N-2), each part at full width.
std::string sought_key(startup::Session& s, const StoreUse& u);
// The same key for an organisation and a period given.
std::string store_key(startup::Session& s, const StoreUse& u, const std::string& lpu, const std::string& god,
                      const std::string& kvart, const std::string& mes);

// The record a screen opened on: the table's contents, the record number
// and the key it will store under. A screen stores only while its source
// area still stands on that record.
struct BoundRecord {
    std::uint64_t contents = 0;
    std::uint32_t record = 0;
    std::string key;
};
std::optional<BoundRecord> bound_record(startup::Session& s, const StoreUse& u);
// The same for a screen whose boxes show the table under `shown_alias`: none
// when the source area holds another table (an edition that keeps other
// tables there), so that it never stores a record it does not show.
std::optional<BoundRecord> bound_record(startup::Session& s, const StoreUse& u, const std::string& shown_alias);
bool still_bound(startup::Session& s, const StoreUse& u, const BoundRecord& b);

// What one store wrote: the record it updated or appended.
struct Stored {
    std::uint32_t record = 0;
    bool updated = false;
};

// Writes the shown section into the store, inside the press, and tells no
// notice. Refused with a stop box, writing nothing, when the record's
// organisation or period is blank, or when `bound` is given and the source
// no longer stands on it: nullopt. A write that fails throws the engine's
// error (it names the table), and the press's change puts the store back.
// Leaves the store's area selected under the key order.
std::optional<Stored> write_section(platform::Press& press, startup::Session& s, const StoreUse& u,
                                    const BoundRecord* bound = nullptr);
// The same from a source given (the use's source area is not read).
std::optional<Stored> write_section(platform::Press& press, startup::Session& s, const StoreUse& u,
                                    const SectionSource& source);
// Writes several sections, one for each use, from the sources given, and
// tells their notices in their order; a refusal (its stop box shown: false)
// or a failed write leaves them all to the press's change to put back.
bool write_sections(platform::Press& press, startup::Session& s, const std::vector<StoreUse>& uses,
                    const std::vector<SectionSource>& sources);
// The same from each use's source area.
bool write_sections(platform::Press& press, startup::Session& s, const std::vector<StoreUse>& uses);

// Stores for a window that opened on `bound` and tells the notice; one that
// opened on no record stores nothing, with a stop box.
bool store_bound(platform::Press& press, startup::Session& s, const StoreUse& u, const std::optional<BoundRecord>& bound);

}  // namespace storing
