#pragma once
#include "xbase/work_areas.h"

#include <filesystem>
#include <string>
#include <vector>

namespace db {

// The families of section tables that share a name prefix and key layout.
enum class Family { r, s, t, rr, ss, tt };

const char* prefix(Family f);
// "s_2_0"
std::string section_table(Family f, int section);
// Every order a family has, in order-number order (expressions of keys.h).
std::vector<std::string> family_orders(Family f);

// The index files of a section table, orders 1 to `orders` (all when 0),
// named "<table>_<n>.idx" in `folder`.
std::vector<xbase::IndexSpec> section_indexes(const std::filesystem::path& folder, Family f, int section, int orders = 0);

}  // namespace db
