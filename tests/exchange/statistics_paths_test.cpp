/*
 * Drives the modal window that shows and edits the file paths kept in a settings table, and checks
 * it against that table, the captions and the message boxes it raises. Each test builds a
 * PathsDesk, which registers the window and fills record 1, then hands open() a function that
 * clicks and types while the window is up. The window and the test work on the same table object,
 * so its current record and field values can be checked during the visit as well as after it.
 * Boxes, previews and printouts are collected by the edition's ui and read from there.
 */
#include "exchange/statistics_paths.h"

#include "sections/edition_fixture.h"

#include <QLabel>
#include <QPushButton>

#include <functional>
#include <map>
#include <set>

namespace {

constexpr const char* window = "zagr_st_nr_tfoms";
constexpr const char* one_record = "ТАБЛИЦА НАСТРОЕК ХРАНИТ ОДНУ ЗАПИСЬ: ДОБАВЛЯТЬ И УДАЛЯТЬ ЗАПИСИ НЕЛЬЗЯ !!!";
// The fixture gives each of these fields a path ending in its own name, per_2 holding /stat/per_2,
// so a value shown in the wrong box is noticed.
const char* const path_fields[] = {"per_2", "per_3", "per_4", "per_5", "per_8"};

// The fund's edition with the statistics paths registered and a settings
// record whose paths are all set.
struct PathsDesk {
    Edition edition{"pr_oms_foms"};

    PathsDesk() {
        exchange::register_statistics_paths(*edition.session);
        for (const char* field : path_fields) settings().replace(field, std::string("/stat/") + field);
    }
    // This is the live table and not a copy: moving its current record or replacing a field here
    // also affects what an open window works on.
    xbase::Table& settings() { return edition.area(16); }

    // Every field of the settings record, padding trimmed.
    std::map<std::string, std::string> settings_values() {
        std::map<std::string, std::string> values;
        // Record 1 is read by its number, wherever the current record stands. Tests with several
        // records therefore read the current one through settings().text() instead.
        const xbase::Record r = settings().record(1);
        for (const xbase::FieldDescriptor& d : settings().fields()) values[d.name] = xbase::trim_right(r.text(d.name));
        return values;
    }
    std::string value(const char* field) { return xbase::trim_right(settings().record(1).text(field)); }

    // Opens the modal window and works in it until `act` returns.
    void open(std::function<void(platform::Form&)> act) {
        // The action has to be registered before the window is opened, because it runs while the
        // modal window is up. An ASSERT or return inside it ends the action alone, and the test
        // goes on after open().
        edition.ui.when_modal(window, [act](platform::Window& w) { act(static_cast<platform::Form&>(w)); });
        EXPECT_EQ(edition.session->windows.open(window), nullptr);
    }
};

void click(platform::Form& f, const char* button) { QTest::mouseClick(f.button(button), Qt::LeftButton); }
// Reads the widget, while PathsDesk::value() reads the table; tests compare the two to see that
// the window and the record agree.
std::string shown(platform::Form& f, const char* box) { return f.box(box)->text().toStdString(); }

// A set, so neither the order of the labels nor repeated texts matter. Texts are matched whole,
// with their double and trailing blanks.
std::set<std::string> label_texts(platform::Form& f) {
    std::set<std::string> texts;
    for (QLabel* l : f.findChildren<QLabel*>()) texts.insert(l->text().toStdString());
    return texts;
}

}  // namespace

TEST(StatisticsPaths, OpensModalOnTheSettingsRecordUnderTheSystemsCaptions) {
    PathsDesk d;
    // Going to the last record and one further leaves the table past its end, so the checks after
    // the visit show that opening the window brought it back to record 1.
    d.settings().go_bottom();
    d.settings().skip();
    d.open([&](platform::Form& f) {
        EXPECT_EQ(f.windowTitle().toStdString(), "Загрузка файлов по обьемам для ф.14-мед.       ");
        EXPECT_TRUE(f.options().modal);
        EXPECT_EQ(f.options().close_box, platform::CloseBox::working);
        for (const char* field : path_fields) EXPECT_EQ(shown(f, field), std::string("/stat/") + field);
        EXPECT_EQ(shown(f, "status"), "");
        EXPECT_TRUE(f.box("status")->isReadOnly());

        const std::set<std::string> labels = label_texts(f);
        for (const char* text : {"ЗАГРУЗКА  ФАЙЛОВ ПО НОРМАТИВАМ И ОБЬЕМАМ ", "ЗАДАЙТЕ ПУТЬ ФАЙЛА ST*.DBF(накопление)",
                                 "ЗАДАЙТЕ ПУТЬ ФАЙЛА NR*.DBF(накопление)", "ЗАДАЙТЕ ПУТЬ ФАЙЛА IN*.DBF(ежемесячно)",
                                 "ЗАДАЙТЕ ПУТЬ ФАЙЛА REETERR.DBF", "ЗАДАЙТЕ ПУТЬ ФАЙЛА  PER_LPU4.DBF",
                                 "Строка состояния  ",
                                 "Примечание: для выполнения п.№1,№2,№3 необходимо задать путь файлов",
                                 "Загрузка файлов ST*.DBF,NR*.DBF (ежемесячные)",
                                 "Загрузка файлов ST*.DBF,NR*.DBF,IN*.DBF,REETERR.DBF(накопительные с начала года)",
                                 "Эталонная (полная)загрузка файла ST*.DBF(NR*.DBF) "})
            EXPECT_TRUE(labels.count(text)) << text;

        const struct {
            const char *name, *caption, *tooltip;
        } buttons[] = {{"load_1", "№ 01", "Промежуточная , только на 1-м этапе"},
                       {"load_2", "№ 02", "Заполните путь файла и введите дату"},
                       {"load_3", "№ 03", ""},
                       {"add", "&Add", ""},
                       {"edit", "&Edit", "Корректировка пути файла и даты"},
                       {"exit", "Выход", "Выход из формы"}};
        for (const auto& b : buttons) {
            EXPECT_EQ(f.button(b.name)->text().toStdString(), b.caption) << b.name;
            EXPECT_EQ(f.button(b.name)->toolTip().toStdString(), b.tooltip) << b.name;
        }
    });
    EXPECT_FALSE(d.settings().eof());
    EXPECT_EQ(d.settings().recno(), 1u);
}

TEST(StatisticsPaths, PathBoxesTakeTypingOnlyAfterEditAndNeverForInAndReeterr) {
    const struct {
        const char* field;
        bool editable;
    } boxes[] = {{"per_2", true}, {"per_3", true}, {"per_4", false}, {"per_5", false}, {"per_8", true}};
    PathsDesk d;
    const auto before = d.settings_values();
    d.open([&](platform::Form& f) {
        for (const auto& b : boxes) {
            EXPECT_TRUE(f.box(b.field)->isReadOnly()) << b.field;
            // Typing into a box that is still read-only must leave the record as it was, which the
            // comparison after this loop checks for all fields together.
            Edition::type(f, b.field, "X:\\OTHER");
        }
        EXPECT_EQ(d.settings_values(), before);

        click(f, "edit");
        for (const auto& b : boxes) {
            EXPECT_EQ(f.box(b.field)->isReadOnly(), !b.editable) << b.field;
            // The old value is taken before typing, as it is what a locked field must keep: per_4
            // stays /stat/per_4, while per_2 becomes D:\STAT\per_2.DBF.
            const std::string was = d.value(b.field), path = std::string("D:\\STAT\\") + b.field + ".DBF";
            Edition::type(f, b.field, path.c_str());
            EXPECT_EQ(d.value(b.field), b.editable ? path : was) << b.field;
            // A locked box must not display the refused text either, so box and table are compared
            // for both kinds.
            EXPECT_EQ(shown(f, b.field), d.value(b.field)) << b.field;
        }
    });
    EXPECT_EQ(d.settings().record_count(), 1u);
    // What the next analysis reads: the file itself.
    auto on_disk = xbase::Table::open(d.settings().path(), d.edition.session->environment,
                                      {xbase::OpenMode::shared, true, false});
    // The file is opened a second time with no flush by the test, so the edit must have reached it
    // through the window's own work.
    EXPECT_EQ(xbase::trim_right(on_disk->record(1).text("per_2")), "D:\\STAT\\per_2.DBF");
}

TEST(StatisticsPaths, APathLongerThanTheFieldIsCutAtItsHundredCharacters) {
    PathsDesk d;
    // Three characters of drive and 97 letters make exactly 100. The five letters typed after them
    // must be dropped, without the whole path being refused.
    const std::string hundred = "C:\\" + std::string(97, 'a');
    d.open([&](platform::Form& f) {
        click(f, "edit");
        Edition::type(f, "per_3", (hundred + "bcdef").c_str());
    });
    EXPECT_EQ(d.value("per_3"), hundred);
}

TEST(StatisticsPaths, LoadButtonsSayTheirNoticeChangeNoDataAndRefreshTheWindow) {
    const struct {
        const char* button;
        const char* notice;  // none: no box at all
    } loads[] = {{"load_1", "Используется при начальном Этапе формировании файла"},
                 {"load_2", nullptr},
                 {"load_3", "Используется при начальном этапе"}};
    for (const auto& l : loads) {
        PathsDesk d;
        d.open([&](platform::Form& f) {
            // The box still holds /stat/per_4 after this direct write, so finding /elsewhere in it
            // later proves that the click refreshed the window. The snapshot is taken after the
            // write, or the comparison would fail on the test's own change.
            d.settings().replace("per_4", "/elsewhere");  // written behind the window
            const auto before = d.settings_values();
            // Emptied just before the click, so that the boxes counted below come from this button
            // alone.
            d.edition.ui.clear();
            click(f, l.button);
            EXPECT_EQ(d.settings_values(), before) << l.button;
            EXPECT_EQ(shown(f, "per_4"), "/elsewhere") << l.button;
            const auto boxes = d.edition.ui.boxes();
            if (!l.notice) {
                EXPECT_TRUE(boxes.empty()) << l.button;
                return;
            }
            ASSERT_EQ(boxes.size(), 1u) << l.button;
            EXPECT_EQ(boxes[0].text, l.notice);
            EXPECT_EQ(boxes[0].title, "ЗАКРЫТА");
            EXPECT_EQ(boxes[0].icon, platform::Icon::information);
            EXPECT_EQ(boxes[0].buttons, platform::Buttons::ok);
        });
        EXPECT_EQ(d.settings().record_count(), 1u) << l.button;
    }
}

TEST(StatisticsPaths, TheRecordBarNeitherLeavesNorAddsNorRemovesTheSettingsRecord) {
    PathsDesk d;
    const auto before = d.settings_values();
    d.open([&](platform::Form& f) {
        // The buttons are pressed one after another in the same window, and the full set of checks
        // follows each, so a button that disturbs the record is named by its own message.
        for (const char* button : {"next", "last", "previous", "first", "add", "delete", "find", "print"}) {
            click(f, button);
            EXPECT_EQ(d.settings().record_count(), 1u) << button;
            EXPECT_FALSE(d.settings().eof()) << button;
            EXPECT_EQ(d.settings().recno(), 1u) << button;
            // In this table format a deletion only marks the record and leaves the count at 1, so
            // the mark is checked separately.
            EXPECT_FALSE(d.settings().deleted()) << button;
            EXPECT_EQ(d.settings_values(), before) << button;
            EXPECT_EQ(shown(f, "per_2"), "/stat/per_2") << button;
            EXPECT_FALSE(f.is_closed()) << button;
        }
    });
    // Add and delete say why not; print shows the record.
    const auto boxes = d.edition.ui.boxes();
    // Two boxes for eight clicks: one from add and one from delete. Moving at the ends, and find
    // with nothing typed, raise none.
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& b : boxes) EXPECT_EQ(b.text, one_record);
    EXPECT_EQ(d.edition.ui.previews(), std::vector<std::string>{"prom_izm"});
    EXPECT_TRUE(d.edition.ui.printed().empty());
}

// The bar's buttons of the platform base speak Russian; "Add" and "Edit"
// keep the captions the window gives them. Every caption fits its button.
TEST(StatisticsPaths, TheRecordBarSpeaksRussianAndEveryCaptionFitsItsButton) {
    const struct {
        const char *name, *caption;
    } bar[] = {{"first", "Первая"},  {"previous", "Назад"}, {"next", "Вперед"}, {"last", "Последняя"},
               {"find", "Найти"},    {"print", "Печать"},   {"add", "&Add"},    {"edit", "&Edit"},
               {"delete", "Удалить"}, {"exit", "Выход"}};
    PathsDesk d;
    d.open([&](platform::Form& f) {
        for (const auto& b : bar) EXPECT_EQ(f.button(b.name)->text().toStdString(), b.caption) << b.name;
        for (QPushButton* b : f.findChildren<QPushButton*>()) {
            // The ampersand marks the shortcut letter and is not drawn, so it is taken out before
            // the width is measured. The caption must leave at least 8 pixels of the button's
            // width free.
            const QString text = QString(b->text()).remove('&');
            EXPECT_LE(b->fontMetrics().horizontalAdvance(text) + 8, b->width()) << b->text().toStdString();
        }
    });
}

// Over a settings table of three records: the moving buttons stop at its
// ends, and the boxes show the record they reach.
TEST(StatisticsPaths, TheMovingButtonsGoOverTheSettingsTable) {
    PathsDesk d;
    for (const char* path : {"/second", "/third"}) {
        // The appended record becomes the current one, so the path goes into it; the two rounds
        // make records 2 and 3.
        d.settings().append_blank();
        d.settings().replace("per_2", path);
    }
    d.settings().flush();
    const struct {
        const char* button;
        std::uint32_t record;
        const char* per_2;
    } steps[] = {{"next", 2, "/second"}, {"next", 3, "/third"},    {"next", 3, "/third"},
                 {"first", 1, "/stat/per_2"}, {"previous", 1, "/stat/per_2"}, {"last", 3, "/third"},
                 {"previous", 2, "/second"}};
    d.open([&](platform::Form& f) {
        // The appends left record 3 current, so this shows that opening starts from the first
        // record.
        EXPECT_EQ(d.settings().recno(), 1u);
        for (const auto& s : steps) {
            click(f, s.button);
            EXPECT_EQ(d.settings().recno(), s.record) << s.button << " to " << s.record;
            EXPECT_EQ(shown(f, "per_2"), s.per_2) << s.button << " to " << s.record;
        }
    });
    EXPECT_EQ(d.settings().record_count(), 3u);
}

// "Find" takes the first record one of whose paths begins with the text
// as typed, letter case and blanks included; a miss says so and stays.
TEST(StatisticsPaths, FindSeeksTheTypedTextAtTheStartOfAPath) {
    const struct {
        const char* typed;
        // The misses each break one rule: "/second/" is longer than the stored path, "/STAT"
        // differs in case, "per_2" occurs only inside a path, and " /third" has a leading blank.
        std::uint32_t record;  // 0: not found
    } cases[] = {{"/third", 3}, {"/stat/per_8", 1}, {"/", 1}, {"/second/", 0}, {"/STAT", 0}, {"per_2", 0}, {" /third", 0}};
    for (const auto& c : cases) {
        PathsDesk d;
        for (const char* path : {"/second", "/third"}) {
            d.settings().append_blank();
            d.settings().replace("per_3", path);
        }
        d.settings().go_to(2);
        d.open([&](platform::Form& f) {
            // The window opens on record 1, so this step puts it on 2. A hit on record 1 then
            // shows that the search begins at the top of the table and not at the current record.
            click(f, "next");
            Edition::type(f, "search", c.typed);
            d.edition.ui.clear();
            click(f, "find");
            // A miss must leave the window on record 2, where it stood before the search.
            EXPECT_EQ(d.settings().recno(), c.record ? c.record : 2u) << c.typed;
            EXPECT_EQ(shown(f, "per_3"), xbase::trim_right(d.settings().text("per_3"))) << c.typed;
            const auto boxes = d.edition.ui.boxes();
            if (c.record) {
                EXPECT_TRUE(boxes.empty()) << c.typed;
                return;
            }
            ASSERT_EQ(boxes.size(), 1u) << c.typed;
            EXPECT_EQ(boxes[0].text, std::string("НИ ОДИН ПУТЬ НЕ НАЧИНАЕТСЯ С ТЕКСТА: ") + c.typed);
            EXPECT_EQ(boxes[0].title, "ВНИМАНИЕ !!!!");
            EXPECT_EQ(boxes[0].icon, platform::Icon::stop);
        });
    }
}

TEST(StatisticsPaths, PrintPreviewsTheRecordShown) {
    PathsDesk d;
    d.settings().append_blank();
    // Only this path is filled in the second record, so any "/stat/" in the report would have come
    // from record 1. The last check relies on that.
    d.settings().replace("per_5", "/second/REETERR.DBF");
    d.settings().flush();
    d.open([&](platform::Form& f) {
        click(f, "last");
        click(f, "print");
    });
    ASSERT_EQ(d.edition.ui.previews(), std::vector<std::string>{"prom_izm"});
    const std::string text = d.edition.ui.report_texts().at(0);
    for (const char* shown : {"ЗАДАЙТЕ ПУТЬ ФАЙЛА REETERR.DBF", "/second/REETERR.DBF"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " in " << text;
    EXPECT_EQ(text.find("/stat/"), std::string::npos) << text;
}

// The analyses and loaders read the one settings record: "Add" and "Delete"
// are refused with one stop box, and the table stays as it was.
TEST(StatisticsPaths, AddAndDeleteAreRefusedWithOneStopBox) {
    for (const char* button : {"add", "delete"}) {
        PathsDesk d;
        const auto before = d.settings_values();
        d.open([&](platform::Form& f) { click(f, button); });
        const auto boxes = d.edition.ui.boxes();
        // The boxes are read after the window has closed, so this ASSERT ends the whole test and
        // guards the index below.
        ASSERT_EQ(boxes.size(), 1u) << button;
        EXPECT_EQ(boxes[0].text, one_record) << button;
        EXPECT_EQ(boxes[0].title, "ВНИМАНИЕ !!!!") << button;
        EXPECT_EQ(boxes[0].icon, platform::Icon::stop) << button;
        EXPECT_EQ(boxes[0].buttons, platform::Buttons::ok) << button;
        EXPECT_EQ(d.settings().record_count(), 1u) << button;
        EXPECT_FALSE(d.settings().record(1).deleted()) << button;
        EXPECT_EQ(d.settings_values(), before) << button;
    }
}

TEST(StatisticsPaths, ExitAndTheCloseBoxCloseItAndLeaveTheSettings) {
    const std::pair<const char*, std::function<void(platform::Form&)>> ways[] = {
        {"Выход", [](platform::Form& f) { click(f, "exit"); }},
        {"close box", [](platform::Form& f) { EXPECT_TRUE(f.close()); }},
    };
    for (const auto& [way, close] : ways) {
        PathsDesk d;
        const auto before = d.settings_values();
        // The bindings are captured under names of their own, since language versions before C++20
        // do not let a lambda capture a structured binding directly. The reference to close stays
        // valid, as open() returns within the same loop pass.
        d.open([way = way, &close = close](platform::Form& f) {
            close(f);
            EXPECT_TRUE(f.is_closed()) << way;
        });
        EXPECT_FALSE(d.edition.is_open(window)) << way;
        EXPECT_EQ(d.settings_values(), before) << way;
    }
}
