#include "batch_intake.h"

#include "import_listing.h"
#include "texts.h"

#include "db/keys.h"
#include "exchange/loaders.h"
#include "exchange/package_names.h"
#include "exchange/package_readers.h"
#include "exchange/paths.h"
#include "exchange/texts.h"
#include "startup/settings_record.h"
#include "totals/texts.h"
#include "totals/working_set.h"
#include "platform/press.h"
#include "xbase/text.h"

#include <optional>
#include <utility>

namespace fund {
namespace {

// The first year of a period the intake takes.
constexpr int intake_first_year = 2015;

namespace fs = std::filesystem;
using exchange::fund_load::Refusal;
using platform::Icon;
using startup::Session;

// Packages whose stores, marks and kept copies are one change.
constexpr std::size_t group_size = 64;

// Why a listed package is not even read: an insurer's package first, then a
// listed name that is not the file's own, then a name of no package form.
std::optional<Refusal> name_refusal(const ListedPackage& p) {
    const std::string name = package_name(p.listed);
    if (auto insurer = exchange::rule_c(name)) return Refusal{*insurer, exchange::texts::refused_title};
    if (!xbase::equal_ignoring_case(name, p.file.filename().string()))
        return Refusal{texts::not_the_files_name + p.file.filename().string(), exchange::texts::refused_title};
    return exchange::fund_load::name_refusal(name);
}

// A package taken in whose file still waits in the import folder.
struct Taken {
    fs::path file;
    exchange::FileIdentity identity;
};

// What the run has taken in since the last group ended: one press, which
// its first write opens, and which also takes its files out of the import
// folder; the notices of its stores show only once it has ended, each
// headed by its package's name. Left without its end (a failed write, a
// refused store), it is put back and its files wait for the next run.
class Group {
public:
    explicit Group(Session& s) : s_(s), kept_(s) {}
    exchange::KeptCopies& kept() { return kept_; }
    platform::Press& press() {
        if (!press_) press_.emplace(s_, texts::intake_button);
        return *press_;
    }
    // A package stored as one of the group, its notices headed by its name.
    bool store(const exchange::CheckedPackage& pkg, const std::string& name) {
        platform::Press package(s_, name);
        package.first_line(name);
        return exchange::fund_load::store(package, s_, pkg, exchange::Storing::in_group);
    }
    void add(Taken t) { taken_.push_back(std::move(t)); }
    std::size_t size() const { return taken_.size(); }

    // The group's files leave the import folder inside its change, each
    // only while it is still the file that was read: staged just before the
    // group's last write point, so that they go with it.
    void take_out() {
        for (; out_ < taken_.size(); ++out_)
            if (exchange::identity_of(taken_[out_].file) == taken_[out_].identity)
                press().change().remove_file(taken_[out_].file);
    }
    // The press ends (its journal synced once), and then the notices of
    // its stores show.
    void end() {
        if (press_) {
            take_out();
            press_->commit();
            press_.reset();
        }
        taken_.clear();
        out_ = 0;
    }

private:
    Session& s_;
    exchange::KeptCopies kept_;
    std::optional<platform::Press> press_;
    std::vector<Taken> taken_;
    std::size_t out_ = 0;  // of `taken_`, those staged to leave
};

class Run {
public:
    Run(Session& s, std::vector<ListedPackage> listed, unsigned readers)
        : s_(s), listed_(std::move(listed)), readers_(readers) {}

    void take_all() {
        // The names are tested as each package's turn comes; none after the
        // first refused one is read.
        std::size_t readable = 0;
        std::optional<Refusal> refused_name;
        for (; readable < listed_.size() && !(refused_name = name_refusal(listed_[readable])); ++readable) {
        }
        auto settings = exchange::fund_load::read_settings(s_);
        if (!settings) return;
        std::vector<exchange::PackageJob> jobs;
        for (std::size_t i = 0; i < readable; ++i) jobs.push_back({listed_[i].file, package_name(listed_[i].listed)});
        exchange::PackageReaders readers(std::move(jobs), std::move(*settings),
                                         readers_ ? readers_ : exchange::reader_count(readable));
        Group group(s_);
        for (std::size_t i = 0; i < listed_.size(); ++i) {
            const std::string name = package_name(listed_[i].listed);
            s_.ui.msg(texts::loading_file + listed_[i].listed);
            s_.current_folder = import_folder();
            if (i == readable) {
                end_with_previous(group);
                box(s_, refused_name->text, refused_name->title, Icon::stop);
                return;
            }
            exchange::ReadPackage read = readers.take();
            if (!read.checked.package) {
                end_with_previous(group);
                exchange::fund_load::refuse(s_, read.checked.refusal, name);
                return;
            }
            exchange::CheckedPackage& pkg = *read.checked.package;
            exchange::keep_received(group.press(), s_, read.file.bytes, name, &group.kept());
            if (!exchange::fund_load::of_typed_period(s_, pkg)) {
                // This package ends the run: its tables for the package view.
                group.add({listed_[i].file, read.file.identity});
                group.take_out();
                exchange::fund_load::stage_extract(group.press(), s_, pkg);
                exchange::fund_load::open_extract(s_);
                group.end();
                s_.current_folder = inp();
                exchange::fund_load::other_period_box(s_, pkg);
                return;
            }
            if (!group.store(pkg, name)) return;  // the group goes back with its press
            group.add({listed_[i].file, read.file.identity});
            last_ = std::move(pkg);
            if (group.size() >= group_size) group.end();
        }
        // The status text is written with the last group.
        group.press();
        startup::set_status_text(s_, texts::intake_status);
        end_with_previous(group);
        exchange::fund_load::close_extract(s_);
        box(s_, texts::intake_end, texts::intake_end_title, Icon::question, 2000);
        s_.current_folder = s_.folders.database;
        box(s_, totals::texts::processed, totals::texts::intake_done_title, Icon::question, 3000);
    }

private:
    fs::path import_folder() const { return s_.folders.database / "import"; }
    fs::path inp() const { return s_.folders.database / "INP"; }

    // Everything taken in so far ended and out of the import folder; the
    // last of it extracted into INP\ with the last group and open in areas
    // 31-33. Its opening is the group's write point, which finds everything
    // of it held: the group's end syncs its journal no more.
    void end_with_previous(Group& group) {
        if (last_) {
            group.take_out();
            exchange::fund_load::stage_extract(group.press(), s_, *last_);
            exchange::fund_load::open_extract(s_);
        }
        group.end();
    }

    Session& s_;
    std::vector<ListedPackage> listed_;
    unsigned readers_;
    std::optional<exchange::CheckedPackage> last_;
};

}  // namespace

void batch_intake(Session& s, const startup::PeriodBoxes& boxes, unsigned readers) {
    s.dates.century = true;
    startup::copy_period_boxes(s, boxes);
    if (!startup::typed_period_checks(s, intake_first_year)) return;
    s.app.kod0 = startup::fund_code;
    s.app.kod_fil = s.app.kod0;
    const int others = totals::other_periods_in_1(s, db::period_key(s.app.god0, s.app.kvart0, s.app.mes0)).count;
    if (others > 0) {
        box(s, totals::texts::other_periods_in_1 + totals::count_text(others), totals::texts::other_periods_title, Icon::stop);
        return;
    }
    s.current_folder = s.folders.database / "import";
    std::vector<ListedPackage> listed = list_packages(s.current_folder);
    if (listed.empty()) {
        box(s, texts::files_count + totals::count_text(0) + texts::no_files_tail, texts::no_files_title, Icon::stop);
        return;
    }
    box(s, texts::files_count + totals::count_text(int(listed.size())), texts::files_title, Icon::question);
    Run(s, std::move(listed), readers).take_all();
}

}  // namespace fund
