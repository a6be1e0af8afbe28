#pragma once
#include "environment.h"
#include "table.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {

// The numbered work areas of a run: each holds at most one open table under
// an alias unique among the open tables, and keeps that table's current
// record and order. One area is selected.
class WorkAreas {
public:
    explicit WorkAreas(Environment& env) : env_(&env) {}

    Environment& environment() { return *env_; }

    // Opens `path` into `area` under `alias`, closing what was there; the
    // index files are built from their expressions, the first controls, and
    // the first record in that order is current.
    Table& open(int area, const fs::path& path, std::string_view alias, OpenMode mode,
                const std::vector<IndexSpec>& indexes = {});
    // Commits the table and closes it; an empty area is left as it is. A
    // commit that fails keeps the area open, its table as before the change,
    // and throws; so does an index file not written, once the area is empty.
    // Inside a change that holds the table it is a write point of the change
    // (a failure there puts the change back and keeps the area open).
    void close(int area);
    // Attaches index files to the table already open in `area` and goes to
    // its first record in the first of them.
    void attach(int area, const std::vector<IndexSpec>& indexes);
    // The same for the tables of several areas, their orders all built side
    // by side (Table::attach_indexes).
    void attach(const std::vector<std::pair<int, std::vector<IndexSpec>>>& areas);
    // Closes every area; the first failure is thrown once all were tried.
    void close_all();
    // Commits the current record of every open table, so that the files
    // hold what the tables hold (before a file is read by its path): a write
    // point of the change that is open.
    void commit_all();

    void select(int area);
    void select(std::string_view alias);
    int selected() const { return selected_; }

    Table* table(int area);
    Table& current();  // throws when the selected area is empty
    Table& operator[](std::string_view alias);  // throws when no table has it
    Table* find(std::string_view alias);         // nullptr when no table has it
    std::optional<int> area_of(std::string_view alias) const;
    std::string alias(int area) const;  // empty for an empty area
    // The table of that file when one is open in any area.
    Table* find_open(const fs::path& path);

    // Appends to `target` from the table file at `source`, reading it through
    // its own work area when it is open in one (even exclusively), otherwise
    // opening it for reading alone.
    void append_from(Table& target, const fs::path& source, const std::function<bool(const Record&)>& condition = {});

private:
    struct Area {
        std::string alias;
        std::unique_ptr<Table> table;
    };
    Environment* env_;
    std::map<int, Area> areas_;
    int selected_ = 1;
};

}  // namespace xbase
