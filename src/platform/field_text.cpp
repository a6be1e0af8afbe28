#include "field_text.h"

#include "xbase/text.h"

namespace platform {

std::string field_text(const xbase::Record& r, const xbase::FieldDescriptor& f, const DateSettings& dates) {
    if (f.type == 'D') return xbase::trim(date_text(r.date(f.name), dates));
    if (f.type == 'C') return xbase::trim_right(r.text(f.name));
    return xbase::trim(r.text(f.name));
}

}  // namespace platform
