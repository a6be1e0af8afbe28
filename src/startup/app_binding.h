#pragma once
#include "session.h"

#include "platform/form.h"

namespace startup {

// A box bound to a text member of the shared state.
inline platform::VariableBinding bind(Session& s, std::string AppState::*member, int width = 0) {
    return {[&s, member] { return s.app.*member; }, [&s, member](const std::string& v) { s.app.*member = v; }, width};
}

}  // namespace startup
