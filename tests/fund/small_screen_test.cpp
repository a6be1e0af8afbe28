// The fund's main window on a 1366x768 display: inside the screen's
// available area, every analysis button in sight without scrolling.
#include "fund_fixture.h"

#include "platform/qt_ui.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>

TEST(FundSmallScreen, EveryAnalysisButtonIsInSight) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
    platform::QtUi qt;
    FundAtWork f(&qt);
    f.open_main();
    platform::Form& w = f.main();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(w.frameGeometry()));
    QWidget* view = w.scroll_area()->viewport();
    for (int n : {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 34, 35, 42, 43, 44,
                  45, 46, 47}) {
        const std::string name = "Command" + std::to_string(n);
        QWidget* b = w.button(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(view->rect().contains(QRect(b->mapTo(view, QPoint(0, 0)), b->size()))) << name;
    }
}
