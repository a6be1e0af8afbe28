#pragma once
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// The diagnostic trace of the real screen layer: off unless OMS_UI_TRACE
// names a file; then one line per event, written through at once, fields
// separated by tabs. It carries what the screen showed, never what was
// typed into a box.
class Trace {
public:
    static Trace from_environment();
    explicit Trace(const std::filesystem::path& file);
    Trace() = default;
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;
    Trace(Trace&& o) noexcept : out_(o.out_) { o.out_ = nullptr; }

    bool on() const { return out_ != nullptr; }
    void line(std::string_view kind, std::initializer_list<std::string_view> fields);

    static std::string escape(std::string_view s);

private:
    std::FILE* out_ = nullptr;
};

}  // namespace platform
