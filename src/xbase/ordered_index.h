#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {

struct IndexEntry {
    std::string key;  // collation weights
    std::uint32_t record;
};

// (key, record) pairs in key order, equal keys in record order, held in
// blocks of bounded size so that an insert or erase moves a block, not the
// whole index.
class OrderedIndex {
public:
    struct Position {
        std::size_t block = 0, offset = 0;
        friend bool operator==(const Position&, const Position&) = default;
    };

    void assign(std::vector<IndexEntry> entries);  // any order
    void assign_sorted(std::vector<IndexEntry> entries);
    void insert(IndexEntry entry);
    void erase(std::string_view key, std::uint32_t record);

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    Position begin() const { return {0, 0}; }
    Position end() const { return {blocks_.size(), 0}; }
    Position last() const;  // end() when empty
    // First entry not less than (key, record).
    Position lower_bound(std::string_view key, std::uint32_t record) const;
    Position next(Position p) const;
    Position prev(Position p) const;  // end() before the first
    const IndexEntry& at(Position p) const { return blocks_[p.block][p.offset]; }

    // Every record number in key order.
    std::vector<std::uint32_t> records() const;

private:
    static constexpr std::size_t block_size = 512;
    std::vector<std::vector<IndexEntry>> blocks_;
    std::size_t size_ = 0;
};

}  // namespace xbase
