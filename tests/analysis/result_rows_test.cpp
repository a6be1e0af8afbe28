// What the result rows write into a record's bytes: each number as the
// engine's own field formatting writes it, or refused when it does not fit
// exactly; and the rows of a statistics file in another code page, whose
// texts are taken over byte by byte where the result's code page has
// their like and by their text where it has not.
#include "analysis_fixture.h"

#include "analysis/norm_analyses.h"
#include "analysis/result_rows.h"
#include "xbase/error.h"

namespace {

using xbase::Decimal;

}  // namespace

TEST(ResultRows, ANumberIsWrittenAsTheEngineFormatsItOrRefusedWhenItDoesNotFitExactly) {
    Scratch dir;
    xbase::Environment env;
    auto source = xbase::Table::create(dir.dir / "source.dbf", {{"n2", 'N', 4, 0}, {"n3_start", 'N', 2, 0}, {"n3_end", 'N', 2, 0}},
                                       env);
    const std::vector<xbase::FieldSpec> fields = {{"w5d0", 'N', 5, 0}, {"w8d2", 'N', 8, 2}, {"w15d2", 'N', 15, 2},
                                                  {"w4d1", 'N', 4, 1}, {"w20d3", 'N', 20, 3}};
    auto t = xbase::Table::create(dir.dir / "rows.dbf", fields, env);
    const Decimal values[] = {
        Decimal(),                      // zero of no scale
        Decimal(0, 2),                  // and of two decimals
        Decimal(-1, 2),                 // -0.01
        Decimal(12345, 0),              // five digits
        Decimal(-1234, 0),              // four and a sign
        Decimal(123456, 0),             // six: wider than w5d0
        Decimal(150, 2),                // 1.50 into one decimal: exact
        Decimal(155, 2),                // 1.55 into one decimal: not exact
        Decimal(99999, 2),              // 999.99: w4d1 too narrow
        Decimal(5, 0),                  // 5 into two decimals: 5.00
        Decimal(INT64_MAX, 0),          // beyond 64 bits at any scale above 0
        Decimal(-999999999999, 2),      // the most w15d2 holds with a sign
        Decimal(-9999999999999, 2),     // one digit more
        Decimal(123456789, 9),          // nine decimals
    };
    for (const Decimal v : values)
        for (const xbase::FieldSpec& f : fields) {
            analysis::ResultRows rows(*t, *source);
            analysis::ResultRows::Field field{f.name};
            rows.append();
            const auto engine = xbase::format_field_number(v, f.width, f.decimals);
            bool exact = false;
            try {
                exact = v.rescaled(f.decimals) == v;
            } catch (const xbase::Error&) {
            }
            if (!engine || !exact) {
                EXPECT_THROW(rows.number(field, v), analysis::DoesNotFit) << v.to_string() << " in " << f.name;
                continue;
            }
            rows.number(field, v);
            rows.finish();
            t->commit();
            EXPECT_EQ(std::string(t->record(t->record_count()).raw(f.name)), *engine) << v.to_string() << " in " << f.name;
        }
}

namespace {

// The NR file of `records` made in code page 866.
void nr_in_cp866(Analyses& f, const std::vector<Analyses::Nr>& records) {
    const fs::path file = f.import() / "NR2020.DBF";
    xbase::Table::create(file, Analyses::nr_fields(), f.session->environment)->close();
    std::string bytes = read_file(file);
    bytes[29] = char(0x65);
    write_file(file, bytes);
    auto t = xbase::Table::open(file, f.session->environment, {xbase::OpenMode::exclusive});
    ASSERT_EQ(t->code_page(), xbase::CodePage::cp866);
    for (const Analyses::Nr& r : records) Analyses::append_nr(*t, r);
    t->close();
}

std::string records_of(const fs::path& table) { return read_file(table).substr(32); }

}  // namespace

// The same records in code page 866 give the same result, byte for byte,
// as in 1251; a category that 1251 cannot hold is refused by the engine, as
// any text the result's code page lacks.
TEST(ResultRows, AStatisticsFileInAnotherCodePageGivesTheSameRows) {
    const std::vector<Analyses::Nr> records = {{"01", "100", "В", "П", 10}, {"01", "100", "Д", "П", 4},
                                               {"01", "118", "Д", "О", 3},  {"01", "301", "В", "П", 7},
                                               {"02", "100", "В", "Н", 2}};
    std::string in_1251;
    {
        Analyses f;
        f.nr(records);
        f.norms({{"01", "100", "В", "", 100}, {"01", "01 ", "Д", "", 50}});
        analysis::norm_analysis(*f.session, analysis::NormAnalysis::region);
        f.session->areas.commit_all();
        in_1251 = records_of(f.stat() / "nr_02.dbf");
    }
    Analyses f;
    nr_in_cp866(f, records);
    f.norms({{"01", "100", "В", "", 100}, {"01", "01 ", "Д", "", 50}});
    analysis::norm_analysis(*f.session, analysis::NormAnalysis::region);
    EXPECT_TRUE(f.stop_texts().empty());
    f.session->areas.commit_all();
    EXPECT_EQ(records_of(f.stat() / "nr_02.dbf"), in_1251);

    nr_in_cp866(f, {{"01", "100", "В", "П", 10}, {"01", "100", "░", "П", 4}});
    f.ui.clear();
    f.app().dogcod_a = "01";
    try {
        analysis::norm_analysis(*f.session, analysis::NormAnalysis::picked);
        ADD_FAILURE() << "a category of no like in 1251 was written";
    } catch (const xbase::Error& e) {
        EXPECT_NE(std::string(e.what()).find("НЕ ЗАПИСЫВАЕТСЯ В КОДИРОВКЕ"), std::string::npos) << e.what();
    }
}
