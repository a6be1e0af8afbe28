/*
 * Builds report packages from open tables and writes them as ZIP files under the encryption of the
 * archive settings. run_packer picks the work by name: the names in profiles share pack, while
 * vgr_00_oms goes to pack_f14_table, which takes a file from the disk instead. pack stamps the
 * version into the working tables, settles destination, file name and archive settings, and only
 * then reads the files and hands them to write_package; a step that fails ends the run. Tables are
 * reached through the session's areas, so they must be open beforehand.
 */
#include "packers.h"

#include "archive_settings.h"
#include "package_check.h"
#include "package_names.h"
#include "package_writer.h"
#include "paths.h"
#include "texts.h"

#include "db/index_families.h"
#include "db/work_area_map.h"
#include "platform/date_texts.h"
#include "startup/settings_record.h"
#include "platform/press.h"
#include "xbase/file_io.h"
#include "xbase/text.h"

namespace exchange {
namespace {

namespace fs = std::filesystem;
using platform::Icon;
using startup::Session;

// How the package's file name is made; organisation_dated is the organisation's name with "_" and
// today's date after it.
enum class Naming { organisation, insurer, organisation_dated };

// What sets one run of pack apart from another. A new profile also needs its name in packer_names,
// or it is not registered as a program.
struct Profile {
    const char* name;
    const char* press;  // the button that runs it, as its change is named
    db::Form form;
    Naming naming;
    bool archive_copy;
};

const Profile profiles[] = {
    {.name = "vgr_00", .press = texts::organisation_unload_button, .form = db::Form::n1, .naming = Naming::organisation,
     .archive_copy = true},
    {.name = "vgr_01", .press = texts::insurer_unload_button, .form = db::Form::n2, .naming = Naming::insurer, .archive_copy = false},
    // No window runs it.
    {.name = "vgr_01_00", .press = "vgr_01_00", .form = db::Form::n2, .naming = Naming::organisation_dated,
     .archive_copy = false},
};

// The date as file names carry it. It has settings of its own, so the session's date format does
// not change the name.
std::string today(const Session& s) {
    platform::DateSettings four_digits;
    four_digits.century = true;
    return platform::date_text(s.clock.today(), four_digits);
}

// The file name without its extension. nullopt makes pack stop before the archive settings are
// read.
std::optional<std::string> package_name(const Session& s, const Profile& p) {
    switch (p.naming) {
        case Naming::organisation: return lpu_package_name(s.app.kod_fil, s.app.kod0);
        case Naming::insurer: return smo_package_name(s.app.kod_fil);
        case Naming::organisation_dated:
            if (auto n = lpu_package_name(s.app.kod_fil, s.app.kod0)) return *n + "_" + today(s);
            return std::nullopt;
    }
    return std::nullopt;
}

// The members: the tables' files as the disk holds them, every open table
// committed first.
std::optional<std::vector<Member>> members_of(Session& s, const db::SectionAreas& areas) {
    // The bytes come from the disk and not from the open tables, so a change not yet written would
    // be absent from the package.
    s.areas.commit_all();
    std::vector<Member> members;
    for (int area : areas) {
        xbase::Table& t = *s.areas.table(area);
        t.flush();
        auto bytes = read_bytes(t.path());
        // One unreadable file gives up the whole list, so no package goes out short of a table.
        if (!bytes) return std::nullopt;
        members.push_back({t.name() + ".dbf", std::move(*bytes)});
    }
    return members;
}

}  // namespace

void reindex_store(Session& s) {
    const char* const progress[] = {"Индексация файла  ----> 20%", "Индексация файла  ----> 40%",
                                    "Индексация файла  ----> 60%"};
    for (int n = 1; n <= 3; ++n) {
        s.ui.msg(progress[n - 1]);
        xbase::Table& store = *s.areas.table(db::area::stores[n]);
        store.reindex();
        // The order is chosen before go_top, so that the table rests on the first record of that
        // order.
        store.select_order(1);
        store.go_top();
    }
}

namespace {

void pack(Session& s, const Profile& p) {
    s.dates.century = true;
    // An empty table here ends the run before a version is stamped or a folder asked for.
    if (s.areas.table(db::area::working[1])->record_count() == 0) {
        box(s, " ДАННЫЕ ДОЛЖНЫ БЫТЬ СФОРМИРОВАНЫ !!!", "ВНИМАНИЕ !!!!, СФОРМИРУЙТЕ ДАННЫЕ *");
        return;
    }
    {
        // The three records get the version together, before anything reads
        // their files.
        platform::Press stamping(s, p.press);
        for (int area : db::area::working) {
            xbase::Table& t = *s.areas.table(area);
            // At eof there is no current record to take the version; the table is flushed all the
            // same.
            if (!t.eof()) t.replace("ver", s.app.versi_p);
            t.flush();
        }
        // Committed before the destination is settled, so a run refused further on still leaves
        // the new version in the records.
        stamping.commit();
    }
    const auto destination = chosen_destination(s);
    if (!destination) return;
    const fs::path& folder = *destination;
    const auto name = package_name(s, p);
    if (!name) {
        box(s, " Необходимо выбрать организацию для формирования отчета" + folder.string(),
            "ВНИМАНИЕ !!!!, ЗАПРОС НЕ ОБРАБОТАН !!!!");
        return;
    }
    const auto archive = archive_settings_or_stop(s);
    if (!archive) return;
    s.current_folder = s.folders.database;
    const auto members = members_of(s, db::area::working);
    // members is tested first because *members may be read only when every file was.
    if (!members || !write_package(s, folder / (*name + ".ZIP"), *members, archive->encryption, archive->password)) return;
    if (p.archive_copy) {
        box(s, "ВНИМАНИЕ !!!  ПРОИЗВОДИТСЯ КОПИРОВАНИЕ В АРХИВ ДАННОГО ПЕРИОДА", "КОПИРОВАНИЕ  В АРХИВ!!!!", Icon::question,
            1000);
        const auto store = members_of(s, db::area::stores);
        // The copy is named by kod0 and the day and lies in the database folder, the place
        // chosen_destination refuses for the package itself.
        const fs::path copy = s.folders.database / ("ARX_088_" + s.app.kod0 + today(s) + ".zip");
        if (!store || !write_package(s, copy, *store, Encryption::none, "")) return;
        // The stores are reindexed only after their copy was written and read back.
        reindex_store(s);
        s.areas.select(db::area::stores[3]);
        box(s, "ЗАПРОС ОБРАБОТАН УСПЕШНО: КОПИРОВАНИЕ В АРХИВ ПРОИЗВЕДЕНО !!!", "ВНИМАНИЕ!!!", Icon::question);
        return;
    }
    s.areas.select(db::area::working[3]);
    box(s, texts::packed, texts::packed_title, Icon::question);
}

// The form 14-Ф table packed on its own; no window runs it.
void pack_f14_table(Session& s) {
    s.dates.century = true;
    const std::string destination = startup::chosen_path(s);
    const fs::path out = s.folders.root / "bd_f14_bux" / "OMS_OUT";
    // The file is found in any letter case, while its member is named spr_124_bux.dbf however the
    // disk spells it.
    const auto table = xbase::find_ignoring_case(out / "SPR_124_BUX.DBF");
    if (!table) {
        box(s, "НЕТ ФАЙЛА SPR_124_BUX.DBF в папке " + out.string(), "ВНИМАНИЕ ! ФАЙЛА ПОД НУЖНЫМ ИМЕНЕМ НЕТ");
        return;
    }
    if (destination.empty()) {
        box(s, texts::no_destination, texts::refused_title);
        return;
    }
    const fs::path folder = resolved_path(s, destination);
    box(s, " ВЫХОДНЫЕ ДАННЫЕ БУДЕТ ПОМЕЩЕНЫ В ПАПКУ:" + folder.string(), texts::choose_folder_title, Icon::question);
    const auto archive = archive_settings_or_stop(s);
    if (!archive) return;
    auto bytes = read_bytes(*table);
    if (!bytes) {
        box(s, texts::not_written + table->string(), texts::refused_title);
        return;
    }
    if (!write_package(s, folder / "SPR_124_BUX.ZIP", {{"spr_124_bux.dbf", std::move(*bytes)}},
                        archive->encryption, archive->password))
        return;
    box(s, "ЗАПРОС ОБРАБОТАН УСПЕШНО:", "ВНИМАНИЕ!!!ЗАПИСЬ СФОРМИРОВАНА !", Icon::question, 1000);
}

}  // namespace

// vgr_00_oms is tested first as it has no profile. A name that matches nothing does nothing and
// shows no box.
void run_packer(startup::Session& s, const std::string& name) {
    if (name == "vgr_00_oms") return pack_f14_table(s);
    for (const Profile& p : profiles)
        if (name == p.name) return pack(s, p);
}

// The names register_exchange turns into programs; each must be one run_packer answers to. The
// list is built once and the reference stays valid.
const std::vector<std::string>& packer_names() {
    static const std::vector<std::string> names = {"vgr_00", "vgr_01", "vgr_01_00", "vgr_00_oms"};
    return names;
}

}  // namespace exchange
