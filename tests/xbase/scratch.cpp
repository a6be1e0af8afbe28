/*
 * Gives tests a folder of their own, whole-file reads and writes, and a small table they can fill
 * record by record. A test makes a `Scratch` first and puts its files below it, and the folder
 * goes when that object does. `files_below` takes a tree into a map of names and bytes, and
 * `differing` compares two such maps, so a test can hold a state and check a later one against it.
 */
#include "scratch.h"

#include "xbase/journal.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

Scratch::Scratch() {
    // Names of one length, so that a test can mask a site's folder where a
    // table holds it and compare two sites.
    std::random_device rd;
    char name[32];
    // `%08x` pads each draw with zeros (0x2a gives 0000002a), so every name has 27 characters and
    // fits the buffer with its end mark.
    std::snprintf(name, sizeof name, "xbase-test-%08x%08x", unsigned(rd()), unsigned(rd()));
    dir = fs::temp_directory_path() / name;
    fs::create_directories(dir);
}

Scratch::~Scratch() {
    std::error_code ec;
    // The error goes into `ec` and is dropped: an exception leaving a destructor would end the
    // whole test program.
    fs::remove_all(dir, ec);
}

xbase::Environment test_environment() {
    xbase::Environment env;
    env.today = [] { return xbase::Date{2020, 2, 10}; };
    return env;
}

// A file that cannot be opened reads as "", just as an empty one does.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::unique_ptr<xbase::Table> make_section_table(const fs::path& p, const xbase::Environment& env, xbase::OpenMode mode) {
    return xbase::Table::create(p,
                                {{"lpu_cod", 'C', 2, 0},
                                 {"god_0", 'C', 4, 0},
                                 {"kvart", 'C', 2, 0},
                                 {"mes_0", 'C', 2, 0},
                                 {"data_ras", 'D', 8, 0},
                                 {"smo", 'C', 2, 0},
                                 {"ver", 'C', 23, 0},
                                 {"str_01_3", 'N', 16, 2},
                                 {"str_02_3", 'N', 16, 2}},
                                env, mode);
}

// `period` is cut by position into year, quarter and month: "20201 3 " gives "2020", "1 " and "3
// ". The new record stays the current one, so a caller may go on to change or delete it.
void add_section_record(xbase::Table& t, const std::string& smo, const std::string& lpu, const std::string& period,
                        std::int64_t cents) {
    t.append_blank();
    t.replace("smo", smo);
    t.replace("lpu_cod", lpu);
    t.replace("god_0", period.substr(0, 4));
    t.replace("kvart", period.substr(4, 2));
    t.replace("mes_0", period.substr(6, 2));
    t.replace("str_01_3", money(cents));
}

std::map<std::string, std::string> files_below(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        const std::string name = e.path().filename().string();
        if (e.path().extension() == ".idx" || xbase::change_file_name(name)) continue;
        out[e.path().lexically_relative(dir).string()] = read_file(e.path());
    }
    return out;
}

std::vector<std::string> differing(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b) {
    std::vector<std::string> out;
    for (const auto& [name, bytes] : a)
        if (!b.contains(name) || b.at(name) != bytes) out.push_back(name);
    // Looks only for names that `a` lacks; changed files are already listed, and so none comes
    // twice.
    for (const auto& [name, bytes] : b)
        if (!a.contains(name)) out.push_back(name);
    return out;
}
