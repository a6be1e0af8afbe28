#include "edition_main.h"

#include "registration.h"

#include "startup/frame.h"

#include "platform/guard.h"
#include "platform/qt_ui.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Qt aborts when it finds no screen to open; a person starting the program
// from a terminal is told why instead.
bool has_display() {
    for (const char* v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(v); value && *value) return true;
    return false;
}

}  // namespace

int edition_main(int argc, char** argv, const char* program) {
    if (!has_display()) {
        std::fprintf(stderr, "%s: НЕОБХОДИМ ГРАФИЧЕСКИЙ СЕАНС (НЕ ЗАДАНА ПЕРЕМЕННАЯ DISPLAY)\n", program);
        return 1;
    }
    QApplication app(argc, argv);
    platform::QtUi ui;
    platform::SystemClock clock;
    const startup::Edition& edition = *startup::find_edition(program);
    startup::Session session(ui, clock, startup::Folders::resolve(edition.database_folder), edition);
    register_everything(session);
    // Nothing the run throws ends the program without a word; the tables are
    // committed and closed before it ends, and a failure there is said too.
    return platform::guarded(ui, [&] {
               startup::run_edition(session);
               session.areas.close_all();
           })
               ? 0
               : 1;
}
