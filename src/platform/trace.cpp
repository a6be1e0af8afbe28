/*
 * Appends time-stamped, tab-separated event lines to a file. An open file is what turns the trace
 * on: without one, line returns at once, so callers need no check of their own.
 */
#include "trace.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace platform {

Trace Trace::from_environment() {
    const char* file = std::getenv("OMS_UI_TRACE");
    // A variable set to nothing counts as unset.
    if (!file || !*file) return Trace();
    return Trace(file);
}

// A failed open leaves a null handle, which means the trace is off.
Trace::Trace(const std::filesystem::path& file) { out_ = std::fopen(file.c_str(), "a"); }

Trace::~Trace() {
    if (out_) std::fclose(out_);
}

std::string Trace::escape(std::string_view s) {
    std::string out;
    for (char c : s) {
        // The backslash is escaped too, so a real tab and a typed \t stay distinct.
        if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out;
}

void Trace::line(std::string_view kind, std::initializer_list<std::string_view> fields) {
    if (!out_) return;
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    int ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
    std::string l = std::string(stamp) + "\t" + escape(kind);
    for (std::string_view f : fields) l += "\t" + escape(f);
    l += "\n";
    std::fwrite(l.data(), 1, l.size(), out_);
    // Flushed per line, so the last events survive a crash of the program.
    std::fflush(out_);
}

}  // namespace platform
