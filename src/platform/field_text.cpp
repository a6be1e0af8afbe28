#include "field_text.h"

#include "xbase/text.h"

namespace platform {

std::string field_text(const xbase::Record& r, const xbase::FieldDescriptor& f, const DateSettings& dates) {
    if (f.type == 'D') return xbase::trim(date_text(r.date(f.name), dates));
    if (f.type == 'C') return xbase::trim_right(r.text(f.name));
    std::string text = xbase::trim(r.text(f.name));
    // A blank number is zero, shown with the field's decimals.
    if (text.empty() && (f.type == 'N' || f.type == 'F')) return xbase::str(xbase::Decimal(0, 0), 1 + (f.decimals ? f.decimals + 1 : 0), f.decimals);
    return text;
}

}  // namespace platform
