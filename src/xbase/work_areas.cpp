/*
 * Keeps the open tables of a run in a map from area number to alias and table, and finds them by
 * number, alias or file path. An entry goes in once its table has been opened and comes out on
 * closing, so an empty area has no entry at all. Searches by alias or path walk the map in
 * ascending area number. The selected number is separate state: it may name an empty area, and
 * only current() objects to that.
 */
#include "work_areas.h"

#include "change.h"
#include "error.h"
#include "text.h"

#include <cctype>
#include <exception>

namespace xbase {
namespace {

// Lets two spellings of one file compare equal: the name is first looked up without regard to
// letter case, then links and dots are resolved. A path that cannot be resolved comes back as
// given instead of throwing.
fs::path canonical_or_same(const fs::path& p) {
    std::error_code ec;
    auto found = find_ignoring_case(p);
    fs::path c = fs::weakly_canonical(found ? *found : p, ec);
    return ec ? p : c;
}

}  // namespace

Table& WorkAreas::open(int area, const fs::path& path_given, std::string_view alias_given, OpenMode mode,
                       const std::vector<IndexSpec>& indexes) {
    if (area < 1) throw Error("РАБОЧЕЙ ОБЛАСТИ " + std::to_string(area) + " НЕТ");
    // Copies: the path or alias may be those of the table this closes.
    const fs::path path = path_given;
    const std::string alias(alias_given);
    // Closing comes before the alias check, so a table can be reopened in its own area under the
    // same alias. It also means that a taken alias or a failed open leaves the area empty, without
    // its former table.
    close(area);
    for (const auto& [n, a] : areas_)
        if (equal_ignoring_case(a.alias, alias))
            throw Error(path.string() + ": ПСЕВДОНИМ " + std::string(alias) + " ЗАНЯТ В РАБОЧЕЙ ОБЛАСТИ " + std::to_string(n));
    OpenOptions o;
    o.mode = mode;
    auto t = Table::open(path, *env_, o);
    // The entry is made only after Table::open has succeeded; an entry with a null table would be
    // dereferenced by commit_all and find_open.
    Area& a = areas_[area];
    a.alias = alias;
    a.table = std::move(t);
    try {
        attach(area, indexes);
    } catch (...) {
        areas_.erase(area);
        throw;
    }
    return *areas_.at(area).table;
}

void WorkAreas::attach(int area, const std::vector<IndexSpec>& indexes) { attach({{area, indexes}}); }

void WorkAreas::attach(const std::vector<std::pair<int, std::vector<IndexSpec>>>& areas) {
    // Every area is looked up before any index is attached, so an empty area in the list throws
    // while all orders are still untouched.
    std::vector<std::pair<Table*, std::vector<IndexSpec>>> tables;
    for (const auto& [area, indexes] : areas) {
        Table* t = table(area);
        if (!t) throw Error("В РАБОЧЕЙ ОБЛАСТИ " + std::to_string(area) + " НЕТ ТАБЛИЦЫ");
        tables.emplace_back(t, indexes);
    }
    Table::attach_indexes(tables);
    for (const auto& [t, indexes] : tables) t->go_top();
}

void WorkAreas::close(int area) {
    auto it = areas_.find(area);
    if (it == areas_.end()) return;
    if (!env_->writes_stopped.empty()) {
        areas_.erase(it);  // nothing more is written in this run
        return;
    }
    // The entry stays in the map until both calls succeed, so a throw from either leaves the area
    // open. The table is then moved out and the entry erased before t->close(), so a failure there
    // finds the area already empty.
    it->second.table->commit();
    it->second.table->reach_write_point();
    std::unique_ptr<Table> t = std::move(it->second.table);
    areas_.erase(it);
    t->close();
}

void WorkAreas::close_all() {
    std::exception_ptr first;
    while (!areas_.empty()) {
        const int area = areas_.begin()->first;
        try {
            close(area);
        } catch (...) {
            if (!first) first = std::current_exception();
            // Without this an area whose commit fails would stay first in the map and the loop
            // would never end; when close() has already erased it, nothing happens here.
            areas_.erase(area);  // tried once; its table keeps the file as it was
        }
    }
    if (first) std::rethrow_exception(first);
}

void WorkAreas::commit_all() {
    for (auto& [n, a] : areas_) a.table->commit();
    if (Change* c = Change::open_in(*env_)) c->write_point();
}

void WorkAreas::select(int area) {
    if (area < 1) throw Error("РАБОЧЕЙ ОБЛАСТИ " + std::to_string(area) + " НЕТ");
    selected_ = area;
}

void WorkAreas::select(std::string_view alias) {
    auto a = area_of(alias);
    if (!a) throw Error("НЕТ ТАБЛИЦЫ ПОД ПСЕВДОНИМОМ " + std::string(alias));
    selected_ = *a;
}

Table* WorkAreas::table(int area) {
    auto it = areas_.find(area);
    return it == areas_.end() ? nullptr : it->second.table.get();
}

Table& WorkAreas::current() {
    Table* t = table(selected_);
    if (!t) throw Error("В РАБОЧЕЙ ОБЛАСТИ " + std::to_string(selected_) + " НЕТ ТАБЛИЦЫ");
    return *t;
}

Table& WorkAreas::operator[](std::string_view alias) {
    Table* t = find(alias);
    if (!t) throw Error("НЕТ ТАБЛИЦЫ ПОД ПСЕВДОНИМОМ " + std::string(alias));
    return *t;
}

Table* WorkAreas::find(std::string_view alias) {
    auto a = area_of(alias);
    return a ? areas_.at(*a).table.get() : nullptr;
}

std::optional<int> WorkAreas::area_of(std::string_view alias) const {
    for (const auto& [n, a] : areas_)
        if (equal_ignoring_case(a.alias, alias)) return n;
    return std::nullopt;
}

std::string WorkAreas::alias(int area) const {
    auto it = areas_.find(area);
    return it == areas_.end() ? std::string() : it->second.alias;
}

Table* WorkAreas::find_open(const fs::path& path) {
    fs::path want = canonical_or_same(path);
    for (auto& [n, a] : areas_)
        if (canonical_or_same(a.table->path()) == want) return a.table.get();
    return nullptr;
}

void WorkAreas::append_from(Table& target, const fs::path& source, const std::function<bool(const Record&)>& condition) {
    if (Table* open = find_open(source)) return target.append_from(*open, condition);
    OpenOptions o;
    o.read_only = true;
    auto t = Table::open(source, *env_, o);
    target.append_from(*t, condition);
}

}  // namespace xbase
