#pragma once
#include "dbf_header.h"
#include "environment.h"
#include "field_names.h"
#include "field_value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace xbase {

// A DBF file held in memory and read only: a package member checked before
// anything of it reaches the disk.
class DbfImage {
public:
    // Throws Error naming `name` when the bytes are no DBF file.
    static DbfImage parse(std::string bytes, const std::string& name, const Environment& env);

    const DbfHeader& header() const { return header_; }
    const std::string& bytes() const { return bytes_; }
    CodePage code_page() const { return page_; }
    const FieldDescriptor* field(std::string_view name) const;  // nullptr when absent
    // The first record in the order of `expression` (records of equal key in
    // record order); deleted records count as the environment says.
    std::optional<std::uint32_t> first_in_order(std::string_view expression) const;
    FieldValue value(std::uint32_t record, const FieldDescriptor& f) const;

private:
    const char* record(std::uint32_t n) const {
        return bytes_.data() + header_.header_length + std::size_t(n - 1) * header_.record_length;
    }
    std::string bytes_;
    DbfHeader header_;
    FieldNames names_;
    CodePage page_ = CodePage::cp1251;
    bool deleted_visible_ = false;
};

}  // namespace xbase
