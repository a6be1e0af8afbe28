#pragma once
#include "db/keys.h"
#include "xbase/date.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tools {

// The form 14-Ф folder bd_f14_bux of a demonstration installation under
// `dir`, beside bd_oms, whose register of medical organisations it takes:
// every table of the edition (those no window reads with their key fields
// only), the folders INP and OMS_OUT with the empty export table, the
// out-of-region amounts of organisations 01 and 02 and, when `stored` is
// given, organisation 01's report of that period in the store, received on
// `date` (an organisation's folder); without it the fund's folder, whose
// working set is empty and whose amounts hold the region's under WW.
void make_f14_folder(const std::filesystem::path& dir, const std::optional<db::Period>& stored, const xbase::Date& date);

// Organisation 02's report of `period` as its package "OMS_088_02.ZIP" for
// the fund, made in `into` by the form 14-Ф edition's unload over a scratch
// database beside the installation; the report passes every control.
// Throws std::runtime_error when it is not made.
std::vector<std::string> make_f14_packages(const std::filesystem::path& installation, const std::filesystem::path& into,
                                           const db::Period& period);

}  // namespace tools
