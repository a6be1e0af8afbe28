#pragma once
#include "db/record_layouts.h"

#include "xbase/table.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {
class Ui;
}

namespace startup {

enum class CountTest { exactly, at_least, other_than };
enum class ArmAction { keep, add, refuse };

// One arm of a ladder: when the field count passes the test, the action.
// The message text is "КОЛ_ВО СТРОК В ТАБЛИЦЕ " + the table's caption +
// `text_tail`, followed by the count.
struct Arm {
    CountTest test;
    int count;
    ArmAction action;
    std::vector<const db::FieldGroup*> groups;
    std::string text_tail;
};

struct Ladder {
    std::vector<Arm> arms;
};

const Ladder& ladder_a();  // form N-1 section 1, adding
const Ladder& ladder_b();  // form N-1 section 2, adding
const Ladder& ladder_c();  // form N-1 section 3, adding
const Ladder& ladder_d();  // form N-2 section 2, adding
const Ladder& ladder_e_section1();  // the current layout only
const Ladder& ladder_e_sections23();

enum class UpgradeOutcome { go_on, end_run };

// Tests one table opened exclusively by its field count and takes the first
// arm whose test holds. Fields whose names the table has already are not
// added again; after an add every field of `layout` must be there. Then
// every field of `layout` that the table holds must have its type, and a
// table of the layout's field count must hold every field of it.
UpgradeOutcome layout_upgrade(xbase::Table& table, const Ladder& ladder, const db::RecordLayout& layout,
                              platform::Ui& ui);

// The fields that a window reads of a copy that came from outside (a
// package's tables in INP, an archive extract in ARX): each of `required`
// there, and each field of `layout` that the table holds of its type. The
// refusal names the file and the field; nothing when the copy passes.
std::optional<std::string> copy_refusal(const xbase::Table& table, const db::RecordLayout& layout,
                                        const std::vector<std::string>& required);

// Whether the table holds every one of `fields` with its type (a text or
// number of width 0 at any width); the first that is missing or of another
// type is said in a stop box.
bool holds_fields(const xbase::Table& table, const std::vector<xbase::FieldSpec>& fields, platform::Ui& ui);

// How the messages name a table: in capitals, but the archive tables t_2_0
// and t_3_0 as they are written.
std::string table_caption(const std::string& table);

// "В ТАБЛИЦЕ " + the table + `middle` (texts::field_missing_middle or
// texts::wrong_field_type_middle) + the field, both in capitals.
std::string field_refusal(const std::string& table, const char* middle, const std::string& field);

}  // namespace startup
