/*
 * Tests whether the section tables hold the wanted period and what else they hold, asks the user
 * about the rest, and deletes it on request. test_sections only gathers answers, and
 * delete_other_periods acts on them later, so a run that ends at a later section leaves the other
 * periods' records of earlier ones in place. Both compare periods through period_of, so what was
 * counted is what gets deleted. The walks change a table's order and position, and the helpers set
 * order 3 again when they finish.
 */
#include "working_set.h"

#include "texts.h"
#include "total_steps.h"

#include "db/work_area_map.h"
#include "xbase/decimal.h"
#include "xbase/text.h"


namespace totals {
namespace {

using platform::Buttons;
using platform::Icon;
using startup::Session;

// The groups overlap: with 10 records, 2 of another period and 1 blank, other_periods is 3 and
// blank_periods 1, as long as the wanted period is not blank itself.
struct Counts {
    int records = 0, other_periods = 0, blank_periods = 0;
};

bool blank_period(const xbase::Record& r) { return xbase::trim(period_of(r)).empty(); }

// Every record, the deleted ones too.
Counts count(xbase::Table& t, const std::string& period) {
    Counts c;
    // Order 0 is the table's own record order, without an index.
    t.select_order(0);
    for (t.go_top(); !t.eof(); t.skip()) {
        ++c.records;
        const xbase::Record r = t.record();
        if (period_of(r) != period) ++c.other_periods;
        if (blank_period(r)) ++c.blank_periods;
    }
    t.select_order(3);
    return c;
}

// Whether the table holds a record of the period that is not the region
// total's own: a period of region totals alone has nothing to sum.
bool holds_period(xbase::Table& t, const std::string& period) {
    t.select_order(3);
    if (!t.seek(period)) return false;
    for (; !t.eof() && period_of(t.record()) == period; t.skip())
        if (t.text("lpu_cod") != region_code) return true;
    return false;
}

std::string digit(const SectionTest& t) { return std::to_string(t.section); }

// An answer other than yes counts as no, so nothing is deleted without a plain yes.
bool yes(Session& s, const std::string& text, const char* title) {
    return s.ui.message_box({text, title, Icon::stop, Buttons::yes_no, true}) == platform::Answer::yes;
}

// Serves both outcomes, the records deleted and the records kept.
const char* deleted_title(const SectionTest& t) { return t.section == 1 ? texts::deleted_title_1 : texts::deleted_title; }

// One section's test; nothing when it ends the run.
std::optional<SectionAnswer> test_section(Session& s, const std::string& period, const SectionTest& test) {
    xbase::Table& t = *s.areas.table(test.area);
    // Comes before the counting, so a table without the period is refused before anything in it is
    // removed.
    if (!holds_period(t, period)) {
        box(s, texts::no_records_head + digit(test) + texts::no_records_tail,
            test.section == 3 ? texts::not_processed_3 : texts::not_processed, Icon::stop);
        return std::nullopt;
    }
    const Counts c = count(t, period);
    SectionAnswer answer{test, c.other_periods, false};
    // Blank periods also count as other periods, so this test must come first; otherwise the next
    // one would end the run and the blank records would stay.
    if (test.period_alone && c.blank_periods > 0) {
        delete_records(t, blank_period);
        box(s, texts::blank_periods + count_text(c.blank_periods), texts::blank_periods_title, Icon::stop);
        return std::nullopt;
    }
    if (test.period_alone && c.other_periods > 0) {
        box(s, texts::other_periods_in_1 + count_text(c.other_periods), texts::other_periods_title, Icon::stop);
        return std::nullopt;
    }
    // A section with period_alone set gets no further than this: its other periods have ended the
    // run above.
    if (c.other_periods == 0) {
        box(s, texts::read_head + digit(test) + texts::read_tail + count_text(c.records),
            test.section == 1 ? texts::read_title_1 : texts::read_title, Icon::question);
        return answer;
    }
    // Both questions show this same text; only the title tells archiving from deleting.
    const std::string question = texts::question_head + digit(test) + texts::question_all + count_text(c.records) +
                                 texts::question_others + count_text(c.other_periods);
    // Yes here moves nothing: the box names the button to use, and the run ends so that the user
    // can archive first.
    if (yes(s, question, texts::to_archive_title)) {
        box(s, texts::records_count + count_text(c.other_periods) + texts::must_be_archived,
            texts::use_button_head + std::string(test.archive_button) + texts::use_button_tail, Icon::question);
        return std::nullopt;
    }
    // Only noted here; the deletion waits until every section has passed.
    answer.delete_other_periods = yes(s, question, texts::delete_title);
    // Refusing both does not end the run. The records stay, and sum_section passes over them
    // because it takes the wanted period alone.
    if (!answer.delete_other_periods)
        box(s, texts::records_count + count_text(c.other_periods) + texts::not_deleted_head + digit(test) + texts::deleted_tail,
            deleted_title(test), Icon::stop);
    return answer;
}

}  // namespace

std::string count_text(int n) { return xbase::str(xbase::Decimal::integer(n), 10); }

int delete_records(xbase::Table& t, const std::function<bool(const xbase::Record&)>& which) {
    int n = 0;
    // Walks without an index, so the marking does not depend on key order.
    t.select_order(0);
    for (t.go_top(); !t.eof(); t.skip())
        if (which(t.record())) {
            t.delete_record();
            ++n;
        }
    // Packs once after the walk, even when n is 0. Records marked deleted earlier go too, though n
    // counts only those that `which` names.
    t.pack();
    t.select_order(3);
    return n;
}

std::optional<std::vector<SectionAnswer>> test_sections(Session& s, const std::string& period,
                                                        const std::vector<SectionTest>& tests) {
    std::vector<SectionAnswer> answers;
    for (const SectionTest& test : tests) {
        auto answer = test_section(s, period, test);
        // The first section that ends the run drops the answers gathered so far, and later
        // sections are not tested.
        if (!answer) return std::nullopt;
        answers.push_back(*answer);
    }
    return answers;
}

void delete_other_periods(platform::Press& press, Session& s, const std::string& period,
                          const std::vector<SectionAnswer>& answers) {
    for (const SectionAnswer& a : answers) {
        // A table whose records are kept is not packed either.
        if (!a.delete_other_periods) continue;
        // The box tells the number deleted now, not the count taken during the test.
        const int n = delete_records(*s.areas.table(a.test.area),
                                   [&period](const xbase::Record& r) { return period_of(r) != period; });
        press.tell({texts::records_count + count_text(n) + texts::deleted_head + digit(a.test) + texts::deleted_tail,
                    deleted_title(a.test), Icon::question});
    }
}

OtherPeriods other_periods_in_1(Session& s, const std::string& period) {
    xbase::Table& t = *s.areas.table(db::area::n1_received[1]);
    // The order matters for `latest`: periods come in ascending key order, so the last one seen is
    // the greatest.
    t.select_order(3);
    OtherPeriods out;
    for (t.go_top(); !t.eof(); t.skip())
        if (const std::string p = period_of(t.record()); p != period) {
            ++out.count;
            // Overwritten at each find: "20230412" and then "20240206" leave count 2 and latest
            // "20240206", which may lie before or after the wanted period.
            out.latest = p;
        }
    return out;
}

bool holds_no_other_period(Session& s, const std::string& period) {
    const auto [n, latest] = other_periods_in_1(s, period);
    // Has to return before the text is built: `latest` is empty here, and substr(4, 2) of an empty
    // string throws.
    if (n == 0) return true;
    // Cuts the period where period_of joined it: "20240206" shows as year 2024, quarter 02, month
    // 06.
    box(s,
        std::string(texts::other_periods_in_1) + texts::latest_count + count_text(n) + texts::latest_year +
            latest.substr(0, 4) + texts::latest_quarter + latest.substr(4, 2) + texts::latest_month + latest.substr(6, 2),
        texts::other_periods_title, Icon::stop);
    return false;
}

}  // namespace totals
