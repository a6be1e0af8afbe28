/*
 * Keeps a ring of up to 17 record numbers in the table's order; advance() drops the front one and
 * reads one more at the back until the table ends.
 */
#include "records_ahead.h"

namespace analysis {

RecordsAhead::RecordsAhead(xbase::Table& t) : t_(t) {
    if (t_.eof()) return;
    read(t_.recno());
    while (count_ < numbers_.size() && !ended_) read_next();
}

void RecordsAhead::advance() {
    if (!count_) return;
    first_ = (first_ + 1) % numbers_.size();
    --count_;
    if (!ended_) read_next();
}

void RecordsAhead::read_next() {
    t_.skip();
    ended_ = t_.eof();
    if (!ended_) read(t_.recno());
}

// Every cache line the record's bytes touch.
void RecordsAhead::read(std::uint32_t n) {
    numbers_[(first_ + count_++) % numbers_.size()] = n;
    constexpr std::uintptr_t line = 64;
    const auto first = reinterpret_cast<std::uintptr_t>(t_.record(n).bytes());
    // Starting from the rounded-down address counts partial lines too: 100 bytes at address 60
    // touch the lines at 0, 64 and 128.
    for (std::uintptr_t at = first & ~(line - 1); at < first + t_.header().record_length; at += line)
        __builtin_prefetch(reinterpret_cast<const void*>(at));
}

}  // namespace analysis
