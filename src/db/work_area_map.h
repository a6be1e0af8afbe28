#pragma once
#include <array>
#include <stdexcept>
#include <string>

// The work areas of every edition, named once: every window, packer, loader
// and analysis reaches a table through one of these names, never through a
// bare number. Which table an edition opens in which area is in the
// start-up's editions.
namespace db {

// The three areas of one report's sections, section 1 first; indexed by
// the section's number, 1 to 3.
struct SectionAreas {
    std::array<int, 3> areas;
    constexpr int operator[](int section) const {
        if (section < 1 || section > 3) throw std::out_of_range("section " + std::to_string(section));
        return areas[std::size_t(section - 1)];
    }
    constexpr const int* begin() const { return areas.data(); }
    constexpr const int* end() const { return areas.data() + areas.size(); }
};

namespace area {

// The report being prepared: form N-1 (r_) at the medical organisation; the
// insurer's own form N-2 (rr_), or at the fund the region total of form N-2
// or one insurer's report under review.
inline constexpr SectionAreas working{{1, 2, 3}};
// The stores: the medical organisation's reports of form N-1 (s_); form N-2
// (ss_) at the insurer and, as the working set of one period, at the fund.
inline constexpr SectionAreas stores{{4, 5, 6}};
inline constexpr int lpu_register = 7;  // f_zor_eve
inline constexpr int smo_register = 8;  // smo, at the insurer and the fund
// Form N-1 at the insurer and the fund: r_ holds the region total or one
// organisation's report under review, s_ the received reports (at the fund
// the working set of one period).
inline constexpr SectionAreas n1_review{{11, 12, 13}};
inline constexpr SectionAreas n1_received{{14, 15, 17}};
inline constexpr int settings = 16;  // prom_izm
inline constexpr SectionAreas n1_archive{{21, 22, 27}};  // t_, the fund's archive of form N-1
inline constexpr int control_errors = 23;               // ohib_oms
inline constexpr SectionAreas n2_archive{{24, 25, 26}};  // tt_, the fund's archive of form N-2
// Opened later by the procedures that need them.
inline constexpr SectionAreas package{{31, 32, 33}};          // v_: an extracted package in INP
inline constexpr SectionAreas archive_extract{{41, 42, 43}};  // u_: a report taken from the fund's archive into ARX
inline constexpr int register_copy = 77;                      // f_zor_eve0, the fund's copy for the analyses
inline constexpr int statistics = 132;                        // NR or ST, the statistics file of an analysis
inline constexpr int analysis_result = 133;                   // tfoms1
inline constexpr int departments = 134;                       // otdlpu
inline constexpr int annual_norms = 135;                      // lpu_norm

// The form 14-Ф edition: r_ in `working`, s_ in `stores`, its register
// f14_f_lpu in `lpu_register`, prom_izm in `settings` and its error table
// ohib_f14 in `control_errors`; besides them these.
namespace f14 {
inline constexpr SectionAreas archive{{8, 9, 10}};  // t_
inline constexpr int spr_lpu = 11, spr_lpu0 = 12, spr_lpu1 = 13, spr_lpu2 = 14, spr_lpu3 = 15;
inline constexpr int anal_uhet = 33, spr_kat_anal = 34, spr_lpu_anal = 35;
inline constexpr int per_lpu4 = 36;  // the organisations' out-of-region amounts
inline constexpr int smo_itg_2009 = 37, tfoms_2009 = 38;
inline constexpr int s_33_0 = 66, s_77_0 = 77, spr_lpu1_1 = 78;
// The export table OMS_OUT\SPR_124_BUX.dbf while the export fills it.
inline constexpr int export_table = 136;
}  // namespace f14

}  // namespace area
}  // namespace db
