#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {

struct FieldDescriptor {
    std::string name;  // as stored, up to 11 characters
    char type = 'C';
    int width = 0;
    int decimals = 0;
    int offset = 0;  // within the record, after the deletion flag
};

// What a field of a new table or an added column is to be.
struct FieldSpec {
    std::string name;
    char type = 'C';
    int width = 0;
    int decimals = 0;
};

// The parsed and checked header of a DBF file. The raw header bytes are kept
// so that a rewrite carries flags, reserved bytes, the backlink area and the
// padding over unchanged.
struct DbfHeader {
    std::uint8_t version = 0x03;
    std::uint32_t record_count = 0;
    std::uint16_t header_length = 0;
    std::uint16_t record_length = 0;
    std::uint8_t code_page_mark = 0;
    std::vector<FieldDescriptor> fields;
    std::vector<std::uint8_t> raw;  // header_length bytes

    static bool has_backlink(std::uint8_t version) { return version >= 0x30 && version <= 0x32; }

    // Checks every length against the file; throws Error naming `file` and
    // the fault. `file_size` is the size of the whole file.
    static DbfHeader parse(std::string_view bytes, std::uint64_t file_size, const std::string& file);

    // A header for a new table.
    static DbfHeader make(std::uint8_t version, std::uint8_t mark, const std::vector<FieldSpec>& specs);

    // A copy with `specs` added after the last descriptor, the rest of the
    // header (terminator, backlink, padding) moved along unchanged.
    DbfHeader with_added_fields(const std::vector<FieldSpec>& specs) const;

    // Writes count and last-update date into `raw`.
    void stamp(std::uint32_t count, int year, int month, int day);
};

// Throws Error when the description cannot be a DBF field (name, type, width).
void check_field_spec(const FieldSpec& field);

}  // namespace xbase
