// The batch intake "ПРИЕМ всех  *.ZIP 146-Ф": the listing of the import
// folder, each package checked before anything of it is stored, the stops
// of the run with what they leave, the files that leave the import folder,
// and the two switched-off workbook buttons.
#include "fund_fixture.h"
#include "xbase/file_faults.h"
#include "xbase/journal_order.h"

#include "platform/guard.h"
#include "sections/press_faults.h"

#include "fund/batch_intake.h"
#include "fund/import_listing.h"

#include "exchange/report_tables.h"
#include "exchange/zip_package.h"

#include <functional>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// The screen of the tests with a step of the test run at a box or a msg.
struct HookedUi : platform::TestUi {
    std::function<void(const platform::MessageBox&)> at_box;
    std::function<void(const std::string&)> at_msg;
    platform::Answer message_box(const platform::MessageBox& b) override {
        const platform::Answer a = TestUi::message_box(b);
        if (at_box) at_box(b);
        return a;
    }
    void msg(const std::string& text) override {
        TestUi::msg(text);
        if (at_msg) at_msg(text);
    }
};

struct Intake : FundAtWork {
    explicit Intake(platform::Ui* screen = nullptr) : FundAtWork(screen) {}
    fs::path import() const { return folders.database / "import"; }
    fs::path inp() const { return folders.database / "INP"; }

    // A package under `file` in the import folder: organisation `lpu`'s
    // report of February 2020 unless the report says otherwise.
    fs::path put(const std::string& file, Report r = {}, const std::string& password = "demo") {
        if (r.lpu == "01" && file.size() >= 14) r.lpu = file.substr(8, 2);
        // Made elsewhere, since a package written replaces its name's other spellings.
        const fs::path made = scratch.dir / ("made_" + file), p = import() / file;
        fs::create_directories(made);
        exchange::write_zip(made / file, r.members(scratch.dir / ("tables_" + file)), exchange::Encryption::aes256, password);
        fs::rename(made / file, p);
        return p;
    }
    void run(unsigned readers = 0, const char* god = "2020", const char* kvart = "1 ", const char* mes = "2 ") {
        fund::batch_intake(*session, {god, kvart, mes}, readers);
    }
    static std::set<std::string> files(const fs::path& dir) {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file()) out.insert(e.path().filename().string());
        return out;
    }
    // The organisation whose tables the extract in INP\ holds.
    std::string extracted() {
        const auto t = xbase::DbfImage::parse(bytes_of(inp() / "r_1_0.dbf"), "r_1_0.dbf", xbase::Environment{});
        return t.value(1, *t.field("lpu_cod")).text;
    }
    std::string open_package() {
        xbase::Table* t = session->areas.table(31);
        if (!t) return "closed";
        t->go_top();
        return session->areas.alias(31) + ":" + t->text("lpu_cod");
    }
};

Strings texts(const platform::TestUi& ui) {
    Strings t;
    for (const auto& b : ui.boxes()) t.push_back(b.text);
    return t;
}

}  // namespace

// The listing finds "oms_088_*.zip" in any letter case, gives the fixed
// parts in capitals and the codes as they stand, and orders by the listed
// name, names that differ only in letter case in byte order.
TEST(BatchIntake, TheListingFindsEveryCaseAndOrdersTheNames) {
    Scratch dir;
    for (const char* f : {"oms_088_p3.zip", "OMS_088_P3.ZIP", "Oms_088_02.Zip", "OMS_088_01.ZIP", "OMS_58_01.ZIP",
                          "oms_088_01.txt", "readme.txt", "OMS_088_01.ZIP.OLD.ZIP"})
        write_file(dir.dir / f, "x");
    fs::create_directories(dir.dir / "OMS_088_09.ZIP");  // a folder is no package
    Strings listed, files;
    for (const fund::ListedPackage& p : fund::list_packages(dir.dir)) {
        listed.push_back(p.listed);
        files.push_back(p.file.filename().string());
    }
    EXPECT_EQ(listed, (Strings{"OMS_088_01.ZIP", "OMS_088_01.ZIP.OLD.ZIP", "OMS_088_02.ZIP", "OMS_088_P3.ZIP",
                               "OMS_088_p3.ZIP"}));
    EXPECT_EQ(files, (Strings{"OMS_088_01.ZIP", "OMS_088_01.ZIP.OLD.ZIP", "Oms_088_02.Zip", "OMS_088_P3.ZIP",
                              "oms_088_p3.zip"}));
    EXPECT_EQ(fund::package_name("OMS_088_01.ZIP.OLD.ZIP"), "OMS_088_01.ZIP");
    EXPECT_EQ(fund::package_name("OMS_088_p3.ZIP"), "OMS_088_p3.ZIP");
}

// Codes of every kind: listed in the order of their capitals, Cyrillic
// letters too ("а2" before "Б1"), and each taken in under its code.
TEST(BatchIntake, CodesOfEveryKindAreListedAndTakenIn) {
    const Strings codes = {"Б1", "а2", "10", "Аa", "m1", "1а", "А1"};
    Intake f;
    for (const std::string& c : codes) {
        f.register_organisation(c);
        Report r;
        r.lpu = c;
        f.put("oms_088_" + c + ".zip", r);
    }
    Strings listed;
    for (const fund::ListedPackage& p : fund::list_packages(f.import())) listed.push_back(p.listed);
    EXPECT_EQ(listed, (Strings{"OMS_088_10.ZIP", "OMS_088_1а.ZIP", "OMS_088_m1.ZIP", "OMS_088_А1.ZIP", "OMS_088_а2.ZIP",
                               "OMS_088_Аa.ZIP", "OMS_088_Б1.ZIP"}));
    f.run();
    EXPECT_EQ(texts(f.ui).back(), "ЗАПРОС ОБРАБОТАН УСПЕШНО:") << testing::PrintToString(texts(f.ui));
    EXPECT_EQ(f.keys(14).size(), codes.size());
    for (const std::string& c : codes) {
        EXPECT_EQ(f.mark(c.c_str()), "+|0 |20201 2 ") << c;
        EXPECT_TRUE(fs::exists(f.inp() / "ARX" / ("OMS_088_" + c + ".ZIP"))) << c;
    }
    EXPECT_TRUE(Intake::files(f.import()).empty());
}

// A run pressed on the window: every package stored under WW and marked,
// its kept copy in INP\ARX, out of the import folder; the last one's tables
// in INP\, areas 31-33 closed, the database folder current.
TEST(BatchIntake, TheButtonTakesInEveryPackageOfThePeriod) {
    Intake f;
    f.put("OMS_088_01.ZIP");
    f.put("OMS_088_02.ZIP");
    f.put("oms_088_p3.zip");
    f.put("OMS_088_P3.ZIP");
    write_file(f.import() / "readme.txt", "x");
    f.area(14).go_top();
    f.open_main();
    f.type_period("2020", "1 ", "2 ");
    f.click("Command36");
    EXPECT_EQ(f.ui.msgs(), (Strings{"Проводится загрузка файла файла в БД :  OMS_088_01.ZIP",
                                    "Проводится загрузка файла файла в БД :  OMS_088_02.ZIP",
                                    "Проводится загрузка файла файла в БД :  OMS_088_P3.ZIP",
                                    "Проводится загрузка файла файла в БД :  OMS_088_p3.ZIP"}));
    const auto boxes = f.ui.boxes();
    ASSERT_EQ(boxes.size(), 1u + 4 * 2 + 2) << testing::PrintToString(texts(f.ui));
    EXPECT_EQ(boxes[0].text, "ФАЙЛОВ С АНАЛОГИЧНЫМ НАЗВАНИЕМ = :          4");
    EXPECT_EQ(boxes[0].title, "ВНИМАНИЕ! !!!!!(нажм.кл.)");
    // Each store notice shown after its group names its package first.
    EXPECT_EQ(boxes[1].text + boxes[1].title, "OMS_088_01.ZIP\nВВЕДЕНОВНИМАНИЕ !!!!  1 РАЗДЕЛ");
    EXPECT_EQ(boxes[2].text + boxes[2].title, "OMS_088_01.ZIP\nВВЕДЕНОВНИМАНИЕ !!!!  2 РАЗДЕЛ");
    EXPECT_EQ(boxes[7].text + boxes[7].title, "OMS_088_p3.ZIP\nВВЕДЕНОВНИМАНИЕ !!!!  1 РАЗДЕЛ");
    EXPECT_EQ(boxes[9].text + "|" + boxes[9].title + "|" + std::to_string(boxes[9].timeout_ms),
              "ОКОНЧАНИЕ ПЕРЕВОДА ИНФОРМАЦИИ С EXEL ПО ЛПУ: |ВНИМАНИЕ ! ЗАПРОС ОБРАБОТАН УСПЕШНО !!!!! |2000");
    EXPECT_EQ(boxes[10].text + "|" + boxes[10].title + "|" + std::to_string(boxes[10].timeout_ms),
              "ЗАПРОС ОБРАБОТАН УСПЕШНО:|ВНИМАНИЕ!!!ДАННОЕ ЛПУ ВВЕДЕНО В БД ТФОМС |3000");
    for (int area : {14, 15, 17}) EXPECT_EQ(f.keys(area), (Strings{"0120201 2 ", "0220201 2 ", "P320201 2 ", "p320201 2 "}));
    const xbase::Record r = f.area(14).record(1);
    EXPECT_EQ(r.text("smo") + xbase::trim_right(r.text("ver")), "WWV-test");
    EXPECT_EQ(r.number("str_01_3"), xbase::Decimal(4200, 2));
    for (const char* code : {"01", "02", "p3", "P3"}) EXPECT_EQ(f.mark(code), "+|0 |20201 2 ") << code;
    EXPECT_EQ(Intake::files(f.import()), (std::set<std::string>{"readme.txt"}));
    EXPECT_EQ(Intake::files(f.inp() / "ARX"), (std::set<std::string>{"OMS_088_01.ZIP", "OMS_088_02.ZIP", "OMS_088_P3.ZIP",
                                                                       "OMS_088_p3_20200210_090000.ZIP"}));
    EXPECT_EQ(f.extracted(), "p3");
    EXPECT_FALSE(fs::exists(f.inp() / "OMS_088_p3.ZIP"));
    EXPECT_EQ(f.open_package(), "closed");
    EXPECT_EQ(f.session->current_folder, f.folders.database);
    f.area(16).go_top();
    EXPECT_EQ(xbase::trim_right(f.area(16).text("per_1")), "Формирование формы №1 ОМС");
    EXPECT_EQ(f.app().kod0 + f.app().kod_fil, "WWWW");
    EXPECT_EQ(f.app().naim0, f.app().own.naim0);  // the window names the fund again
    EXPECT_TRUE(f.session->dates.century);
}

// The runs that end before the listing or at it change no file.
TEST(BatchIntake, ThePeriodTheWorkingSetAndAnEmptyFolderStopTheRunFirst) {
    struct Case {
        const char *god, *kvart, *mes;
        bool other_period_in_set, deleted;
        const char *text, *title;
        bool import_current;
    } cases[] = {
        {"2014", "1 ", "2 ", false, false, "Неправильно задан год:", "ВНИМАНИЕ !!!!!", false},
        {"2020", "5 ", "2 ", false, false, "Неправильно задан квартал:", "ВНИМАНИЕ !!!!!", false},
        {"2020", "1 ", "13", false, false, "Неправильно задан месяц:", "ВНИМАНИЕ !!!!!", false},
        {"2020", "2 ", "2 ", false, false, "Неправильно задано соответствие месяц-квартал:", "ВНИМАНИЕ !!!!!", false},
        {"2020", "1 ", "2 ", true, true, "SOS !!! В РАЗДЕЛЕ №1,С ДРУГИМИ ПАРАМЕТРАМИ ВВОДА:(месяц,кварт,год)=          1",
         "ВНИМАНИЕ ! НЕОБХОДИМО ПЕРЕВЕСТИ ДАННЫЕ ЗАПИСИ(с др. пар.) В АРХИВ ???", false},
        {"2015", "1 ", "2 ", false, false, "ФАЙЛОВ С АНАЛОГИЧНЫМ НАЗВАНИЕМ = :          0 а должен быть хотя бы 1 ",
         "ВНИМАНИЕ! ОШИБКА-ЗАПРОС НЕ ОБРАБОТАН(нажм.кл.)", true},
    };
    for (const Case& c : cases) {
        Intake f;
        if (c.other_period_in_set) {
            f.received_report("02", 100, "WW", "20201 1 ");
            if (c.deleted) f.area(14).go_top(), f.area(14).delete_record(), f.area(14).flush();
        } else {
            f.put("OMS_088_01.ZIP");
        }
        if (std::string(c.god) == "2015") fs::remove(f.import() / "OMS_088_01.ZIP");
        write_file(f.import() / "OMS_088_01.TXT", "x");
        const auto before = f.tables();
        const auto waiting = Intake::files(f.import());
        f.run(0, c.god, c.kvart, c.mes);
        ASSERT_EQ(texts(f.ui), Strings{c.text}) << c.god << c.kvart << c.mes;
        EXPECT_EQ(f.ui.boxes()[0].title, c.title);
        EXPECT_EQ(f.ui.boxes()[0].icon, platform::Icon::stop);
        EXPECT_TRUE(f.tables() == before);
        EXPECT_EQ(Intake::files(f.import()), waiting);
        EXPECT_EQ(f.session->current_folder, c.import_current ? f.import() : f.folders.database) << c.text;
    }
}

// A package of another period ends the run: kept, extracted and open for
// "ПРОСМОТР МО", out of the import folder; the ones after it wait.
TEST(BatchIntake, APackageOfAnotherPeriodStaysOpenForThePackageView) {
    Intake f;
    f.put("OMS_088_01.ZIP");
    Report march;
    march.lpu = "02";
    march.mes = "3 ";
    f.put("OMS_088_02.ZIP", march);
    f.put("OMS_088_03.ZIP");
    f.run();
    EXPECT_EQ(f.last_box(), "РАСЧЕТНЫЙ ПЕРИОД НЕ СООТВЕТСТВУЕТ ДЕСТВИТЕЛЬНОМУ(мес.кв.год) = 3 1 2020");
    EXPECT_EQ(f.ui.boxes().back().title, "ВНИМАНИЕ ! ВОСПОЛЬЗУЙТЕСЬ КНОПКОЙ 'ПРОСМОТР МО'!!!");
    EXPECT_EQ(f.ui.boxes().size(), 1u + 2 + 1);  // no end boxes
    for (int area : {14, 15, 17}) EXPECT_EQ(f.keys(area), Strings{"0120201 2 "});
    EXPECT_EQ(f.mark("02").substr(0, 1), "-");
    EXPECT_EQ(Intake::files(f.import()), (std::set<std::string>{"OMS_088_03.ZIP"}));
    EXPECT_EQ(Intake::files(f.inp() / "ARX"), (std::set<std::string>{"OMS_088_01.ZIP", "OMS_088_02.ZIP"}));
    EXPECT_EQ(f.open_package(), "v_1_0:02");
    for (int area : {32, 33}) EXPECT_EQ(f.session->areas.alias(area), "v_" + std::to_string(area - 30) + "_0");
    EXPECT_EQ(f.session->current_folder, f.inp());
    f.area(16).go_top();
    EXPECT_NE(xbase::trim_right(f.area(16).text("per_1")), "Формирование формы №1 ОМС");
    // "ПРОСМОТР МО" shows it.
    f.open_main();
    f.type_period("2020", "1 ", "2 ");
    f.click("Command10");
    EXPECT_TRUE(f.is_open("form_lpu_01-1_146_k"));
    for (platform::Window* w : f.session->windows.open_windows("form_lpu_01-1_146_k")) w->close();
    // The next run does not stop at it again.
    f.ui.clear();
    f.run();
    EXPECT_EQ(f.last_box(), "ЗАПРОС ОБРАБОТАН УСПЕШНО:");
    EXPECT_EQ(f.keys(14), (Strings{"0120201 2 ", "0320201 2 "}));
}

// A refused package stops the run where its turn comes: it stays in the
// import folder, is not kept, stores nothing; what came before is taken in
// and its tables are the extract; what comes after waits.
TEST(BatchIntake, ARefusedPackageStopsTheRunAndStaysWhereItWas) {
    struct Case {
        const char* what;
        std::function<void(Intake&)> put;  // the second package
        std::string text, title;
    } cases[] = {
        {"an insurer's package", [](Intake& f) { f.put("OMS_088_060.ZIP"); },
         " эти файлы от СМО, и принимать необходимо для СМО(д.б. формат OMS_088_XX.ZIP)OMS_088_060.ZIP",
         "ВНИМАНИЕ !!!!, ЗАПРОС НЕ ОБРАБОТАН !!!!"},
        {"a name cut at its first .ZIP", [](Intake& f) { f.put("OMS_088_01.ZIP.OLD.ZIP", {}); },
         "ИМЯ ФАЙЛА НЕ СООТВЕТСТВУЕТ ФОРМАТУ OMS_088_XX.ZIP: OMS_088_01.ZIP.OLD.ZIP",
         "ВНИМАНИЕ !!!!, ЗАПРОС НЕ ОБРАБОТАН !!!!"},
        {"a name of no package form", [](Intake& f) { f.put("OMS_088_05.X.ZIP"); },
         "НЕТ УПАКОВАННОГО ФАЙЛА ???? ДАННОГО ФОРМАТА OMS_088_05.X.ZIP", "ВНИМАНИЕ ! ФАЙЛА ПОД НУЖНЫМ ИМЕНЕМ НЕТ"},
        {"a wrong password", [](Intake& f) { f.put("OMS_088_02.ZIP", {}, "nope"); },
         "НЕВЕРНЫЙ ПАРОЛЬ УПАКОВАННОГО ФАЙЛА !!! (OMS_088_02.ZIP)", "ВНИМАНИЕ !!!!, ЗАПРОС НЕ ОБРАБОТАН !!!!"},
        {"no zip at all", [](Intake& f) { write_file(f.import() / "OMS_088_02.ZIP", "not a zip"); },
         "ФАЙЛ НЕ ЯВЛЯЕТСЯ УПАКОВАННЫМ ОТЧЕТОМ ИЛИ ПОВРЕЖДЕН !!! (OMS_088_02.ZIP)",
         "ВНИМАНИЕ !!!!, ЗАПРОС НЕ ОБРАБОТАН !!!!"},
        {"sections of two periods", [](Intake& f) {
             Report r;
             r.lpu = "02";
             r.tweak = [](int n, xbase::Table& t) { if (n == 3) t.replace("mes_0", "3 "); };
             f.put("OMS_088_02.ZIP", r);
         },
         "РАЗДЕЛЫ ОТЧЕТА ОТНОСЯТСЯ К РАЗНЫМ ОРГАНИЗАЦИЯМ ИЛИ ПЕРИОДАМ !!! (OMS_088_02.ZIP)",
         "ВНИМАНИЕ !!!!, ЗАПРОС НЕ ОБРАБОТАН !!!!"},
        {"another organisation than the name's", [](Intake& f) {
             Report r;
             r.lpu = "58";
             f.put("OMS_088_02.ZIP", r);
         },
         "КОД ОРГАНИЗАЦИИ В ОТЧЕТЕ НЕ СООТВЕТСТВУЕТ ИМЕНИ ФАЙЛА: 58 (OMS_088_02.ZIP)",
         "ВНИМАНИЕ !!!!, ЗАПРОС НЕ ОБРАБОТАН !!!!"},
        {"an empty section", [](Intake& f) {
             Report r;
             r.lpu = "02";
             r.tweak = [](int n, xbase::Table& t) { if (n == 2) t.zap(); };
             f.put("OMS_088_02.ZIP", r);
         },
         "НЕТ ЗАПИСЕЙ В ТАБЛИЦЕ r_2_0.dbf (OMS_088_02.ZIP)", "ВНИМАНИЕ !!!!, ЗАПРОС НЕ ОБРАБОТАН !!!!"},
    };
    for (const Case& c : cases) {
        Intake f;
        f.put("OMS_088_00.ZIP");
        c.put(f);
        f.put("OMS_088_09.ZIP");
        const std::set<std::string> waiting = Intake::files(f.import());
        f.run();
        EXPECT_EQ(f.last_box(), c.text) << c.what;
        EXPECT_EQ(f.ui.boxes().back().title, c.title) << c.what;
        EXPECT_EQ(f.ui.boxes().back().icon, platform::Icon::stop) << c.what;
        for (int area : {14, 15, 17}) EXPECT_EQ(f.keys(area), Strings{"0020201 2 "}) << c.what;
        std::set<std::string> left = waiting;
        left.erase("OMS_088_00.ZIP");
        EXPECT_EQ(Intake::files(f.import()), left) << c.what;
        EXPECT_EQ(Intake::files(f.inp() / "ARX"), std::set<std::string>{"OMS_088_00.ZIP"}) << c.what;
        EXPECT_EQ(f.extracted(), "00") << c.what;
        EXPECT_EQ(f.open_package(), "v_1_0:00") << c.what;
        EXPECT_EQ(f.session->current_folder, f.import()) << c.what;
    }
}

// A package whose organisation code the stores' code page cannot hold is
// refused with the other checks, before anything of it is kept: it waits in
// the import folder, and every later run stops at it again without keeping
// another copy.
TEST(BatchIntake, APackageTheStoresCannotHoldIsRefusedBeforeItIsKept) {
    Intake f;
    f.put("OMS_088_00.ZIP");
    f.put("OMS_088_é1.ZIP", western_report());
    Report after;  // listed after it
    after.lpu = "Ж1";
    f.put("OMS_088_Ж1.ZIP", after);
    for (int run = 1; run <= 2; ++run) {
        f.ui.clear();
        f.run();
        EXPECT_EQ(f.last_box(), "ТЕКСТ ПОЛЯ LPU_COD НЕ ЗАПИСЫВАЕТСЯ В КОДИРОВКЕ ТАБЛИЦЫ r_1_0.dbf (OMS_088_é1.ZIP)") << run;
        EXPECT_EQ(f.ui.boxes().back().icon, platform::Icon::stop) << run;
        EXPECT_EQ(Intake::files(f.import()), (std::set<std::string>{"OMS_088_é1.ZIP", "OMS_088_Ж1.ZIP"})) << run;
        EXPECT_EQ(Intake::files(f.inp() / "ARX"), std::set<std::string>{"OMS_088_00.ZIP"}) << run;
        EXPECT_EQ(f.keys(14), Strings{"0020201 2 "}) << run;
    }
}

// A store that fails (a full disk) keeps no copy of its package nor of the
// packages of its group, which wait for the next run.
TEST(BatchIntake, AStoreThatFailsKeepsNoCopy) {
    Intake f;
    for (const char* n : {"OMS_088_00.ZIP", "OMS_088_01.ZIP", "OMS_088_09.ZIP"}) f.put(n);
    {
        FileFaults faults;
        faults.fail_writes_to(f.folders.database / "s_2_0.dbf");
        EXPECT_FALSE(platform::guarded(f.ui, [&] { f.run(); }));
    }
    EXPECT_TRUE(f.last_box().starts_with("ОШИБКА ТАБЛИЦЫ: " + (f.folders.database / "s_2_0.dbf").string())) << f.last_box();
    EXPECT_TRUE(Intake::files(f.inp() / "ARX").empty());
    EXPECT_EQ(Intake::files(f.import()).size(), 3u);
    f.ui.clear();
    f.run();
    EXPECT_EQ(f.last_box(), "ЗАПРОС ОБРАБОТАН УСПЕШНО:");
    EXPECT_EQ(Intake::files(f.inp() / "ARX"), (std::set<std::string>{"OMS_088_00.ZIP", "OMS_088_01.ZIP", "OMS_088_09.ZIP"}));
}

// A package refused first leaves the extract and areas 31-33 as they were.
TEST(BatchIntake, ARefusalAtTheFirstPackageLeavesThePreviousExtract) {
    Intake f;
    f.put("OMS_088_00.ZIP");
    f.run();
    ASSERT_EQ(f.last_box(), "ЗАПРОС ОБРАБОТАН УСПЕШНО:");
    f.put("OMS_088_01.ZIP", {}, "nope");
    f.ui.clear();
    f.run();
    EXPECT_TRUE(f.last_box().starts_with("НЕВЕРНЫЙ ПАРОЛЬ"));
    EXPECT_EQ(f.extracted(), "00");
    EXPECT_EQ(f.open_package(), "closed");
}

// Only the file that was read leaves the import folder: one replaced after
// its package was taken in stays for the next run.
TEST(BatchIntake, AFileReplacedAfterItWasReadStays) {
    HookedUi screen;
    Intake f(&screen);
    const fs::path first = f.put("OMS_088_01.ZIP");
    f.put("OMS_088_02.ZIP");
    Report other;
    other.lpu = "01";
    other.tweak = [](int n, xbase::Table& t) { if (n == 1) t.replace("str_01_3", xbase::Decimal(99, 2)); };
    bool replaced = false;
    // Once the first was read and stored, before its group has ended.
    screen.at_msg = [&](const std::string& text) {
        if (replaced || !text.ends_with("OMS_088_02.ZIP")) return;
        replaced = true;
        fs::remove(first);
        exchange::write_zip(first, other.members(f.scratch.dir / "other"), exchange::Encryption::aes256, "demo");
    };
    f.run();
    EXPECT_TRUE(replaced);
    EXPECT_EQ(screen.boxes().back().text, "ЗАПРОС ОБРАБОТАН УСПЕШНО:");
    EXPECT_EQ(Intake::files(f.import()), std::set<std::string>{"OMS_088_01.ZIP"});
    EXPECT_EQ(f.area(14).record(1).number("str_01_3"), xbase::Decimal(4200, 2));  // the package that was read
}

// A write that fails in the second group of packages stops the run with
// the guard's stop box: the first group is stored and out of the import
// folder; the second is put back whole, stores nothing, keeps no copy, and
// its packages wait for the next run, which takes them.
TEST(BatchIntake, AWriteFaultInAGroupPutsTheGroupBackAndItsPackagesWait) {
    HookedUi screen;
    Intake f(&screen);
    FileFaults faults;
    std::vector<std::string> codes;
    for (int n = 10; n < 10 + 66; ++n) codes.push_back(std::to_string(n));
    for (const std::string& c : codes) {
        f.register_organisation(c);
        f.put("OMS_088_" + c + ".ZIP");
    }
    screen.at_msg = [&](const std::string& text) {
        if (text.ends_with("OMS_088_" + codes.back() + ".ZIP")) faults.fail_write(1, FileFaults::table_file);
    };
    EXPECT_FALSE(platform::guarded(screen, [&] { f.run(); }));
    const auto last = screen.boxes().back();
    EXPECT_TRUE(last.text.starts_with("ОШИБКА ТАБЛИЦЫ: ")) << last.text;
    EXPECT_EQ(last.icon, platform::Icon::stop);
    for (const auto& b : screen.boxes()) EXPECT_NE(b.text, "ЗАПРОС ОБРАБОТАН УСПЕШНО:");
    for (int area : {14, 15, 17}) EXPECT_EQ(f.keys(area).size(), 64u) << area;
    EXPECT_EQ(f.mark(codes[63].c_str()).substr(0, 1), "+");
    for (const std::string& c : {codes[64], codes[65]}) EXPECT_NE(f.mark(c.c_str()).substr(0, 1), "+") << c;
    const std::set<std::string> waiting = {"OMS_088_" + codes[64] + ".ZIP", "OMS_088_" + codes[65] + ".ZIP"};
    EXPECT_EQ(Intake::files(f.import()), waiting);
    EXPECT_EQ(Intake::files(f.inp() / "ARX").size(), 64u);
    // The next run takes the rest.
    faults.mend();
    screen.at_msg = {};
    f.run();
    EXPECT_EQ(screen.boxes().back().text, "ЗАПРОС ОБРАБОТАН УСПЕШНО:");
    EXPECT_EQ(f.keys(14).size(), codes.size());
    EXPECT_TRUE(Intake::files(f.import()).empty());
}

// A group of packages is one change: every failed write or sync in a run
// leaves every file below the database folder as before it (the import
// folder, the kept copies, the earlier extract, the stores, the register,
// the status text), the stop box naming a table and no store notice shown;
// without a failure the run writes what it writes with changes off. So for
// a run that ends normally, one that a package of another period ends and
// one that a refused package ends.
TEST(BatchIntake, AGroupOfPackagesIsOneChange) {
    // The same bytes for every site, so that their kept copies compare.
    static std::map<std::string, std::string> made;
    auto put = [](Intake& f, const std::string& file, const Report& r = {}, const std::string& password = "demo") {
        const std::string key = file + "|" + r.mes + "|" + password;
        if (!made.contains(key)) made[key] = bytes_of(f.put(file, r, password));
        write_file(f.import() / file, made[key]);
    };
    Report march;
    march.lpu = "02";
    march.mes = "3 ";
    const struct {
        const char* what;
        std::function<void(Intake&)> second;
    } cases[] = {
        {"a normal end", [&](Intake& f) { put(f, "OMS_088_02.ZIP"); }},
        {"another period", [&](Intake& f) { put(f, "OMS_088_02.ZIP", march); }},
        {"a refused package", [&](Intake& f) { put(f, "OMS_088_02.ZIP", {}, "nope"); }},
    };
    for (const auto& c : cases) {
        const Press<Intake> press{[&] {
                                      auto f = std::make_unique<Intake>();
                                      // There before: 01's report and kept copy, another extract.
                                      put(*f, "OMS_088_01.ZIP");
                                      f->run();
                                      put(*f, "OMS_088_01.ZIP");
                                      c.second(*f);
                                      put(*f, "OMS_088_03.ZIP");
                                      f->ui.clear();
                                      return f;
                                  },
                                  [](Intake& f) {
                                      if (!platform::guarded(f.ui, [&] { f.run(); })) {
                                          for (const auto& b : f.ui.boxes()) EXPECT_NE(b.text, "ВВЕДЕНО");
                                      }
                                  }};
        EXPECT_GT(expect_every_failure_puts_back(press), 0) << c.what;
        expect_same_as_without_changes(press);
    }
}

// The journal of a run is synced once a group of packages, and every write
// of a table, every kept copy and extract renamed into place, comes after
// the sync of the entry that puts it back.
TEST(BatchIntake, AGroupSyncsItsJournalOnceAndWritesOnlyAfterIt) {
    for (const int packages : {3, 66}) {
        Intake f;
        for (int n = 10; n < 10 + packages; ++n) f.put("OMS_088_" + std::to_string(n) + ".ZIP");
        FileFaults faults;
        f.run();
        ASSERT_EQ(f.last_box(), "ЗАПРОС ОБРАБОТАН УСПЕШНО:") << packages;
        ASSERT_EQ(f.keys(14).size(), std::size_t(packages));
        const JournalOrder order = journal_order(faults.log(), f.folders.database / xbase::journal_name);
        EXPECT_EQ(order.syncs, packages > 64 ? 2 : 1) << packages;
        EXPECT_EQ(order.unguarded, std::vector<std::string>{}) << packages;
        EXPECT_EQ(order.unkept, std::vector<std::string>{}) << packages;
    }
}

// The readers change nothing that shows: the boxes and msg texts of a run
// are those of a run that reads one package at a time, and its store
// notices those of three single loads of the same packages.
TEST(BatchIntake, ManyReadersShowWhatOnePackageAtATimeShows) {
    auto events = [](unsigned readers) {
        Intake f;
        f.received_report("02", 100, "WW", "20201 2 ");  // updated: "ОТКОРРЕКТИРОВАНО"
        for (const char* n : {"OMS_088_01.ZIP", "OMS_088_02.ZIP", "OMS_088_03.ZIP"}) f.put(n);
        f.run(readers);
        Strings said;
        for (const auto& e : f.ui.events())
            said.push_back(e.kind + ": " + e.text + " | " + e.box.title + " | " + std::to_string(e.box.timeout_ms));
        return std::pair{said, f.tables()};
    };
    const auto [one, one_tables] = events(1);
    const auto [many, many_tables] = events(8);
    EXPECT_EQ(one, many);
    EXPECT_TRUE(one_tables == many_tables);

    Intake single;
    single.received_report("02", 100, "WW", "20201 2 ");
    for (const char* n : {"OMS_088_01.ZIP", "OMS_088_02.ZIP", "OMS_088_03.ZIP"}) {
        single.area(16).go_top();
        single.area(16).replace("per6", single.put(n).string());
        single.area(16).flush();
        single.app().god00 = "2020", single.app().kvart00 = "1 ", single.app().mes00 = "2 ";
        EXPECT_TRUE(single.session->run_program("zagr_03_tfoms"));
    }
    auto notices = [](const Strings& said) {
        Strings n;
        for (const std::string& e : said)
            if (e.find(" РАЗДЕЛ |") != std::string::npos) n.push_back(e);
        return n;
    };
    Strings single_said;
    for (const auto& e : single.ui.events())
        single_said.push_back(e.kind + ": " + e.text + " | " + e.box.title + " | " + std::to_string(e.box.timeout_ms));
    // The run's notices are the single loads', each headed by its package.
    Strings headed = notices(single_said);
    const char* const names[] = {"OMS_088_01.ZIP", "OMS_088_01.ZIP", "OMS_088_02.ZIP",
                                 "OMS_088_02.ZIP", "OMS_088_03.ZIP", "OMS_088_03.ZIP"};
    ASSERT_EQ(headed.size(), 6u);
    for (std::size_t i = 0; i < headed.size(); ++i) headed[i].insert(headed[i].find(": ") + 2, std::string(names[i]) + "\n");
    EXPECT_EQ(notices(one), headed);
}

// The same packages through single loads, one after another, and through
// one run of the batch: the stores, the register, the kept copies and the
// last extract hold the same, record by record.
TEST(BatchIntake, StoresWhatSingleLoadsOfTheSamePackagesStore) {
    Report other_cells, older_layout, several_records;
    other_cells.tweak = [](int n, xbase::Table& t) {
        t.replace(db::section_layout(db::Form::n1, n).cells().back().name, xbase::Decimal(123456, 2));
    };
    older_layout.missing_field = "str_11b_4";
    // Section 1 holds two records of one key, section 3 a deleted one first.
    several_records.tweak = [](int n, xbase::Table& t) {
        if (n == 2) return;
        const std::string key[] = {t.text("lpu_cod"), t.text("god_0"), t.text("kvart"), t.text("mes_0")};
        if (n == 3) t.delete_record();
        t.append_blank();
        for (std::size_t i = 0; const char* f : {"lpu_cod", "god_0", "kvart", "mes_0"}) t.replace(f, key[i++]);
        t.replace(db::section_layout(db::Form::n1, n).cells().front().name, xbase::Decimal(777, 2));
    };
    const std::pair<const char*, Report> packages[] = {
        {"OMS_088_01.ZIP", {}},               // new in the working set
        {"OMS_088_02.ZIP", other_cells},      // there already: updated
        {"OMS_088_58.ZIP", older_layout},     // a cell section 2 lacks
        {"OMS_088_60.ZIP", several_records},  // the first record of each section
        {"OMS_088_77.ZIP", {}},               // a sender the register lacks
    };
    Intake single, batch;
    for (Intake* f : {&single, &batch}) f->received_report("02", 100, "WW", "20201 2 ");
    // The same files in both, since no two writes of a package are alike.
    std::vector<fs::path> files;
    for (const auto& [file, report] : packages) {
        files.push_back(single.put(file, report));
        fs::copy_file(files.back(), batch.import() / file);
    }
    for (const fs::path& file : files) {
        single.area(16).go_top();
        single.area(16).replace("per6", file.string());
        single.area(16).flush();
        single.app().god00 = "2020", single.app().kvart00 = "1 ", single.app().mes00 = "2 ";
        ASSERT_TRUE(single.session->run_program("zagr_03_tfoms"));
        ASSERT_EQ(single.last_box(), "ЗАПРОС ОБРАБОТАН УСПЕШНО:") << file;
    }
    batch.run();
    ASSERT_EQ(batch.last_box(), "ЗАПРОС ОБРАБОТАН УСПЕШНО:");

    auto records = [](Intake& f, int area) {
        xbase::Table& t = f.area(area);
        t.commit();
        Strings out;
        for (std::uint32_t n = 1; n <= t.record_count(); ++n) out.emplace_back(t.record(n).bytes(), t.header().record_length);
        return out;
    };
    EXPECT_EQ(records(batch, 14).size(), 5u);
    for (int area : {14, 15, 17, 7}) {
        const Strings one = records(single, area), all = records(batch, area);
        ASSERT_EQ(one.size(), all.size()) << "area " << area;
        for (std::size_t i = 0; i < one.size(); ++i) EXPECT_EQ(one[i], all[i]) << "area " << area << ", record " << i + 1;
    }
    auto kept = [](Intake& f) {
        std::map<std::string, std::string> files;
        for (const std::string& name : Intake::files(f.inp() / "ARX")) files[name] = bytes_of(f.inp() / "ARX" / name);
        return files;
    };
    EXPECT_EQ(kept(single).size(), std::size(packages));
    EXPECT_TRUE(kept(single) == kept(batch));
    for (const char* table : {"r_1_0.dbf", "r_2_0.dbf", "r_3_0.dbf"})
        EXPECT_TRUE(bytes_of(single.inp() / table) == bytes_of(batch.inp() / table)) << table;
}

// The two workbook buttons show their own notice for 500 ms and nothing
// else, whatever the period boxes hold.
TEST(BatchIntake, TheWorkbookButtonsAreSwitchedOff) {
    struct Case {
        const char *button, *text, *title;
    } cases[] = {{"Command75", "НЕТ ДАННЫХ ПО ПЕРИОДУ", "ВНИМАНИЕ !!!"},
                 {"Command33", " НА ДАННОМ ЭТАПЕ ЗАКРЫТО !!!!!:", "ВНИМАНИЕ !!!!"}};
    for (const Case& c : cases) {
        Intake f;
        f.put("OMS_088_01.ZIP");
        f.open_main();
        f.type_period("", "9 ", "");
        EXPECT_EQ(f.main().button(c.button)->text().toStdString(), "ПРИЕМ всех EXEL 14-Ф");
        const auto before = f.tables();
        const fs::path folder = f.session->current_folder;
        const int selected = f.session->areas.selected();
        const auto app = f.app().god0 + f.app().kvart0 + f.app().mes0;
        f.click(c.button);
        f.click(c.button);
        ASSERT_EQ(f.ui.boxes().size(), 2u) << c.button;
        for (const auto& b : f.ui.boxes())
            EXPECT_EQ(b.text + "|" + b.title + "|" + std::to_string(b.timeout_ms) + (b.icon == platform::Icon::stop ? "|stop" : ""),
                      std::string(c.text) + "|" + c.title + "|500|stop");
        EXPECT_TRUE(f.ui.msgs().empty());
        EXPECT_TRUE(f.tables() == before);
        EXPECT_EQ(f.session->current_folder, folder);
        EXPECT_EQ(f.session->areas.selected(), selected);
        EXPECT_EQ(f.app().god0 + f.app().kvart0 + f.app().mes0, app);
        EXPECT_EQ(Intake::files(f.import()), std::set<std::string>{"OMS_088_01.ZIP"});
    }
}
