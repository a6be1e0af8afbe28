/*
 * Builds a report from a named layout and hands it to the preview, the printer or a PDF file. The
 * three ways share render, which turns a layout or table error into a stop box and an empty
 * result, so its callers just return false and show no second box.
 */
#include "session.h"

#include "texts.h"

#include "xbase/error.h"

namespace platform {

Session::Session(Ui& ui, Clock& clock, std::filesystem::path program_folder)
    : ui(ui), clock(clock), areas(environment), windows(ui), program_folder(std::move(program_folder)) {
    // Captures the clock object itself, so the clock must outlive this environment.
    environment.today = [&clock] { return clock.today(); };
}

std::optional<std::string> Session::variable(std::string_view) const { return std::nullopt; }

void Session::stop(const std::string& text, const std::string& title) {
    ui.message_box({text, title, Icon::stop});
}

std::optional<Report> Session::render(std::string_view layout, const std::filesystem::path& folder) {
    try {
        return render_layout(folder, layout,
                             {areas, dates, [this](std::string_view n) { return variable(n); }, &report_tables});
    } catch (const LayoutError& e) {
        // The error picks between the two prefixes itself; an engine error below names no layout,
        // so its path is added there.
        stop(e.message(texts::no_layout, texts::broken_layout));
    } catch (const xbase::Error& e) {
        stop(std::string(texts::broken_layout) + layout_file(folder, layout).string() + "\n" + e.what());
    }
    return std::nullopt;
}

bool Session::preview_report(std::string_view layout) { return preview_report(layout, program_folder); }

bool Session::preview_report(std::string_view layout, const std::filesystem::path& folder) {
    auto r = render(layout, folder);
    if (!r) return false;
    ui.preview(*r);
    return true;
}

bool Session::print_report(std::string_view layout) {
    auto r = render(layout, program_folder);
    // False either after render's stop box or when ui.print returns false, which shows no box
    // here.
    return r && ui.print(*r);
}

bool Session::report_to_pdf(std::string_view layout, const std::filesystem::path& file) {
    auto r = render(layout, program_folder);
    if (!r) return false;
    try {
        r->write_pdf(file);
    } catch (const LayoutError&) {
        // Only the writing is guarded here, since render has already dealt with its own errors.
        stop(std::string(texts::pdf_not_written) + file.string());
        return false;
    }
    return true;
}

}  // namespace platform
