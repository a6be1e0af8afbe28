#pragma once
#include "db/analysis_tables.h"
#include "startup/session.h"

#include <filesystem>
#include <string>
#include <vector>

// What every analysis button of the fund shares: the statistics-file test,
// the start that opens, checks, empties and orders the run's tables, and the
// end that previews the layout and closes them.
namespace analysis {

// The families of buttons by the result table they write.
enum class Family { nr_00, st_00, nr_01, nr_02 };

// The folder that a press makes current is given back on every exit.
class FolderKept {
public:
    explicit FolderKept(startup::Session& s) : s_(s), kept_(s.current_folder) {}
    ~FolderKept() { s_.current_folder = kept_; }
    FolderKept(const FolderKept&) = delete;
    FolderKept& operator=(const FolderKept&) = delete;

private:
    startup::Session& s_;
    std::filesystem::path kept_;
};

// The statistics-file test: four-digit years from now on, the family's
// progress text, then the paths of prom_izm; false after its stop box.
bool statistics_test(startup::Session& s, Family family);

// The start after a passed test: the presence checks of the norm families,
// then the result table held exclusively in its area as tfoms1, otdlpu and
// lpu_norm where the family reads them and the statistics file as NR or ST,
// each checked for the fields and types given (the result table for its
// layout) before the result table is emptied; then their orders are built
// and the statistics file stands on its first record. False after a stop
// box: the previous result is still there.
bool start(startup::Session& s, Family family, const std::vector<db::FieldNeed>& statistics_fields);

// The end: the layout previewed over the result from its first row, then
// the statistics, result and directory areas closed.
void finish(startup::Session& s, const std::string& layout);

// The folders of the analyses: stat (results and references), import
// (the statistics files' orders) and out (the spreadsheet copies).
std::filesystem::path stat_folder(const startup::Session& s);
std::filesystem::path import_folder(const startup::Session& s);
std::filesystem::path out_folder(const startup::Session& s);

}  // namespace analysis
