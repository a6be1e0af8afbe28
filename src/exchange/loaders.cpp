#include "loaders.h"

#include "archive_settings.h"
#include "package_check.h"
#include "package_sender.h"
#include "package_names.h"
#include "paths.h"
#include "texts.h"

#include "db/index_families.h"
#include "db/keys.h"
#include "db/registers.h"
#include "db/work_area_map.h"
#include "platform/window.h"
#include "storing/section_store.h"
#include "startup/layout_upgrade.h"
#include "startup/preparation.h"
#include "startup/settings_record.h"
#include "startup/texts.h"
#include "xbase/code_page.h"
#include "xbase/file_io.h"
#include "xbase/text.h"

#include <QObject>

#include <fstream>
#include <functional>
#include <sstream>

namespace exchange {
namespace {

namespace fs = std::filesystem;
using platform::Icon;
using startup::Session;

constexpr std::uint64_t member_limit = 64ull << 20;

enum class NameRule { a, b, c, d, second_fund, own_to_fund };
enum class PeriodTest { none, refuse, warn_and_view };
// The program version rule: not made, made before the warning of another
// period (the load that shows such a package first), or after the sender's
// look-up.
enum class VersionCheck { none, before_period_warning, after_sender };
enum class Cells { all, base };
enum class LeftInInp { none, sections_2_3, all };
enum class LastBox { processed, entered_at_fund };


struct Profile {
    const char* name;
    db::Form form;
    // The press that runs it, which names its change (the program's name for
    // those that no window runs).
    const char* press;
    NameRule rule;
    bool refuses_database_folder = false;  // the medical organisation's reload
    bool length_test = false;
    bool payer_from_name = false;  // the package must be addressed to the chosen recipient
    PeriodTest period = PeriodTest::none;
    VersionCheck version = VersionCheck::none;
    bool processed_box_first = false;  // "  ЗАПРОС ОБРАБОТАН  " before the store notices
    bool payer_is_kod0 = true;
    db::SectionAreas stores = db::area::n1_received;
    bool section1_added_cells = true;
    bool section1_version = true;
    Cells sections_2_3 = Cells::all;
    const char* per_1 = "Формирование формы №1 ОМС";  // nullptr: the status text stays
    LeftInInp left = LeftInInp::all;
    int selected_at_end = db::area::package[3];
    LastBox last = LastBox::entered_at_fund;
    // Form 14-Ф's load keeps no copy in INP\ARX and stores nothing: the
    // received report stays open in areas 31-33 for the window that writes it.
    bool keeps_package = true;
    bool stores_sections = true;
    bool marks_sender = true;
};

const Profile profiles[] = {
    {.name = "zagr_01_tfoms", .form = db::Form::n1, .press = texts::load_button, .rule = NameRule::a, .refuses_database_folder = true,
     .length_test = true, .payer_from_name = true, .version = VersionCheck::after_sender, .processed_box_first = true,
     .payer_is_kod0 = false, .stores = db::area::stores, .section1_version = false,
     .per_1 = "Формирование формы №1(ОМС)", .left = LeftInInp::none, .selected_at_end = db::area::working[1],
     .last = LastBox::processed},
    {.name = "zagr_02_tfoms", .form = db::Form::n1, .press = texts::load_button, .rule = NameRule::b, .version = VersionCheck::after_sender,
     .per_1 = "Формирование формы №1(ОМС)", .left = LeftInInp::sections_2_3, .selected_at_end = db::area::working[1]},
    {.name = "zagr_03_tfoms", .form = db::Form::n1, .press = texts::load_button, .rule = NameRule::c, .period = PeriodTest::refuse},
    {.name = "zagr_03a_tfoms", .form = db::Form::n2, .press = texts::insurers_load_button, .rule = NameRule::d, .version = VersionCheck::after_sender,
     .stores = db::area::stores, .section1_version = false, .left = LeftInInp::none},
    // Programs that no window runs.
    {.name = "zagr_01_tfoms_st", .form = db::Form::n1, .press = "zagr_01_tfoms_st", .rule = NameRule::a, .payer_from_name = true,
     .version = VersionCheck::after_sender, .processed_box_first = true, .payer_is_kod0 = false, .stores = db::area::stores,
     .section1_added_cells = false, .section1_version = false, .sections_2_3 = Cells::base,
     .per_1 = "Формирование формы №1(ОМС)", .left = LeftInInp::none, .selected_at_end = db::area::working[1],
     .last = LastBox::processed},
    {.name = "zagr_03_tfoms_arx", .form = db::Form::n1, .press = "zagr_03_tfoms_arx", .rule = NameRule::c, .period = PeriodTest::warn_and_view,
     .version = VersionCheck::before_period_warning, .sections_2_3 = Cells::base, .left = LeftInInp::none},
    {.name = "zagr_04_tfoms", .form = db::Form::n1, .press = "zagr_04_tfoms", .rule = NameRule::second_fund, .version = VersionCheck::after_sender,
     .processed_box_first = true, .section1_added_cells = false, .section1_version = false,
     .sections_2_3 = Cells::base, .left = LeftInInp::none},
    {.name = "zagr_00_tfoms", .form = db::Form::f14, .press = texts::load_button, .rule = NameRule::c, .stores = db::area::stores,
     .keeps_package = false, .stores_sections = false},
};

// The reload of the form 14-Ф application, which that edition runs under
// the form N-1 reload's name: its own package alone, nothing marked, no
// version compared and no status text.
const Profile form14_reload{.name = "zagr_01_tfoms", .form = db::Form::f14, .press = texts::load_button, .rule = NameRule::own_to_fund,
                            .refuses_database_folder = true, .payer_is_kod0 = false, .stores = db::area::stores,
                            .per_1 = nullptr, .left = LeftInInp::none, .selected_at_end = db::area::working[1],
                            .last = LastBox::processed, .keeps_package = false, .marks_sender = false};

const Profile* find_profile(const std::string& name) {
    for (const Profile& p : profiles)
        if (name == p.name) return &p;
    return nullptr;
}

const char* const file_title = "ВНИМАНИЕ ! ФАЙЛА ПОД НУЖНЫМ ИМЕНЕМ НЕТ";
const char* const choose_title = "ВНИМАНИЕ !!!!, ИНАЧЕ ВЫБЕРЕТЕ ПАПКУ НАЖАВ *";

std::optional<std::string> name_rule(Session& s, const Profile& p, const std::string& name) {
    switch (p.rule) {
        case NameRule::a: return rule_a(name, s.app.kod_fil, s.app.kod0);
        case NameRule::b: return rule_b(name, s.app.kod_fil);
        case NameRule::c: return rule_c(name);
        case NameRule::d: return rule_d(name);
        case NameRule::second_fund: return rule_of_second_fund_loader(name);
        case NameRule::own_to_fund: return rule_own_to_fund(name, s.app.kod0);
    }
    return std::nullopt;
}

// The steps before the package is read: the folder, the file, its name.
std::optional<std::string> accepted_name(Session& s, const Profile& p, const std::string& path) {
    const fs::path file = resolved_path(s, path);
    if (p.refuses_database_folder && !path.empty() && inside(file, s.folders.database)) {
        box(s, " ВХОДНЫЕ ДАННЫЕ ПОМЕЩАТЬ В ПАПКУ:" + file.string() + " ЗАПРЕЩЕНО !!!",
            "ВНИМАНИЕ !!!!, НЕОБХОДИМО ВЫБРАТЬ ДРУГУЮ ПАПКУ !");
        return std::nullopt;
    }
    box(s,
        (p.refuses_database_folder ? " ВХОДНЫЕ ДАННЫЕ БУДУТ ПОМЕЩЕНЫ В ПАПКУ:" : " ВХОДНЫЕ ДАННЫЕ БУДЕТ ПОМЕЩЕНЫ C ДИСКА:") +
            file.string(),
        choose_title, Icon::question);
    std::error_code ec;
    if (const auto denied = path.empty() ? std::nullopt : xbase::denied_on_the_way(file)) {
        box(s, startup::texts::no_access + denied->string(), texts::attention);
        return std::nullopt;
    }
    if (path.empty() || !fs::is_regular_file(file, ec)) {
        box(s, "НЕТ НЕОБХОДИМОГО УПАКОВАННОГО ФАЙЛА ????", file_title);
        return std::nullopt;
    }
    const auto name = bare_name(path);
    if (!name) {
        box(s, "НЕТ УПАКОВАННОГО ФАЙЛА ???? ДАННОГО ФОРМАТА ", file_title);
        return std::nullopt;
    }
    if (auto refusal = name_rule(s, p, *name)) {
        box(s, *refusal, texts::refused_title);
        return std::nullopt;
    }
    if (p.length_test && xbase::utf8_length(*name) > 14) {
        box(s,
            " ДАННЫЙ *.ZIP ФАЙЛ НЕПРАВИЛЬНО ВЫБРАН !!!!(д.б. формат OMS_088_10.ZIP или OMS_60_10.ZIP), у ВАС формат = " +
                *name,
            "ВНИМАНИЕ !!!! У ВАС НА ВХОДЕ ФАЙЛ ФОРМАТА =  " + *name + "  ЗАПРОС НЕ ОБРАБОТАН !!!!");
        return std::nullopt;
    }
    if (p.payer_from_name && payer_of(*name) != s.app.kod_fil) {
        box(s, texts::other_payer + payer_of(*name) + texts::other_payer_chosen + s.app.kod_fil, texts::refused_title);
        return std::nullopt;
    }
    return name;
}

std::optional<std::string> read_file(Session& s, const fs::path& file) {
    PackageFile read = read_package_file(file, member_limit);
    if (!read.refusal.empty()) {
        box(s, read.refusal, texts::attention);
        return std::nullopt;
    }
    return std::move(read.bytes);
}

db::Family family(const Profile& p) { return p.form == db::Form::n2 ? db::Family::rr : db::Family::r; }

fs::path inp(const Session& s) { return s.folders.database / "INP"; }

void close_package_areas(Session& s) {
    for (int area : db::area::package) s.areas.close(area);
}

// An extracted table goes with the index file it was opened with; removed
// inside a press (the load's), it goes with that press's change.
void delete_extracted(Session& s, const Profile& p, std::initializer_list<int> sections) {
    for (int n : sections) {
        const fs::path table = inp(s) / (db::section_table(family(p), n) + ".dbf");
        if (s.open_press) s.open_press->change().remove_file(table);
        else xbase::remove_case_variants(table);
        for (const xbase::IndexSpec& index : db::section_indexes(inp(s), family(p), n, 1))
            xbase::remove_case_variants(index.file);
    }
}

// The previous extract goes; the three checked members take its place.
void stage_extract(platform::Press& press, Session& s, const CheckedPackage& pkg) {
    close_package_areas(s);
    write_extract(press, inp(s), pkg.members);
}

// The extract opens in areas 31-33 on their first records.
void open_extract(Session& s, const Profile& p) {
    startup::open_section_copies(s, inp(s), family(p), db::area::package, "v_");
    s.areas.select(db::area::package[1]);
    s.areas.table(db::area::package[1])->go_top();
}

bool period_matches(const Session& s, const CheckedPackage& pkg) {
    const startup::AppState& a = s.app;
    return db::fixed(a.mes00, 2) == pkg.mes_0 && db::fixed(a.god00, 4) == pkg.god_0 && db::fixed(a.kvart00, 2) == pkg.kvart;
}

// The package view of a package of another period, opened beside the load.
void open_package_view(Session& s) {
    if (const auto window = startup::window_for_payer(s, "form_lpu_01-1_146_k", "form_lpu_01_146_k")) s.open_window(*window);
}

const char* const package_views[] = {"form_lpu_01-1_146_k", "form_lpu_01_146_k", "form_lpu_02lpu_k", "form_lpu_03lpu_k"};

bool package_view_open(Session& s) {
    for (const char* v : package_views)
        if (!s.windows.open_windows(v).empty()) return true;
    return false;
}

// Deletes the extract once no window of the package view shows it; a view
// that hands over to its next sheet opens that sheet before it closes.
void delete_when_views_close(Session& s, const Profile& p) {
    if (!package_view_open(s)) {
        close_package_areas(s);
        delete_extracted(s, p, {1, 2, 3});
        return;
    }
    for (const char* v : package_views)
        for (platform::Window* w : s.windows.open_windows(v))
            QObject::connect(w, &platform::Window::closed, w, [&s, &p] { delete_when_views_close(s, p); });
}

const platform::MessageBox processed_notice{"  ЗАПРОС ОБРАБОТАН  ", " ВНИМАНИЕ !!!!(нажм кл.)", Icon::question,
                                            platform::Buttons::ok, false, 0};

void processed_box(Session& s) { s.ui.message_box(processed_notice); }

std::vector<std::string> cells_of(const Profile& p, int section) {
    const db::RecordLayout& layout = db::section_layout(p.form, section);
    std::vector<std::string> cells;
    const bool base_only = (section == 1 && !p.section1_added_cells) || (section > 1 && p.sections_2_3 == Cells::base);
    for (const db::Cell& c : base_only ? layout.base_cells : layout.cells())
        if (!c.repeat) cells.push_back(c.name);  // form N-2's "_1" cells: nothing fills them
    return cells;
}

// How a section of a package is stored; its record comes from the member
// held in memory, so the use names no source area.
storing::StoreUse section_store(const Profile& p, int section) {
    storing::StoreUse u;
    u.store_area = p.stores[section];
    const bool n1 = p.form == db::Form::n1;
    u.key_order = n1 ? 4 : 1;
    u.payer_in_key = n1;
    u.title = "ВНИМАНИЕ !!!!  " + std::to_string(section) + " РАЗДЕЛ";
    u.entered_text = "ВВЕДЕНО";
    u.data_fields = {"data_ras"};
    for (const std::string& c : cells_of(p, section)) u.data_fields.push_back(c);
    u.stamp_version = n1 && section == 1 && p.section1_version;
    u.date_today = p.form == db::Form::n2 && section < 3;
    u.notice = section < 3;
    return u;
}

// The stores' fields that the package's cells go into.
std::vector<SectionTarget> section_targets(Session& s, const Profile& p) {
    std::vector<SectionTarget> targets;
    for (int n = 1; n <= 3; ++n) {
        const xbase::Table& store = *s.areas.table(p.stores[n]);
        SectionTarget t{startup::table_caption(store.name()), {}, store.code_page()};
        for (const std::string& c : cells_of(p, n)) {
            std::optional<xbase::FieldDescriptor> field;
            if (store.has_field(c)) field = store.field(c);
            t.cells.emplace_back(c, field);
        }
        targets.push_back(std::move(t));
    }
    return targets;
}

// The sender's submission mark with the period of the stored sections.
void mark_sender(Session& s, const Profile& p, const std::string& code, const std::string& god, const std::string& kvart,
                 const std::string& mes) {
    xbase::Table& reg = sender_register(s, p.form);
    if (!db::find_by_code(reg, code)) return;
    db::set_submission_mark(reg, "0 ", god, kvart, mes, s.clock.today());
    reg.flush();
}

// A checked package stored as the profile says, inside the load's press:
// the sender looked up, the version checked where the profile checks it
// after that, the payer code, the three first records of the members, the
// sender's mark with the period the three carry and, for a package stored
// alone, the status text; the store notices told to the press. False after
// the box of a refused store, which leaves the press to be put back, as a
// write that fails does.
bool store_package(platform::Press& press, Session& s, const Profile& p, const CheckedPackage& pkg, Storing how) {
    std::vector<xbase::DbfImage> images;
    for (const Member& m : pkg.members) images.push_back(xbase::DbfImage::parse(m.bytes, m.name, s.environment));
    std::vector<storing::SectionSource> sources;
    for (const xbase::DbfImage& image : images)
        sources.emplace_back(image, *image.first_in_order(db::lpu_period_key_expression));
    look_up_sender(s, p.form, pkg.lpu_cod);
    if (p.version == VersionCheck::after_sender) check_version(s, sources[0].text("ver"));
    if (p.payer_is_kod0) s.app.kod_fil = s.app.kod0;
    if (p.processed_box_first) press.tell(processed_notice);
    if (!storing::write_sections(press, s, {section_store(p, 1), section_store(p, 2), section_store(p, 3)}, sources))
        return false;
    if (p.marks_sender) mark_sender(s, p, pkg.lpu_cod, pkg.god_0, pkg.kvart, pkg.mes_0);
    if (how == Storing::alone && p.per_1) startup::set_status_text(s, p.per_1);
    return true;
}


// From the kept copy to the deleted extract, one press: a refused or failed
// store keeps no copy and leaves the extract that was there. The boxes that
// tell what was done come after its end.
void take_in(Session& s, const Profile& p, const CheckedPackage& pkg, const std::string& bytes, const std::string& name) {
    platform::Press press(s, p.press);
    if (p.keeps_package) keep_received(press, s, bytes, name);
    stage_extract(press, s, pkg);
    open_extract(s, p);
    if (!p.stores_sections) {
        press.commit();
        s.current_folder = s.folders.database;
        processed_box(s);
        return;
    }
    if (p.period == PeriodTest::refuse && !period_matches(s, pkg)) {
        // The tables stay open in INP\ for the package view, as the batch
        // intake leaves a package of another period.
        press.commit();
        s.current_folder = inp(s);
        fund_load::other_period_box(s, pkg);
        return;
    }
    if (p.version == VersionCheck::before_period_warning) check_version(s, db::area::package[1]);
    if (p.period == PeriodTest::warn_and_view && !period_matches(s, pkg)) {
        box(s, "ЗАГРУЖАЕТСЯ РАСЧЕТНЫЙ ПЕРИОД НЕ РАВНЫЙ ДЕСТВИТЕЛЬНОМУ(мес.кв.год) = " + pkg.mes_0 + pkg.kvart + pkg.god_0,
            "ВНИМАНИЕ !!! ВНАЧАЛЕ ПРОСМОТР ДАННЫХ(нажм.кл.)", Icon::question);
        open_package_view(s);
    }
    // The package's tables stand on the records that are stored, as a view
    // left open shows them.
    for (int area : db::area::package) s.areas.table(area)->go_top();
    if (!store_package(press, s, p, pkg, Storing::alone)) {
        close_package_areas(s);  // their files go with the press
        return;
    }
    if (p.period == PeriodTest::warn_and_view) {
        delete_when_views_close(s, p);
    } else {
        close_package_areas(s);
        if (p.left == LeftInInp::none) delete_extracted(s, p, {1, 2, 3});
        if (p.left == LeftInInp::sections_2_3) delete_extracted(s, p, {1});
    }
    press.commit();
    s.current_folder = s.folders.database;
    s.areas.select(p.selected_at_end);
    if (p.last == LastBox::processed) processed_box(s);
    else box(s, "ЗАПРОС ОБРАБОТАН УСПЕШНО:", "ВНИМАНИЕ!!!ДАННОЕ ЛПУ ВВЕДЕНО В БД ТФОМС ", Icon::question, 3000);
}

void load(Session& s, const Profile& p) {
    s.dates.century = true;
    const std::string path = startup::chosen_path(s);
    const auto name = accepted_name(s, p, path);
    if (!name) return;
    const fs::path file = resolved_path(s, path);
    const auto bytes = read_file(s, file);
    if (!bytes) return;
    const auto archive = archive_settings_or_stop(s);
    if (!archive) return;
    const PackageCheck checked =
        check_package(read_zip(*bytes, member_names(p.form), archive->password, member_limit, Plain::refused), p.form,
                      *name, s.environment, section_targets(s, p));
    if (!checked.package) {
        fund_load::refuse(s, checked.refusal, *name);
        return;
    }
    try {
        take_in(s, p, *checked.package, *bytes, *name);
    } catch (...) {
        // Put back: the extract they were opened on is gone.
        close_package_areas(s);
        throw;
    }
}

}  // namespace

void run_loader(startup::Session& s, const std::string& name) {
    if (const Profile* p = find_profile(name)) load(s, *p);
}

void run_form14_reload(startup::Session& s) { load(s, form14_reload); }

namespace fund_load {
namespace {

const Profile& profile() { return *find_profile("zagr_03_tfoms"); }

}  // namespace

std::optional<ReadSettings> read_settings(Session& s) {
    const auto archive = archive_settings_or_stop(s);
    if (!archive) return std::nullopt;
    return ReadSettings{profile().form, archive->password, member_limit, s.environment, section_targets(s, profile())};
}

std::optional<Refusal> name_refusal(const std::string& name) {
    if (auto refusal = rule_c(name)) return Refusal{*refusal, texts::refused_title};
    if (!bare_name(name)) return Refusal{"НЕТ УПАКОВАННОГО ФАЙЛА ???? ДАННОГО ФОРМАТА " + name, file_title};
    return std::nullopt;
}

void refuse(Session& s, const std::string& refusal, const std::string& name) {
    box(s, refusal + " (" + name + ")", texts::refused_title);
}

bool of_typed_period(const Session& s, const CheckedPackage& pkg) { return period_matches(s, pkg); }

void other_period_box(Session& s, const CheckedPackage& pkg) {
    box(s, "РАСЧЕТНЫЙ ПЕРИОД НЕ СООТВЕТСТВУЕТ ДЕСТВИТЕЛЬНОМУ(мес.кв.год) = " + pkg.mes_0 + pkg.kvart + pkg.god_0,
        "ВНИМАНИЕ ! ВОСПОЛЬЗУЙТЕСЬ КНОПКОЙ 'ПРОСМОТР МО'!!!");
}

void stage_extract(platform::Press& press, Session& s, const CheckedPackage& pkg) {
    exchange::stage_extract(press, s, pkg);
}

void open_extract(Session& s) { exchange::open_extract(s, profile()); }

bool store(platform::Press& press, Session& s, const CheckedPackage& pkg, Storing how) {
    return store_package(press, s, profile(), pkg, how);
}

void close_extract(Session& s) { close_package_areas(s); }

}  // namespace fund_load

const std::vector<std::string>& loader_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Profile& p : profiles) n.push_back(p.name);
        return n;
    }();
    return names;
}

}  // namespace exchange
