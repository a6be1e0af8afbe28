#include "ordered_index.h"

#include <algorithm>

namespace xbase {
namespace {

bool less(const IndexEntry& e, std::string_view key, std::uint32_t record) {
    int c = std::string_view(e.key).compare(key);
    return c < 0 || (c == 0 && e.record < record);
}

bool entry_less(const IndexEntry& a, const IndexEntry& b) { return less(a, b.key, b.record); }

}  // namespace

void OrderedIndex::assign(std::vector<IndexEntry> entries) {
    std::sort(entries.begin(), entries.end(), entry_less);
    assign_sorted(std::move(entries));
}

void OrderedIndex::assign_sorted(std::vector<IndexEntry> entries) {
    blocks_.clear();
    size_ = entries.size();
    for (std::size_t i = 0; i < entries.size(); i += block_size / 2) {
        std::size_t n = std::min(block_size / 2, entries.size() - i);
        blocks_.emplace_back(std::make_move_iterator(entries.begin() + i),
                             std::make_move_iterator(entries.begin() + i + n));
    }
}

OrderedIndex::Position OrderedIndex::lower_bound(std::string_view key, std::uint32_t record) const {
    // The first block whose last entry is not less than the target.
    auto b = std::partition_point(blocks_.begin(), blocks_.end(),
                                  [&](const std::vector<IndexEntry>& blk) { return less(blk.back(), key, record); });
    if (b == blocks_.end()) return end();
    auto o = std::partition_point(b->begin(), b->end(), [&](const IndexEntry& e) { return less(e, key, record); });
    return {std::size_t(b - blocks_.begin()), std::size_t(o - b->begin())};
}

void OrderedIndex::insert(IndexEntry entry) {
    ++size_;
    if (blocks_.empty()) {
        blocks_.push_back({std::move(entry)});
        return;
    }
    Position p = lower_bound(entry.key, entry.record);
    if (p == end()) p = {blocks_.size() - 1, blocks_.back().size()};
    auto& blk = blocks_[p.block];
    blk.insert(blk.begin() + p.offset, std::move(entry));
    if (blk.size() >= block_size) {
        std::vector<IndexEntry> tail(std::make_move_iterator(blk.begin() + blk.size() / 2),
                                     std::make_move_iterator(blk.end()));
        blk.resize(blk.size() / 2);
        blocks_.insert(blocks_.begin() + p.block + 1, std::move(tail));
    }
}

void OrderedIndex::erase(std::string_view key, std::uint32_t record) {
    Position p = lower_bound(key, record);
    if (p == end()) return;
    auto& blk = blocks_[p.block];
    if (blk[p.offset].record != record || blk[p.offset].key != key) return;
    blk.erase(blk.begin() + p.offset);
    --size_;
    if (blk.empty()) blocks_.erase(blocks_.begin() + p.block);
}

OrderedIndex::Position OrderedIndex::last() const {
    if (blocks_.empty()) return end();
    return {blocks_.size() - 1, blocks_.back().size() - 1};
}

OrderedIndex::Position OrderedIndex::next(Position p) const {
    if (p.block >= blocks_.size()) return end();
    if (++p.offset < blocks_[p.block].size()) return p;
    return {p.block + 1, 0};
}

OrderedIndex::Position OrderedIndex::prev(Position p) const {
    if (p.block >= blocks_.size()) return last();
    if (p.offset > 0) return {p.block, p.offset - 1};
    if (p.block == 0) return end();
    return {p.block - 1, blocks_[p.block - 1].size() - 1};
}

std::vector<std::uint32_t> OrderedIndex::records() const {
    std::vector<std::uint32_t> out;
    out.reserve(size_);
    for (const auto& blk : blocks_)
        for (const auto& e : blk) out.push_back(e.record);
    return out;
}

}  // namespace xbase
