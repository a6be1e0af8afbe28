// The table engine on tables shaped like the section records: scan, open
// with the store's four index orders, seeks, appends and pack, set beside a
// plain read of the same file and python3-dbfread's scan of it; the appends
// beside plain writes of the same records and headers.
//
//   bench_engine [--dir DIR] [--razd2 N] [--razd1 N] [--seeks N]
//                [--appends N] [--no-dbfread] [--dbfread-budget SECONDS]
//
// Exits 0 when every goal is met, 1 when one is missed.

#include "timing.h"
#include "xbase/table.h"

#include "plain_read.h"
#include "raw_records.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <strings.h>
#include <unistd.h>
#include <vector>

namespace {

using xbase::Decimal;
using xbase::FieldSpec;
namespace fs = std::filesystem;

using timing::Clock;
using timing::since;

// Status 2 means the benchmark could not be carried out, as distinct from 1 for a missed goal.
// Because die never returns, a function that must give a value, such as the find lambda in
// generate, may end with it.
[[noreturn]] void die(const std::string& what) {
    std::fprintf(stderr, "bench_engine: %s\n", what.c_str());
    std::exit(2);
}

// ---- the two table shapes

std::vector<FieldSpec> key_fields() {
    // Both shapes begin with these seven fields, and generate takes their number as the position
    // of the first amount cell. A field added here also needs a value written in generate and in
    // append_all. The widths add up to 43 bytes, 44 with the flag byte that starts a DBF record.
    return {{"lpu_cod", 'C', 2, 0}, {"god_0", 'C', 4, 0}, {"kvart", 'C', 2, 0}, {"mes_0", 'C', 2, 0},
            {"data_ras", 'D', 8, 0}, {"smo", 'C', 2, 0}, {"ver", 'C', 23, 0}};
}

// The row is padded to two digits, so row 1 with "_3" gives str_01_3 and row 11 with "_4" gives
// str_11_4. The sum_field names given in main must match this spelling.
std::string cell(int row, const std::string& col) {
    char b[16];
    std::snprintf(b, sizeof b, "str_%02d%s", row, col.c_str());
    return b;
}

// Gives 84 amount cells: 2 from row 10, 13 rows of 6, and 4 from row 24. At 16 bytes each they
// take 1344 bytes, which with the 44 of flag and keys makes a record of 1388.
std::vector<FieldSpec> razd2_fields() {
    auto f = key_fields();
    auto add = [&](int row, int from, int to) {
        for (int c = from; c <= to; ++c) f.push_back({cell(row, "_" + std::to_string(c)), 'N', 16, 2});
    };
    add(10, 8, 9);
    for (int r = 11; r <= 23; ++r) add(r, 4, 9);
    add(24, 4, 7);
    return f;
}

// Gives 13 amount cells, so a record has 44 + 13 * 16 = 252 bytes. This is the narrow shape, run
// by default with ten times the records of the wide one.
std::vector<FieldSpec> razd1_fields() {
    auto f = key_fields();
    for (int r = 1; r <= 9; ++r) f.push_back({cell(r, "_3"), 'N', 16, 2});
    for (const char* n : {"str_07a_3", "str_07b_3", "str_01a_3", "str_01b_3"}) f.push_back({n, 'N', 16, 2});
    return f;
}

// The sum_field must name one of the amount cells in fields: generate totals it while writing, and
// bench compares every scan with that total.
struct Shape {
    std::string name;
    std::vector<FieldSpec> fields;
    std::string sum_field;
    std::uint32_t records;
    bool open_goal;  // the open + orders goal is set for this table
};

// A position here plus one is the order's number and its file suffix, so the last entry is order 4
// in file .i4. The seeks depend on that entry staying last and agreeing with Key::order4, whose
// keys have 2 + 2 + 4 + 2 + 2 = 12 characters.
const std::array<const char*, 4> store_orders = {"lpu_cod+god_0+kvart+mes_0", "lpu_cod", "god_0+kvart+mes_0",
                                                 "smo+lpu_cod+god_0+kvart+mes_0"};

// ---- keys and cells as the forms produce them

struct KeyMaker {
    // The fixed seed gives the same records on each run of the same build, so timings of two runs
    // compare like with like.
    std::mt19937_64 rng{20261221};
    std::vector<std::string> lpu, smo;

    // Makes all 36 * 36 = 1296 two-character codes, shuffles them and keeps 300, so the codes are
    // distinct and in no sorted order. The shuffle draws from rng, which therefore has already
    // advanced when the first key is made.
    KeyMaker() {
        const char* a = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        std::vector<std::string> all;
        for (int i = 0; i < 36; ++i)
            for (int j = 0; j < 36; ++j) all.push_back({a[i], a[j]});
        std::shuffle(all.begin(), all.end(), rng);
        lpu.assign(all.begin(), all.begin() + 300);
        smo = {"01", "02", "03", "05", "07", "11", "12", "15", "20", "25"};
    }
    // Gives a number from 0 to n - 1; n must not be zero.
    std::uint64_t pick(std::uint64_t n) { return rng() % n; }

    // The parts are held already padded to their field widths, because order4 joins them as they
    // are. An unpadded month would shorten the key and it would no longer equal the indexed
    // expression.
    struct Key {
        std::string lpu, god, kvart, mes, smo, ver;
        xbase::Date ras;
        std::string order4() const { return smo + lpu + god + kvart + mes; }
    };
    Key next() {
        Key k;
        k.lpu = lpu[pick(lpu.size())];
        // Years run from 2012 to 2020 and months from 1 to 12. The quarter is derived from the
        // month: month 5 gives (5 - 1) / 3 + 1 = 2, stored as "2 ", and the month itself is stored
        // as "5 ".
        int year = 2012 + int(pick(9)), month = 1 + int(pick(12));
        k.god = std::to_string(year);
        k.kvart = std::to_string((month - 1) / 3 + 1) + " ";
        k.mes = month < 10 ? std::to_string(month) + " " : std::to_string(month);
        k.smo = smo[pick(smo.size())];
        // Counted early in the following month.
        k.ras = month == 12 ? xbase::Date{year + 1, 1, 1 + int(pick(10))} : xbase::Date{year, month + 1, 1 + int(pick(10))};
        static const char* versions[] = {"2.1.4", "2.1.7", "2.2.0", "3.0.1"};
        k.ver = versions[pick(4)];
        return k;
    }
    // Cents: a third of the cells stay zero.
    std::int64_t amount() { return pick(3) == 0 ? 0 : std::int64_t(pick(1'000'000'000)); }
};

// What was written, kept so that the engine's answers can be checked: expected_cents against each
// scan, and seek_keys as keys known to exist. The key at position n belongs to record n + 1.
struct Generated {
    std::uint64_t file_bytes = 0;
    std::uint16_t record_length = 0;
    std::int64_t expected_cents = 0;     // the sum of the summed cell
    std::vector<std::string> seek_keys;  // order 4 key of every record
    double seconds = 0;
};

// The engine makes the empty table; the records are then written straight
// into the file, which is far quicker than a million appends.
Generated generate(const Shape& s, const fs::path& path, const xbase::Environment& env) {
    Generated g;
    auto t0 = Clock::now();
    std::vector<std::uint8_t> header;
    std::vector<xbase::FieldDescriptor> fields;
    {
        // The header and field descriptors are copied out because the table object ends with this
        // block, before the records are written into the same file by other means.
        auto t = xbase::Table::create(path, s.fields, env);
        header = t->header().raw;
        fields = t->fields();
        g.record_length = t->header().record_length;
    }
    // Names are compared without regard to case, so the lower-case names used here match however
    // the engine spells them in its descriptors.
    auto find = [&](const std::string& name) {
        for (const auto& f : fields)
            if (strcasecmp(f.name.c_str(), name.c_str()) == 0) return f;
        die("no field " + name);
    };
    const auto f_lpu = find("lpu_cod"), f_god = find("god_0"), f_kvart = find("kvart"), f_mes = find("mes_0"),
               f_ras = find("data_ras"), f_smo = find("smo"), f_ver = find("ver");
    // The summed cell is found once by position, which leaves only an integer comparison inside
    // the loop over every cell of every record.
    int sum_index = -1;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (strcasecmp(fields[i].name.c_str(), s.sum_field.c_str()) == 0) sum_index = int(i);

    raw::RecordFile file(path, header, s.records);
    KeyMaker keys;
    g.seek_keys.reserve(s.records);
    std::string rec(g.record_length, ' ');
    const std::size_t first_cell = key_fields().size();
    for (std::uint32_t n = 0; n < s.records; ++n) {
        auto k = keys.next();
        // A DBF record starts with a flag byte, and a space there marks the record as not deleted.
        rec[0] = ' ';
        raw::put(rec.data(), f_lpu, k.lpu);
        raw::put(rec.data(), f_god, k.god);
        raw::put(rec.data(), f_kvart, k.kvart);
        raw::put(rec.data(), f_mes, k.mes);
        raw::put(rec.data(), f_ras, k.ras.to_dbf());
        raw::put(rec.data(), f_smo, k.smo);
        raw::put(rec.data(), f_ver, k.ver);
        // Starts just past the key fields. The total is kept in whole cents, so the later check is
        // exact: each amount is below 1,000,000,000 cents, and even 50,000,000 records stay under
        // 5 * 10^16, well within 64 bits.
        for (std::size_t i = first_cell; i < fields.size(); ++i) {
            std::int64_t c = keys.amount();
            if (int(i) == sum_index) g.expected_cents += c;
            raw::put(rec.data(), fields[i], raw::money_text(c, fields[i].width));
        }
        g.seek_keys.push_back(k.order4());
        file.add(rec);
    }
    file.finish();
    // The last byte added is the end mark that follows the records. For 100,000 wide records this
    // makes 138,800,001 bytes plus the header.
    g.file_bytes = header.size() + std::uint64_t(s.records) * g.record_length + 1;
    g.seconds = since(t0);
    return g;
}

// ---- the baselines

// The whole file through read() in 1 MiB chunks, every byte summed.
[[gnu::noinline]] double plain_read(const fs::path& path, std::uint64_t& checksum) {
    // The buffer is allocated and zeroed before the clock starts, so only the reading and summing
    // are timed. The sum is handed back and printed, which gives the loop a result that has to be
    // computed.
    std::vector<char> buf(1 << 20);
    auto t0 = Clock::now();
    std::uint64_t sum = 0;
    baseline::read_summing(path, buf, sum);
    double s = since(t0);
    checksum = sum;
    return s;
}

// Each record written at the end of a file with its end mark, then the
// 32-byte header with the new count: what an append has to write.
[[gnu::noinline]] double plain_record_writes(const fs::path& path, std::vector<std::uint8_t> header,
                                             const std::vector<std::string>& records) {
    // The header comes in by value because the record count is patched into this copy as the
    // records are written. Nothing is synced to disk, so the time is that of the write calls
    // alone.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) die(path.string() + ": " + std::strerror(errno));
    // A write shorter than asked counts as a failure, since a partly written record would make
    // this baseline look faster than it is.
    auto put = [&](const void* p, std::size_t n, off_t at) {
        if (::pwrite(fd, p, n, at) != ssize_t(n)) die(path.string() + ": " + std::strerror(errno));
    };
    put(header.data(), header.size(), 0);
    std::string out;
    auto t0 = Clock::now();
    off_t at = off_t(header.size());
    std::uint32_t count = 0;
    for (const std::string& r : records) {
        out.assign(r);
        out += char(0x1A);
        put(out.data(), out.size(), at);
        // Advances by the record alone, without its end mark, so the next record overwrites the
        // mark and the file holds just one, at its end.
        at += off_t(r.size());
        ++count;
        // The count sits in header bytes 4 to 7, lowest byte first: 300 is stored as 44, 1, 0, 0.
        // Only the first 32 bytes are written again, as the field descriptors after them do not
        // change.
        for (int i = 0; i < 4; ++i) header[4 + i] = std::uint8_t(count >> (8 * i));
        put(header.data(), 32, 0);
    }
    double s = since(t0);
    ::close(fd);
    return s;
}

// When ok is false the other fields carry no usable result, and bench leaves the dbfread goal out
// instead of counting it as missed.
struct DbfreadRun {
    bool ok = false;
    std::uint64_t records = 0;  // read by dbfread
    double seconds = 0;         // wall clock of the whole run
    std::string sum;
};

// Debian's python and its dbfread, not whatever python3 is first on PATH.
DbfreadRun run_dbfread(const fs::path& path, const std::string& field, std::uint64_t limit) {
    // The script is passed to the shell inside single quotes, so it must not contain one; the path
    // is checked for the same reason. A limit of 0 reads the whole file, any other value only that
    // many records.
    static const char* script =
        "import sys, itertools, dbfread\n"
        "p, f, n = sys.argv[1], sys.argv[2], int(sys.argv[3])\n"
        "t = dbfread.DBF(p, load=False)\n"
        "it = iter(t) if n <= 0 else itertools.islice(t, n)\n"
        "s = 0\n"
        "c = 0\n"
        "for r in it:\n"
        "    s += r[f]\n"
        "    c += 1\n"
        "print(c, round(s, 2))\n";
    if (path.string().find('\'') != std::string::npos) die("the work folder's path holds a quote");
    // The script looks the cell up by its exact name, which is case-sensitive, so the field goes
    // in upper case, unlike the lower-case names in the shapes.
    std::string upper = field;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    std::string cmd = "/usr/bin/python3 -I -c '" + std::string(script) + "' '" + path.string() + "' " + upper + " " +
                      std::to_string(limit);
    DbfreadRun run;
    auto t0 = Clock::now();
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return run;
    std::string out;
    char b[256];
    while (std::fgets(b, sizeof b, p)) out += b;
    int status = ::pclose(p);
    run.seconds = since(t0);
    unsigned long long c = 0;
    char sum[128] = {0};
    // Success needs both a zero exit status and the two printed values, so a missing python or
    // module gives ok = false. The width 127 leaves room for the terminating zero in the 128-byte
    // buffer.
    if (status == 0 && std::sscanf(out.c_str(), "%llu %127s", &c, sum) == 2) {
        run.ok = true;
        run.records = c;
        run.sum = sum;
    }
    return run;
}

// ---- output

struct Row {
    std::string what;
    double records;
    double seconds;
    std::string note;
};

void print_rows(const std::vector<Row>& rows) {
    std::printf("  %-50s %10s %10s %14s\n", "operation", "records", "seconds", "records/s");
    for (const Row& r : rows)
        std::printf("  %-50s %10.0f %10.4f %14.0f  %s\n", r.what.c_str(), r.records, r.seconds,
                    r.seconds > 0 ? r.records / r.seconds : 0.0, r.note.c_str());
}

// Only prints. The caller tests the limit and counts the miss, so the target text has to be kept
// in step with the comparison made there.
void goal(const char* what, double ratio, const char* target, bool met) {
    std::printf("  %-50s %8.2fx   goal %-8s %s\n", what, ratio, target, met ? "PASS" : "MISS");
}

// A count of 0 for razd2 or razd1 skips that table in main, and appends of 0 drops the append
// goal.
struct Options {
    fs::path dir;
    std::uint32_t razd2 = 100'000, razd1 = 1'000'000;
    std::uint32_t seeks = 100'000, appends = 100'000;
    bool dbfread = true;
    double dbfread_budget = 180;  // seconds before a prefix is read instead
};

// The timed loops are kept out of line so that profiles show each phase.
[[gnu::noinline]] Decimal scan(xbase::Table& t, const std::string& field) {
    // The total starts at zero and comes from every record up to the end of the file, the cell
    // being fetched by name each time, so the cost of that is part of the measured time.
    Decimal sum;
    t.go_top();
    while (!t.eof()) {
        sum = sum + t.number(field);
        t.skip();
    }
    return sum;
}

[[gnu::noinline]] void attach_orders(xbase::Table& t, const fs::path& dir, const std::string& name,
                                    std::vector<double>& seconds) {
    // Builds files such as razd2_rec.i1 to razd2_rec.i4 and adds one time per order, in the same
    // sequence as store_orders, which is how bench labels the rows.
    for (std::size_t i = 0; i < store_orders.size(); ++i) {
        auto t0 = Clock::now();
        t.attach_index(dir / (name + ".i" + std::to_string(i + 1)), store_orders[i]);
        seconds.push_back(since(t0));
    }
}

[[gnu::noinline]] std::uint32_t seek_all(xbase::Table& t, const std::vector<std::string>& keys) {
    std::uint32_t found = 0;
    // Each successful seek adds one. The keys were taken from records in the file, so the result
    // should equal the number of keys.
    for (const auto& k : keys) found += t.seek(k);
    return found;
}

[[gnu::noinline]] void append_all(xbase::Table& t, const std::vector<KeyMaker::Key>& adds,
                                  const std::vector<Decimal>& cells, const std::string& cell_field) {
    // Fills the seven key fields and one amount cell, the 8 replaces named in the printed row. The
    // cells vector must be at least as long as adds.
    for (std::size_t i = 0; i < adds.size(); ++i) {
        const auto& k = adds[i];
        t.append_blank();
        t.replace("lpu_cod", k.lpu);
        t.replace("god_0", k.god);
        t.replace("kvart", k.kvart);
        t.replace("mes_0", k.mes);
        t.replace("data_ras", std::optional<xbase::Date>(k.ras));
        t.replace("smo", k.smo);
        t.replace("ver", k.ver);
        t.replace(cell_field, cells[i]);
    }
    t.commit();  // the last one, as the next move would
}

[[gnu::noinline]] void pack(xbase::Table& t) { t.pack(); }

// Returns the number of missed goals. The order of the phases matters: the plain read, the scans
// and dbfread all need the file as generated, so the appends, the deletions and pack, which change
// it, come last.
int bench(const Shape& s, const fs::path& dir, const Options& o) {
    xbase::Environment env;
    int misses = 0;
    const fs::path path = dir / (s.name + ".dbf");
    std::vector<Row> rows;

    Generated g = generate(s, path, env);
    std::printf("\n%s: %u records of %u bytes, %zu fields, %.1f MB, %s\n", s.name.c_str(), s.records,
                unsigned(g.record_length), s.fields.size(), g.file_bytes / 1e6, path.c_str());
    rows.push_back({"write the file (generator, not the engine)", double(s.records), g.seconds, ""});

    // Starts far above any real time so that the first run replaces it. Taking the best of three
    // keeps one disturbed run from shifting the baseline that the scan and open goals are divided
    // by.
    double read_s = 1e30;
    std::uint64_t checksum = 0;
    for (int i = 0; i < 3; ++i) read_s = std::min(read_s, plain_read(path, checksum));
    char note[128];
    std::snprintf(note, sizeof note, "%.0f MB/s, byte sum %016llx", g.file_bytes / 1e6 / read_s,
                  (unsigned long long)checksum);
    rows.push_back({"plain read(), 1 MiB chunks (best of 3)", double(s.records), read_s, note});

    // Scan in record order, the table opened without indexes.
    double open_s, scan_s = 1e30;
    std::string our_sum;
    {
        // The block ends the exclusive use of the table before dbfread reads the file and before
        // it is opened exclusively again for the index phase.
        auto t0 = Clock::now();
        auto t = xbase::Table::open(path, env, {xbase::OpenMode::exclusive});
        open_s = since(t0);
        for (int i = 0; i < 3; ++i) {
            t0 = Clock::now();
            Decimal sum = scan(*t, s.sum_field);
            scan_s = std::min(scan_s, since(t0));
            // A wrong total ends the whole benchmark, because the speed of a scan that misreads
            // records means nothing. Both sides are compared as whole cents.
            if (sum.rescaled(2).units() != g.expected_cents)
                die(s.name + ": scan sum " + sum.to_string() + " differs from what was written");
            our_sum = sum.to_string();
        }
    }
    rows.push_back({"open, no index (maps the records as they are read)", double(s.records), open_s, ""});
    rows.push_back({"scan summing " + s.sum_field + " (best of 3)", double(s.records), scan_s, "sum " + our_sum});

    // dbfread: the whole file unless that would take too long.
    DbfreadRun py;
    bool extrapolated = false;
    if (o.dbfread) {
        // A short probe decides how much dbfread reads. If 20,000 records take 1 s, a million are
        // estimated at 50 s, within the default budget of 180, and the whole file is read. A table
        // no longer than the probe has then been read in full already.
        std::uint64_t probe = std::min<std::uint64_t>(s.records, 20'000);
        py = run_dbfread(path, s.sum_field, probe);
        if (py.ok && probe < s.records) {
            double estimate = py.seconds / py.records * s.records;
            if (estimate <= o.dbfread_budget) {
                py = run_dbfread(path, s.sum_field, 0);
            } else {
                // Chooses a prefix expected to take a third of the budget. If the probe took 5 s,
                // the estimate for a million records is 250 s, too long, so 20,000 / 5 * 180 / 3 =
                // 240,000 records are read.
                std::uint64_t prefix = std::uint64_t(py.records / py.seconds * o.dbfread_budget / 3);
                py = run_dbfread(path, s.sum_field, std::min<std::uint64_t>(prefix, s.records));
                extrapolated = py.ok && py.records < s.records;
            }
        }
        if (!py.ok) {
            std::printf("  dbfread did not run (/usr/bin/python3 with python3-dbfread is needed)\n");
        } else {
            std::string n = extrapolated ? "first " + std::to_string(py.records) + " records, extrapolated" : "sum " + py.sum;
            rows.push_back({"python3-dbfread scan (wall clock, with start-up)", double(py.records), py.seconds, n});
        }
    }

    // Open with the store's four orders, then seeks, appends and pack.
    std::vector<double> order_s;
    double open_orders_s, open_only_s, seek_s, append_s, plain_writes_s = 0, pack_s;
    std::uint32_t found = 0, packed_from = 0, kept = 0;
    {
        auto t0 = Clock::now();
        auto t = xbase::Table::open(path, env, {xbase::OpenMode::exclusive});
        open_only_s = since(t0);
        attach_orders(*t, dir, s.name, order_s);
        // The clock was not restarted after the open, so this time covers the open and all four
        // orders together, which is what the goal is set for.
        open_orders_s = since(t0);

        std::mt19937_64 rng(7);
        std::vector<std::string> keys(o.seeks);
        // Keys are drawn before the clock starts, with repeats possible, so the timed loop holds
        // nothing but seeks.
        for (auto& k : keys) k = g.seek_keys[rng() % g.seek_keys.size()];
        t->select_order(4);
        t0 = Clock::now();
        found = seek_all(*t, keys);
        seek_s = since(t0);

        KeyMaker km;
        // Reseeding comes after construction, so the 300 lpu codes are the same as in the file and
        // only the later draws differ. The appended keys thus fall among the existing ones instead
        // of introducing new codes.
        km.rng.seed(11);
        std::vector<KeyMaker::Key> adds(o.appends);
        std::vector<Decimal> cells(o.appends);
        for (std::uint32_t i = 0; i < o.appends; ++i) {
            adds[i] = km.next();
            cells[i] = Decimal(km.amount(), 2);
        }
        // Marks where the appended records begin, so their bytes can be read back below. With no
        // appends this lies past the last record and that loop does nothing.
        const std::uint32_t first_added = t->record_count() + 1;
        t0 = Clock::now();
        append_all(*t, adds, cells, s.sum_field);
        append_s = since(t0);
        std::vector<std::string> added;
        for (std::uint32_t n = first_added; n <= t->record_count(); ++n)
            added.emplace_back(t->record(n).bytes(), t->header().record_length);
        // The baseline writes the very bytes the engine stored, flag byte included, so both sides
        // of the append goal handle the same records.
        plain_writes_s = plain_record_writes(dir / (s.name + ".plain"), t->header().raw, added);
        fs::remove(dir / (s.name + ".plain"));

        packed_from = t->record_count();
        // Marks about one record in ten as deleted, outside the timed part, so that pack has
        // scattered gaps to close. The count is read beforehand because pack reduces it.
        for (std::uint32_t n = 1; n <= packed_from; ++n)
            if (rng() % 10 == 0) {
                t->go_to(n);
                t->delete_record();
            }
        t0 = Clock::now();
        pack(*t);
        pack_s = since(t0);
        kept = t->record_count();
    }
    rows.push_back({"open + 4 index orders", double(s.records), open_orders_s, ""});
    rows.push_back({"  of which open", double(s.records), open_only_s, ""});
    for (std::size_t i = 0; i < order_s.size(); ++i)
        rows.push_back({"  of which order " + std::to_string(i + 1) + " " + store_orders[i], double(s.records), order_s[i], ""});
    rows.push_back({"seeks on order 4, 12-character keys", double(o.seeks), seek_s,
                    "found " + std::to_string(found) + " of " + std::to_string(o.seeks)});
    rows.push_back({"append_blank + 8 replaces, 4 orders open", double(o.appends), append_s, ""});
    rows.push_back({"plain writes of the same records and headers", double(o.appends), plain_writes_s, ""});
    rows.push_back({"pack (about 10% deleted, 4 orders rebuilt)", double(packed_from), pack_s,
                    std::to_string(kept) + " kept"});
    print_rows(rows);

    std::printf("  goals\n");
    bool met = scan_s <= 3 * read_s;
    misses += !met;
    goal("scan / plain read", scan_s / read_s, "<= 3x", met);
    if (py.ok) {
        // Scales a partial run up to the whole table: 240,000 records in 60 s stand for 250 s over
        // a million. After a full run the factor is 1 and the time is unchanged.
        double py_full = py.seconds / py.records * s.records;
        met = py_full >= 50 * scan_s;
        misses += !met;
        goal(extrapolated ? "dbfread scan (extrapolated) / scan" : "dbfread scan / scan", py_full / scan_s, ">= 50x", met);
        std::printf("  %-50s %8.2fx   (our open counted in)\n", "  dbfread scan / (open + scan)", py_full / (open_s + scan_s));
    }
    if (s.open_goal) {
        met = open_orders_s <= 10 * read_s;
        misses += !met;
        goal("(open + 4 index orders) / plain read", open_orders_s / read_s, "<= 10x", met);
    }
    // Without appends both times cover no records, and their ratio would say nothing.
    if (o.appends) {
        met = append_s <= 4 * plain_writes_s;
        misses += !met;
        goal("appends / plain record and header writes", append_s / plain_writes_s, "<= 4x", met);
    }
    // Lost keys are a matter of correctness, not speed, but they count as one miss however many
    // there are, so the exit status shows them.
    if (found != o.seeks) {
        std::printf("  %u of %u seeks missed keys that exist\n", o.seeks - found, o.seeks);
        ++misses;
    }
    return misses;
}

std::uint32_t count_arg(const char* v) {
    char* end = nullptr;
    unsigned long n = std::strtoul(v, &end, 10);
    // Trailing text such as "10k" is refused. The upper bound also catches "-1", which strtoul
    // turns into a huge number.
    if (!end || *end || n > 50'000'000) die(std::string("not a record count: ") + v);
    return std::uint32_t(n);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i on by reference, so the loop does not take the value for the next option.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) die(a + " needs a value");
            return argv[++i];
        };
        if (a == "--dir") o.dir = value();
        else if (a == "--razd2") o.razd2 = count_arg(value());
        else if (a == "--razd1") o.razd1 = count_arg(value());
        else if (a == "--seeks") o.seeks = count_arg(value());
        else if (a == "--appends") o.appends = count_arg(value());
        else if (a == "--no-dbfread") o.dbfread = false;
        else if (a == "--dbfread-budget") o.dbfread_budget = std::max(1.0, std::atof(value()));
        else
            die("usage: bench_engine [--dir DIR] [--razd2 N] [--razd1 N] [--seeks N] [--appends N] [--no-dbfread]"
                " [--dbfread-budget SECONDS]");
    }
    bool temporary = o.dir.empty();
    if (temporary) {
        std::string t = (fs::temp_directory_path() / "bench_engine.XXXXXX").string();
        // mkdtemp replaces the X characters in place, so afterwards t holds the name of the folder
        // it made.
        if (!::mkdtemp(t.data())) die(std::string("cannot make a work folder: ") + std::strerror(errno));
        o.dir = t;
    } else {
        fs::create_directories(o.dir);
    }

    std::printf("bench_engine: work folder %s\n", o.dir.c_str());
    int misses = 0;
    try {
        if (o.razd2) misses += bench({"razd2_rec", razd2_fields(), "str_11_4", o.razd2, true}, o.dir, o);
        if (o.razd1) misses += bench({"razd1_rec", razd1_fields(), "str_01_3", o.razd1, false}, o.dir, o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_engine: %s\n", e.what());
        // Replaces any count so far, since a run cut short has no valid tally; main then returns
        // 2.
        misses = -1;
    }
    if (temporary) {
        // With an error code, remove_all reports a failed removal there instead of throwing, so
        // leftovers cannot alter the exit status. A folder given with --dir is kept.
        std::error_code ec;
        fs::remove_all(o.dir, ec);
    }
    if (misses < 0) return 2;
    std::printf("\n%s\n", misses ? "some goals missed" : "every goal met");
    return misses ? 1 : 0;
}
