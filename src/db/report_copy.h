#pragma once
#include "record_layouts.h"

#include "xbase/date.h"
#include "xbase/table.h"

#include <optional>
#include <string>

namespace db {

// Whose report of which period: with a payer the arx_key of a form N-1
// store (order 4), without one the lpu_period_key (order 1).
struct ReportKey {
    std::optional<std::string> smo;
    std::string lpu, god, kvart, mes;
};

// Whether the store holds the report of `key`; the store is left on its
// first record when it does.
bool holds_report(xbase::Table& store, const ReportKey& key);

// The store's records of `key` appended to the working table `work`, when
// the store holds the key; else one blank record keyed with it (the payer
// too, when given), its cells zero and its date `today`. The working table
// is written to the disk and left on its first record. True when the store
// held the report.
bool copy_report(xbase::Table& store, xbase::Table& work, const ReportKey& key, const RecordLayout& layout,
                 const xbase::Date& today);

}  // namespace db
