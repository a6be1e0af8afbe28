/*
 * Looks up a field's position by its name, whatever the letter case, through a hash map built once
 * from the field list.
 */
#include "field_names.h"

#include "text.h"

#include <cctype>

namespace xbase {

std::size_t FieldNames::Hash::operator()(std::string_view s) const {
    std::size_t h = 14695981039346656037ull;
    // Folds case because names that compare equal must hash equal; the cast keeps bytes above 127
    // valid for toupper.
    for (char c : s) h = (h ^ std::size_t(std::toupper(static_cast<unsigned char>(c)))) * 1099511628211ull;
    return h;
}

bool FieldNames::Equal::operator()(std::string_view a, std::string_view b) const { return equal_ignoring_case(a, b); }

FieldNames::FieldNames(const std::vector<FieldDescriptor>& fields) {
    // emplace leaves an existing entry alone, so a repeated name keeps its first position.
    for (std::size_t i = 0; i < fields.size(); ++i) names_.emplace(fields[i].name, int(i));
}

std::optional<int> FieldNames::find(std::string_view name) const {
    const auto it = names_.find(name);
    if (it == names_.end()) return std::nullopt;
    return it->second;
}

}  // namespace xbase
