// The memory a change takes: every record of a large table updated in one
// change and committed, in a process of its own, beside the same updates
// with changes switched off, each process's peak resident memory read from
// the system. A change keeps one copy of the old bytes of the records it
// changes, so the goal is the changes-off peak plus the table's records.
//
//   bench_change_memory [--records N] [--dir DIR]
//
// N records of 1388 bytes (160 000 by default, 222 MB) in DIR (a temporary
// folder by default, removed at the end). The exit status is 1 when the
// goal is missed.
#include "raw_records.h"

#include "xbase/change.h"
#include "xbase/table.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::vector<xbase::FieldSpec> layout() {
    std::vector<xbase::FieldSpec> f = {{"lpu_cod", 'C', 2, 0}, {"god_0", 'C', 4, 0},  {"kvart", 'C', 2, 0},
                                       {"mes_0", 'C', 2, 0},   {"data_ras", 'D', 8, 0}, {"smo", 'C', 2, 0},
                                       {"ver", 'C', 23, 0}};
    for (int n = 0; n < 84; ++n) f.push_back({"str_" + std::to_string(10 + n) + "_4", 'N', 16, 2});
    return f;
}

void make_table(const fs::path& path, std::uint32_t records) {
    const xbase::Environment env;
    xbase::Table::create(path, layout(), env)->close();
    auto t = xbase::Table::open(path, env, {.read_only = true, .lock = false});
    std::vector<std::uint8_t> header(t->header().raw.begin(), t->header().raw.end());
    raw::RecordFile out(path, header, records);
    std::string rec(t->header().record_length, ' ');
    for (std::uint32_t r = 0; r < records; ++r) {
        raw::put(rec.data(), t->field("lpu_cod"), std::to_string(r % 100));
        raw::put(rec.data(), t->field("god_0"), "2020");
        for (int n = 0; n < 84; ++n) {
            const auto& f = t->field("str_" + std::to_string(10 + n) + "_4");
            raw::put(rec.data(), f, raw::money_text(std::int64_t(r) * 7 + n, f.width));
        }
        out.add(rec);
    }
    out.finish();
}

double peak_mib() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

// The child: every record updated, in one change or with changes off.
int update_all(const fs::path& table, bool changes_off) {
    xbase::Environment env;
    env.changes_off = changes_off;
    auto t = xbase::Table::open(table, env, {xbase::OpenMode::exclusive});
    {
        xbase::Change change(env, table.parent_path(), "bench");
        for (std::uint32_t r = 1; r <= t->record_count(); ++r) {
            t->go_to(r);
            t->replace("str_11_4", xbase::Decimal(std::int64_t(r), 2));
        }
        change.commit();
    }
    t->close();
    std::printf("%.1f\n", peak_mib());
    return 0;
}

double run_child(const std::string& self, const fs::path& table, bool changes_off) {
    const fs::path out = table.string() + ".peak";
    std::vector<std::string> args = {self, "--child", changes_off ? "off" : "on", table.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    if (posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ) != 0) return -1;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::ifstream in(out);
    double peak = -1;
    in >> peak;
    fs::remove(out);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? peak : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--child") return update_all(argv[3], std::string(argv[2]) == "off");
    std::uint32_t records = 160000;
    fs::path dir;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--records") records = std::uint32_t(std::strtoul(argv[i + 1], nullptr, 10));
        else if (a == "--dir") dir = argv[i + 1];
    }
    const bool temporary = dir.empty();
    if (temporary) dir = fs::temp_directory_path() / ("bench-change-memory-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    const fs::path table = dir / "r_2_0.dbf";
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    int status = 0;
    make_table(table, records);
    const double table_mib = double(fs::file_size(table)) / (1024 * 1024);
    const double off = run_child(self, table, true);
    make_table(table, records);
    const double on = run_child(self, table, false);
    const double goal = off + table_mib * 1.05;
    std::printf("| table | records | changes off, peak | one change, peak | goal (off + the records) |\n"
                "|---|---:|---:|---:|---|\n"
                "| %.1f MiB | %u | %.1f MiB | %.1f MiB | %.1f MiB: %s |\n",
                table_mib, records, off, on, goal, on >= 0 && on <= goal ? "MET" : "MISSED");
    if (on < 0 || off < 0 || on > goal) status = 1;
    if (temporary) fs::remove_all(dir);
    return status;
}
