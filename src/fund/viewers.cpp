#include "viewers.h"

#include "texts.h"

#include "db/index_families.h"
#include "db/keys.h"
#include "db/work_area_map.h"
#include "exchange/package_sender.h"
#include "platform/press.h"
#include "sections/control_errors.h"
#include "startup/layout_upgrade.h"
#include "startup/preparation.h"
#include "startup/texts.h"
#include "xbase/change.h"
#include "xbase/file_io.h"

namespace fund {
namespace {

// The first year of a period the views show.
constexpr int views_first_year = 2012;

namespace fs = std::filesystem;
using platform::Icon;
using startup::Session;

// Where a view's copy stands and what its refusals say.
struct CopyFolder {
    fs::path folder;
    const db::SectionAreas& areas;
    const char* alias_prefix;
    const char* missing_title;
};

using Boxes = std::vector<platform::MessageBox>;

fs::path copy_file(const CopyFolder& c, int n) { return c.folder / (db::section_table(db::Family::r, n) + ".dbf"); }

// Why the copies cannot be shown, as their boxes: the three tables must be
// there (the first missing one is named), each holding the fields that the
// views and this handler read. None when they can.
Boxes copies_refusal(Session& s, const CopyFolder& c) {
    for (int n = 1; n <= 3; ++n) {
        const std::string table = db::section_table(db::Family::r, n);
        if (xbase::find_ignoring_case(c.folder / (table + ".dbf"))) continue;
        return {{startup::texts::missing_file, table + (n == 3 ? ".DBF" : ".dbf"), Icon::stop},
                {texts::missing_in_folder + c.folder.string() + texts::missing_copies_tail, c.missing_title, Icon::stop}};
    }
    for (int n = 1; n <= 3; ++n) {
        const auto table = xbase::Table::open(copy_file(c, n), s.environment, {xbase::OpenMode::shared, true, false});
        std::vector<std::string> keys = {"lpu_cod", "god_0", "kvart", "mes_0"};
        if (n == 1) keys.push_back("ver");
        if (const auto why = startup::copy_refusal(*table, db::section_layout(db::Form::n1, n), keys))
            return {{*why, startup::texts::attention, Icon::stop}};
    }
    return {};
}


// The archive's records of the organisation and period into the emptied
// extract, with the error table emptied first, and the extract indexed, as
// one press; false after its refusal or a section 1 or 2 missing from the
// archive, whose boxes come once the press has ended. A missing section 3
// only says so, and the press goes on.
bool extract_from_archive(Session& s, const CopyFolder& arx) {
    startup::AppState& a = s.app;
    platform::Press press(s, texts::archive_view_button);
    sections::empty_control_errors(s);
    if (const Boxes refused = copies_refusal(s, arx); !refused.empty()) {
        for (const platform::MessageBox& b : refused) press.tell(b);
        press.commit();
        return false;
    }
    // Emptied and filled without an index; each is indexed once it is filled.
    for (int n = 1; n <= 3; ++n) {
        s.areas.close(arx.areas[n]);
        s.areas.open(arx.areas[n], copy_file(arx, n), startup::copy_alias(arx.alias_prefix, n), xbase::OpenMode::exclusive);
        s.areas.table(arx.areas[n])->zap();
    }
    const std::string shown = " ; " + a.god00 + " ; " + a.kvart00 + " ; " + a.mes00;
    box(s, texts::extracting + a.dogcod_a + shown, texts::extracting_title, Icon::question);
    // The key in the archive's form, whatever blanks the boxes held.
    const std::string key = db::lpu_period_key(a.dogcod_a, a.god00, a.kvart00, a.mes00);
    for (int n = 1; n <= 3; ++n) {
        xbase::Table& archive = *s.areas.table(db::area::n1_archive[n]);
        xbase::Table& extract = *s.areas.table(db::area::archive_extract[n]);
        archive.select_order(1);
        if (archive.seek(key)) {
            extract.append_from(archive, [&key](const xbase::Record& r) {
                return db::lpu_period_key(r.text("lpu_cod"), r.text("god_0"), r.text("kvart"), r.text("mes_0")) == key;
            });
            extract.flush();
            continue;
        }
        const std::string title = n == 1 ? texts::not_in_archive_title + a.kod_fil + " ; " + a.dogcod_a + shown
                                         : std::string(texts::not_in_archive_title_23);
        if (n < 3) {
            press.tell({texts::not_in_archive[n - 1], title, Icon::stop});
            press.commit();
            return false;
        }
        box(s, texts::not_in_archive[n - 1], title);
    }
    startup::open_section_copies(s, arx.folder, db::Family::r, arx.areas, arx.alias_prefix, texts::indexing);
    press.commit();
    return true;
}

// The view of the payer kod_fil, after its box; the fund's view shows the
// fund's full name as the payer.
void open_view(Session& s, const std::string& fund_window, const std::string& insurer_window, int first_area) {
    const auto window = startup::window_for_payer(s, fund_window, insurer_window);
    if (!window) return;
    const bool fund = s.app.kod_fil == startup::fund_code;
    if (fund) s.app.naim_fil = s.config.fund_name;
    box(s, texts::view_processed, fund ? texts::view_for_fund : texts::view_for_insurer, Icon::question);
    s.areas.select(first_area);
    s.areas.table(first_area)->go_top();
    s.open_window(*window);
}

std::string typed(const std::string& text, std::size_t width) { return db::fixed(text, width); }

std::string without_leading_blanks(const std::string& text) {
    const std::size_t from = text.find_first_not_of(' ');
    return from == std::string::npos ? std::string() : text.substr(from);
}

}  // namespace

void view_package(Session& s, const startup::PeriodBoxes& boxes) {
    startup::AppState& a = s.app;
    startup::copy_period_boxes(s, boxes);
    if (!startup::typed_period_checks(s, views_first_year)) return;
    const CopyFolder inp{s.folders.database / "INP", db::area::package, "v_", texts::missing_in_inp_title};
    if (const Boxes refused = copies_refusal(s, inp); !refused.empty()) return platform::show_all(s, refused);
    startup::open_section_copies(s, inp.folder, db::Family::r, inp.areas, inp.alias_prefix);
    const int first = db::area::package[1];
    xbase::Table& package = *s.areas.table(first);
    s.areas.select(first);
    package.go_top();
    if (package.record_count() == 0) {
        box(s, texts::empty_package, texts::empty_package_title);
        return;
    }
    exchange::look_up_sender(s, db::Form::n1, first);
    s.areas.select(first);
    exchange::check_version(s, first);
    const std::string mes = package.text("mes_0"), kvart = package.text("kvart"), god = package.text("god_0");
    if (mes == typed(a.mes00, 2) && god == typed(a.god00, 4) && kvart == typed(a.kvart00, 2)) return;
    box(s, texts::other_period + mes + " ; " + kvart + " ; " + god + " ; " + a.lpuname, texts::other_period_title,
        Icon::question);
    open_view(s, "form_lpu_01-1_146_k", "form_lpu_01_146_k", first);
}

void view_archived_report(Session& s, const startup::PeriodBoxes& boxes) {
    startup::AppState& a = s.app;
    startup::copy_period_boxes(s, boxes);
    a.god00 = without_leading_blanks(boxes.god).substr(0, 4);
    if (!startup::typed_period_checks(s, views_first_year)) return;
    const CopyFolder arx{s.folders.database / "ARX", db::area::archive_extract, "u_", texts::missing_in_arx_title};
    if (!extract_from_archive(s, arx)) return;
    for (int area : db::area::archive_extract) s.areas.table(area)->go_top();
    const int first = db::area::archive_extract[1];
    s.areas.select(first);
    if (s.areas.table(first)->record_count() == 0) {
        box(s, texts::nothing_archived, texts::nothing_archived_title);
        return;
    }
    exchange::look_up_sender(s, db::Form::n1, first);
    open_view(s, "form_lpu_01lpu_146aa", "form_lpu_01lpu_146aa", first);
}

}  // namespace fund
