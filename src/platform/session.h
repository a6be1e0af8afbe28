#pragma once
#include "clock.h"
#include "date_texts.h"
#include "report.h"
#include "ui.h"
#include "window_registry.h"

#include "xbase/environment.h"
#include "xbase/work_areas.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Press;

// What one run shares between its windows and procedures: the engine's
// switches and work areas, the date display, the folders, the clock and the
// screen. Windows and handlers take it by reference; nothing else is global.
// The start-up adds the edition's shared state on top of it.
class Session {
public:
    Session(Ui& ui, Clock& clock, std::filesystem::path program_folder);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    virtual ~Session() = default;

    Ui& ui;
    Clock& clock;
    xbase::Environment environment;
    xbase::WorkAreas areas;
    DateSettings dates;
    WindowRegistry windows;
    std::filesystem::path program_folder;
    std::filesystem::path current_folder;
    // The folder of the run's tables, where a press keeps its journal; a run
    // of the screen layer alone keeps them in its program folder.
    virtual const std::filesystem::path& database_folder() const { return program_folder; }
    // The press being made, which a press opened inside it joins.
    Press* open_press = nullptr;

    // A variable of the run by name, for report layouts; nullopt when the
    // run has none of that name.
    virtual std::optional<std::string> variable(std::string_view name) const;
    // Aliases that report layouts read from other work areas while set.
    std::map<std::string, int, std::less<>> report_tables;

    // The print preview of a layout of the program folder (or of another
    // folder); a missing or broken layout gives a stop box naming it. False
    // when nothing showed.
    bool preview_report(std::string_view layout);
    bool preview_report(std::string_view layout, const std::filesystem::path& folder);
    // The layout sent to the printer picked in the printer prompt.
    bool print_report(std::string_view layout);
    // The layout written as a PDF file; false after a stop box.
    bool report_to_pdf(std::string_view layout, const std::filesystem::path& file);

    // A stop box in the system's style.
    void stop(const std::string& text, const std::string& title = "ВНИМАНИЕ !!!!");

private:
    std::optional<Report> render(std::string_view layout, const std::filesystem::path& folder);
};

// A box that only says something: OK alone, the stop icon unless told, and
// a time-out where given.
inline void box(Session& s, const std::string& text, const std::string& title, Icon icon = Icon::stop,
                int timeout_ms = 0) {
    s.ui.message_box({text, title, icon, Buttons::ok, false, timeout_ms});
}


// Boxes shown one after the other, in their order (the refusals of one
// test).
inline void show_all(Session& s, const std::vector<MessageBox>& boxes) {
    for (const MessageBox& b : boxes) s.ui.message_box(b);
}

}  // namespace platform
