#pragma once
#include "xbase/table.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace analysis {

// The records of a walk in the table's order from its current record:
// their numbers read some way ahead, and each one's bytes asked of the
// memory as its number is read, well before the walk reaches it, since the
// order leaps about the file. The table's own pointer runs ahead of the
// walk.
class RecordsAhead {
public:
    explicit RecordsAhead(xbase::Table& t);
    // The record walked, 0 past the last.
    std::uint32_t current() const { return count_ ? numbers_[first_] : 0; }
    // The record after it, 0 when there is none.
    std::uint32_t following() const { return count_ > 1 ? numbers_[(first_ + 1) % numbers_.size()] : 0; }
    void advance();

private:
    static constexpr std::size_t distance = 16;
    void read_next();
    void read(std::uint32_t n);
    xbase::Table& t_;
    std::array<std::uint32_t, distance + 1> numbers_{};
    std::size_t first_ = 0, count_ = 0;
    bool ended_ = false;
};

}  // namespace analysis
