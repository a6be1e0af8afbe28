// In every test program of the screens and procedures: a handler run
// through the guard that writes a second table outside a change fails the
// test, naming both tables (a handler that writes several tables is one
// press). Each handler's writes are its own, those of a handler it runs are
// that one's.
#include "platform/guard.h"
#include "xbase/table.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

class PressWatch : public platform::HandlerWatch {
public:
    PressWatch() {
        platform::set_handler_watch(this);
        xbase::set_write_watch([this](const std::filesystem::path& table) {
            if (!frames_.empty()) frames_.back().insert(table.lexically_normal());
        });
    }
    void begun() override { frames_.emplace_back(); }
    void ended() override {
        const std::set<std::filesystem::path> written = std::move(frames_.back());
        frames_.pop_back();
        if (written.size() > 1)
            ADD_FAILURE() << "a handler wrote " << written.begin()->string() << " and " << std::next(written.begin())->string()
                          << (written.size() > 2 ? " and more" : "") << " outside a change";
    }

private:
    std::vector<std::set<std::filesystem::path>> frames_;
};

const PressWatch watch;

}  // namespace
