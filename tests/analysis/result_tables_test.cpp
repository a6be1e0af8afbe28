// The result tables of every NR and ST press, byte for byte, over generated
// statistics files that hold each rule's cases: zero records, categories and
// groups of no sum, departments and norms missing, repeated blank-category
// records, organisations before "01" and outside the register, cents and
// negative values. A digest of each table (its header's date left out) and
// of its spreadsheet copy stands for the bytes as they were written before
// the walks were made faster; a change here is a change of what the fund
// stores or gives out.
#include "analysis_fixture.h"

#include "analysis/norm_analyses.h"
#include "analysis/nr_summaries.h"
#include "analysis/spreadsheet_copy.h"
#include "analysis/volumes.h"

namespace {

// A small generator of the same numbers on every machine.
struct Numbers {
    std::uint64_t state;
    // One step of a 64-bit linear congruential generator; the unsigned wrap-around is its modulus,
    // so the result is the same on each platform. The top 31 bits are used because the low bits of
    // such a generator repeat after short cycles. The result runs from 0 to below - 1, and below
    // must not be 0. Each call moves the state on, so a draw added, dropped or reordered shifts
    // the later numbers and with them the digests.
    std::uint64_t next(std::uint64_t below) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (state >> 33) % below;
    }
};

// Every organisation's departments in every category, in an order far from
// the index's; one record in nine all zero, one blank-category record in
// five equal to the record after it.
void write_nr(Analyses& f) {
    auto t = xbase::Table::create(f.import() / "NR2020.DBF", Analyses::nr_fields(), f.session->environment);
    Numbers n{32};
    // "00" and "ZZ" get records here but no row in write_norms, so their departments are counted
    // without a norm; "X" among the categories and "050", "121" and "205" among the codes have
    // none either.
    const char* const lpus[] = {"00", "01", "02", "07", "58", "p3", "ZZ"};
    const char* const codes[] = {"050", "100", "118", "120", "121", "201", "205", "301", "302", "401"};
    const char* const kateg[] = {" ", "В", "Д", "X"};
    const char* const types[] = {"П", "О", "Н", "Q"};
    // Records are gathered in memory first, so that they can be shuffled before the table gives
    // them their record numbers.
    struct Rec {
        std::string n4, otd_cod, kateg, otd_type;
        std::vector<std::int64_t> measures;
        int n3_end;
    };
    std::vector<Rec> recs;
    for (const char* lpu : lpus)
        for (const char* code : codes)
            for (std::size_t k = 0; k < std::size(kateg); ++k) {
                // Category "X" stays in about one case of three. The draw is made for k == 3
                // alone, so the other categories take no number from the generator here.
                if (k == 3 && n.next(3)) continue;
                // The braces matter: their initializers are evaluated left to right, so the type
                // is drawn before the month, which the arguments of a plain call would not
                // guarantee.
                Rec r{lpu, code, kateg[k], types[n.next(4)], {}, int(1 + n.next(12))};
                const bool zero = n.next(9) == 0;
                // Measures are in hundredths, from -100'000 to 1'899'999, that is -1000.00 to
                // 18999.99. An all-zero record makes no draws here.
                for (std::size_t m = 0; m < db::nr_measures().size(); ++m)
                    r.measures.push_back(zero ? 0 : std::int64_t(n.next(2'000'000)) - 100'000);
                if (!zero && n.next(4) == 0) r.measures[7] = r.measures[0] = 0;  // pr_all and norm zero
                recs.push_back(r);
                // The copy takes category "В" or "Д", and the loop may add its own record of that
                // category for the same department later, so one key can occur twice with
                // different measures.
                if (k == 0 && n.next(5) == 0) {
                    Rec same = r;
                    same.kateg = kateg[1 + n.next(2)];
                    recs.push_back(same);
                }
            }
    // A Fisher-Yates shuffle written out, because std::shuffle leaves its use of the generator to
    // the library and could order the records differently elsewhere. Position i - 1 is swapped
    // with one of 0 to i - 1, itself included.
    for (std::size_t i = recs.size(); i > 1; --i) std::swap(recs[i - 1], recs[n.next(i)]);
    for (const Rec& r : recs) {
        t->append_blank();
        t->replace("n4", r.n4);
        t->replace("otd_cod", r.otd_cod);
        t->replace("kateg", r.kateg);
        t->replace("otd_type", r.otd_type);
        for (std::size_t m = 0; m < r.measures.size(); ++m)
            t->replace(db::nr_measures()[m], xbase::Decimal(r.measures[m], 2));
        Analyses::period(*t, r.n3_end);
    }
    t->close();
}

// Norms for five organisations and one row of no organisation, with gaps left by chance. The rows
// go to the fixture in the order they are built, unshuffled.
void write_norms(Analyses& f) {
    struct Row {
        std::string n4, otd, kateg, code_r;
        std::int64_t year;
        std::string n5;
    };
    std::vector<Row> rows;
    Numbers n{33};
    for (const std::string lpu : {"01", "02", "07", "58", "p3"})
        for (const char* k : {" ", "В", "Д"}) {
            // The organisation's own row has its code padded to three characters as the
            // department, "01 " for "01". It is never left out, and it alone carries a name; its
            // norm may still be drawn as 0.
            rows.push_back({lpu, lpu + " ", k, "", std::int64_t(n.next(90'000)), "Организация " + lpu});
            // About one group row in five is missing, and one that is present can have a norm of
            // 0.
            for (const char* group : {"1  ", "2  ", "3  "})
                if (n.next(5)) rows.push_back({lpu, group, k, "", std::int64_t(n.next(30'000)), ""});
            // About one department row in three is missing; a present one has a norm of 1 to
            // 7'000, never 0, so a missing norm and a zero norm stay apart at this level.
            for (const char* code : {"100", "118", "120", "201", "301", "302", "401"})
                if (n.next(3)) rows.push_back({lpu, code, k, "", std::int64_t(1 + n.next(7'000)), ""});
        }
    // The rows of blank organisation and department, marked by code_r, exist for the blank
    // category and "В" but not for "Д".
    for (const char* k : {" ", "В"}) rows.push_back({"  ", "   ", k, "s3", std::int64_t(n.next(900'000)), ""});
    std::vector<Analyses::Norm> norms;
    // The pointers are taken once rows has stopped growing: a reallocation would move the strings
    // and could leave earlier pointers dangling. rows also outlives the call that uses them.
    for (const Row& r : rows)
        norms.push_back({r.n4.c_str(), r.otd.c_str(), r.kateg.c_str(), r.code_r.c_str(), r.year, r.n5.c_str()});
    f.norms(norms);
}

void write_st(Analyses& f) {
    std::vector<Analyses::St> records;
    Numbers n{34};
    const char* const lpus[] = {"00", "01", "02", "58"};
    const char* const insurers[] = {"  ", "58", "60", "62"};
    const char* const codes[] = {"   ", "100", "118", "301"};
    const char* const kateg[] = {" ", "В", "Д", "Z"};
    // Of the 256 combinations about one in four is left out. Values run from -1'000 to 48'999, so
    // some are negative, and the value is drawn before the month because the braces fix that
    // order.
    for (const char* lpu : lpus)
        for (const char* insurer : insurers)
            for (const char* code : codes)
                for (const char* k : kateg)
                    if (n.next(4)) records.push_back({lpu, insurer, code, k, std::int64_t(n.next(50'000)) - 1'000,
                                                      int(1 + n.next(12))});
    for (std::size_t i = records.size(); i > 1; --i) std::swap(records[i - 1], records[n.next(i)]);
    f.st(records);
}

// FNV-1a over a file's bytes.
std::string digest(const std::string& bytes) {
    std::uint64_t h = 14695981039346656037ULL;
    // The bytes must be read as unsigned: a negative char would be sign-extended and change the
    // upper bits of the hash for each byte above 127, such as Cyrillic text.
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ULL;
    // Sixteen hexadecimal digits and the closing null. The zero padding keeps a digest such as
    // 017c9c2735edb20d at full length, as the expected texts have it.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// The table's file, the header's date (bytes 1 to 3) left out.
std::string table_digest(const fs::path& table) {
    std::string bytes = read_file(table);
    // The second condition keeps a truncated file from being written past its end; such a file
    // then fails by its digest.
    for (std::size_t i = 1; i < 4 && i < bytes.size(); ++i) bytes[i] = 0;
    return digest(bytes);
}

// Counts through a table handle of its own, so rows still waiting in the session must be committed
// before the call.
std::uint32_t rows_of(const fs::path& table) {
    const xbase::Environment env;
    return xbase::Table::open(table, env, {xbase::OpenMode::shared, true, false})->record_count();
}

using analysis::NormAnalysis;
using analysis::VolumeButton;

// One button press and what it must leave behind. pick goes into dogcod_a before the press, and
// table is the result's name without its extension. press is a plain function pointer, so the
// lambdas given for it cannot capture anything.
struct Press {
    const char* what;
    const char* pick;
    void (*press)(startup::Session&);
    const char* table;
    std::uint32_t rows;
    const char* digest;
    const char* copy_digest;  // of its spreadsheet copy; none for st_00, which no button copies
};

}  // namespace

TEST(ResultTables, EveryPressWritesItsTableByteForByteAsBefore) {
    // Several presses write the same table, so each is checked before the next one runs. The two
    // presses over every organisation give nr_01 and nr_02 the same digest, yet their copies
    // differ, as the sheet bears the table's name.
    const Press presses[] = {
        {"12", "01", [](startup::Session& s) { analysis::norm_fulfilment(s, "stat_f14_01"); }, "nr_00", 43, "ac8c23fb1adfffcc", "4df24ac35f0b2c0e"},
        {"Итоги", "02", analysis::department_type_summary, "nr_00", 19, "32ccc6965269707e", "55c44777ac4cefc6"},
        {"Вып. нормат.", "p3", analysis::volume_summary, "nr_00", 47, "2c065908c6b4a541", "66769228bf1e6265"},
        {"$ЛПУ", "", analysis::all_volume_summary, "nr_00", 65, "1493ea4bb3b011cd", "7ef5def13cb9ff6d"},
        {"Анализ вып.нормат.", "01", [](startup::Session& s) { analysis::norm_analysis(s, NormAnalysis::picked); },
         "nr_01", 29, "ec7ac3f7ca1de421", "8697298927ab7971"},
        {"по МО", "ZZ", [](startup::Session& s) { analysis::norm_analysis(s, NormAnalysis::picked_named); }, "nr_01", 23,
         "d3c48d1fbc2c197f", "017c9c2735edb20d"},
        {"Анализ вып.норм.МО", "", [](startup::Session& s) { analysis::norm_analysis(s, NormAnalysis::every_05); },
         "nr_01", 198, "d0206750ee8d223c", "4acfb0e86ff1da13"},
        {"Анализ вып.норм.№2", "", [](startup::Session& s) { analysis::norm_analysis(s, NormAnalysis::every_06); },
         "nr_02", 198, "d0206750ee8d223c", "f608d4233d1cef8a"},
        {"Анализ вып.норм.№3", "", [](startup::Session& s) { analysis::norm_analysis(s, NormAnalysis::region); },
         "nr_02", 201, "859e6ba28f3a284a", "078fa406f519105b"},
        {"Принятые обьемы", "01", [](startup::Session& s) { analysis::volumes(s, VolumeButton::accepted); }, "st_00", 53,
         "413ed77c9d6221b9", ""},
        {"Оплаченные обьемы", "02", [](startup::Session& s) { analysis::volumes(s, VolumeButton::paid); }, "st_00", 50,
         "c4396b6f29cc0949", ""},
        {"Итоги (Command45)", "01", [](startup::Session& s) { analysis::volumes(s, VolumeButton::accepted_totals); },
         "st_00", 6, "f0bfcd8a5dfb46c5", ""},
        {"Итоги (Command47)", "58", [](startup::Session& s) { analysis::volumes(s, VolumeButton::paid_totals); }, "st_00", 6,
         "883320531ddd85ae", ""},
        {"Итоги (Command29)", "", [](startup::Session& s) { analysis::volumes(s, VolumeButton::region_paid_totals); },
         "st_00", 7, "53407f2d260ed037", ""},
    };
    Analyses f;
    // Each writer starts a generator from its own seed, so a change to one set of records leaves
    // the numbers of the other two as they were.
    write_nr(f);
    write_norms(f);
    write_st(f);
    for (const Press& p : presses) {
        // Cleared for each press, so that the count of one preview and the absence of stops speak
        // of this press alone.
        f.ui.clear();
        f.app().dogcod_a = p.pick;
        p.press(*f.session);
        EXPECT_EQ(f.ui.previews().size(), 1u) << p.what;
        EXPECT_TRUE(f.stop_texts().empty()) << p.what;
        // The checks below read the file from disk, so what the session still holds has to be
        // written first.
        f.session->areas.commit_all();
        const fs::path table = f.stat() / (std::string(p.table) + ".dbf");
        EXPECT_EQ(rows_of(table), p.rows) << p.what;
        EXPECT_EQ(table_digest(table), p.digest) << p.what;
        if (!*p.copy_digest) continue;
        // A copy that already exists would bring up the question whether to replace it. On the
        // first round there is nothing to remove, which fs::remove reports without throwing.
        fs::remove(f.folders.database / "out" / "copy.xls");
        analysis::spreadsheet_copy(*f.session, p.table, "copy.xls");
        EXPECT_EQ(digest(read_file(f.folders.database / "out" / "copy.xls")), p.copy_digest) << p.what;
    }
}
