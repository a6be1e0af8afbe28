// The tests of the screen layer need an application object; they run under
// the offscreen platform, on a screen of OMS_TEST_SCREEN pixels when the test
// program is built with one.
#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
#ifdef OMS_TEST_SCREEN
    // The offscreen platform reads its screens from a file named after
    // "configfile=", while the application object is made.
    const std::string size = OMS_TEST_SCREEN;
    const auto x = size.find('x');
    const auto config = std::filesystem::temp_directory_path() / ("oms_screen_" + std::to_string(getpid()) + ".json");
    std::ofstream(config) << R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": )" << size.substr(0, x)
                          << R"(, "height": )" << size.substr(x + 1) << R"(, "logicalDpi": 96, "logicalBaseDpi": 96}]})";
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QByteArray::fromStdString(config.string()));
#endif
    QApplication app(argc, argv);
#ifdef OMS_TEST_SCREEN
    std::filesystem::remove(config);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
