#pragma once
#include "package_check.h"
#include "package_readers.h"

#include "platform/press.h"
#include "platform/ui.h"
#include "startup/session.h"

#include <string>
#include <vector>

namespace exchange {

// The package loaders, each a profile of one loading sequence: the file
// named in per6 of prom_izm is checked whole before anything is written,
// kept in INP\ARX, extracted into INP\ and its first records stored.
void run_loader(startup::Session& s, const std::string& name);
// The organisation's reload of the form 14-Ф application: its own package
// for the fund back into its store.
void run_form14_reload(startup::Session& s);
const std::vector<std::string>& loader_names();

// A package stored alone writes the status text with its stores and mark;
// one of the caller's group leaves it to the caller, who writes it once in
// the change of its last group.
enum class Storing { alone, in_group };

// The steps of the fund's load of a medical organisation's package
// (zagr_03_tfoms), for a run that reads and checks many packages on
// threads of its own: the batch intake.
namespace fund_load {

struct Refusal {
    std::string text, title;
};

// What the readers of such packages need; nullopt after the stop box of
// the archive settings.
std::optional<ReadSettings> read_settings(startup::Session& s);
// The load's tests of a package name: an insurer's package, then a name of
// no package form; nullopt when the name passes.
std::optional<Refusal> name_refusal(const std::string& name);
// The box of a package that failed its checks, as the load shows it.
void refuse(startup::Session& s, const std::string& refusal, const std::string& name);
// Whether the package carries the typed period (god00, kvart00, mes00).
bool of_typed_period(const startup::Session& s, const CheckedPackage& pkg);
// The box of a package of another period, which sends to the package view.
void other_period_box(startup::Session& s, const CheckedPackage& pkg);
// The previous extract in INP\ goes, the package's tables take its place:
// written by the press.
void stage_extract(platform::Press& press, startup::Session& s, const CheckedPackage& pkg);
// The extract open in areas 31-33 on their first records.
void open_extract(startup::Session& s);
// The package stored inside the caller's press by the routine of the single
// load, with its profile: the sender looked up, kod_fil := kod0, the three
// first records, the sender's submission mark and, stored alone, the status
// text; the store notices told to the press. False after the box of a
// refused store, whose press is then to be put back, as a write that fails
// puts it back.
bool store(platform::Press& press, startup::Session& s, const CheckedPackage& pkg, Storing how);
// The areas of the extract closed; the extract stays in INP\.
void close_extract(startup::Session& s);

}  // namespace fund_load

}  // namespace exchange
