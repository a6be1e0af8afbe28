#pragma once
#include <filesystem>

namespace tools {

// The form 14-Ф folder bd_f14_bux of a demonstration installation under
// `dir`, beside bd_oms, whose register of medical organisations it takes:
// every table of the edition (those no window reads with their key fields
// only), the folders INP and OMS_OUT with the empty export table, and a
// stored report of organisation 01 for the period the edition starts on.
void make_f14_folder(const std::filesystem::path& dir);

}  // namespace tools
