// The screens on a 1366x768 display: every window stands inside the screen's
// available area, and what does not fit is reached by scrolling.
#include "edition_fixture.h"
#include "form2_fixture.h"

#include "platform/qt_ui.h"
#include "platform/report.h"

#include <QAction>
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {

// The part of the screen that windows may use, which excludes any space the desktop reserves, so
// it can be smaller than 1366x768.
QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// The medical organisation's report of "01" for the fund in areas 1 to 3.
struct Organisation : Edition {
    Organisation() : Edition("pr_zor_eve") {
        app().kod0 = "01";
        app().kod_fil = "WW";
        for (int n : {1, 2, 3}) report(n, "WW");
    }
};

// True only if the whole box lies within the visible part of the scroll area; a box cut off at an
// edge counts as out of view. mapTo() needs the viewport to be an ancestor of the box, so pass
// only widgets placed inside the scrolled sheet.
bool in_view(platform::Form& w, QWidget* box) {
    QWidget* view = w.scroll_area()->viewport();
    return view->rect().contains(QRect(box->mapTo(view, QPoint(0, 0)), box->size()));
}

// A maximised window: the available area whole, its buttons reached by
// scrolling down.
void fills_the_screen_and_scrolls_down(platform::Form& w) {
    // Sizes and scroll bars are settled only once the window is shown, so the wait comes before
    // any measuring. A failed ASSERT leaves just this helper, and the caller carries on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(available().contains(w.frameGeometry()));
    // The width may fall short of the available area by less than 20 pixels, which leaves room for
    // a window frame.
    EXPECT_GT(w.width(), available().width() - 20);
    QScrollBar* down = w.scroll_area()->verticalScrollBar();
    EXPECT_TRUE(down->isVisible());
    down->setValue(down->maximum());
    EXPECT_TRUE(in_view(w, w.button("button1")));
}

}  // namespace

// The scroll bars expected in the other tests hold for this screen size only, so a failure here
// explains failures there.
TEST(SmallScreen, TheScreenIs1366By768) {
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
}

// `wider` and `taller` say which scroll bar must appear: the first sheet is too tall, the next two
// are too wide, and the last fits both ways. Checking for absent bars as well catches a sheet that
// scrolls without need.
TEST(SmallScreen, ScreensLargerThanTheScreenStandInsideItAndScroll) {
    struct Case {
        const char* window;
        bool wider, taller;
    } cases[] = {
        {"form_lpu_01-1_146", false, true},
        {"form_lpu_02", true, false},
        {"form_lpu_03", true, false},
        {"form_lpu_ohib", false, false},
    };
    for (const Case& c : cases) {
        Organisation e;
        e.session->windows.open(c.window);
        auto* w = static_cast<platform::Form*>(e.session->windows.open_windows(c.window).at(0));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        EXPECT_TRUE(available().contains(w->frameGeometry())) << c.window;
        EXPECT_EQ(w->scroll_area()->horizontalScrollBar()->isVisible(), c.wider) << c.window;
        EXPECT_EQ(w->scroll_area()->verticalScrollBar()->isVisible(), c.taller) << c.window;
        w->release();
    }
}

TEST(SmallScreen, ASection2SheetReachesItsLastColumnByScrolling) {
    Organisation e;
    e.session->windows.open("form_lpu_02");
    auto* w = static_cast<platform::Form*>(e.session->windows.open_windows("form_lpu_02").at(0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QLineEdit* first = w->box("str_11_4");
    QLineEdit* last = w->box("str20_9");  // the previous month of column 9, row 20
    ASSERT_TRUE(first && last);
    EXPECT_TRUE(in_view(*w, first));
    // Unless the last box starts out of view, finding it after the scrolling would prove nothing.
    EXPECT_FALSE(in_view(*w, last));
    QScrollBar* across = w->scroll_area()->horizontalScrollBar();
    across->setValue(across->maximum());
    QScrollBar* down = w->scroll_area()->verticalScrollBar();
    down->setValue(down->maximum());
    EXPECT_TRUE(in_view(*w, last));
    // Back at the left edge with the vertical position unchanged, button1 must be in view, so the
    // buttons need no sideways scrolling.
    across->setValue(0);
    EXPECT_TRUE(in_view(*w, w->button("button1")));
    w->release();
}

TEST(SmallScreen, AReviewSheetFillsTheAvailableAreaAndScrollsToItsButtons) {
    Fund f;
    for (int n : {11, 12, 13}) f.report(n, "WW");
    bool seen = false;
    // The handler is set before the window is opened because a modal window holds up open() until
    // it closes. `seen` turns a handler that never ran into a failure, since its checks would
    // otherwise be skipped silently.
    f.ui.when_modal("form_lpu_02lpu_ww5", [&](platform::Window& window) {
        fills_the_screen_and_scrolls_down(static_cast<platform::Form&>(window));
        seen = true;
    });
    f.session->windows.open("form_lpu_02lpu_ww5");
    EXPECT_TRUE(seen);
}

TEST(SmallScreen, ThePrintPreviewShowsAWholePageWidthInsideTheScreen) {
    platform::QtUi ui;
    platform::Report r;
    r.name = "forma_lpu_02_146W";
    r.orientation = QPageLayout::Landscape;
    r.body_html = "<p>РАЗДЕЛ II.</p>";
    bool seen = false;
    // preview() does not return while its dialog is up, so the checks are queued first and run
    // from the dialog's own event loop 300 ms later. Closing the dialog at the end lets preview()
    // return.
    QTimer::singleShot(300, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(available().contains(dialog->frameGeometry()));
        // With the full 1366 pixels available, the dialog must be wider than 683, so a small
        // default size does not pass.
        EXPECT_GT(dialog->width(), available().width() / 2);
        auto* view = dialog->findChild<QPrintPreviewWidget*>();
        ASSERT_TRUE(view);
        EXPECT_EQ(view->zoomMode(), QPrintPreviewWidget::FitToWidth);
        auto* fit = dialog->findChild<QAction*>("fitWidthAction");
        ASSERT_TRUE(fit);
        EXPECT_TRUE(fit->isChecked());  // the tool bar says so too
        seen = true;
        dialog->close();
    });
    ui.preview(r);
    EXPECT_TRUE(seen);
}

// Form N-2's sheets: section 1 and section 2 scroll inside the screen;
// section 3 fills it above section 2 and scrolls down to its buttons.
TEST(SmallScreen, FormN2sSheetsStandInsideTheScreenAndScroll) {
    Form2 e;
    // The first element spells out std::tuple and so fixes the type of the list; the second can
    // then be a plain brace list.
    for (auto [window, wider, taller] : {std::tuple{"form_smo_01_146", false, true}, {"form_smo_02_W", true, false}}) {
        e.session->windows.open(window);
        auto* w = static_cast<platform::Form*>(e.session->windows.open_windows(window).at(0));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        EXPECT_TRUE(available().contains(w->frameGeometry())) << window;
        EXPECT_EQ(w->scroll_area()->horizontalScrollBar()->isVisible(), wider) << window;
        EXPECT_EQ(w->scroll_area()->verticalScrollBar()->isVisible(), taller) << window;
        w->release();
    }
    bool seen = false;
    e.ui.when_modal("form_smo_03", [&](platform::Window& window) {
        auto& w = static_cast<platform::Form&>(window);
        fills_the_screen_and_scrolls_down(w);
        // The helper has left the sheet scrolled to the bottom, and this check depends on that.
        // Nothing is scrolled sideways, so column 6 and the value beside it must fit the width.
        EXPECT_TRUE(in_view(w, w.box("str44_6")));  // the last previous value, beside column 6
        seen = true;
    });
    e.session->windows.open("form_smo_03");
    EXPECT_TRUE(seen);
}
