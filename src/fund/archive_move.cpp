/*
 * Moves one period's records of the three sections from the working tables into the archive, as an
 * ArchiveMove describes. move_into_archive first checks that each section has the period, asks
 * before replacing archived records and has misfit try the sums; up to there no record is changed.
 * It then deletes the replaced archive records, has copy_section add the working ones, resets the
 * register's marks and deletes the period from the working tables. The scans rely on order 3
 * keeping a period's records together and on holds having put the table at their start.
 */
#include "archive_move.h"

#include "texts.h"
#include "working_set.h"

#include "db/keys.h"
#include "sections/control_errors.h"
#include "smo/total_steps.h"

#include <map>

namespace fund {
namespace {

using platform::Icon;
using startup::Session;
using xbase::Decimal;

bool of_period(const xbase::Table& t, const std::string& period) { return smo::period_of(t.record()) == period; }

// Whether the table holds a record of the period, on order 3.
bool holds(xbase::Table& t, const std::string& period) {
    // Besides answering, this leaves the table on order 3 at the period's records, where the loops
    // of misfit and copy_section start. Those loops end at the first record of another period.
    t.select_order(3);
    return t.seek(period);
}

// What one archive record of an organisation will hold: the sum of the
// working records of the period that meet in it.
using Sums = std::vector<Decimal>;

// The sums of each organisation's working records of the period; refused
// when one does not fit the archive or the archive lacks its cell.
std::optional<std::string> misfit(Session& s, const ArchiveMove& m, int n, const std::string& period) {
    const auto cells = smo::summed_cells(m.form, n);
    xbase::Table& work = *s.areas.table(m.working[n]);
    const smo::CellFields fields(work, cells);
    std::map<std::string, Sums> by_organisation;
    if (holds(work, period))
        for (; !work.eof() && of_period(work, period); work.skip()) {
            // Several records of one organisation meet in one archive record, so it is their sum
            // that must fit: 60 and 50 each fit a two-digit cell, their 110 does not.
            Sums& sums = by_organisation.try_emplace(work.text("lpu_cod"), cells.size()).first->second;
            for (std::size_t i = 0; i < cells.size(); ++i) sums[i] = sums[i] + fields.value(work.record(), i);
        }
    for (const auto& [lpu, sums] : by_organisation)
        if (auto why = smo::misfit(*s.areas.table(m.archive[n]), cells, sums)) return why;
    return std::nullopt;
}

struct Counts {
    int found = 0, written = 0, corrected = 0;
};

// The working records of the period of section `n` into the archive.
Counts copy_section(Session& s, const ArchiveMove& m, int n, const std::string& period) {
    const startup::AppState& a = s.app;
    const auto cells = smo::summed_cells(m.form, n);
    xbase::Table& work = *s.areas.table(m.working[n]);
    xbase::Table& archive = *s.areas.table(m.archive[n]);
    const smo::CellFields from(work, cells), into(archive, cells);
    // The archive is searched here by organisation and period, while move_into_archive has left it
    // on order 3, which serves the period alone.
    archive.select_order(1);
    Counts c;
    if (!holds(work, period)) return c;
    for (; !work.eof() && of_period(work, period); work.skip()) {
        ++c.found;
        const std::string lpu = work.text("lpu_cod");
        // The period's old archive records are gone by now, so a hit is a record added earlier in
        // this same loop: the organisation has more than one working record.
        const bool there = archive.seek(lpu + period);
        if (there) {
            s.ui.message_box({m.correction[n - 1] + lpu, m.correction_title[n - 1], Icon::stop});
            ++c.corrected;
        } else {
            archive.append_blank();
            archive.replace("lpu_cod", lpu);
            archive.replace("god_0", work.text("god_0"));
            archive.replace("kvart", work.text("kvart"));
            archive.replace("mes_0", work.text("mes_0"));
            ++c.written;
        }
        // A cell the archive lacks holds zero here: the sums were tested.
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (from.has(i) && into.has(i)) {
                // An organisation's first record writes its values and later ones add to them: 60
                // and then 50 leave 110, counted as 2 found, 1 written and 1 corrected.
                const Decimal value = from.value(work.record(), i);
                archive.replace(cells[i].name, there ? into.value(archive.record(), i) + value : value);
            }
        archive.replace("data_ras", std::optional<xbase::Date>(s.clock.today()));
        if (m.stamps_payer_and_version) {
            archive.replace("smo", a.kod_fil);
            if (n == 1) archive.replace("ver", a.versi_p);
        }
    }
    archive.flush();
    return c;
}

}  // namespace

const ArchiveMove& lpu_archive_move() {
    // The area arrays are indexed by section number, 1 to 3, while the texts and icons start at 0;
    // hence n beside n - 1 in the functions that use them.
    static const ArchiveMove m{db::Form::n1,
                               db::area::n1_received,
                               db::area::n1_archive,
                               db::area::lpu_register,
                               {texts::lpu_replace[0], texts::lpu_replace[1], texts::lpu_replace[2]},
                               {Icon::stop, Icon::question, Icon::question},
                               {texts::lpu_correction[0], texts::lpu_correction[1], texts::lpu_correction[2]},
                               {texts::lpu_correction_title[0], texts::lpu_correction_title[1], texts::lpu_correction_title[2]},
                               true};
    return m;
}

void move_into_archive(Session& s, const ArchiveMove& m) {
    const startup::AppState& a = s.app;
    const std::string period = db::period_key(a.god0, a.kvart0, a.mes0);
    // The loop goes on past a missing section, so the boxes name each section that is there before
    // the move is refused.
    bool all = true;
    for (int n = 1; n <= 3; ++n) {
        if (!holds(*s.areas.table(m.working[n]), period)) {
            all = false;
            continue;
        }
        s.ui.message_box({texts::moved_head + std::to_string(n) + texts::moved_tail, texts::attention, Icon::question,
                          platform::Buttons::ok, false, 500});
    }
    if (!all) {
        s.ui.message_box({texts::section_missing, texts::section_missing_title, Icon::stop});
        return;
    }
    std::array<bool, 3> replaced{};
    for (int n = 1; n <= 3; ++n) {
        // A section with nothing archived for the period needs no question. An answer other than
        // yes ends the move with the records of both sides unchanged.
        if (!holds(*s.areas.table(m.archive[n]), period)) continue;
        const platform::MessageBox question{m.replace_question[n - 1], texts::replace_title, m.replace_icon[n - 1],
                                            platform::Buttons::yes_no, true};
        if (s.ui.message_box(question) != platform::Answer::yes) return;
        replaced[std::size_t(n - 1)] = true;
    }
    // All three sections are tried before the first deletion, so a sum that does not fit in
    // section 3 cannot leave sections 1 and 2 already moved.
    for (int n = 1; n <= 3; ++n)
        if (const auto why = misfit(s, m, n, period)) {
            s.stop(*why);
            return;
        }

    // From here the move changes the tables, and nothing stops it. The
    // archive is on the disk before the working set loses anything.
    auto of_the_period = [&period](const xbase::Record& r) { return smo::period_of(r) == period; };
    // Without this deletion copy_section would find the old records and add the working values on
    // top of them.
    for (int n = 1; n <= 3; ++n)
        if (replaced[std::size_t(n - 1)]) delete_records(*s.areas.table(m.archive[n]), of_the_period);
    std::array<Counts, 3> counts;
    for (int n = 1; n <= 3; ++n) counts[std::size_t(n - 1)] = copy_section(s, m, n, period);
    smo::reset_marks(*s.areas.table(m.register_area));
    // Only the moved period goes; working records of other periods stay.
    for (int n = 1; n <= 3; ++n) delete_records(*s.areas.table(m.working[n]), of_the_period);
    sections::empty_control_errors(s);
    // The counts were kept from the copying so that their boxes come after the last change. In
    // each section found equals written plus corrected.
    for (int n = 1; n <= 3; ++n) {
        const Counts& c = counts[std::size_t(n - 1)];
        const std::string digit = std::to_string(n);
        for (const auto& [text, count] : {std::pair{std::string(texts::found_count[n - 1]), c.found},
                                          {texts::written_count + digit + texts::count_tail, c.written},
                                          {texts::corrected_count + digit + texts::count_tail, c.corrected}})
            s.ui.message_box({text, count_text(count), Icon::question});
    }
    s.ui.message_box({texts::moved, texts::moved_title, Icon::question});
    for (int n = 1; n <= 3; ++n) s.areas.table(m.archive[n])->select_order(1);
}

}  // namespace fund
