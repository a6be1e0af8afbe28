/*
 * Decides whether a received package, already unpacked in memory, can be accepted, and writes
 * nothing itself. check_package turns a ZIP fault into its message, then parses the three members
 * and passes each through check_member, which tests the numbers with check_cell and hands back the
 * first record's key texts in a Section. The three Sections are then compared with one another,
 * with the sender in the package name and with the period rule. The first failure ends the checks
 * and its text becomes the refusal; otherwise the members go on unchanged beside their key.
 */
#include "package_check.h"

#include "package_names.h"
#include "texts.h"

#include "db/index_families.h"
#include "db/keys.h"
#include "startup/texts.h"
#include "xbase/code_page.h"
#include "xbase/error.h"
#include "xbase/text.h"

#include <algorithm>

namespace exchange {
namespace {

// Needs a read that has a fault, since r.fault is dereferenced. The return after the switch covers
// a value that no case lists.
std::string zip_refusal(const ZipRead& r) {
    switch (*r.fault) {
        case ZipFault::not_a_zip: return texts::not_a_zip;
        case ZipFault::wrong_password: return texts::wrong_password;
        case ZipFault::member_with_folder: return texts::member_with_folder + r.detail;
        case ZipFault::unexpected_member: return texts::unexpected_member + r.detail;
        case ZipFault::missing_member: return texts::missing_member + r.detail;
        case ZipFault::too_large: return texts::member_too_large + r.detail;
        case ZipFault::damaged: return texts::damaged_member + r.detail;
        case ZipFault::not_encrypted: return texts::member_not_encrypted + r.detail;
        case ZipFault::unsupported_method: return texts::unsupported_method + r.detail;
    }
    return texts::not_a_zip;
}

struct Needed {
    const char* field;
    char type;
};

// What a section's first record says, or the refusal.
struct Section {
    std::string lpu, god, kvart, mes;
};

// Tests one number in the order type, readability, target, fit, so that each failure gets its own
// message; nullopt means the cell passes.
std::optional<std::string> check_cell(const xbase::DbfImage& t, std::uint32_t record, const xbase::FieldDescriptor& f,
                                      const std::string& file, const SectionTarget& target) {
    if (f.type != 'N' && f.type != 'F') return file + texts::field_missing + f.name;
    xbase::Decimal v;
    try {
        v = t.value(record, f).number;
    } catch (const xbase::Error&) {
        return texts::not_a_number + f.name + texts::not_a_number_table + file;
    }
    const auto stored = std::find_if(target.cells.begin(), target.cells.end(),
                                     [&](const auto& c) { return xbase::equal_ignoring_case(c.first, f.name); });
    // A cell without an entry in target.cells is not stored by the loader, so being a readable
    // number is enough.
    if (stored == target.cells.end()) return std::nullopt;
    const auto& into = stored->second;
    // An entry without a descriptor means the store has no such field. A zero loses nothing there,
    // but any other value would vanish silently, so it is refused.
    if (!into) {
        if (v.is_zero()) return std::nullopt;
        return std::string(startup::texts::field_missing_prefix) + target.table + startup::texts::field_missing_middle +
               stored->first;
    }
    bool exact = false;
    try {
        // With two decimals in the store 12.50 passes, while 12.345 does not survive the rescaling
        // unchanged and is refused. An error thrown by the rescaling leaves exact false and so
        // counts as a misfit; the width is tested only for an exact value.
        exact = v.rescaled(into->decimals) == v;
    } catch (const xbase::Error&) {
    }
    if (!exact || !xbase::format_field_number(v, into->width, into->decimals)) return file + texts::cell_too_wide + f.name;
    return std::nullopt;
}

// Fills out only when the member passes; on a refusal it stays as it was. The key fields are
// tested before anything dereferences them.
std::optional<std::string> check_member(const xbase::DbfImage& t, const db::RecordLayout& layout, const std::string& file,
                                        const SectionTarget& target, Section& out) {
    std::vector<Needed> needed = {{"lpu_cod", 'C'}, {"god_0", 'C'}, {"kvart", 'C'}, {"mes_0", 'C'}, {"data_ras", 'D'},
                                  {"ver", 'C'}};
    if (layout.form == db::Form::n1) needed.push_back({"smo", 'C'});
    for (const Needed& n : needed) {
        const xbase::FieldDescriptor* f = t.field(n.field);
        if (!f || f->type != n.type) return file + texts::field_missing + n.field;
    }
    // Form 14-Ф has one layout, so a member without one of its cells is
    // another form's table under the same name.
    if (layout.form == db::Form::f14)
        for (const db::Cell& c : layout.cells())
            if (!t.field(c.name)) return texts::not_form14 + file + texts::not_form14_middle + c.name;
    // The record is the first by key order, not by its place in the file. Only its cells are
    // checked here, and an empty table ends in a refusal.
    const auto first = t.first_in_order(db::lpu_period_key_expression);
    if (!first) return texts::empty_section + file;
    for (const db::Cell& c : layout.cells()) {
        const xbase::FieldDescriptor* f = t.field(c.name);
        if (!f) continue;  // an older layout of form N-1 or N-2: the cell reads as zero
        if (auto refusal = check_cell(t, *first, *f, file, target)) return refusal;
    }
    // Dereferences the field without a test: the loop over needed has already proved the key
    // fields present.
    auto text = [&](const char* f) { return t.value(*first, *t.field(f)).text; };
    // The texts a store takes from the package; found only by the store
    // otherwise, after the package was kept.
    for (const char* key : {"lpu_cod", "god_0", "kvart", "mes_0"})
        if (!xbase::encode(target.code_page, text(key)))
            return texts::text_not_in_code_page + t.field(key)->name + texts::text_not_in_code_page_tail + file;
    // The keys leave at fixed widths of 2, 4, 2 and 2, which lets check_package compare them as
    // plain strings.
    out = {db::fixed(text("lpu_cod"), 2), db::fixed(text("god_0"), 4), db::fixed(text("kvart"), 2),
           db::fixed(text("mes_0"), 2)};
    return std::nullopt;
}

}  // namespace

// The order is part of the result: check_package pairs the member at index n with the layout and
// the target of section n + 1.
std::vector<std::string> member_names(db::Form form) {
    const db::Family f = form == db::Form::n2 ? db::Family::rr : db::Family::r;
    std::vector<std::string> names;
    for (int n = 1; n <= 3; ++n) names.push_back(db::section_table(f, n) + ".dbf");
    return names;
}

PackageCheck check_package(const ZipRead& read, db::Form form, const std::string& name, const xbase::Environment& env,
                           const std::vector<SectionTarget>& targets) {
    if (read.fault) return {std::nullopt, zip_refusal(read)};
    Section sections[3];
    for (int n = 0; n < 3; ++n) {
        const Member& m = read.members[std::size_t(n)];
        try {
            const xbase::DbfImage t = xbase::DbfImage::parse(m.bytes, m.name, env);
            // There must be one target for each of the three sections: at() throws
            // std::out_of_range on a shorter list, and the handler below takes only xbase::Error.
            if (auto refusal = check_member(t, db::section_layout(form, n + 1), m.name, targets.at(std::size_t(n)), sections[n]))
                return {std::nullopt, *refusal};
        } catch (const xbase::Error&) {
            return {std::nullopt, texts::not_a_table + m.name};
        }
    }
    const Section& s = sections[0];
    for (const Section& other : sections)
        if (other.lpu != s.lpu || other.god != s.god || other.kvart != s.kvart || other.mes != s.mes)
            return {std::nullopt, texts::sections_disagree};
    // The blank code and the fund's code are tested before the comparison with the name, so that
    // they get their own messages and not the general one about a mismatch.
    if (xbase::trim(s.lpu).empty()) return {std::nullopt, texts::blank_code};
    if (s.lpu == "WW") return {std::nullopt, texts::fund_code_in_report};
    // For OMS_088_08.ZIP sender_of gives "08", so the sections must carry "08" as well.
    if (s.lpu != db::fixed(sender_of(name), 2)) return {std::nullopt, texts::code_not_the_names + s.lpu};
    if (!db::well_formed_period(s.god, s.kvart, s.mes)) return {std::nullopt, texts::bad_period + s.god + s.kvart + s.mes};
    return {CheckedPackage{read.members, s.lpu, s.god, s.kvart, s.mes}, ""};
}

}  // namespace exchange
