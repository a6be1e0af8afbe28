/*
 * Packs one organisation's working records of the typed period into a package for the fund.
 * unload_to_fund makes one key from kod0 and the period and has member copy the matching record of
 * each section into a one-record table. Only then does it ask for the folder, read the archive
 * settings and write the package; a missing section or a refused step ends it early.
 */
#include "unload_f14.h"

#include "db/index_families.h"
#include "db/keys.h"
#include "db/record_layouts.h"
#include "db/work_area_map.h"
#include "exchange/archive_settings.h"
#include "exchange/package_names.h"
#include "exchange/package_writer.h"
#include "exchange/texts.h"
#include "totals/texts.h"
#include "xbase/text.h"

namespace form14 {
namespace {

using startup::Session;

// Section n's member: the first working record of `key` in its order 1,
// the table's position given back; nullopt without one.
std::optional<exchange::Member> member(Session& s, int n, const std::string& key) {
    xbase::Table& t = *s.areas.table(db::area::working[n]);
    // The search below changes both the order and the current record, so they are noted first and
    // put back once the record has been copied.
    const int order = t.order();
    const bool was_eof = t.eof();
    const std::uint32_t was = t.recno();
    t.select_order(1);
    std::optional<exchange::Member> m;
    if (t.seek(key))
        m = exchange::Member{db::section_table(db::Family::r, n) + ".dbf",
                             exchange::one_record_table(db::section_layout(db::Form::f14, n), t, s.app.versi_p,
                                                        s.clock.today())};
    t.select_order(order);
    if (!was_eof) t.go_to(was);
    return m;
}

}  // namespace

void unload_to_fund(Session& s) {
    s.dates.century = true;
    const startup::AppState& a = s.app;
    const std::string key = db::lpu_period_key(db::fixed(xbase::trim(a.kod0), 2), a.god0, a.kvart0, a.mes0);
    std::vector<exchange::Member> members;
    for (int n = 1; n <= 3; ++n) {
        // The package holds all three sections or is not made: one without a record ends the
        // unload before a folder is asked for.
        auto m = member(s, n, key);
        if (!m) {
            platform::box(s, totals::texts::mismatch, totals::texts::mismatch_title);
            return;
        }
        members.push_back(std::move(*m));
    }
    const auto folder = exchange::chosen_destination(s);
    if (!folder) return;
    const auto archive = exchange::archive_settings_or_stop(s);
    if (!archive) return;
    const std::string name = *exchange::lpu_package_name(startup::fund_code, a.kod0) + ".ZIP";
    if (!exchange::write_package(s, *folder / name, members, archive->encryption, archive->password)) return;
    platform::box(s, exchange::texts::packed, exchange::texts::packed_title, platform::Icon::question);
}

}  // namespace form14
