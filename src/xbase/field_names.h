#pragma once
#include "dbf_header.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace xbase {

// A table's fields by name, letter case aside: the first field of each name.
class FieldNames {
public:
    FieldNames() = default;
    explicit FieldNames(const std::vector<FieldDescriptor>& fields);
    std::optional<int> find(std::string_view name) const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const;
    };
    struct Equal {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    std::unordered_map<std::string, int, Hash, Equal> names_;
};

}  // namespace xbase
