#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

// The packages that the demo organisations send to the demo insurers for
// the period that the insurer's edition starts on today (the month before
// the system month), each report's three sections of consistent figures,
// packed by the medical organisation's packer with the installation's
// archive settings into `into`. The program folder must hold them already.
// Gives the packages' file names. Throws std::runtime_error when one is not
// made.
std::vector<std::string> make_demo_packages(const std::filesystem::path& installation, const std::filesystem::path& into);

// The packages of the same period that reach the fund: each demo
// organisation's report to the fund, packed by the medical organisation's
// packer into `organisations`, and each demo insurer's report N-2, packed
// by the insurer's into `insurers`.
std::vector<std::string> make_fund_packages(const std::filesystem::path& installation,
                                            const std::filesystem::path& organisations,
                                            const std::filesystem::path& insurers);

}  // namespace tools
