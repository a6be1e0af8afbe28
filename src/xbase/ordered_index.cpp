/*
 * Keeps pairs of key and record number sorted in a list of blocks, so that an insert or erase
 * shifts entries inside one block and not across the whole index. In a block the keys lie end to
 * end in one string, with the record numbers in a parallel vector. tail_keys_ and tail_records_
 * repeat the last entry of each block; lower_bound searches them first to choose the block, then
 * searches inside it. Whatever changes the block list or a block's last entry must therefore
 * update them too. assign builds everything anew and sets the key width that the other methods
 * count by.
 */
#include "ordered_index.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace xbase {
namespace {

// memcpy allows any alignment. The swap puts the first byte highest on a little-endian machine, so
// comparing two results as integers equals comparing their eight bytes in order.
std::uint64_t big_endian(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return __builtin_bswap64(v);
}

// As std::string_view::compare, eight bytes at a time: the keys are short
// and compared often.
int compare(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const std::uint64_t x = big_endian(a.data() + i), y = big_endian(b.data() + i);
        if (x != y) return x < y ? -1 : 1;
    }
    for (; i < n; ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// The entry's record number is read only for equal keys: it lies apart.
bool less(std::string_view entry_key, const std::uint32_t& entry_record, std::string_view key, std::uint32_t record) {
    // Equal keys are told apart by record number, so an entry has one definite place and erase can
    // find it among duplicates.
    const int c = compare(entry_key, key);
    return c < 0 || (c == 0 && entry_record < record);
}

// The records 0 .. count - 1 in key order, ties in record order. Short keys
// sort as integers: up to 12 bytes with the record number behind them as one
// of 128 bits, up to 16 as two of 64 and the number.
std::vector<std::uint32_t> sorted_records(std::size_t width, const char* keys, std::uint32_t count) {
    std::vector<std::uint32_t> order(count);
    auto key = [&](std::uint32_t r, char (&k)[16]) {
        // The zeros behind a short key cannot change the order, as all keys here have the same
        // width.
        std::memset(k, 0, sizeof k);
        std::memcpy(k, keys + std::size_t(r) * width, width);
    };
    if (width <= 12) {
        std::vector<unsigned __int128> packed(count);
        for (std::uint32_t r = 0; r < count; ++r) {
            char k[16];
            key(r, k);
            // With at most 12 key bytes the lowest 32 bits are still zero and take the record
            // number. For a width of 10, bytes 0 to 7 fill the high half, bytes 8 and 9 the top of
            // the low half, and record 5 sits at the bottom. A 13th key byte would collide with
            // it.
            packed[r] = (static_cast<unsigned __int128>(big_endian(k)) << 64) | (big_endian(k + 8) | r);
        }
        // Records are mostly added in the order of some key (the period).
        if (!std::is_sorted(packed.begin(), packed.end())) std::sort(packed.begin(), packed.end());
        // The cast keeps the lowest 32 bits, which are the record number.
        for (std::uint32_t i = 0; i < count; ++i) order[i] = std::uint32_t(packed[i]);
    } else if (width <= 16) {
        struct Packed {
            std::uint64_t hi, lo;
            std::uint32_t record;
        };
        std::vector<Packed> packed(count);
        for (std::uint32_t r = 0; r < count; ++r) {
            char k[16];
            key(r, k);
            packed[r] = {big_endian(k), big_endian(k + 8), r};
        }
        std::sort(packed.begin(), packed.end(), [](const Packed& a, const Packed& b) {
            if (a.hi != b.hi) return a.hi < b.hi;
            if (a.lo != b.lo) return a.lo < b.lo;
            return a.record < b.record;
        });
        for (std::uint32_t i = 0; i < count; ++i) order[i] = packed[i].record;
    } else {
        for (std::uint32_t r = 0; r < count; ++r) order[r] = r;
        // Longer keys stay where they are and only their numbers are sorted. std::sort is not
        // stable, so the tie on the number is what keeps equal keys in record order.
        std::sort(order.begin(), order.end(), [keys, width](std::uint32_t a, std::uint32_t b) {
            int c = std::memcmp(keys + std::size_t(a) * width, keys + std::size_t(b) * width, width);
            return c < 0 || (c == 0 && a < b);
        });
    }
    return order;
}

}  // namespace

// `keys` holds `count` keys of `width` bytes, with no gaps, in record order. They are copied, so
// the buffer may go afterwards.
void OrderedIndex::assign(std::size_t width, const char* keys, std::uint32_t count) {
    const std::vector<std::uint32_t> sorted = sorted_records(width, keys, count);
    width_ = width;
    blocks_.clear();
    tail_keys_.clear();
    tail_records_.clear();
    size_ = sorted.size();
    // Blocks start half full, which leaves room for inserts before the first split. Records for
    // 1.2 blocks make three: two halves and one with the remaining 0.2.
    for (std::size_t i = 0; i < sorted.size(); i += block_size / 2) {
        const std::size_t n = std::min(block_size / 2, sorted.size() - i);
        Block b;
        b.keys.resize(n * width_);
        b.records.resize(n);
        for (std::size_t k = 0; k < n; ++k) {
            const std::uint32_t r = sorted[i + k];
            std::copy_n(keys + std::size_t(r) * width_, width_, b.keys.data() + k * width_);
            // The array counts from 0, the stored record numbers from 1.
            b.records[k] = r + 1;
        }
        blocks_.push_back(std::move(b));
        insert_tail(blocks_.size() - 1);
    }
}

// The block must not be empty and its slot in the tail arrays must already exist.
void OrderedIndex::set_tail(std::size_t block) {
    const Block& b = blocks_[block];
    std::copy_n(b.keys.data() + b.keys.size() - width_, width_, tail_keys_.data() + block * width_);
    tail_records_[block] = b.records.back();
}

// Opens a slot and fills it from blocks_[block], so the block has to be in blocks_ before this is
// called. Later slots move up with their blocks.
void OrderedIndex::insert_tail(std::size_t block) {
    tail_keys_.insert(block * width_, width_, '\0');
    tail_records_.insert(tail_records_.begin() + std::ptrdiff_t(block), 0);
    set_tail(block);
}

void OrderedIndex::erase_block(std::size_t block) {
    blocks_.erase(blocks_.begin() + std::ptrdiff_t(block));
    tail_keys_.erase(block * width_, width_);
    tail_records_.erase(tail_records_.begin() + std::ptrdiff_t(block));
}

// Gives the first entry not less than (key, record), or end(). With block tails 10, 20 and 30, a
// target of 15 leads to the second block.
OrderedIndex::Position OrderedIndex::lower_bound(std::string_view key, std::uint32_t record) const {
    // The first block whose last entry is not less than the target.
    std::size_t lo = 0, hi = blocks_.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (less(tail_key(mid), tail_records_[mid], key, record)) lo = mid + 1;
        else hi = mid;
    }
    if (lo == blocks_.size()) return end();
    const Block& b = blocks_[lo];
    // The chosen block's last entry is not less than the target, so the search ends on a real
    // entry and never behind the block.
    std::size_t first = 0, last = b.records.size();
    while (first < last) {
        const std::size_t mid = (first + last) / 2;
        if (less(std::string_view(b.keys.data() + mid * width_, width_), b.records[mid], key, record)) first = mid + 1;
        else last = mid;
    }
    return {lo, first};
}

// The key must have width_ bytes. A pair that is already there is not looked for and would be
// stored a second time.
void OrderedIndex::insert(std::string_view key, std::uint32_t record) {
    ++size_;
    if (blocks_.empty()) {
        blocks_.push_back({std::string(key), {record}});
        insert_tail(0);
        return;
    }
    Position p = lower_bound(key, record);
    // Greater than every entry: it goes behind the last one. This is the one case here in which an
    // insert changes a block's tail before a split.
    if (p == end()) p = {blocks_.size() - 1, blocks_.back().records.size()};
    Block& b = blocks_[p.block];
    b.keys.insert(p.offset * width_, key.data(), width_);
    b.records.insert(b.records.begin() + std::ptrdiff_t(p.offset), record);
    if (p.offset + 1 == b.records.size()) set_tail(p.block);
    if (b.records.size() >= block_size) {
        const std::size_t half = b.records.size() / 2;
        // The upper half is copied out before the block is cut down to the lower one.
        Block tail{b.keys.substr(half * width_), std::vector<std::uint32_t>(b.records.begin() + std::ptrdiff_t(half), b.records.end())};
        b.keys.resize(half * width_);
        b.records.resize(half);
        // This may move the blocks in memory, so `b` must not be used after it; the tails are set
        // by index. The old slot gets the lower half's new last entry, and the upper half gets a
        // slot of its own.
        blocks_.insert(blocks_.begin() + std::ptrdiff_t(p.block) + 1, std::move(tail));
        set_tail(p.block);
        insert_tail(p.block + 1);
    }
}

void OrderedIndex::erase(std::string_view key, std::uint32_t record) {
    Position p = lower_bound(key, record);
    if (p == end()) return;
    const Entry e = at(p);
    // lower_bound may stop at the next greater entry. Without an exact match nothing is erased and
    // size_ stays.
    if (e.record != record || e.key != key) return;
    Block& b = blocks_[p.block];
    b.keys.erase(p.offset * width_, width_);
    b.records.erase(b.records.begin() + std::ptrdiff_t(p.offset));
    --size_;
    // An empty block is dropped at once, since last, prev and set_tail count on at least one entry
    // in each block.
    if (b.records.empty()) erase_block(p.block);
    else if (p.offset == b.records.size()) set_tail(p.block);
}

OrderedIndex::Position OrderedIndex::last() const {
    if (blocks_.empty()) return end();
    return {blocks_.size() - 1, blocks_.back().records.size() - 1};
}

// Stepping off the last block gives a block number out of range, which next and prev both take for
// the end.
OrderedIndex::Position OrderedIndex::next(Position p) const {
    if (p.block >= blocks_.size()) return end();
    if (++p.offset < blocks_[p.block].records.size()) return p;
    return {p.block + 1, 0};
}

// From the end this goes to the last entry, and from the first entry to the end, so a backward
// walk must stop there or it starts over.
OrderedIndex::Position OrderedIndex::prev(Position p) const {
    if (p.block >= blocks_.size()) return last();
    if (p.offset > 0) return {p.block, p.offset - 1};
    if (p.block == 0) return end();
    return {p.block - 1, blocks_[p.block - 1].records.size() - 1};
}

std::vector<std::uint32_t> OrderedIndex::records() const {
    std::vector<std::uint32_t> out;
    out.reserve(size_);
    for (const Block& b : blocks_) out.insert(out.end(), b.records.begin(), b.records.end());
    return out;
}

// Adds four bytes per record number, lowest byte first on any machine, behind what `out` already
// holds. The room is made from size_, which must equal the sum of the blocks' entries.
void OrderedIndex::append_records(std::string& out) const {
    std::size_t at = out.size();
    out.resize(at + 4 * size_);
    for (const Block& b : blocks_) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(out.data() + at, b.records.data(), 4 * b.records.size());
            at += 4 * b.records.size();
        } else {
            for (std::uint32_t r : b.records)
                for (int k = 0; k < 4; ++k) out[at++] = char((r >> (8 * k)) & 0xFF);
        }
    }
}

}  // namespace xbase
