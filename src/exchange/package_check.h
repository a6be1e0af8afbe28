#pragma once
#include "zip_package.h"

#include "db/record_layouts.h"
#include "xbase/dbf_image.h"

#include <optional>
#include <string>
#include <vector>

namespace exchange {

// A received package that passed every check: its three tables, and the
// organisation and period that all three carry.
struct CheckedPackage {
    std::vector<Member> members;
    std::string lpu_cod, god_0, kvart, mes_0;
};

struct PackageCheck {
    std::optional<CheckedPackage> package;
    std::string refusal;  // what failed, when nothing passed
};

// The checks of a received package before anything of it is written: every
// member a DBF holding the key fields, data_ras and ver with their types,
// numbers in its cells and stored cells that fit their targets (a cell an
// older layout of form N-1 or N-2 lacks is no fault; form 14-Ф has one
// layout, every cell of which a member must hold); each section holding a
// record; the three first records (in lpu_period_key order) agreeing on
// organisation and period; that code given, not the fund's and the name's
// sender; the period well formed; its texts written in the stores' code
// pages.
// Where the cells of one section go: the store's name and, for every cell
// the loader stores there, the store's field (none when the store lacks
// it). A cell must fit its field exactly, decimals included; one the store
// lacks must be zero. The texts the store takes from the package (its
// organisation and period) must be ones its code page can write.
struct SectionTarget {
    std::string table;
    std::vector<std::pair<std::string, std::optional<xbase::FieldDescriptor>>> cells;
    xbase::CodePage code_page = xbase::CodePage::cp1251;
};

PackageCheck check_package(const ZipRead& read, db::Form form, const std::string& name, const xbase::Environment& env,
                           const std::vector<SectionTarget>& targets);

// The member names of a package of that form: r_1_0.dbf .. or rr_1_0.dbf ..
std::vector<std::string> member_names(db::Form form);

}  // namespace exchange
