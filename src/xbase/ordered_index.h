#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {

// (key, record) pairs in key order, equal keys in record order. The keys of
// one index are all of one width; they are held flat in blocks of bounded
// size, so that an insert or erase moves the bytes of one block, and the last
// entry of every block is kept apart, so that a search touches little memory.
class OrderedIndex {
public:
    struct Position {
        std::size_t block = 0, offset = 0;
        friend bool operator==(const Position&, const Position&) = default;
    };
    struct Entry {
        std::string_view key;  // collation weights
        std::uint32_t record;
    };

    // Holds the keys of records 1 .. count, record r + 1's at keys + r *
    // width, in key order, ties in record order.
    void assign(std::size_t width, const char* keys, std::uint32_t count);
    void insert(std::string_view key, std::uint32_t record);  // key of the index's width
    void erase(std::string_view key, std::uint32_t record);

    std::size_t width() const { return width_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    Position begin() const { return {0, 0}; }
    Position end() const { return {blocks_.size(), 0}; }
    Position last() const;  // end() when empty
    // First entry not less than (key, record); `key` may be shorter (a
    // prefix) or longer than the index's width.
    Position lower_bound(std::string_view key, std::uint32_t record) const;
    Position next(Position p) const;
    Position prev(Position p) const;  // end() before the first
    Entry at(Position p) const {
        const Block& b = blocks_[p.block];
        return {std::string_view(b.keys.data() + p.offset * width_, width_), b.records[p.offset]};
    }

    // Every record number in key order.
    std::vector<std::uint32_t> records() const;
    // The same after `out`'s bytes, four bytes each, the lowest first.
    void append_records(std::string& out) const;

private:
    static constexpr std::size_t block_size = 256;
    struct Block {
        std::string keys;  // records.size() keys of width_ bytes
        std::vector<std::uint32_t> records;
    };
    std::string_view tail_key(std::size_t block) const {
        return std::string_view(tail_keys_.data() + block * width_, width_);
    }
    void set_tail(std::size_t block);
    void insert_tail(std::size_t block);
    void erase_block(std::size_t block);

    std::size_t width_ = 0;
    std::vector<Block> blocks_;
    // The last entry of each block, side by side.
    std::string tail_keys_;
    std::vector<std::uint32_t> tail_records_;
    std::size_t size_ = 0;
};

}  // namespace xbase
