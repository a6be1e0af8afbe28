// A write that fails while a person works on the real screen: the handler
// ends with a stop box that names the table, its window stays open, the
// program goes on, and every store holds byte for byte what it held.
#include "sections/edition_fixture.h"
#include "xbase/file_faults.h"

#include "exchange/programs.h"
#include "lpu/main_windows.h"
#include "platform/qt_answers.h"
#include "platform/qt_ui.h"

#include <algorithm>
#include <map>

namespace {

using Strings = std::vector<std::string>;

// The real screen, and the person answering its boxes and dialogs.
struct Screen {
    platform::QtUi qt;
    QtAnswers answers;
};

// What the failing write and the stores look like to a test.
template <class Site>
struct Failing : Screen, Site {
    Failing() : Site(&qt) {}

    // Every write to this file of the database folder fails until mended.
    void fail_writes_to(const std::string& file) { faults.fail_writes_to(this->folders.database / file); }
    void mend() { faults.mend(); }
    // The stop box of a press whose write failed and which was put back.
    std::string failure(const std::string& file) const {
        return "ОШИБКА ТАБЛИЦЫ: " + (this->folders.database / file).string() +
               ": ОШИБКА ЗАПИСИ: ОШИБКА ВВОДА-ВЫВОДА\nОПЕРАЦИЯ ОТМЕНЕНА ПОСЛЕ ОШИБКИ ЗАПИСИ";
    }
    FileFaults faults;
    // The files of the database folder, as the disk holds them.
    std::map<std::string, std::string> files(const Strings& names) const {
        std::map<std::string, std::string> out;
        for (const std::string& n : names) out[n] = read_file(this->folders.database / n);
        return out;
    }
    // Those that differ now from `before`.
    Strings changed(const std::map<std::string, std::string>& before) const {
        Strings out;
        for (const auto& [name, bytes] : before)
            if (read_file(this->folders.database / name) != bytes) out.push_back(name);
        return out;
    }
    bool shown(const std::string& text) const {
        const Strings& b = answers.boxes();
        return std::find(b.begin(), b.end(), text) != b.end();
    }
    platform::Form& window(const char* name) {
        auto open = this->session->windows.open_windows(name);
        EXPECT_EQ(open.size(), 1u) << name;
        auto* w = static_cast<platform::Form*>(open.at(0));
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return *w;
    }
};

const Strings stores = {"s_1_0.dbf", "s_2_0.dbf", "s_3_0.dbf"};

// The medical organisation "01" reporting to the fund, its main window open.
struct Organisation : Edition {
    explicit Organisation(platform::Ui* screen) : Edition("pr_zor_eve", screen) {
        lpu::register_main_windows(*session);
        exchange::register_exchange(*session);
        app().kod0 = "01";
        app().kod_fil = "WW";
        app().naim_fil = "ТФОМС населения Заречной области";
        session->windows.open("zor_eve");
    }
};

using OnScreen = Failing<Organisation>;
using FundOnScreen = Failing<Fund>;

// The report prepared by "РАСЧЕТ" and 1000.50 typed into row 01 of its
// section 1 screen.
platform::Form& typed_report(OnScreen& o) {
    Edition::press(o.window("zor_eve"), "РАСЧЕТ");
    platform::Form& screen = o.window("form_lpu_01-1_146");
    Edition::type(screen, "str_01_3", "1000.50");
    return screen;
}

}  // namespace

TEST(FailedWrites, RaschetEndsWithTheTableNamedAndThePreparedReportIsNotUnloaded) {
    OnScreen o;
    o.report(4, "WW", {{"str_01_3", 4200}});
    o.area(4).flush();
    o.app().dxv_avi = "+";  // an earlier report was prepared
    const auto before = o.files(stores);
    o.fail_writes_to("r_2_0.dbf");
    Edition::press(o.window("zor_eve"), "РАСЧЕТ");
    EXPECT_TRUE(o.shown(o.failure("r_2_0.dbf"))) << testing::PrintToString(o.answers.boxes());
    EXPECT_TRUE(o.is_open("zor_eve"));
    EXPECT_FALSE(o.is_open("form_lpu_01-1_146"));
    EXPECT_EQ(o.app().dxv_avi, "-");
    EXPECT_EQ(o.changed(before), Strings{});

    // The program goes on: the same button prepares the report once the
    // disk takes writes again.
    o.mend();
    Edition::press(o.window("zor_eve"), "РАСЧЕТ");
    EXPECT_TRUE(o.is_open("form_lpu_01-1_146"));
    EXPECT_EQ(o.area(1).number("str_01_3"), xbase::Decimal(4200, 2));
    EXPECT_EQ(o.app().dxv_avi, "+");
    EXPECT_EQ(o.changed(before), Strings{});
}

TEST(FailedWrites, ASection1EscThatCannotStoreKeepsTheScreenAndShowsNoNotice) {
    OnScreen o;
    platform::Form& screen = typed_report(o);
    const auto before = o.files(stores);
    o.answers.clear();
    o.fail_writes_to("s_1_0.dbf");
    Edition::escape(screen);
    EXPECT_TRUE(o.shown(o.failure("s_1_0.dbf"))) << testing::PrintToString(o.answers.boxes());
    EXPECT_FALSE(o.shown("ВВЕДЕНО")) << "no success shown before a failure";
    EXPECT_TRUE(o.is_open("form_lpu_01-1_146"));
    EXPECT_EQ(o.changed(before), Strings{});
    EXPECT_EQ(o.area(4).record_count(), 0u);

    o.mend();
    o.answers.clear();
    Edition::escape(o.window("form_lpu_01-1_146"));
    EXPECT_EQ(o.answers.boxes().front(), "ВВЕДЕНО") << testing::PrintToString(o.answers.boxes());
    ASSERT_EQ(o.area(4).record_count(), 1u);
    EXPECT_EQ(o.area(4).record(1).number("str_01_3"), xbase::Decimal(100050, 2));
}

TEST(FailedWrites, AnArchiveTakeOverThatCannotWriteLeavesThePackageViewOpen) {
    FundOnScreen f;
    f.archive("WW");
    for (int area : {21, 22, 27}) f.area(area).flush();
    const Strings kept = {"t_1_0.dbf", "t_2_0.dbf", "t_3_0.dbf", "s_1_0.dbf", "s_2_0.dbf", "s_3_0.dbf"};
    const auto before = f.files(kept);
    f.fail_writes_to("r_2_0.dbf");
    Edition::press(*f.open("form_lpu_01-1_146_k"), "АРХИВ РАЗД.№1 ");
    EXPECT_TRUE(f.shown(f.failure("r_2_0.dbf"))) << testing::PrintToString(f.answers.boxes());
    EXPECT_TRUE(f.is_open("form_lpu_01-1_146_k"));
    EXPECT_FALSE(f.is_open("form_lpu_01lpu_146a"));
    EXPECT_EQ(f.changed(before), Strings{});

    f.mend();
    Edition::press(f.window("form_lpu_01-1_146_k"), "АРХИВ РАЗД.№1 ");
    EXPECT_TRUE(f.is_open("form_lpu_01lpu_146a"));
    EXPECT_EQ(f.changed(before), Strings{});
}

TEST(FailedWrites, ALoadWhoseThirdStoreFailsPutsTheFirstTwoBack) {
    OnScreen o;
    // A report stored, unloaded to a folder outside, then changed in the store.
    Edition::escape(typed_report(o));
    const fs::path outside = o.scratch.dir / "outside";
    fs::create_directories(outside);
    o.answers.choose_next(outside);
    Edition::press(o.window("zor_eve"), "ВЫГР. в СМО\\ТФОМС");
    ASSERT_TRUE(fs::exists(outside / "OMS_088_01.ZIP")) << testing::PrintToString(o.answers.boxes());
    o.area(4).go_top();
    o.area(4).replace("str_01_3", xbase::Decimal(200000, 2));
    o.area(4).flush();

    // Section 1 is an update, section 2 an append, section 3 an append that fails.
    const Strings kept = {"s_1_0.dbf", "s_2_0.dbf", "s_3_0.dbf", "f_zor_eve.dbf"};
    const auto before = o.files(kept);
    o.answers.clear();
    o.fail_writes_to("s_3_0.dbf");
    o.answers.choose_next(outside / "OMS_088_01.ZIP");
    Edition::press(o.window("zor_eve"), "ЗАГРУЗКА ЛПУ c  ДИСКа");
    EXPECT_TRUE(o.shown(o.failure("s_3_0.dbf"))) << testing::PrintToString(o.answers.boxes());
    EXPECT_FALSE(o.shown("ОТКОРРЕКТИРОВАНО"));
    EXPECT_FALSE(o.shown("ВВЕДЕНО"));
    EXPECT_EQ(o.changed(before), Strings{});
    EXPECT_EQ(o.area(4).record_count(), 1u);
    EXPECT_EQ(o.area(5).record_count(), 0u);
    EXPECT_EQ(o.area(6).record_count(), 0u);
    EXPECT_TRUE(o.is_open("zor_eve"));

    o.mend();
    o.answers.clear();
    o.answers.choose_next(outside / "OMS_088_01.ZIP");
    Edition::press(o.window("zor_eve"), "ЗАГРУЗКА ЛПУ c  ДИСКа");
    const Strings& said = o.answers.boxes();
    const auto notice = std::find(said.begin(), said.end(), "ОТКОРРЕКТИРОВАНО");
    ASSERT_NE(notice, said.end()) << testing::PrintToString(said);
    EXPECT_EQ(*(notice + 1), "ВВЕДЕНО");
    EXPECT_EQ(said.back(), "  ЗАПРОС ОБРАБОТАН  ");
    o.area(4).go_top();
    EXPECT_EQ(o.area(4).number("str_01_3"), xbase::Decimal(100050, 2));
    EXPECT_EQ(o.area(5).record_count(), 1u);
    EXPECT_EQ(o.area(6).record_count(), 1u);
}
