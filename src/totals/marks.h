#pragma once
#include "platform/press.h"
#include "startup/session.h"

#include "xbase/table.h"

#include <string>
#include <string_view>
#include <vector>

// The submission marks of a register as the region totals and the archive
// moves renew them.
namespace totals {

// Every row's submission mark reset, inside the press of a total or a move.
void reset_marks(platform::Press& press, xbase::Table& reg);
// The same, and then each organisation of `codes` whose row carries no
// period yet marked with the current period, today and `ohib_0`, and
// counted. Codes the register lacks are passed over.
int renew_marks(platform::Press& press, startup::Session& s, xbase::Table& reg, const std::vector<std::string>& codes,
                std::string_view ohib_0);

}  // namespace totals
