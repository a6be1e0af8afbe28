#pragma once
#include "xbase/table.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// A temporary folder removed with the test.
struct Scratch {
    fs::path dir;
    Scratch();
    ~Scratch();
    fs::path operator/(const std::string& name) const { return dir / name; }
};

// An environment with a fixed date, as every test uses.
xbase::Environment test_environment();

std::string read_file(const fs::path& p);
// Every file below `dir` but index files (derived data) and a change's own
// new and kept files, by its path below `dir`.
std::map<std::string, std::string> files_below(const fs::path& dir);
// The files whose bytes differ, or that only one of the two holds.
std::vector<std::string> differing(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b);
void write_file(const fs::path& p, const std::string& bytes);

// A small table of the section-record kind: key fields and a few cells.
std::unique_ptr<xbase::Table> make_section_table(const fs::path& p, const xbase::Environment& env,
                                                 xbase::OpenMode mode = xbase::OpenMode::exclusive);
// Appends one record of the section-record kind.
void add_section_record(xbase::Table& t, const std::string& smo, const std::string& lpu, const std::string& period,
                        std::int64_t cents);

inline xbase::Decimal money(std::int64_t cents) { return xbase::Decimal(cents, 2); }
