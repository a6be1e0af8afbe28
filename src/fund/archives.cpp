#include "archives.h"

#include "texts.h"

#include "totals/texts.h"

namespace fund {
namespace {

using platform::Icon;
using totals::DateRule;
namespace total_texts = totals::texts;

// The title of a correction box names the working table's area.
std::array<std::string, 3> titles(const db::SectionAreas& working) {
    std::array<std::string, 3> t;
    for (int n = 1; n <= 3; ++n) t[std::size_t(n - 1)] = total_texts::returned_correction_title + std::to_string(working[n]);
    return t;
}

}  // namespace

const totals::ArchiveMove& lpu_archive_move() {
    static const totals::ArchiveMove m{
        .press = texts::n1_to_archive_button,
        .form = db::Form::n1,
        .working = db::area::n1_received,
        .archive = db::area::n1_archive,
        .register_area = db::area::lpu_register,
        .replace_question = {total_texts::lpu_replace[0], total_texts::lpu_replace[1], total_texts::lpu_replace[2]},
        .replace_icon = {Icon::stop, Icon::question, Icon::question},
        .correction = {total_texts::lpu_correction[0], total_texts::lpu_correction[1], total_texts::lpu_correction[2]},
        .correction_title = {total_texts::lpu_correction_title[0], total_texts::lpu_correction_title[1], total_texts::lpu_correction_title[2]},
        .stamps_payer_and_version = true,
    };
    return m;
}

const totals::ArchiveMove& smo_archive_move() {
    static const totals::ArchiveMove m{
        .press = texts::n2_to_archive_button,
        .form = db::Form::n2,
        .working = db::area::stores,
        .archive = db::area::n2_archive,
        .register_area = db::area::smo_register,
        .replace_question = {total_texts::lpu_replace[0], total_texts::lpu_replace[1], total_texts::lpu_replace[2]},
        .replace_icon = {Icon::stop, Icon::question, Icon::question},
        .correction = {total_texts::smo_correction[0], total_texts::smo_correction[1], total_texts::smo_correction[2]},
        .correction_title = {total_texts::smo_correction_title[0], total_texts::smo_correction_title[1], total_texts::smo_correction_title[2]},
        .stamps_payer_and_version = false,
        .appended_date = {DateRule::today, DateRule::today, DateRule::own},
    };
    return m;
}

const totals::ArchiveReturn& lpu_archive_return() {
    static const totals::ArchiveReturn r{
        .press = texts::n1_from_archive_button,
        .move = lpu_archive_move(),
        .correction = {total_texts::lpu_correction[0], total_texts::lpu_returned_correction_2, total_texts::lpu_correction[2]},
        .correction_title = titles(db::area::n1_received),
        .date = DateRule::own,
    };
    return r;
}

const totals::ArchiveReturn& smo_archive_return() {
    static const totals::ArchiveReturn r{
        .press = texts::n2_from_archive_button,
        .move = smo_archive_move(),
        .correction = {total_texts::smo_correction[0], nullptr, total_texts::smo_correction[2]},
        .correction_title = titles(db::area::stores),
        .date = DateRule::today,
    };
    return r;
}

}  // namespace fund
