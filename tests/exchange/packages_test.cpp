/*
 * Runs the packing and loading programs on scratch sites and compares the message boxes, table
 * areas and files they leave with what is expected. A site is built for one edition: the medical
 * organisation, the fund or an insurer. A test sets the site's own code and the chosen recipient,
 * picks a path with choose(), starts a program with run() and then inspects the result, so codes
 * and path must be in place before the run. Packages come from the programs themselves, from the
 * Report helper or from outside archivers, and some are damaged on purpose.
 */
#include "exchange/package_names.h"
#include "exchange/programs.h"
#include "exchange/zip_package.h"

#include "exchange/exchange_site.h"
#include "exchange/report_tables.h"
#include "sections/press_faults.h"

#include "db/index_families.h"
#include "db/keys.h"
#include "db/registers.h"
#include "xbase/code_page.h"
#include "xbase/dbf_image.h"
#include "xbase/file_io.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using exchange::Member;
using Strings = std::vector<std::string>;

// The package file with one byte of a member's data changed: `from_end`
// counts back from its end (1 is the last byte of the authentication code).
void change_byte(const fs::path& zip_file, const std::string& member, std::size_t from_end) {
    // The exclusive-or flips one bit, so the byte is sure to differ and the file keeps its length.
    // `from_end` runs from 1 to the member's size: with data at 100 and a size of 50, 1 changes
    // byte 149.
    std::string zip = bytes_of(zip_file);
    const auto [start, size] = member_data(zip, member);
    zip[start + size - from_end] ^= 0x10;
    write_file(zip_file, zip);
}

// Cells written into a member as other programs may write them.
void put_cell(std::string& table, const char* field, const std::string& text) {
    // The image is parsed only to find where the field lies; the text then goes straight into the
    // bytes of the first record, past any check a typed write would make.
    const xbase::DbfImage image = xbase::DbfImage::parse(table, "member", xbase::Environment{});
    const xbase::FieldDescriptor& f = *image.field(field);
    // A record starts with a one-byte deletion flag, hence the 1. With a header of 97 bytes and a
    // field offset of 4, the cell starts at byte 102.
    const std::size_t at = image.header().header_length + 1 + std::size_t(f.offset);
    // The text is right-aligned with blanks to the full field width, so the table keeps its
    // length. It must not be longer than the field, since the difference is unsigned.
    table.replace(at, std::size_t(f.width), std::string(std::size_t(f.width) - text.size(), ' ') + text);
}

// Every file of the database folder, INP\ and INP\ARX\ included, byte for byte.
std::map<std::string, std::string> snapshot(const fs::path& database) {
    // Keys are paths relative to the database folder, so two snapshots can be compared file by
    // file. Folders leave no entry, and an empty one that appears or goes is not noticed.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(database))
        if (e.is_regular_file()) files[fs::relative(e.path(), database).string()] = bytes_of(e.path());
    return files;
}

bool have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) == 0; }

// A package made by 7z from a report's tables.
fs::path made_by_7z(const fs::path& dir, const std::string& options, const Report& r = {}) {
    // Called for the tables it leaves in `dir`, which the command below packs; its result is not
    // needed. The `cd` makes the stored member names bare, without a folder.
    r.members(dir);
    const std::string command = "cd " + dir.string() + " && 7z a -tzip " + options +
                                " OMS_088_01.ZIP r_1_0.dbf r_2_0.dbf r_3_0.dbf >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return dir / "OMS_088_01.ZIP";
}

// Names are checked in both directions: built from codes, then taken apart and judged by the rules
// of the receiving programs. The recipient WW appears in a name as 088, and an insurer as sender
// is padded to three characters, so 60 gives 060.
TEST(Packages, NamesAndRulesFollowTheRecipientAndTheSender) {
    EXPECT_EQ(exchange::lpu_package_name("60", "10"), "OMS_60_10");
    EXPECT_EQ(exchange::lpu_package_name("WW", "m1"), "OMS_088_m1");
    EXPECT_EQ(exchange::smo_package_name("60"), "OMS_088_060");
    EXPECT_EQ(exchange::smo_package_name("WW"), "OMS_088_0WW");
    for (const char* none : {"01", "63", "64", "  "}) EXPECT_FALSE(exchange::lpu_package_name(none, "10")) << none;
    struct Case {
        const char* path;
        std::optional<std::string> bare;
    } names[] = {
        {"/home/a/OMS_60_10.ZIP", "OMS_60_10.ZIP"},    {"D:\\IN\\OMS_088_10.ZIP", "OMS_088_10.ZIP"},
        {"/x/OMS_IN/OMS_088_060.ZIP", "OMS_088_060.ZIP"}, {"/x/oms_60_10.zip", std::nullopt},
        {"/x/OMS_60_10.ZIP/", std::nullopt},          {"/x/OMS_6010.ZIP", std::nullopt},
        {"/x/OMS_089_10.ZIP", std::nullopt},          {"/x/OMS_088_10.ZIP.bak", std::nullopt},
        {"/x/OMS_088_123.ZIP", std::nullopt},         {"/x/OMS_088_A60.ZIP", std::nullopt},
    };
    // Both kinds of slash end the folder part, so a Windows path yields its file name on this
    // platform too. Lower case, a trailing slash, a further extension and a three-character code
    // without a leading 0 give no name.
    for (const Case& c : names) EXPECT_EQ(exchange::bare_name(c.path), c.bare) << c.path;
    // Own organisation 08, insurers 60 and 58, another organisation 12.
    struct Rule {
        const char* name;
        const char* recipient;
        bool a;
    } rule_a[] = {{"OMS_088_08.ZIP", "WW", true}, {"OMS_60_08.ZIP", "WW", false}, {"OMS_60_12.ZIP", "WW", true},
                  {"OMS_60_08.ZIP", "60", true},  {"OMS_58_08.ZIP", "60", false}, {"OMS_60_12.ZIP", "60", false},
                  {"OMS_58_12.ZIP", "60", true},  {"OMS_088_12.ZIP", "60", true}};
    // A rule returns its refusal text or nothing, so the negation means "let through". In these
    // cases a name passes when "the sender is our own" and "the payer is the chosen recipient" are
    // both true or both false: for recipient 60, OMS_60_08 and OMS_58_12 pass, while OMS_58_08 and
    // OMS_60_12 do not.
    for (const Rule& r : rule_a) EXPECT_EQ(!exchange::rule_a(r.name, r.recipient, "08"), r.a) << r.name << " " << r.recipient;
    EXPECT_FALSE(exchange::rule_b("OMS_60_12.ZIP", "60"));
    EXPECT_EQ(*exchange::rule_b("OMS_58_08.ZIP", "60"),
              " СМО не принимает данные типы файлов(д.б. формат OMS_60_10.ZIP) У ВАС :OMS_58_08.ZIP  КОД :60");
    EXPECT_FALSE(exchange::rule_c("OMS_088_08.ZIP"));
    // Three characters after 088 mark an insurer's name even when they read 001, so this rule
    // refuses both names, while rule D accepts 060 and refuses 064.
    EXPECT_TRUE(exchange::rule_c("OMS_088_060.ZIP"));
    EXPECT_TRUE(exchange::rule_c("OMS_088_001.ZIP"));
    EXPECT_FALSE(exchange::rule_d("OMS_088_060.ZIP"));
    EXPECT_EQ(*exchange::rule_d("OMS_088_064.ZIP"), " эти файлы не от СМО, (д.б. формат OMS_088_XXX.ZIP)OMS_088_064.ZIP");
    // The second loader judges the same two names differently from each other: 001 passes here
    // although rule C refuses it.
    EXPECT_FALSE(exchange::rule_of_second_fund_loader("OMS_088_001.ZIP"));
    EXPECT_TRUE(exchange::rule_of_second_fund_loader("OMS_088_060.ZIP"));
}

// The medical organisation's report prepared in its working tables.
struct Organisation : Site {
    Organisation() : Site("pr_zor_eve") {
        app().kod0 = "01";
        app().kod_fil = "WW";
        for (int n : {1, 2, 3}) report(n, "WW");
        // Area 4 belongs to the stores, not to the working tables 1 to 3. This one record lets
        // later tests tell an untouched store, still at 1, from a reload that added to it.
        report(4, "WW", {{"str_01_3", 100}});
    }
};

TEST(Packages, TheUnloadWritesAVerifiedPackageAndTheLocalArchiveCopy) {
    Organisation o;
    // A destination folder is given with its closing slash; a package to be loaded is given as the
    // path of the file.
    o.choose(o.outside.string() + "/");
    o.run("vgr_00");
    EXPECT_EQ(o.box_texts().back(), "ЗАПРОС ОБРАБОТАН УСПЕШНО: КОПИРОВАНИЕ В АРХИВ ПРОИЗВЕДЕНО !!!");
    const std::string zip = bytes_of(o.outside / "OMS_088_01.ZIP");
    // Plain members are refused here, so a package written without encryption would fail the test
    // even if its tables were right.
    const auto read = exchange::read_zip(zip, {"r_1_0.dbf", "r_2_0.dbf", "r_3_0.dbf"}, "demo", 1 << 20, exchange::Plain::refused);
    ASSERT_FALSE(read.fault);
    // The same bytes with another password must fail for that very reason, which shows that the
    // successful read above depended on the password.
    EXPECT_EQ(exchange::read_zip(zip, {"r_1_0.dbf", "r_2_0.dbf", "r_3_0.dbf"}, "wrong", 1 << 20, exchange::Plain::refused).fault,
              exchange::ZipFault::wrong_password);
    EXPECT_EQ(xbase::trim_right(o.area(1).text("ver")), "V-test");  // stamped before packing
    // The copy's name joins "ARX_088_01" and the site's date 10.02.2020 with nothing between them.
    // It holds the store tables s_*, not the working tables r_* that go to the recipient.
    const auto copy = exchange::read_zip(bytes_of(o.folders.database / "ARX_088_0110.02.2020.zip"),
                                         {"s_1_0.dbf", "s_2_0.dbf", "s_3_0.dbf"}, "", 1 << 20, exchange::Plain::accepted);
    EXPECT_FALSE(copy.fault);  // no password
    // The package password must not show up in anything told to the user.
    for (const std::string& b : o.box_texts()) EXPECT_EQ(b.find("demo"), std::string::npos) << b;
}

TEST(Packages, TheUnloadWritesTheStoresFourIndexFilesAnewAndSaysSo) {
    Organisation o;
    o.choose(o.outside.string() + "/");
    std::vector<fs::path> index_files;
    for (const char* t : {"s_1_0", "s_2_0", "s_3_0"})
        for (int i = 1; i <= 4; ++i)
            index_files.push_back(o.folders.database / (std::string(t) + "_" + std::to_string(i) + ".idx"));
    // The files are removed first, so that finding them afterwards proves this run wrote them.
    for (const fs::path& f : index_files) fs::remove(f);
    // Order 4 is selected beforehand so that the expected order 1 afterwards can only come from
    // the rebuild.
    for (int area : {4, 5, 6}) o.area(area).select_order(4);
    o.run("vgr_00");
    std::vector<std::string> indexing;
    // Other messages may be shown during the run; only the progress lines of the indexing are
    // compared, in their order.
    for (const std::string& m : o.ui.msgs())
        if (m.starts_with("Индексация файла  ---->")) indexing.push_back(m);
    // Twelve index files are written but three lines are shown, which is one for each store table.
    EXPECT_EQ(indexing, (std::vector<std::string>{"Индексация файла  ----> 20%", "Индексация файла  ----> 40%",
                                                  "Индексация файла  ----> 60%"}));
    for (const fs::path& f : index_files) EXPECT_TRUE(fs::exists(f)) << f;
    for (int area : {4, 5, 6}) {
        EXPECT_EQ(o.area(area).index_count(), 4) << area;
        EXPECT_EQ(o.area(area).order(), 1) << area;
    }
    // Where the run leaves the stores is part of the behaviour checked: area 4 at its first
    // record, area 6 selected.
    EXPECT_EQ(o.area(4).recno(), 1u);
    EXPECT_EQ(o.session->areas.selected(), 6);
    EXPECT_EQ(o.box_texts().back(), "ЗАПРОС ОБРАБОТАН УСПЕШНО: КОПИРОВАНИЕ В АРХИВ ПРОИЗВЕДЕНО !!!");
}

TEST(Packages, TheUnloadRefusesWhatHasNoPlaceOrNoName) {
    struct Case {
        const char* what;
        // Brings a good organisation into the one state under test. The detour goes from the
        // outside folder up and back down into bd_oms, so a comparison of the path's text with the
        // database folder would miss it.
        std::function<void(Organisation&)> set;
        const char* text;
    } cases[] = {
        {"no destination", [](Organisation& o) { o.choose(""); }, "НЕ ВЫБРАНА ПАПКА ДЛЯ ВЫХОДНЫХ ДАННЫХ !!!"},
        {"the database folder", [](Organisation& o) { o.choose((o.folders.database / "out").string() + "/"); },
         " ВЫХОДНЫЕ ДАННЫЕ ПОМЕЩАТЬ В ПАПКУ:"},
        {"the database folder by a detour",
         [](Organisation& o) { o.choose((o.outside / ".." / "bd_oms" / "INP").string() + "/"); },
         " ВЫХОДНЫЕ ДАННЫЕ ПОМЕЩАТЬ В ПАПКУ:"},
        {"a recipient without a name", [](Organisation& o) {
             o.choose(o.outside.string() + "/");
             // 63 is one of the codes for which lpu_package_name() gives no name, so the
             // destination is valid and only the recipient is at fault.
             o.app().kod_fil = "63";
         }, " Необходимо выбрать организацию для формирования отчета"},
        {"no report", [](Organisation& o) {
             o.choose(o.outside.string() + "/");
             // Emptying the first working table is enough: the other two still hold their records
             // and the unload must refuse all the same.
             o.area(1).zap();
         }, " ДАННЫЕ ДОЛЖНЫ БЫТЬ СФОРМИРОВАНЫ !!!"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so the folders checked below cannot hold output of an earlier
        // one.
        Organisation o;
        c.set(o);
        o.run("vgr_00");
        // Only the start is compared, because some of these texts go on with a folder that differs
        // from run to run.
        EXPECT_TRUE(o.last_box().starts_with(c.text)) << c.what << ": " << o.last_box();
        // A refusal must leave neither the package nor the archive copy behind; checking the box
        // alone would not show a refusal that came too late.
        EXPECT_TRUE(fs::is_empty(o.outside)) << c.what;
        EXPECT_FALSE(fs::exists(o.folders.database / "ARX_088_0110.02.2020.zip")) << c.what;
    }
}

// The packers stamp the version into the three working records as one
// change: whatever write or sync fails, the records keep what they held.
// The destination is refused right after the stamp, so that the press ends
// with its change.
TEST(Packages, APackersStampOfTheVersionIsOneChange) {
    struct Case {
        const char* program;
        const char* edition;
        const char* code;
        const char* recipient;
        // Both destinations are refused: the first is no choice at all, the second lies inside the
        // database folder.
        std::function<std::string(Site&)> destination;
    } cases[] = {
        {"vgr_00", "pr_zor_eve", "01", "WW", [](Site&) { return std::string(); }},
        {"vgr_01", "pr_oms_smo", "60", "60", [](Site&) { return std::string("c:\\dxv\\bd_oms\\out\\"); }},
    };
    for (const Case& c : cases) {
        // Made of two callables, one that builds a prepared site and one that runs the program, so
        // that a trial can begin from an unused site. The case is captured by reference and
        // outlives the press within the loop.
        const Press<Site> press{[&c] {
                                    auto site = std::make_unique<Site>(c.edition);
                                    site->app().kod0 = c.code;
                                    site->app().kod_fil = c.recipient;
                                    for (int n : {1, 2, 3}) {
                                        xbase::Table& t = site->area(n);
                                        // The record is appended blank and gets only its codes, so
                                        // the version is still empty when the packer stamps it and
                                        // the change can be seen.
                                        t.append_blank();
                                        t.replace("lpu_cod", c.code);
                                        if (t.has_field("smo")) t.replace("smo", c.recipient);  // form N-2 has none
                                    }
                                    site->choose(c.destination(*site));
                                    return site;
                                },
                                [&c](Site& site) { site.session->run_program(c.program); }};
        // The count has to be above zero, or the check could succeed without a single failure
        // having been tried.
        EXPECT_GT(expect_every_failure_puts_back(press), 0) << c.program;
        // The run is also compared with one made without grouping its changes, so that the
        // grouping itself alters no result.
        expect_same_as_without_changes(press);
    }
}

// The package holds the records as the stamp left them.
TEST(Packages, ThePackageHoldsTheStampedVersion) {
    Organisation o;
    o.choose(o.outside.string() + "/");
    o.run("vgr_00");
    const auto read = exchange::read_zip(bytes_of(o.outside / "OMS_088_01.ZIP"), {"r_1_0.dbf", "r_2_0.dbf", "r_3_0.dbf"},
                                         "demo", 1 << 20, exchange::Plain::refused);
    ASSERT_FALSE(read.fault);
    // The version is read from the packed bytes, not from the open working tables. A stamp written
    // after packing would be right in the tables and still fail here.
    for (const auto& m : read.members) {
        const auto image = xbase::DbfImage::parse(m.bytes, m.name, xbase::Environment{});
        // Stops here if the count is off, since the next line reads record 1.
        ASSERT_EQ(image.header().record_count, 1u) << m.name;
        EXPECT_EQ(xbase::trim_right(image.value(1, *image.field("ver")).text), "V-test") << m.name;
    }
}

// A stored path under the installation folder names the folder the disk
// holds, whatever its letter case; its notices say that folder.
TEST(Packages, AStoredPathInOtherLetterCaseIsTheFolderOnTheDisk) {
    {
        Organisation o;
        o.choose("C:\\DXV\\BD_OMS\\OUT\\");
        o.run("vgr_00");
        // Joining an empty name to a path adds a closing separator, which the notice also shows.
        EXPECT_EQ(o.last_box(),
                  " ВЫХОДНЫЕ ДАННЫЕ ПОМЕЩАТЬ В ПАПКУ:" + (o.folders.database / "out" / "").string() + " ЗАПРЕЩЕНО !!!");
        o.choose("c:\\Dxv\\Bd_Oms\\Neu\\");  // a folder that is not there keeps the spelling given
        o.run("vgr_00");
        EXPECT_EQ(o.last_box(),
                  " ВЫХОДНЫЕ ДАННЫЕ ПОМЕЩАТЬ В ПАПКУ:" + (o.folders.database / "Neu" / "").string() + " ЗАПРЕЩЕНО !!!");
        EXPECT_FALSE(fs::exists(o.folders.database / "ARX_088_0110.02.2020.zip"));
    }
    {
        Organisation o;
        // The folder has to exist before the run, because the letter case is taken from what the
        // disk holds.
        fs::create_directories(o.folders.root / "otchet");
        o.choose("C:\\DXV\\OTCHET\\");
        o.run("vgr_00");
        // The first box is compared, not the last: the notice of the destination comes before the
        // outcome.
        EXPECT_EQ(o.box_texts().at(0), " ВЫХОДНЫЕ ДАННЫЕ БУДУТ ПОМЕЩЕНЫ В ПАПКУ:" + (o.folders.root / "otchet" / "").string());
        EXPECT_TRUE(fs::exists(o.folders.root / "otchet" / "OMS_088_01.ZIP"));
    }
    {
        Organisation o;
        fs::copy_file(o.package("OMS_088_01.ZIP"), o.folders.database / "INP" / "ARX" / "OMS_088_01.ZIP");
        // A file path is matched in the same way as a folder: inp\arx becomes INP/ARX. The package
        // is a good one, so it is refused only for where it lies.
        o.choose("C:\\DXV\\BD_OMS\\inp\\arx\\OMS_088_01.ZIP");
        o.run("zagr_01_tfoms");
        EXPECT_EQ(o.last_box(), " ВХОДНЫЕ ДАННЫЕ ПОМЕЩАТЬ В ПАПКУ:" +
                                    (o.folders.database / "INP" / "ARX" / "OMS_088_01.ZIP").string() + " ЗАПРЕЩЕНО !!!");
        // One record is what the organisation started with, so the refused reload added nothing.
        EXPECT_EQ(o.area(4).record_count(), 1u);
    }
}

// The fund taking in a medical organisation's package for February 2020.
struct Fund : Site {
    // The fund is WW both as the site's own code and as the recipient.
    Fund() : Site("pr_oms_foms") { app().kod0 = app().kod_fil = "WW"; }
    bool nothing_written() {
        for (int area : {14, 15, 17})
            if (this->area(area).record_count() != 0) return false;
        xbase::Table& reg = area(7);
        reg.select_order(2);
        return reg.seek("01") && reg.text("sdano") != "+" && received() == 0;
    }
};

TEST(Packages, TheFundStoresAPackageAndKeepsEveryCopyOfIt) {
    Fund f;
    f.choose(f.package("OMS_088_01.ZIP").string());
    f.run("zagr_03_tfoms");
    EXPECT_EQ(f.last_box(), "ЗАПРОС ОБРАБОТАН УСПЕШНО:");
    for (int area : {14, 15, 17}) ASSERT_EQ(f.area(area).record_count(), 1u) << area;
    const xbase::Record r = f.area(14).record(1);
    // Five fixed-width cells joined: "WW", "01", "2020", "1 " and "2 ". Quarter and month are two
    // wide, so their trailing blanks belong to the value.
    EXPECT_EQ(r.text("smo") + r.text("lpu_cod") + r.text("god_0") + r.text("kvart") + r.text("mes_0"), "WW0120201 2 ");
    // Decimal takes a whole number of units and the count of decimals: 4200 with 2 is 42.00.
    EXPECT_EQ(r.number("str_01_3"), xbase::Decimal(4200, 2));
    EXPECT_EQ(xbase::trim_right(r.text("ver")), "V-test");
    // The name comes from the register entry for code 01, found through the code in the package.
    EXPECT_EQ(f.app().naim0, "ГБУЗ «Городская поликлиника № 1»");
    xbase::Table& reg = f.area(7);
    // The register is sought by organisation code, which needs its second order; seek() also
    // places the record read below.
    reg.select_order(2);
    ASSERT_TRUE(reg.seek("01"));
    // The register marks the report as handed in, "+", with "0 " in the error cell, then the
    // period: 2020, "1 ", "2 ".
    EXPECT_EQ(reg.text("sdano") + reg.text("ohib_0") + reg.text("god_0") + reg.text("kvart") + reg.text("mes_0"),
              "+0 20201 2 ");
    for (const char* t : {"r_1_0.dbf", "r_2_0.dbf", "r_3_0.dbf"})
        EXPECT_TRUE(fs::exists(f.folders.database / "INP" / t)) << t;  // for the package view
    // Clears the boxes of the first run so that the indexes below count those of the second.
    f.ui.clear();
    // The same package comes again the next morning. The moment set here becomes the suffix of the
    // second kept copy, 20200211_083005, so the first copy is not overwritten.
    f.clock.set({{2020, 2, 11}, 8, 30, 5});
    f.run("zagr_03_tfoms");
    EXPECT_EQ(f.box_texts()[1], "ОТКОРРЕКТИРОВАНО");
    // The second delivery replaces the record with the same key; it does not add another, while
    // the kept copies grow to two.
    EXPECT_EQ(f.area(14).record_count(), 1u);
    EXPECT_EQ(f.received(), 2u);
    EXPECT_TRUE(fs::exists(f.folders.database / "INP" / "ARX" / "OMS_088_01_20200211_083005.ZIP"));
}

// Codes of two characters whatever letters they hold: digits, Latin,
// Cyrillic and mixed, the case of the letters kept.
const char* const codes[] = {"10", "m1", "А1", "1а", "ЖК", "Аa"};

// The names, the receivers' rules and the keys read a code by characters.
TEST(Codes, NamesRulesAndKeysReadTwoCharacters) {
    // Elements of the table are C strings, so the loop makes a std::string of each for the joins
    // below.
    for (const std::string c : codes) {
        const std::string fund = "OMS_088_" + c + ".ZIP", insurer = "OMS_60_" + c + ".ZIP";
        EXPECT_EQ(exchange::lpu_package_name("WW", c), "OMS_088_" + c) << c;
        EXPECT_EQ(exchange::lpu_package_name("60", c), "OMS_60_" + c) << c;
        EXPECT_EQ(exchange::bare_name("/x/" + fund), fund) << c;
        EXPECT_EQ(exchange::bare_name("D:\\IN\\" + insurer), insurer) << c;
        EXPECT_EQ(exchange::sender_of(fund), c);
        EXPECT_EQ(exchange::sender_of(insurer), c);
        EXPECT_EQ(exchange::payer_of(insurer), "60") << c;
        // The code serves as both the sender in the name and the site's own code, so with the
        // matching recipient rule A has nothing to refuse.
        EXPECT_FALSE(exchange::rule_a(fund, "WW", c)) << c;
        EXPECT_FALSE(exchange::rule_a(insurer, "60", c)) << c;
        EXPECT_TRUE(exchange::rule_a(insurer, "WW", c)) << c;  // the sender's own name for another recipient
        EXPECT_FALSE(exchange::rule_b(insurer, "60")) << c;
        EXPECT_FALSE(exchange::rule_c(fund)) << c;
        EXPECT_TRUE(exchange::rule_d(fund)) << c;
        EXPECT_FALSE(exchange::bare_name("/x/OMS_088_" + c + "1.ZIP")) << c;  // three characters, no "0"
        // Padding to two must count characters. "ЖК" is two characters but four bytes in UTF-8;
        // counted by bytes it would be cut in half.
        EXPECT_EQ(db::fixed(c, 2), c);
        const std::string key = db::arx_key("WW", c, "2020", "1 ", "2 ");
        EXPECT_EQ(key, "WW" + c + "20201 2 ");
        // 2 for the payer, 2 for the code, 4 for the year and 2 each for quarter and month make 12
        // characters. With "ЖК" the same key takes 14 bytes.
        EXPECT_EQ(xbase::utf8_length(key), 12u) << c;
    }
}

// The organisation's packer names its package by its code; the fund, the
// insurer and the organisation's reload take it in under that code.
TEST(Codes, ThePackersAndLoadersCarryEveryCode) {
    // Six codes with two recipients give twelve round trips, and in each the file the packer wrote
    // is the one that both loaders read.
    for (const std::string c : codes) {
        for (const char* recipient : {"WW", "60"}) {
            // A bare site, not the Organisation fixture, because the code varies and the store has
            // to start empty for the count of 1 after the reload.
            Site o("pr_zor_eve");
            o.app().kod0 = c;
            o.app().kod_fil = recipient;
            for (int n : {1, 2, 3}) o.report(n, recipient, {}, c.c_str());
            o.choose(o.outside.string() + "/");
            o.run("vgr_00");
            const std::string name = *exchange::lpu_package_name(recipient, c) + ".ZIP";
            ASSERT_TRUE(fs::exists(o.outside / name)) << name << testing::PrintToString(o.box_texts());

            // Back at the organisation: its own package, 14 characters at most.
            o.choose((o.outside / name).string());
            o.run("zagr_01_tfoms");
            EXPECT_EQ(o.last_box(), "  ЗАПРОС ОБРАБОТАН  ") << name;
            EXPECT_EQ(o.area(4).record_count(), 1u) << name;

            // At its recipient.
            Site r(std::string(recipient) == "WW" ? "pr_oms_foms" : "pr_oms_smo");
            r.app().kod0 = r.app().kod_fil = recipient;
            r.app().mes00 = "1 ";
            // The receiver must know the code before loading; the name checked below,
            // "Организация" and the code, comes from this entry.
            r.register_organisation(c);
            r.choose((o.outside / name).string());
            r.run(std::string(recipient) == "WW" ? "zagr_03_tfoms" : "zagr_02_tfoms");
            EXPECT_EQ(r.last_box(), "ЗАПРОС ОБРАБОТАН УСПЕШНО:") << name << testing::PrintToString(r.box_texts());
            ASSERT_EQ(r.area(14).record_count(), 1u) << name;
            const xbase::Record stored = r.area(14).record(1);
            EXPECT_EQ(stored.text("smo") + stored.text("lpu_cod"), recipient + c) << name;
            EXPECT_EQ(r.app().naim0, "Организация " + c) << name;
            // Finding the code also places the register on its record, which the next check reads.
            ASSERT_TRUE(db::find_by_code(r.area(7), c)) << name;
            EXPECT_EQ(r.area(7).text("sdano"), "+") << name;
            EXPECT_TRUE(fs::exists(r.folders.database / "INP" / "ARX" / name)) << name;
        }
    }
}

TEST(Packages, ABadPackageIsRefusedBeforeAnythingIsWritten) {
    using Tweak = std::function<void(int, xbase::Table&)>;
    // Wraps a change so that it touches one section only. Number and change are captured by value
    // because the wrapper is returned and used after this call has ended.
    auto section = [](int n, Tweak t) { return [n, t](int s, xbase::Table& table) { if (s == n) t(s, table); }; };
    // Section 1's first cell four decimals wide, holding `units` ten-thousandths.
    auto four_decimals = [](std::int64_t units) {
        Report r;
        // The layout is altered before the table exists; the tweak then fills the widened cell.
        // With 10050 units it holds 1.0050, with 10000 it holds 1.0000.
        r.layout = [](int n, std::vector<xbase::FieldSpec>& fields) {
            if (n == 1) fields[std::size_t(std::find_if(fields.begin(), fields.end(), [](auto& f) { return f.name == "str_01_3"; }) - fields.begin())].decimals = 4;
        };
        r.tweak = [units](int n, xbase::Table& t) { if (n == 1) t.replace("str_01_3", xbase::Decimal(units, 4)); };
        return r;
    };
    // Both archivers are looked up once, since cases marked as needing 7z may also use zip.
    const bool seven = have("7z") && have("zip");
    struct Case {
        const char* what;
        // Builds the package inside the site given and returns its path. It runs after a good
        // package was taken in and may overwrite that package's file in the outside folder.
        std::function<fs::path(Fund&)> make;
        const char* refusal;                 // the start of the box; nullptr: taken
        std::function<void(Fund&)> stored;   // what a taken package left
        bool needs_7z = false;
    } cases[] = {
        {"a wrong password", [](Fund& f) { return f.package("OMS_088_01.ZIP", {}, exchange::Encryption::aes256, "nope"); },
         "НЕВЕРНЫЙ ПАРОЛЬ"},
        {"a wrong password on 7z's package", [](Fund& f) { return made_by_7z(f.scratch.dir / "7z", "-pnope -mem=AES256"); },
         "НЕВЕРНЫЙ ПАРОЛЬ", {}, true},
        {"an authentication code changed", [](Fund& f) {
             const fs::path p = f.package("OMS_088_01.ZIP");
             // Only the last byte of the authentication code changes; the encrypted data is whole,
             // so nothing but the check of the code can notice.
             change_byte(p, "r_2_0.dbf", 1);
             return p;
         }, "ПОВРЕЖДЕН ФАЙЛ В УПАКОВАННОМ ФАЙЛЕ: r_2_0.dbf"},
        {"a byte of a compressed member changed", [](Fund& f) {
             const fs::path p = f.package("OMS_088_01.ZIP");
             // The authentication code of an AES member is its last 10 bytes, so 20 from the end
             // lies in the encrypted data, before the code.
             change_byte(p, "r_1_0.dbf", 20);
             return p;
         }, "ПОВРЕЖДЕН ФАЙЛ В УПАКОВАННОМ ФАЙЛЕ: r_1_0.dbf"},
        {"a byte of 7z's stored member changed", [](Fund& f) {
             const fs::path p = made_by_7z(f.scratch.dir / "7z", "-pdemo -mem=AES256 -mx0");
             // With -mx0 the data is stored uncompressed, so no decompression error can reveal the
             // change and the authentication code has to.
             change_byte(p, "r_1_0.dbf", 100);
             return p;
         }, "ПОВРЕЖДЕН ФАЙЛ В УПАКОВАННОМ ФАЙЛЕ: r_1_0.dbf", {}, true},
        {"a byte of 7z's compressed member changed", [](Fund& f) {
             const fs::path p = made_by_7z(f.scratch.dir / "7z", "-pdemo -mem=AES256");
             // Fifteen from the end is five bytes ahead of the 10-byte code, still inside the
             // compressed data.
             change_byte(p, "r_3_0.dbf", 15);
             return p;
         }, "ПОВРЕЖДЕН ФАЙЛ В УПАКОВАННОМ ФАЙЛЕ: r_3_0.dbf", {}, true},
        {"a byte of a traditionally encrypted member changed", [](Fund& f) {
             const fs::path p = f.package("OMS_088_01.ZIP", {}, exchange::Encryption::traditional);
             // Traditional encryption has no authentication code. The damage can be seen only when
             // the data is expanded or its checksum compared, yet the user must get the same
             // refusal.
             change_byte(p, "r_1_0.dbf", 20);
             return p;
         }, "ПОВРЕЖДЕН ФАЙЛ В УПАКОВАННОМ ФАЙЛЕ: r_1_0.dbf"},
        {"a member of a method not expanded", [](Fund& f) {
             return made_by_7z(f.scratch.dir / "7z", "-pdemo -mem=AES256 -mm=LZMA");
         }, "НЕПОДДЕРЖИВАЕМЫЙ СПОСОБ СЖАТИЯ В УПАКОВАННОМ ФАЙЛЕ: r_1_0.dbf", {}, true},
        {"a plain member beside encrypted ones", [](Fund& f) {
             const fs::path dir = f.scratch.dir / "mixed";
             Report{}.members(dir);
             // Two calls on one archive: the first makes it with a password, the second adds
             // section 2 without one. The refusal must name the plain member although its
             // neighbours are in order.
             const std::string command = "cd " + dir.string() + " && zip -q -P demo OMS_088_01.ZIP r_1_0.dbf r_3_0.dbf" +
                                         " && zip -q OMS_088_01.ZIP r_2_0.dbf";
             EXPECT_EQ(std::system(command.c_str()), 0);
             return dir / "OMS_088_01.ZIP";
         }, "ФАЙЛ В УПАКОВАННОМ ФАЙЛЕ НЕ ЗАШИФРОВАН: r_2_0.dbf", {}, true},
        {"no encryption at all", [](Fund& f) {
             const fs::path p = f.outside / "OMS_088_01.ZIP";
             // The tables are good, so the missing encryption is the sole ground for refusal.
             exchange::write_zip(p, Report{}.members(f.scratch.dir / "t"), exchange::Encryption::none, "");
             return p;
         }, "ФАЙЛ В УПАКОВАННОМ ФАЙЛЕ НЕ ЗАШИФРОВАН: r_1_0.dbf"},
        {"a truncated zip", [](Fund& f) {
             const fs::path p = f.package("OMS_088_01.ZIP");
             // A zip keeps its directory of members at the end, so half a file has lost it and
             // cannot be opened as a package at all.
             fs::resize_file(p, fs::file_size(p) / 2);
             return p;
         }, "ФАЙЛ НЕ ЯВЛЯЕТСЯ УПАКОВАННЫМ"},
        {"a zero-byte file", [](Fund& f) {
             write_file(f.outside / "OMS_088_01.ZIP", "");
             return f.outside / "OMS_088_01.ZIP";
         }, "ФАЙЛ НЕ ЯВЛЯЕТСЯ УПАКОВАННЫМ ОТЧЕТОМ ИЛИ ПОВРЕЖДЕН !!!"},
        {"a member that is no table", [](Fund& f) {
             const fs::path p = f.outside / "OMS_088_01.ZIP";
             // Names, encryption and password are right, so the package opens and the refusal has
             // to come from reading the contents as tables.
             exchange::write_zip(p, {{"r_1_0.dbf", "hello"}, {"r_2_0.dbf", "x"}, {"r_3_0.dbf", "y"}},
                                 exchange::Encryption::aes256, "demo");
             return p;
         }, "НЕ ТАБЛИЦА DBF"},
        {"a member without a key field", [](Fund& f) {
             Report r;
             r.missing_field = "ver";
             return f.package("OMS_088_01.ZIP", r);
         }, "r_2_0.dbf: НЕТ ПОЛЯ ИЛИ НЕВЕРНЫЙ ТИП ПОЛЯ ver"},
        {"a cell with letters", [](Fund& f) {
             Report r;
             // The letters are written into the finished bytes of section 2, which lets the cell
             // hold what a number cannot.
             r.bytes = [](int n, std::string& t) { if (n == 2) put_cell(t, "str_12_4", "12AB"); };
             return f.package("OMS_088_01.ZIP", r);
         }, "НЕВЕРНОЕ ЧИСЛО В ПОЛЕ STR_12_4 ТАБЛИЦЫ r_2_0.dbf"},
        {"a cell with more decimals than the store holds", [four_decimals](Fund& f) {
             // 1.0050 needs a third decimal and the store has two, so the value is refused, not
             // rounded.
             return f.package("OMS_088_01.ZIP", four_decimals(10050));
         }, "r_1_0.dbf: ЗНАЧЕНИЕ НЕ ПОМЕЩАЕТСЯ В ПОЛЕ STR_01_3"},
        {"a cell with four decimals that are zeros", [four_decimals](Fund& f) {
             // 1.0000 has the same four-decimal layout but loses nothing in two decimals. The
             // refusal thus depends on the value, not on the width of the field.
             return f.package("OMS_088_01.ZIP", four_decimals(10000));
         }, nullptr, [](Fund& f) { EXPECT_EQ(f.area(14).record(1).raw("str_01_3"), "            1.00"); }},
        {"an empty section", [section](Fund& f) {
             Report r;
             r.tweak = section(2, [](int, xbase::Table& t) { t.zap(); });
             return f.package("OMS_088_01.ZIP", r);
         }, "НЕТ ЗАПИСЕЙ В ТАБЛИЦЕ"},
        {"an older layout, a cell missing", [](Fund& f) {
             Report r;
             // A missing value cell is accepted and stored as zero, unlike the missing key field
             // above.
             r.missing_field = "str_11b_4";
             return f.package("OMS_088_01.ZIP", r);
         }, nullptr, [](Fund& f) { EXPECT_TRUE(f.area(15).record(1).number("str_11b_4").is_zero()); }},
        {"sections of two organisations", [section](Fund& f) {
             Report r;
             // Sections 1 and 2 still say 01, so the package contradicts itself although its name
             // agrees with the first section.
             r.tweak = section(3, [](int, xbase::Table& t) { t.replace("lpu_cod", "02"); });
             return f.package("OMS_088_01.ZIP", r);
         }, "РАЗДЕЛЫ ОТЧЕТА"},
        {"sections of two periods", [section](Fund& f) {
             Report r;
             // January and February share the first quarter, so the months must be compared too,
             // not just year and quarter.
             r.tweak = section(2, [](int, xbase::Table& t) { t.replace("mes_0", "1 "); });
             return f.package("OMS_088_01.ZIP", r);
         }, "РАЗДЕЛЫ ОТЧЕТА"},
        {"a blank organisation code", [](Fund& f) {
             Report r;
             // The name carries the same two blanks, so the name and the contents agree and the
             // blank code itself is what is refused.
             r.lpu = "  ";
             return f.package("OMS_088_  .ZIP", r);
         }, "НЕ ЗАДАН КОД ОРГАНИЗАЦИИ В ОТЧЕТЕ !!!"},
        {"another organisation than the name's", [](Fund& f) { return f.package("OMS_088_02.ZIP"); },
         "КОД ОРГАНИЗАЦИИ В ОТЧЕТЕ"},
        {"the fund's own code", [](Fund& f) {
             Report r;
             r.lpu = "WW";
             return f.package("OMS_088_WW.ZIP", r);
         }, "В ОТЧЕТЕ КОД ТФОМС WW: ОТЧЕТ НЕ ПРИНИМАЕТСЯ (OMS_088_WW.ZIP)"},
        {"a month outside its quarter", [](Fund& f) {
             Report r;
             // May belongs to the second quarter, while the report keeps the first.
             r.mes = "5 ";
             return f.package("OMS_088_01.ZIP", r);
         }, "НЕВЕРНО ЗАДАН ПЕРИОД"},
        {"a member with a folder", [](Fund& f) {
             auto m = Report{}.members(f.scratch.dir / "t");
             // The member keeps its good contents under a path leading out of its folder. It must
             // be refused by name, before anything is extracted.
             m[0].name = "../r_1_0.dbf";
             exchange::write_zip(f.outside / "OMS_088_01.ZIP", m, exchange::Encryption::aes256, "demo");
             return f.outside / "OMS_088_01.ZIP";
         }, "В УПАКОВАННОМ ФАЙЛЕ ЧУЖОЙ ПУТЬ"},
        {"an absolute member", [](Fund& f) {
             auto m = Report{}.members(f.scratch.dir / "t");
             m[1].name = "/tmp/r_2_0.dbf";
             exchange::write_zip(f.outside / "OMS_088_01.ZIP", m, exchange::Encryption::aes256, "demo");
             return f.outside / "OMS_088_01.ZIP";
         }, "В УПАКОВАННОМ ФАЙЛЕ ЧУЖОЙ ПУТЬ"},
        {"an extra member", [](Fund& f) {
             auto m = Report{}.members(f.scratch.dir / "t");
             // The three expected tables are present and whole; one more member is enough for a
             // refusal.
             m.push_back({"s_1_0.dbf", m[0].bytes});
             exchange::write_zip(f.outside / "OMS_088_01.ZIP", m, exchange::Encryption::aes256, "demo");
             return f.outside / "OMS_088_01.ZIP";
         }, "В УПАКОВАННОМ ФАЙЛЕ ЛИШНИЙ ФАЙЛ"},
        {"a member over the limit", [](Fund& f) {
             auto m = Report{}.members(f.scratch.dir / "t");
             // One byte above the limit of 64 MiB: 67108865 against 67108864. The added zeros
             // compress to almost nothing, so it is the expanded size that counts and not the size
             // of the file.
             m[2].bytes.resize((64u << 20) + 1);
             exchange::write_zip(f.outside / "OMS_088_01.ZIP", m, exchange::Encryption::aes256, "demo");
             return f.outside / "OMS_088_01.ZIP";
         }, "СЛИШКОМ БОЛЬШОЙ ФАЙЛ"},
        {"a name of no form", [](Fund& f) { return f.package("OMS_088_1.ZIP"); }, "НЕТ УПАКОВАННОГО ФАЙЛА ???? ДАННОГО ФОРМАТА"},
        {"a 15-character name without its 0", [](Fund& f) {
             Report r;
             r.lpu = "23";  // the code the name's last two characters would give
             return f.package("OMS_088_123.ZIP", r);
         },
         "НЕТ УПАКОВАННОГО ФАЙЛА ???? ДАННОГО ФОРМАТА"},
        {"an insurer's name", [](Fund& f) { return f.package("OMS_088_060.ZIP"); }, " эти файлы от СМО"},
        {"a code the stores' code page cannot hold", [](Fund& f) { return f.package("OMS_088_E1.ZIP", western_report()); },
         "ТЕКСТ ПОЛЯ LPU_COD НЕ ЗАПИСЫВАЕТСЯ В КОДИРОВКЕ ТАБЛИЦЫ r_1_0.dbf"},
    };
    for (const Case& c : cases) {
        // A missing archiver counts as a failure here and the remaining cases go on.
        if (c.needs_7z && !seven) {
            ADD_FAILURE() << c.what << ": 7z and zip are installed by scripts/setup";
            continue;
        }
        Fund f;
        // A report taken in before: its stores, extract and kept copy must stay as they are.
        f.choose(f.package("OMS_088_01.ZIP", Report{db::Form::n1, "01", "2020", "1 ", "2 "}).string());
        f.run("zagr_03_tfoms");
        ASSERT_EQ(f.last_box(), "ЗАПРОС ОБРАБОТАН УСПЕШНО:");
        // Clears the boxes of the first load, so that the box checked below can only come from the
        // second.
        f.ui.clear();
        f.choose(c.make(f).string());
        // Taken after the package is made and just before the run, so the differences found below
        // are the loader's own doing.
        const auto before = snapshot(f.folders.database);
        f.run("zagr_03_tfoms");
        if (!c.refusal) {
            EXPECT_EQ(f.last_box(), "ЗАПРОС ОБРАБОТАН УСПЕШНО:") << c.what;
            if (c.stored) c.stored(f);
            continue;
        }
        EXPECT_TRUE(f.last_box().starts_with(c.refusal)) << c.what << ": " << f.last_box();
        EXPECT_EQ(f.ui.boxes().back().icon, platform::Icon::stop) << c.what;
        const auto after = snapshot(f.folders.database);
        // Catches files that were added or altered. The comparison of counts that follows catches
        // those that vanished, which this loop cannot see.
        for (const auto& [file, bytes] : after)
            EXPECT_TRUE(before.contains(file) && before.at(file) == bytes) << c.what << ": " << file << " changed";
        EXPECT_EQ(after.size(), before.size()) << c.what << ": files came or went";
    }
}

// Nothing is unreadable to root.
TEST(Packages, APackageThatCannotBeReadIsSaidSo) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    struct Case {
        const char* what;
        std::function<fs::path(Fund&)> deny;
    } cases[] = {
        {"the file", [](Fund& f) {
             const fs::path p = f.package("OMS_088_01.ZIP");
             fs::permissions(p, fs::perms::none);
             return p;
         }},
        {"its folder", [](Fund& f) {
             const fs::path p = f.package("OMS_088_01.ZIP");
             // The package is written first, since nothing can be created in the folder once its
             // rights are gone.
             fs::permissions(f.outside, fs::perms::none);
             return f.outside;
         }},
    };
    for (const Case& c : cases) {
        Fund f;
        const fs::path package = f.outside / "OMS_088_01.ZIP";
        const fs::path denied = c.deny(f);
        f.choose(package.string());
        f.run("zagr_03_tfoms");
        // The notice names what actually denied access: in the second case the folder, although a
        // file was chosen.
        EXPECT_EQ(f.last_box(), "НЕТ ДОСТУПА К ФАЙЛУ: " + denied.string()) << c.what;
        EXPECT_EQ(f.received(), 0u) << c.what;
        // Gives the folder its rights back, without which its contents could not be removed
        // afterwards.
        fs::permissions(f.outside, fs::perms::owner_all);
    }
}

TEST(Packages, APackageOfAnotherPeriodStaysForThePackageView) {
    Fund f;
    Report march;
    // March lies in the same quarter as the site's February, so the month alone makes the period
    // differ; the notice lists month, quarter and year as 3 1 2020.
    march.mes = "3 ";
    f.choose(f.package("OMS_088_01.ZIP", march).string());
    f.run("zagr_03_tfoms");
    EXPECT_EQ(f.last_box(), "РАСЧЕТНЫЙ ПЕРИОД НЕ СООТВЕТСТВУЕТ ДЕСТВИТЕЛЬНОМУ(мес.кв.год) = 3 1 2020");
    // The stores stay empty, yet the extracted tables and the kept copy remain. This refusal
    // differs from that of a bad package, which leaves no trace.
    for (int area : {14, 15, 17}) EXPECT_EQ(f.area(area).record_count(), 0u);
    EXPECT_TRUE(fs::exists(f.folders.database / "INP" / "r_1_0.dbf"));
    EXPECT_EQ(f.received(), 1u);
    // Open for the package view, section 1 selected at its first record, in INP\.
    for (int n : {1, 2, 3}) EXPECT_EQ(f.session->areas.alias(30 + n), "v_" + std::to_string(n) + "_0");
    EXPECT_EQ(f.session->areas.selected(), 31);
    EXPECT_EQ(f.area(31).recno(), 1u);
    EXPECT_EQ(f.session->current_folder, f.folders.database / "INP");
}

TEST(Packages, TheReloadTakesOnlyItsChosenPayersPackage) {
    Organisation o;
    o.app().kod_fil = "58";
    // The sender 12 is not the site's own and the payer 60 is not the chosen 58, so the name rule
    // passes and the later comparison of payers has to refuse.
    o.choose(o.package("OMS_60_12.ZIP", Report{db::Form::n1, "12"}).string());  // rule A lets it through
    o.run("zagr_01_tfoms");
    EXPECT_EQ(o.last_box(), "ОТЧЕТ ПРЕДНАЗНАЧЕН ДРУГОМУ ПОЛУЧАТЕЛЮ: В ФАЙЛЕ 60, ВЫБРАН 58");
    EXPECT_EQ(o.area(4).record_count(), 1u);
    // The name now fits both the sender and the chosen payer, so the refusal is due to the folder
    // alone.
    o.choose((o.folders.database / "INP" / "ARX" / "OMS_58_01.ZIP").string());
    o.run("zagr_01_tfoms");
    EXPECT_TRUE(o.last_box().starts_with(" ВХОДНЫЕ ДАННЫЕ ПОМЕЩАТЬ В ПАПКУ:"));

    o.ui.clear();
    o.choose(o.package("OMS_58_01.ZIP").string());
    o.run("zagr_01_tfoms");
    EXPECT_EQ(o.last_box(), "  ЗАПРОС ОБРАБОТАН  ");
    // The reload adds its record behind the one the organisation started with, hence record 2
    // below.
    EXPECT_EQ(o.area(4).record_count(), 2u);
    EXPECT_EQ(o.area(4).record(2).text("smo"), "58");
    EXPECT_EQ(xbase::trim(o.area(4).record(2).text("ver")), "");  // the reload writes no version
    EXPECT_FALSE(fs::exists(o.folders.database / "INP" / "r_1_0.dbf"));
}

TEST(Packages, TheFundTakesAnInsurersReportIntoItsFormN2Set) {
    Fund f;
    // Insurer 60 sends form N-2, and its code is written as 060 in the file name. On the fund's
    // site this form goes to areas 4 to 6, not to 14, 15 and 17.
    Report n2{db::Form::n2, "60"};
    f.choose(f.package("OMS_088_060.ZIP", n2).string());
    f.run("zagr_03a_tfoms");
    EXPECT_EQ(f.last_box(), "ЗАПРОС ОБРАБОТАН УСПЕШНО:");
    ASSERT_EQ(f.area(4).record_count(), 1u);
    EXPECT_EQ(f.area(4).record(1).date("data_ras"), (xbase::Date{2020, 2, 10}));  // today, for section 1
    EXPECT_EQ(f.area(6).record(1).date("data_ras"), (xbase::Date{2020, 3, 1}));   // the package's, for section 3
    EXPECT_EQ(f.app().naim0, "АО «Страховая компания „Забота-Мед“»");
    EXPECT_FALSE(fs::exists(f.folders.database / "INP" / "rr_1_0.dbf"));
}

// Other tools' packages and ours, both ways.

TEST(Packages, PackagesGoBothWaysWithOtherArchivers) {
    // Without the outside tools there is nothing to compare with, so the test is skipped; the test
    // of bad packages fails instead.
    if (!have("7z") || !have("zip") || !have("unzip")) GTEST_SKIP() << "7z, zip and unzip are installed by scripts/setup";
    {
        Organisation o;
        o.choose(o.outside.string() + "/");
        o.run("vgr_00");
        const fs::path out = o.scratch.dir / "x";
        // An independent archiver must decrypt and unpack what the program wrote. A fault shared
        // by our own writer and reader would not show in a read by read_zip().
        ASSERT_EQ(std::system(("7z x -y -pdemo -o" + out.string() + " " + (o.outside / "OMS_088_01.ZIP").string() +
                               " >/dev/null").c_str()),
                  0);
        // The unpacked table is then read by a separate DBF library, and the process ends with 0
        // only if it finds exactly one record.
        ASSERT_EQ(std::system(("/usr/bin/python3 -c \"import dbfread,sys; sys.exit(0 if len(list(dbfread.DBF('" +
                               (out / "r_1_0.dbf").string() + "'))) == 1 else 1)\"")
                                  .c_str()),
                  0);
    }
    {
        Organisation o;
        // The settings file has to be there before the run. Traditional encryption is chosen
        // because unzip, used for the check, does not decrypt AES members.
        write_file(o.folders.program / "archive.conf", "archive_password = demo\narchive_encryption = traditional\n");
        o.choose(o.outside.string() + "/");
        o.run("vgr_00");
        EXPECT_EQ(std::system(("unzip -qq -P demo -t " + (o.outside / "OMS_088_01.ZIP").string()).c_str()), 0);
    }
    // The way back, once for each encryption: AES from 7z and traditional from zip, both loaded by
    // the same program without a setting.
    for (const char* command : {"7z a -tzip -pdemo -mem=AES256 OMS_088_01.ZIP r_1_0.dbf r_2_0.dbf r_3_0.dbf >/dev/null",
                                "zip -q -P demo OMS_088_01.ZIP r_1_0.dbf r_2_0.dbf r_3_0.dbf"}) {
        Fund f;
        const fs::path dir = f.scratch.dir / "made";
        Report{}.members(dir);
        ASSERT_EQ(std::system(("cd " + dir.string() + " && " + command).c_str()), 0) << command;
        f.choose((dir / "OMS_088_01.ZIP").string());
        f.run("zagr_03_tfoms");
        EXPECT_EQ(f.last_box(), "ЗАПРОС ОБРАБОТАН УСПЕШНО:") << command;
        EXPECT_EQ(f.area(14).record_count(), 1u) << command;
    }
}

}  // namespace

namespace {

TEST(Packages, TheInsurerKeepsSections2And3OfAReceivedPackage) {
    Site insurer("pr_oms_smo");
    insurer.app().kod0 = insurer.app().kod_fil = "60";
    insurer.choose(insurer.package("OMS_60_01.ZIP").string());
    insurer.run("zagr_02_tfoms");
    EXPECT_EQ(insurer.last_box(), "ЗАПРОС ОБРАБОТАН УСПЕШНО:");
    ASSERT_EQ(insurer.area(14).record_count(), 1u);
    EXPECT_EQ(insurer.area(14).record(1).text("smo"), "60");
    const fs::path inp = insurer.folders.database / "INP";
    // The extract of section 1 is removed while the other two stay, so the three files have to be
    // checked one by one.
    EXPECT_FALSE(fs::exists(inp / "r_1_0.dbf"));
    EXPECT_TRUE(fs::exists(inp / "r_2_0.dbf"));
    EXPECT_TRUE(fs::exists(inp / "r_3_0.dbf"));
    EXPECT_EQ(insurer.session->areas.selected(), 1);
}

// The loaders that no window runs, each on a package of its own.
TEST(Packages, TheLoadersNoWindowRunsStoreTheirOwnCellSets) {
    struct Case {
        const char* program;
        const char* edition;
        const char* package;
        const char* refused;  // nullptr: stored
        // Whether the loader stores the cell str_07a_3, the cell str_11b_4 and the version. The
        // package holds them in each case, so a false flag means the loader leaves them out.
        bool added_cells, sub_rows, version;
    } cases[] = {
        {"zagr_01_tfoms_st", "pr_zor_eve", "OMS_088_01.ZIP", nullptr, false, false, false},
        {"zagr_03_tfoms_arx", "pr_oms_foms", "OMS_088_01.ZIP", nullptr, true, false, true},
        {"zagr_04_tfoms", "pr_oms_foms", "OMS_088_01.ZIP", nullptr, false, false, false},
        {"zagr_04_tfoms", "pr_oms_foms", "OMS_088_060.ZIP", " ТФОМС от СМО не принимает данные типы файлов(по кодам СМО)",
         false, false, false},
    };
    for (const Case& c : cases) {
        Site s(c.edition);
        const bool fund = std::string(c.edition) == "pr_oms_foms";
        s.app().kod0 = fund ? "WW" : "01";
        s.app().kod_fil = "WW";
        Report r;
        // Gives both optional cells values other than zero, 7.00 and 5.00; otherwise a cell left
        // out could not be told from one stored.
        r.tweak = [](int n, xbase::Table& t) {
            if (n == 1) t.replace("str_07a_3", xbase::Decimal(700, 2));
            if (n == 2) t.replace("str_11b_4", xbase::Decimal(500, 2));
        };
        s.choose(s.package(c.package, r).string());
        s.run(c.program);
        // Section 1 is stored in area 14 at the fund and in area 4 at the organisation; section 2
        // is in the area after it.
        const int store = fund ? 14 : 4;
        if (c.refused) {
            EXPECT_TRUE(s.last_box().starts_with(c.refused)) << c.program << ": " << s.last_box();
            EXPECT_EQ(s.area(store).record_count(), 0u);
            continue;
        }
        ASSERT_EQ(s.area(store).record_count(), 1u) << c.program;
        const xbase::Record one = s.area(store).record(1);
        EXPECT_EQ(one.number("str_01_3"), xbase::Decimal(4200, 2)) << c.program;
        // A cell the loader does not carry must read zero: of these loaders only zagr_03_tfoms_arx
        // brings the 7.00 over.
        EXPECT_EQ(one.number("str_07a_3"), xbase::Decimal(c.added_cells ? 700 : 0, 2)) << c.program;
        // Compares two truths: the version is empty exactly when the loader is not expected to
        // store it.
        EXPECT_EQ(xbase::trim(one.text("ver")).empty(), !c.version) << c.program;
        EXPECT_EQ(s.area(store + 1).record(1).number("str_11b_4"), xbase::Decimal(c.sub_rows ? 500 : 0, 2)) << c.program;
        EXPECT_FALSE(fs::exists(s.folders.database / "INP" / "r_1_0.dbf")) << c.program;
    }
}

TEST(Packages, ThePackageOfAnotherPeriodIsViewedThenStoredAndItsExtractGoesWithTheView) {
    Site f("pr_oms_foms");
    f.app().kod0 = f.app().kod_fil = "WW";
    // The window must be known by name before the run, because the loader opens it to show the
    // package.
    f.session->windows.add("form_lpu_01-1_146_k", [&f] { return new platform::Window("form_lpu_01-1_146_k", {}, f.session->windows); });
    Report march;
    march.mes = "3 ";
    f.choose(f.package("OMS_088_01.ZIP", march).string());
    f.run("zagr_03_tfoms_arx");
    // Unlike zagr_03_tfoms, this loader stores a report of another month as well as showing it.
    EXPECT_EQ(f.area(14).record_count(), 1u);
    const fs::path extract = f.folders.database / "INP" / "r_1_0.dbf";
    EXPECT_TRUE(fs::exists(extract));  // the view still shows it
    // Closing the view is what removes the extract; before that the window still reads the file,
    // so the order of these checks matters.
    f.session->windows.open_windows("form_lpu_01-1_146_k").at(0)->release();
    EXPECT_FALSE(fs::exists(extract));
}

TEST(Packages, TheInsurersPackersNameTheirPackages) {
    struct Case {
        const char* program;
        const char* file;
    } cases[] = {{"vgr_01", "OMS_088_060.ZIP"}, {"vgr_01_00", "OMS_60_60_10.02.2020.ZIP"}};
    // The two programs give the same insurer's output different names: one has the padded code
    // 060, the other repeats 60 and adds the date.
    for (const Case& c : cases) {
        Site insurer("pr_oms_smo");
        insurer.app().kod0 = insurer.app().kod_fil = "60";
        for (int n : {1, 2, 3}) {
            xbase::Table& t = insurer.area(n);
            t.append_blank();
            t.replace("lpu_cod", "60");
        }
        insurer.choose(insurer.outside.string() + "/");
        insurer.run(c.program);
        EXPECT_EQ(insurer.last_box(), "ЗАПРОС ОБРАБОТАН УСПЕШНО:") << c.program;
        EXPECT_TRUE(fs::exists(insurer.outside / c.file)) << c.program;
    }
    Site f14("pr_oms_smo");
    f14.choose(f14.outside.string() + "/");
    // Makes sure the source table is absent, so that the first run gives the notice of the missing
    // file.
    fs::remove(f14.folders.root / "bd_f14_bux" / "OMS_OUT" / "SPR_124_BUX.dbf");
    f14.run("vgr_00_oms");
    EXPECT_TRUE(f14.last_box().starts_with("НЕТ ФАЙЛА SPR_124_BUX.DBF в папке "));
    fs::create_directories(f14.folders.root / "bd_f14_bux" / "OMS_OUT");
    // The file is in lower case while the notice and the package use upper case, so the packer has
    // to find it whatever its case. Its contents are no real table, as the package is judged only
    // by its presence.
    write_file(f14.folders.root / "bd_f14_bux" / "OMS_OUT" / "spr_124_bux.dbf", "table");
    f14.run("vgr_00_oms");
    EXPECT_TRUE(fs::exists(f14.outside / "SPR_124_BUX.ZIP"));
}

}  // namespace
