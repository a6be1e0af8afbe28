#pragma once
#include "date_texts.h"

#include "xbase/table.h"

#include <string>

namespace platform {

// A field of a record as a window or a report shows it: a text without its
// padding, a number as stored without blanks (a blank one as zero), a date by the run's century
// switch (empty when blank).
std::string field_text(const xbase::Record& r, const xbase::FieldDescriptor& f, const DateSettings& dates);

}  // namespace platform
