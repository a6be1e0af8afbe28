/*
 * Fills st_00 from the ST file and goes on to its layout, with one table entry per button choosing
 * the measures, the detail rows and the closing rows. volumes() finds the entry, runs the checks
 * and the opening, then runs a Walk inside fitted() and finishes only if the values fitted. The
 * Walk makes one pass in which a record is added to its sums and may give a detail row; the
 * closing rows are written from the sums afterwards.
 */
#include "volumes.h"

#include "frame.h"
#include "result_rows.h"
#include "texts.h"

#include "db/keys.h"
#include "db/work_area_map.h"
#include "startup/config.h"
#include "xbase/code_page.h"
#include "xbase/text_compare.h"

#include <algorithm>
#include <array>

namespace analysis {
namespace {

using xbase::Decimal;
using Values = std::array<Decimal, 7>;

// The seven values of a record: the first the sum of three fields, the
// others one field each or, for the accepted seventh, r2 + r4 + r6.
struct Measure {
    const char* result;
    // The source fields whose sum goes into the result field. A measure's position in its set is
    // also its position in Values and in StFields::terms.
    std::vector<const char*> terms;
};

using Measures = std::array<Measure, 7>;

// r7 is computed and not read from a field of that name: r2 = 10, r4 = 5 and r6 = 1 give 16.
const Measures accepted = {{{"r1", {"pe", "oe", "ne"}},
                            {"r2", {"r2"}},
                            {"r3", {"r3"}},
                            {"r4", {"r4"}},
                            {"r5", {"r5"}},
                            {"r6", {"r6"}},
                            {"r7", {"r2", "r4", "r6"}}}};
const Measures paid = {{{"n56", {"npe", "noe", "nne"}},
                        {"n57", {"n57"}},
                        {"n58", {"n58"}},
                        {"n59", {"n59"}},
                        {"n60", {"n60"}},
                        {"n61", {"n61"}},
                        {"n62", {"n62"}}}};

const char* const out_of_region = "Иногородние граждане :";
const char* const same_insurer = "     ";

// The out-of-region records: each in a row, or their sum in the first row.
enum class Details { every_record, every_record_out_of_region_captioned, out_of_region_only, out_of_region_sum, none };
// totals closes with three rows; summary with six, preceded by one more for out_of_region_sum.
enum class After { totals, summary };

struct Button {
    VolumeButton button;
    const Measures* sums;
    Details details;
    After after;
    const char* dentistry;  // the label of the summary's first row
    const char* layout;
    bool whole_file = false;  // every organisation's records, not the picked one's
};

// Each VolumeButton needs an entry, because volumes() uses the result of its lookup directly. An
// entry with After::summary also needs a dentistry label, which its row for group 0 writes; the
// totals rows begin at group 3 and do not read it.
const Button buttons[] = {
    {VolumeButton::accepted, &accepted, Details::every_record, After::totals, nullptr, "stat_f14_02"},
    {VolumeButton::paid, &paid, Details::every_record_out_of_region_captioned, After::totals, nullptr, "stat_f14_03"},
    {VolumeButton::accepted_totals, &accepted, Details::none, After::summary, " Стоматология :", "stat_f14_02-06"},
    {VolumeButton::paid_totals, &paid, Details::out_of_region_only, After::summary, " Стоматология:", "stat_f14_03-08"},
    {VolumeButton::region_paid_totals, &paid, Details::out_of_region_sum, After::summary, " Стоматология:",
     "stat_f14_03", true},
};

// The ST fields that the walk reads, found once: the texts, and the terms
// of each measure of both sets.
struct StFields {
    explicit StFields(const xbase::Table& st)
        : n4(st.field_number("n4")), n1(st.field_number("n1")), otd_cod(st.field_number("otd_cod")),
          kateg(st.field_number("kateg")) {
        // The comparison serves as an index: false is 0 for accepted, true is 1 for paid. It
        // compares addresses, so a measure set must be passed as a pointer to one of these two
        // constants, not to a copy.
        for (const Measures* m : {&accepted, &paid})
            for (std::size_t i = 0; i < m->size(); ++i)
                for (const char* term : (*m)[i].terms) terms[m == &paid][i].push_back(st.field_number(term));
    }
    int n4, n1, otd_cod, kateg;
    std::array<std::array<std::vector<int>, 7>, 2> terms;  // accepted, paid
};

// An ST record's texts, read once.
struct Read {
    Read(const xbase::Record& r, const StFields& f)
        : record(r), n4(r.text(f.n4)), n1(r.text(f.n1)), otd_cod(r.text(f.otd_cod)), kateg(r.text(f.kateg)) {}
    // Only referred to, so a Read must not outlive its record; the texts are copies.
    const xbase::Record& record;
    std::string n4, n1, otd_cod, kateg;
};

// The sum groups, the first that a record fits: dentistry by category,
// then every department by category.
std::optional<std::size_t> sum_group(const Read& r) {
    static const std::array<std::string, 3> categories = {" ", "В", "Д"};
    const auto c = std::find(categories.begin(), categories.end(), r.kateg);
    if (c == categories.end()) return std::nullopt;
    // The category's place plus 0 for department 118 or 3 for the others: "В" in 118 gives group
    // 1, "Д" elsewhere gives group 5. A category outside the list belongs to no group.
    return std::size_t(c - categories.begin()) + (r.otd_cod == "118" ? 0 : 3);
}

// The texts are compared with their blanks kept, so the literals have the widths that reads() asks
// for: 3, 2 and 1.
bool out_of_region_record(const Read& r) { return r.otd_cod == "   " && r.n1 == "  " && r.kateg == " "; }

// The fields asked of the ST file. A term used by two measures, such as r2 in r2 and r7, is listed
// once.
std::vector<db::FieldNeed> reads() {
    std::vector<db::FieldNeed> r = {{"n4", 'C', 2}, {"n1", 'C', 2}, {"otd_cod", 'C', 3}, {"kateg", 'C', 1}};
    for (const Measures* m : {&accepted, &paid})
        for (const Measure& measure : *m)
            for (const char* term : measure.terms)
                if (std::none_of(r.begin(), r.end(), [&](const db::FieldNeed& n) { return n.name == term; }))
                    r.push_back({term, 'N'});
    for (const db::FieldNeed& p : db::statistics_period()) r.push_back(p);
    return r;
}

class Walk {
public:
    // Both work areas must be open by now. Members are initialised in the order of their
    // declaration, and in_ and rows_ use st_, so st_ has to stay declared before them.
    Walk(startup::Session& s, const Button& b, const std::string& code)
        : s_(s), b_(b), code_(code), st_(*s.areas.table(db::area::statistics)), in_(st_),
          rows_(*s.areas.table(db::area::analysis_result), st_), captions_(read_insurer_captions(s.folders)) {}

    // The organisation's records stand together in the order n4 + n1 +
    // otd_cod: sought, they are the records a walk of the whole file would
    // act on, in the same order.
    void run() {
        // Taken before the seek moves the table: the closing rows get their period from the record
        // the table stood on at entry. 0 stands for a table at its end, and their period fields
        // then stay blank.
        const std::uint32_t first = st_.eof() ? 0 : st_.recno();
        long long count = 0;
        // When the seek finds nothing the loop is skipped, yet the closing rows are still written,
        // with zero sums.
        if (b_.whole_file || st_.seek(code_))
            for (; !st_.eof(); st_.skip()) {
                const xbase::Record record = st_.record();
                const Read r(record, in_);
                if (!b_.whole_file && !xbase::exact_equal(r.n4, code_)) break;
                s_.ui.msg(++count);
                // Called even for records that give no detail row, because the caption depends on
                // the insurer of the record just before.
                caption(r.n1);
                if (const auto g = sum_group(r)) add(sums_[*g], values(record, b_.sums));
                // Such a record has a blank category and is not department 118, so it is already
                // counted in group 3; this sum is kept in addition.
                if (out_of_region_record(r)) add(sums_[out_of_region_sums], values(record, b_.sums));
                detail(r);
            }
        close_rows(first);
        rows_.finish();
    }

private:
    void close_rows(std::uint32_t first) {
        const std::optional<xbase::Record> period =
            first ? std::optional(st_.record(first)) : std::nullopt;
        if (b_.after == After::totals) {
            // The accepted totals show six values, the paid all seven.
            const std::size_t shown = b_.sums == &accepted ? 6 : 7;
            // Only the groups outside department 118 get rows here, the first of them with the
            // label.
            for (std::size_t g = 3; g < 6; ++g) closing(g, g == 3 ? " ИТОГО :" : "      ", period, "  ", shown);
        } else {
            if (b_.details == Details::out_of_region_sum) closing(out_of_region_sums, out_of_region, period, code_, 7);
            // Groups 0 and 3 carry labels; the other rows have blanks and differ by their
            // category.
            for (std::size_t g = 0; g < 6; ++g)
                closing(g, g == 0 ? b_.dentistry : g == 3 ? " ИТОГО :" : "      ", period, code_, 7);
        }
    }

    // The first record of an insurer carries its caption, the others five
    // blanks; a code without a caption gets a blank one.
    void caption(const std::string& n1) {
        if (n1 == previous_) {
            caption_ = same_insurer;
            return;
        }
        previous_ = n1;
        const auto c = captions_.find(n1);
        caption_ = c == captions_.end() ? "" : c->second;
    }

    static void add(Values& to, const Values& v) {
        for (std::size_t i = 0; i < v.size(); ++i) to[i] = to[i] + v[i];
    }

    Values values(const xbase::Record& r, const Measures* m) const {
        Values v;
        for (std::size_t i = 0; i < v.size(); ++i)
            for (int term : in_.terms[m == &paid][i]) v[i] = v[i] + r.number(term);
        return v;
    }

    void detail(const Read& r) {
        const bool outside = out_of_region_record(r);
        if (b_.details == Details::none || b_.details == Details::out_of_region_sum ||
            (b_.details == Details::out_of_region_only && !outside))
            return;
        // n4 is not set in a detail row, so it keeps the blanks of the new row.
        rows_.append();
        rows_.period(r.record);
        rows_.text("otd_cod", r.otd_cod);
        rows_.text("kateg", r.kateg);
        rows_.text("n1", r.n1);
        // With every_record an out-of-region record keeps its ordinary caption; the other modes
        // that reach this line give it the fixed label.
        rows_.text("n1_nam", outside && b_.details != Details::every_record ? out_of_region : caption_);
        const Values a = values(r.record, &accepted), p = values(r.record, &paid);
        // Both sets are written whichever one the button sums. The accepted set stops after six,
        // so r7 stays blank in detail rows.
        for (std::size_t i = 0; i < 6; ++i) rows_.number(accepted[i].result, a[i]);
        for (std::size_t i = 0; i < 7; ++i) rows_.number(paid[i].result, p[i]);
    }

    void closing(std::size_t group, const char* label, const std::optional<xbase::Record>& period,
                 const std::string& n4, std::size_t values) {
        // Indexed by group: 0 to 2 and 3 to 5 repeat the category order of sum_group(), and 6 is
        // the out-of-region sum.
        static const std::array<const char*, 7> kateg = {" ", "В", "Д", " ", "В", "Д", " "};
        rows_.append();
        if (period) rows_.period(*period);
        // With After::totals the n4 argument is not used and the field is left blank.
        rows_.text("n4", b_.after == After::summary ? n4 : "");
        rows_.text("n1_nam", label);
        rows_.text("kateg", kateg[group]);
        for (std::size_t i = 0; i < values; ++i) rows_.number((*b_.sums)[i].result, sums_[group][i]);
    }

    startup::Session& s_;
    const Button& b_;
    const std::string code_;
    xbase::Table& st_;
    const StFields in_;
    ResultRows rows_;
    const std::map<std::string, std::string> captions_;
    static constexpr std::size_t out_of_region_sums = 6;
    std::array<Values, 7> sums_{};
    // previous_ starts as two blanks, so records with a blank n1 at the very start count as
    // repeats and get five blanks. The starting caption_ is replaced by caption() before a detail
    // row can use it.
    std::string previous_ = "  ", caption_ = " !!!!!";
};

}  // namespace

std::filesystem::path insurer_captions_file(const startup::Folders& f) { return f.program / "smo_naim.conf"; }

std::map<std::string, std::string> read_insurer_captions(const startup::Folders& f) {
    const std::filesystem::path file = insurer_captions_file(f);
    std::map<std::string, std::string> captions;
    for (const auto& [code, caption] : startup::read_settings(file)) {
        // Two characters is the width of n1 and 30 that of n1_nam in st_00, so an overlong caption
        // is refused before the first row is made.
        if (xbase::utf8_length(code) != 2 || xbase::utf8_length(caption) > 30)
            throw startup::ConfigError(file, false, code + " = " + caption);
        // If a code comes twice, the later caption replaces the earlier.
        captions[code] = caption;
    }
    return captions;
}

void volumes(startup::Session& s, VolumeButton button) {
    const Button& b = *std::find_if(std::begin(buttons), std::end(buttons),
                                    [button](const Button& x) { return x.button == button; });
    const FolderKept folder(s);
    const std::string organisation = db::fixed(s.app.dogcod_a, 2);
    s.report_variables["kod0_a"] = organisation;
    if (b.whole_file) s.report_variables["per1"] = " ";
    // start() is not called once the statistics test has failed.
    if (!statistics_test(s, Family::st_00) || !start(s, Family::st_00, reads())) return;
    // The Walk is a temporary, so its ResultRows has released the held appends before fitted()
    // commits the table.
    if (fitted(s, *s.areas.table(db::area::analysis_result), organisation, [&] { Walk(s, b, organisation).run(); }))
        finish(s, b.layout);
}

}  // namespace analysis
