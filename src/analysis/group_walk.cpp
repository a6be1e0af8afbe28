#include "group_walk.h"

#include "field_bytes.h"
#include "norm_rows.h"
#include "records_ahead.h"
#include "result_rows.h"
#include "texts.h"

#include "db/work_area_map.h"
#include "platform/ui.h"
#include "xbase/code_page.h"
#include "xbase/text.h"
#include "xbase/text_compare.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>

namespace analysis {
namespace {

using xbase::Decimal;
// The eight measures of a record or a sum, in the order of db::nr_measures;
// a walk sums those its rows show (the norms pr_all alone), the others stay
// zero.
constexpr std::size_t measure_count = 8;
using Measures = std::array<Decimal, measure_count>;
using Sums = std::array<Measures, 3>;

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

std::size_t measure(const char* name) {
    return std::size_t(std::find(db::nr_measures().begin(), db::nr_measures().end(), name) - db::nr_measures().begin());
}

// The NR fields that the walk reads, found once, and the measures it sums.
struct NrFields {
    NrFields(const xbase::Table& nr, Rows rows)
        : n4(nr.field_number("n4")), otd_cod(nr.field_number("otd_cod")), kateg(nr.field_number("kateg")),
          otd_type(nr.field_number("otd_type")) {
        if (db::nr_measures().size() != measure_count) throw std::logic_error("the NR file has eight measures");
        for (std::size_t m = 0; m < measure_count; ++m) {
            fields[m] = nr.field_number(db::nr_measures()[m]);
            if (rows == Rows::volumes || m == measure("pr_all")) summed.push_back(m);
        }
    }
    int n4, otd_cod, kateg, otd_type;
    std::array<int, measure_count> fields;
    std::vector<std::size_t> summed;
};

Measures measures_of(const xbase::Record& r, const xbase::Table& nr, const NrFields& f) {
    Measures m{};
    for (std::size_t i : f.summed) m[i] = number_in(r, nr, f.fields[i]);
    return m;
}

// The text of a field, decoded once for each of the last few values it
// held, with the category it names: an organisation's code, a department's,
// the three categories repeat from record to record. A value is told by its
// bytes, when they are few.
class FieldTexts {
public:
    struct Text {
        std::string text;
        std::optional<std::size_t> category;
    };
    FieldTexts(const xbase::Table& t, int field) : field_(field), f_(t.fields()[std::size_t(field)]) {}
    const Text& of(const xbase::Record& r) {
        if (std::size_t(f_.width) > sizeof(std::uint64_t)) return decoded_ = text(r);
        std::uint64_t bytes = 0;
        std::memcpy(&bytes, r.bytes() + f_.offset, f_.width);
        for (const Seen& s : seen_)
            if (s.filled && s.bytes == bytes) return s.text;
        Seen& s = seen_[next_++ % seen_.size()];
        s = {true, bytes, text(r)};
        return s.text;
    }

private:
    struct Seen {
        bool filled = false;
        std::uint64_t bytes = 0;
        Text text;
    };
    Text text(const xbase::Record& r) const {
        std::string t = r.text(field_);
        const auto c = category_of(t);
        return {std::move(t), c};
    }
    int field_;
    const xbase::FieldDescriptor& f_;
    std::array<Seen, 4> seen_;
    std::size_t next_ = 0;
    Text decoded_;
};

struct RecordTexts {
    RecordTexts(const xbase::Table& nr, const NrFields& f)
        : n4(nr, f.n4), otd_cod(nr, f.otd_cod), kateg(nr, f.kateg), otd_type(nr, f.otd_type) {}
    FieldTexts n4, otd_cod, kateg, otd_type;
};

// An NR record's texts, read once (each field's texts stay while the
// record is walked), its category, and its measures once the walk takes
// it. The norms read no department type.
struct Read {
    Read(const xbase::Record& r, RecordTexts& t, bool with_type)
        : record(r), n4(t.n4.of(r).text), otd_cod(t.otd_cod.of(r).text), kateg_text(t.kateg.of(r)),
          kateg(kateg_text.text), category(kateg_text.category), otd_type(with_type ? t.otd_type.of(r).text : none) {}
    const xbase::Record& record;
    const std::string &n4, &otd_cod;
    const FieldTexts::Text& kateg_text;
    const std::string& kateg;
    const std::optional<std::size_t> category;
    const std::string& otd_type;
    Measures measures;
    static inline const std::string none;
};

bool all_zero(const Measures& m) {
    return std::all_of(m.begin(), m.end(), [](Decimal d) { return d.is_zero(); });
}

Sums zero_sums() { return {}; }

// The name of a department: the first directory row whose key begins
// with its code.
std::string department_name(startup::Session& s, const std::string& otd_cod) {
    xbase::Table& d = *s.areas.table(db::area::departments);
    return d.seek(otd_cod) ? d.text("naimotd") : texts::not_in_directory;
}

// An organisation's name in the fund's register copy; none when it is not there.
std::optional<std::string> register_name(startup::Session& s, const std::string& code) {
    xbase::Table& t = *s.areas.table(db::area::register_copy);
    return t.seek(code) ? std::optional(xbase::trim_right(t.text("lpu_name"))) : std::nullopt;
}

const char* const found_notice = "Проводится формирование формы :кол-во найденных записей----> ";
const char* const read_notice = "Проводится формирование формы :кол-во прочитанных записей----> ";

// A count of a progress text, right-aligned in ten places as STR(n, 10)
// writes it, in place in the text; a count one above the one shown changes
// its last digits only.
class CountText {
public:
    explicit CountText(std::size_t at) : at_(at) {}
    void show(std::string& text, long long n) {
        if (n != shown_ + 1 || !counted_on(text)) {
            const std::string whole = xbase::str(Decimal::integer(n), width);
            std::copy(whole.begin(), whole.end(), text.begin() + std::ptrdiff_t(at_));
        }
        shown_ = n;
    }

private:
    static constexpr std::size_t width = 10;
    bool counted_on(std::string& text) const {
        for (std::size_t i = at_ + width; i-- > at_;) {
            char& c = text[i];
            if (c == '9') {
                c = '0';
            } else if (c == ' ') {
                c = '1';
                return true;
            } else if (c >= '0' && c <= '8') {
                ++c;
                return true;
            } else {
                return false;
            }
        }
        return false;
    }
    std::size_t at_;
    long long shown_ = -2;
};

class Walker {
public:
    Walker(startup::Session& s, const GroupWalk& w, std::string& code)
        : s_(s), w_(w), code_(code), nr_(*s.areas.table(db::area::statistics)), in_(nr_, w.rows),
          rows_(*s.areas.table(db::area::analysis_result), nr_) {
        run_sums_ = zero_sums();
    }

    void run() {
        const std::uint32_t here = nr_.eof() ? 0 : nr_.recno();
        nr_.go_top();
        file_first_ = nr_.eof() ? 0 : nr_.recno();
        if (here) nr_.go_to(here);
        walk_first_ = here;
        bool open = false;
        std::uint32_t last = 0;
        RecordsAhead ahead(nr_);
        ahead_ = &ahead;
        for (; here && ahead.current(); ahead.advance()) {
            const xbase::Record record = nr_.record(ahead.current());
            Read r(record, texts_, w_.rows == Rows::volumes);
            if (open && !xbase::exact_equal(r.n4, code_)) {
                if (w_.scope == Scope::picked) break;
                close(last, ahead.current());
                open = false;
            }
            if (!open) begin(r.n4);
            open = true;
            progress();
            visit(r);
            last = ahead.current();
        }
        if (open) close(last, ahead.current());
        ahead_ = nullptr;
        if (!w_.run_total.empty()) run_total();
        rows_.finish();
    }

private:
    void begin(const std::string& code) {
        code_ = code;
        code_bytes_ = rows_.encoded(out_.n4, code_);
        if (w_.moves_pick) s_.app.dogcod_a = code;
        if (w_.naming == Naming::norms && w_.scope != Scope::picked) s_.app.name_lpu_62 = norm_name(s_, code);
        group_sums_ = {zero_sums(), zero_sums(), zero_sums()};
        organisation_sums_ = zero_sums();
        split_sums_.assign(w_.split_types.size(), Measures{});
        written_ = {};
        walked_ = 0;
        department_ = "   ";
        memory_.clear();
        dropped_ = false;
    }

    void progress() {
        ++read_;
        if (w_.progress == Progress::count) {
            s_.ui.msg(read_);
        } else {
            if (notice_.empty()) {
                notice_ = w_.progress == Progress::found ? found_notice : read_notice;
                for (int count = w_.progress == Progress::read ? 2 : 1; count > 0; --count) {
                    counts_.emplace_back(notice_.size());
                    notice_.append(10, ' ');
                }
            }
            if (w_.progress == Progress::read) counts_.front().show(notice_, read_);
            counts_.back().show(notice_, walked_);
            s_.ui.msg(notice_);
        }
        ++walked_;
    }

    void visit(Read& r) {
        if (w_.rows == Rows::norms) return visit_norm(r);
        r.measures = measures_of(r.record, nr_, in_);
        const Measures& m = r.measures;
        if (w_.details == Details::none) {
            sum(r);
            return;
        }
        if (r.otd_cod != department_) {
            department_ = row_code_ = r.otd_cod;
            row_name_ = department_name(s_, r.otd_cod);
        } else if (dropped_) {
            row_code_ = department_;
            row_name_ = saved_name_;
        } else {
            row_code_.clear();
            row_name_.clear();
        }
        sum(r);
        if (r.kateg == " ") {
            row_code_ = department_;
            saved_name_ = row_name_;
        }
        dropped_ = r.kateg == " " && equals_next(r);
        const bool shown = w_.details == Details::every_record || r.otd_cod == "118";
        if (shown && !dropped_ && !all_zero(m)) volume_detail(r);
    }

    // A department's code and name stand on its first detail row, the
    // other rows leave them blank.
    void visit_norm(Read& r) {
        const Decimal pr_all = number_in(r.record, nr_, in_.fields[pr_all_]);
        if (pr_all.is_zero() && number_in(r.record, nr_, in_.fields[norm_]).is_zero()) return;
        r.measures[pr_all_] = pr_all;
        const auto g = sum(r);
        if (g && r.kateg == " ") return;
        const bool heading = r.otd_cod != memory_;
        const std::string* name = nullptr;
        if (heading) {
            memory_ = r.otd_cod;
            name = &department_bytes(r.otd_cod);
        }
        rows_.append();
        rows_.period(r.record);
        rows_.bytes(out_.n4, code_bytes_);
        if (heading) {
            rows_.copy(otd_cod_, r.record);
            rows_.bytes(out_.naim_otd, *name);
        }
        rows_.copy(kateg_, r.record);
        norm_values(rows_, norm_out_, r.kateg, pr_all, norms_.of(r.record));
    }

    // A department's name as naim_otd holds it, looked up once a run.
    const std::string& department_bytes(const std::string& otd_cod) {
        auto d = department_bytes_.find(otd_cod);
        if (d == department_bytes_.end())
            d = department_bytes_.emplace(otd_cod, rows_.encoded(out_.naim_otd, department_name(s_, otd_cod))).first;
        return d->second;
    }

    // The record first writes the blocks of the earlier groups that it
    // closes and that are not yet written; its group, when it is summed.
    std::optional<std::size_t> sum(const Read& r) {
        const auto g = group_of(r.otd_cod);
        const auto c = r.category;
        const std::size_t closes = w_.blocks == Blocks::at_close ? 0 : g ? *g : past_polyclinic(r.record) ? 1 : 0;
        for (std::size_t earlier = 0; earlier < closes; ++earlier)
            if (!written_[earlier]) {
                block(w_.groups[earlier], group_sums_[earlier], r.record, group_norms(earlier));
                written_[earlier] = true;
            }
        if (!g || !c) return std::nullopt;
        const Measures& m = r.measures;
        add(group_sums_[*g][*c], m);
        add(organisation_sums_[*c], m);
        add(run_sums_[*c], m);
        if (*g == 0 && *c == 0) {
            const auto t = std::find(w_.split_types.begin(), w_.split_types.end(), r.otd_type);
            if (t != w_.split_types.end()) add(split_sums_[std::size_t(t - w_.split_types.begin())], m);
        }
        return g;
    }

    // Whether a record of no group sorts past the polyclinic's codes in the
    // index's order. One before them (walked only from an organisation's
    // first record) closes nothing: the polyclinic's block would come before
    // the polyclinic's records and hold none of them.
    bool past_polyclinic(const xbase::Record& r) const {
        const auto& weights = xbase::collation_weights(nr_.code_page());
        const auto first = std::uint8_t(r.bytes()[nr_.fields()[std::size_t(in_.otd_cod)].offset]);
        return weights[first] > weights[std::uint8_t('1')];
    }

    void add(Measures& to, const Measures& m) const {
        for (std::size_t i : in_.summed) to[i] = to[i] + m[i];
    }

    static std::string group_norms(std::size_t g) { return std::string(1, groups[g]) + "  "; }

    // The next record of the same organisation and department holds the
    // same eight measures.
    bool equals_next(const Read& r) {
        const std::uint32_t following = ahead_->following();
        if (!following) return false;
        const xbase::Record next = nr_.record(following);
        return next.text(in_.n4) == r.n4 && next.text(in_.otd_cod) == r.otd_cod && measures_of(next, nr_, in_) == r.measures;
    }

    void measures(const Measures& m) {
        for (std::size_t i = 0; i < m.size(); ++i) rows_.number(out_.measures[i], m[i]);
    }

    void volume_detail(const Read& r) {
        rows_.append();
        rows_.period(r.record);
        rows_.bytes(out_.n4, code_bytes_);
        rows_.text(out_.otd_cod, row_code_);
        rows_.copy(kateg_, r.record);
        rows_.text(out_.naim_otd, row_name_);
        if (w_.detail_otd_type) rows_.copy(otd_type_, r.record);
        measures(r.measures);
    }

    // The organisation's last blocks: volumes from its last walked record,
    // norms from the record where the walk stopped, else the file's first.
    // One named from the register copy that it lacks gets the first row
    // alone, under the marker; its sums stay in the run's.
    void close(std::uint32_t last, std::uint32_t stopped) {
        const std::uint32_t from = w_.rows == Rows::volumes ? last : stopped ? stopped : file_first_;
        const xbase::Record source = nr_.record(from);
        if (w_.naming == Naming::register_copy) {
            const auto name = register_name(s_, code_);
            s_.app.name_lpu_62 = name_ = name.value_or(texts::not_in_register);
            if (!name) return block(std::span(w_.groups[0]).first(1), group_sums_[0], source, group_norms(0));
        }
        for (std::size_t g = 0; g < groups.size(); ++g)
            if (!written_[g]) block(w_.groups[g], group_sums_[g], source, group_norms(g));
        block(w_.organisation, organisation_sums_, source, code_ + " ");
    }

    // The run's block: the period of the walk's first record, blank when
    // there was none; norms against the region's.
    void run_total() {
        if (w_.rows == Rows::norms) region_order(s_);
        const std::optional<xbase::Record> source = walk_first_ ? std::optional(nr_.record(walk_first_)) : std::nullopt;
        block(w_.run_total, run_sums_, source, std::nullopt);
    }

    // norm_otd: the OTD of the block's norm keys; none for the region's.
    void block(std::span<const BlockRow> b, const Sums& sums, const std::optional<xbase::Record>& source,
               const std::optional<std::string>& norm_otd) {
        for (const BlockRow& row : b) {
            rows_.append();
            if (source) rows_.period(*source);
            if (row.n4 != BlockRow::Code::blank) rows_.bytes(out_.n4, code_bytes_);
            if (row.n4 == BlockRow::Code::named) rows_.text(out_.lpu_name, name_);
            rows_.text(out_.kateg, row.kateg);
            rows_.text(out_.naim_otd, row.label);
            if (row.otd_type == BlockRow::Type::source && source) rows_.copy(otd_type_, *source);
            const Measures& m = row.split_type ? split(row.split_type) : sums[*category_of(row.kateg)];
            if (row.split_type) rows_.text(out_.otd_type, row.split_type);
            if (w_.rows == Rows::volumes)
                measures(m);
            else
                norm_values(rows_, norm_out_, row.kateg, m[pr_all_],
                            norm_otd ? norms_.at(code_ + *norm_otd + row.kateg) : region_norm(s_, row.kateg));
        }
    }

    const Measures& split(const char* type) const {
        return split_sums_[std::size_t(std::find(w_.split_types.begin(), w_.split_types.end(), type) -
                                       w_.split_types.begin())];
    }

    // The result fields the rows write, found at their first use.
    struct Out {
        Out() {
            for (const std::string& m : db::nr_measures()) measures.push_back({m});
        }
        ResultRows::Field n4{"n4"}, otd_cod{"otd_cod"}, kateg{"kateg"}, naim_otd{"naim_otd"}, otd_type{"otd_type"},
            lpu_name{"lpu_name"};
        std::vector<ResultRows::Field> measures;
    };

    startup::Session& s_;
    const GroupWalk& w_;
    std::string& code_;
    xbase::Table& nr_;
    const NrFields in_;
    RecordTexts texts_{nr_, in_};
    ResultRows rows_;
    Out out_;
    NormFields norm_out_;
    AnnualNorms norms_{s_, nr_};
    ResultRows::Copied otd_cod_{{"otd_cod"}, in_.otd_cod}, kateg_{{"kateg"}, in_.kateg}, otd_type_{{"otd_type"}, in_.otd_type};
    const std::size_t pr_all_ = measure("pr_all"), norm_ = measure("norm");
    std::array<Sums, 3> group_sums_;
    Sums organisation_sums_, run_sums_;
    std::vector<Measures> split_sums_;
    std::array<bool, 3> written_{};
    std::uint32_t file_first_ = 0, walk_first_ = 0;
    RecordsAhead* ahead_ = nullptr;
    long long read_ = 0, walked_ = 0;
    std::string department_ = "   ", memory_, row_code_, row_name_, saved_name_, name_, notice_, code_bytes_;
    std::vector<CountText> counts_;
    std::map<std::string, std::string> department_bytes_;
    bool dropped_ = false;
};

// Where the scope's walk begins; false when it has no first record.
bool positioned(startup::Session& s, const GroupWalk& w, const std::string& organisation) {
    xbase::Table& nr = *s.areas.table(db::area::statistics);
    if (w.scope == Scope::picked) return nr.seek(organisation + "100");
    if (w.scope == Scope::every_organisation) return true;
    const bool near = s.environment.near;
    s.environment.near = true;
    nr.seek("01");
    s.environment.near = near;
    return !nr.eof();
}

}  // namespace

std::vector<db::FieldNeed> group_walk_reads() {
    std::vector<db::FieldNeed> r = {{"n4", 'C', 2}, {"otd_cod", 'C', 3}, {"kateg", 'C', 1}, {"otd_type", 'C', 1}};
    for (const std::string& m : db::nr_measures()) r.push_back({m, 'N'});
    for (const db::FieldNeed& p : db::statistics_period()) r.push_back(p);
    return r;
}

bool walk_groups(startup::Session& s, const GroupWalk& w, const std::string& organisation) {
    if (w.naming == Naming::norms && w.scope == Scope::picked) s.app.name_lpu_62 = norm_name(s, organisation);
    if (!positioned(s, w, organisation)) {
        s.ui.message_box({w.not_found, texts::not_processed, platform::Icon::stop});
        return false;
    }
    std::string code = organisation;
    return fitted(s, *s.areas.table(db::area::analysis_result), code, [&] { Walker(s, w, code).run(); });
}

}  // namespace analysis
