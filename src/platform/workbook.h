#pragma once
#include "xbase/table.h"

#include <filesystem>
#include <stdexcept>
#include <string>

// A table copied into an Excel 5 workbook: an OLE2 file holding one BIFF5
// stream "Book" in code page 1251. Row 0 holds the field names, then one row
// per record in record order; a sheet holds at most 16 383 records, and a
// longer table goes on in further sheets (name, name_2, ...), each with its
// heading row. A character field is a text of its full width, blanks
// included; a number field left blank and a blank date are empty cells; a
// date before 1900 is the text "DD.MM.YYYY".
namespace platform {

// A field that no cell can hold (a type other than C, N, F, D and L), or a
// table of more than 256 fields: nothing is written.
struct UnsupportedField : std::runtime_error {
    explicit UnsupportedField(const std::string& field) : std::runtime_error(field), field(field) {}
    std::string field;
};

inline constexpr std::uint32_t records_per_sheet = 16383;

// The bytes of the workbook; the sheets are named after `name`. Throws
// UnsupportedField.
std::string workbook(const xbase::Table& table, const std::string& name);

// Writes a workbook to `target` through a new file, synced and renamed over
// it and its case variants once complete. Throws FileError.
void write_workbook(const std::string& bytes, const std::filesystem::path& target);

}  // namespace platform
