#include "group_walk.h"

#include "result_rows.h"
#include "texts.h"

#include "db/work_area_map.h"
#include "platform/ui.h"
#include "xbase/text_compare.h"

#include <algorithm>
#include <optional>

namespace analysis {
namespace {

using xbase::Decimal;
using Measures = std::vector<Decimal>;

constexpr std::string_view groups = "123";
const std::array<std::string, 3> categories = {" ", "В", "Д"};

std::optional<std::size_t> group_of(const std::string& otd_cod) {
    const std::size_t g = otd_cod.empty() ? std::string_view::npos : groups.find(otd_cod[0]);
    return g == std::string_view::npos ? std::nullopt : std::optional(g);
}

std::optional<std::size_t> category_of(const std::string& kateg) {
    const auto c = std::find(categories.begin(), categories.end(), kateg);
    return c == categories.end() ? std::nullopt : std::optional(std::size_t(c - categories.begin()));
}

Measures measures_of(const xbase::Record& r) {
    Measures m;
    for (const std::string& f : db::nr_measures()) m.push_back(r.number(f));
    return m;
}

bool all_zero(const Measures& m) {
    return std::all_of(m.begin(), m.end(), [](Decimal d) { return d.is_zero(); });
}

void add(Measures& to, const Measures& m) {
    for (std::size_t i = 0; i < m.size(); ++i) to[i] = to[i] + m[i];
}

Measures zeros() { return Measures(db::nr_measures().size()); }

// The name of a department: the first directory row whose key begins
// with its code.
std::string department_name(startup::Session& s, const std::string& otd_cod) {
    xbase::Table& d = *s.areas.table(db::area::departments);
    return d.seek(otd_cod) ? d.text("naimotd") : texts::not_in_directory;
}

class Walker {
public:
    Walker(startup::Session& s, const GroupWalk& w, const std::string& code)
        : s_(s), w_(w), code_(code), nr_(*s.areas.table(db::area::statistics)),
          rows_(*s.areas.table(db::area::analysis_result)) {
        for (auto& g : group_sums_) g.fill(zeros());
        organisation_sums_.fill(zeros());
        for (std::size_t i = 0; i < w.split_types.size(); ++i) split_sums_.push_back(zeros());
    }

    void run() {
        std::uint32_t last = 0;
        long long count = 0;
        for (; !nr_.eof() && xbase::exact_equal(nr_.text("n4"), code_); nr_.skip()) {
            s_.ui.msg(++count);
            last = nr_.recno();
            visit(nr_.record());
        }
        const xbase::Record source = nr_.record(last);
        for (std::size_t g = 0; g < groups.size(); ++g)
            if (!written_[g]) block(w_.groups[g], group_sums_[g], source);
        block(w_.organisation, organisation_sums_, source);
    }

private:
    void visit(const xbase::Record r) {
        const std::string otd = r.text("otd_cod"), kateg = r.text("kateg");
        if (otd != department_) {
            department_ = row_code_ = otd;
            row_name_ = department_name(s_, otd);
        } else if (dropped_) {
            row_code_ = department_;
            row_name_ = saved_name_;
        } else {
            row_code_.clear();
            row_name_.clear();
        }
        const Measures m = measures_of(r);
        const auto g = group_of(otd);
        const auto c = category_of(kateg);
        if (g && c) {
            for (std::size_t earlier = 0; earlier < *g; ++earlier)
                if (!written_[earlier]) {
                    block(w_.groups[earlier], group_sums_[earlier], r);
                    written_[earlier] = true;
                }
            add(group_sums_[*g][*c], m);
            add(organisation_sums_[*c], m);
            if (*g == 0 && *c == 0) {
                const auto t = std::find(w_.split_types.begin(), w_.split_types.end(), r.text("otd_type"));
                if (t != w_.split_types.end()) add(split_sums_[std::size_t(t - w_.split_types.begin())], m);
            }
        }
        if (kateg == " ") {
            row_code_ = department_;
            saved_name_ = row_name_;
        }
        dropped_ = kateg == " " && equals_next(r, m);
        const bool shown = w_.details == Details::every_record || otd == "118";
        if (shown && !dropped_ && !all_zero(m)) detail(r, m);
    }

    // The next record of the same organisation and department holds the
    // same eight measures.
    bool equals_next(const xbase::Record& r, const Measures& m) {
        const std::uint32_t here = nr_.recno();
        nr_.skip();
        const bool same = !nr_.eof() && nr_.text("n4") == r.text("n4") && nr_.text("otd_cod") == r.text("otd_cod") &&
                          measures_of(nr_.record()) == m;
        nr_.go_to(here);
        return same;
    }

    void measures(const Measures& m) {
        for (std::size_t i = 0; i < m.size(); ++i) rows_.number(db::nr_measures()[i], m[i]);
    }

    void detail(const xbase::Record& r, const Measures& m) {
        rows_.append();
        rows_.period(r);
        rows_.text("n4", r.text("n4"));
        rows_.text("otd_cod", row_code_);
        rows_.text("kateg", r.text("kateg"));
        rows_.text("naim_otd", row_name_);
        if (w_.detail_otd_type) rows_.text("otd_type", r.text("otd_type"));
        measures(m);
    }

    void block(const Block& b, const std::array<Measures, 3>& sums, const xbase::Record& source) {
        for (const BlockRow& row : b) {
            rows_.append();
            rows_.period(source);
            rows_.text("n4", source.text("n4"));
            rows_.text("kateg", row.kateg);
            rows_.text("naim_otd", row.label);
            if (row.otd_type == BlockRow::Type::source) rows_.text("otd_type", source.text("otd_type"));
            if (row.split_type) {
                const auto t = std::find(w_.split_types.begin(), w_.split_types.end(), row.split_type);
                rows_.text("otd_type", row.split_type);
                measures(split_sums_[std::size_t(t - w_.split_types.begin())]);
            } else {
                measures(sums[*category_of(row.kateg)]);
            }
        }
    }

    startup::Session& s_;
    const GroupWalk& w_;
    const std::string code_;
    xbase::Table& nr_;
    ResultRows rows_;
    std::array<std::array<Measures, 3>, 3> group_sums_;
    std::array<Measures, 3> organisation_sums_;
    std::vector<Measures> split_sums_;
    std::array<bool, 3> written_{};
    std::string department_ = "   ", row_code_, row_name_, saved_name_;
    bool dropped_ = false;
};

}  // namespace

std::vector<db::FieldNeed> group_walk_reads() {
    std::vector<db::FieldNeed> r = {{"n4", 'C', 2}, {"otd_cod", 'C', 3}, {"kateg", 'C', 1}, {"otd_type", 'C', 1}};
    for (const std::string& m : db::nr_measures()) r.push_back({m, 'N'});
    for (const db::FieldNeed& p : db::statistics_period()) r.push_back(p);
    return r;
}

bool walk_groups(startup::Session& s, const GroupWalk& w, const std::string& organisation) {
    xbase::Table& nr = *s.areas.table(db::area::statistics);
    if (!nr.seek(organisation + "100")) {
        s.ui.message_box({w.not_found, texts::not_processed, platform::Icon::stop});
        return false;
    }
    return fitted(s, *s.areas.table(db::area::analysis_result), organisation,
                  [&] { Walker(s, w, organisation).run(); });
}

}  // namespace analysis
