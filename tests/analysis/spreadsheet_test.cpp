// The Excel 5 copies: the workbook read back by xlrd (code page, cell
// types, rows per sheet) and by LibreOffice (cells by value), and the copy
// buttons' question, notices and refusals.
#include "analysis_fixture.h"

#include "analysis/norm_analyses.h"
#include "analysis/nr_summaries.h"
#include "platform/workbook.h"

#include <QProcess>

#include <iostream>
#include <sstream>

namespace {

const char* const python = "/usr/bin/python3";  // Debian's, with python3-xlrd

// A newline at the very end adds no empty line, and an empty text gives no lines at all.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// The program's output, or nullopt when it could not run.
std::optional<std::string> run(const QString& program, const QStringList& arguments,
                               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    // Three minutes at most for the program to finish. On a timeout the caller gets nullopt, and
    // the QProcess destructor kills what is still running.
    if (!p.waitForStarted() || !p.waitForFinished(180000)) return std::nullopt;
    // A failing program counts the same as one that could not start; its error output goes to the
    // test log, since the caller sees only nullopt.
    if (p.exitCode() != 0) {
        std::cerr << p.readAllStandardError().toStdString();
        return std::nullopt;
    }
    // Standard output alone is returned, so warnings on the error channel do not disturb the
    // comparison of lines. It may be empty and is still a success.
    return p.readAllStandardOutput().toStdString();
}

// The import prints nothing, so it is the presence of a result that tells, not its content: an
// empty string means xlrd is there, nullopt that it is not.
bool xlrd_present() { return run(python, {"-c", "import xlrd"}).has_value(); }

// The script named by READ_XLS prints the encoding, then for each sheet its name and row count,
// and for each filled cell a line of sheet, row, column, type and value parted by bars, rows and
// columns counted from 0. A failed run is reported here and gives an empty list, so the caller's
// comparison fails too instead of reading a missing result.
std::vector<std::string> read_back(const fs::path& workbook) {
    const auto out = run(python, {READ_XLS, QString::fromStdString(workbook.string())});
    EXPECT_TRUE(out) << "xlrd did not read " << workbook;
    return out ? lines_of(*out) : std::vector<std::string>{};
}

// A table of one text, two number, one date and one logical field, with a record for the plain
// case and two for the edges. Members are destroyed in reverse order, so the table goes before the
// environment and the directory it was created in; keep t last.
struct Mixed {
    Scratch dir;
    xbase::Environment env;
    std::unique_ptr<xbase::Table> t;
    Mixed() {
        t = xbase::Table::create(dir.dir / "mixed.dbf",
                                 {{"name", 'C', 12, 0}, {"amount", 'N', 12, 2}, {"count", 'N', 5, 0}, {"day", 'D', 8, 0},
                                  {"flag", 'L', 1, 0}},
                                 env);
        // 123456 with two decimals is 1234.56. The second record has an empty text, a negative
        // amount, a zero count and no date; the third has quotation marks and Ё, no flag, and 1
        // March 1900, the first day after the 29 February 1900 that Excel's date system counts
        // though it never was.
        add("Иванов  ", xbase::Decimal(123456, 2), 7, xbase::Date{2020, 3, 1}, true);
        add("", xbase::Decimal(-10, 2), 0, std::nullopt, false);
        add("Ёлка «1»", xbase::Decimal(30, 2), 100, xbase::Date{1900, 3, 1}, std::nullopt);
        t->commit();
    }
    void add(const char* name, xbase::Decimal amount, int count, std::optional<xbase::Date> day, std::optional<bool> flag) {
        t->append_blank();
        t->replace("name", name);
        t->replace("amount", amount);
        t->replace("count", xbase::Decimal::integer(count));
        t->replace("day", day);
        // Without a flag the field stays as append_blank left it, which differs from false: the
        // workbook has "F" for false and no cell for a blank one.
        if (flag) t->replace("flag", *flag);
    }
};

// One field per line of a CSV text: quoted fields may hold commas.
std::vector<std::vector<std::string>> csv(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : lines_of(text)) {
        // The row starts with one empty field, so row.back() is valid from the first character and
        // an empty line is a row of one empty cell. Lines are cut before the quotes are looked at,
        // so a quoted field must not hold a line break.
        std::vector<std::string> row(1);
        bool quoted = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            // A doubled quote inside a quoted field stands for one quote and has to be tested
            // before the single one, which opens or closes the field. "a ""b"", c" in quotes thus
            // becomes the one cell a "b", c.
            if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') row.back() += '"', ++i;
            else if (c == '"') quoted = !quoted;
            else if (c == ',' && !quoted) row.emplace_back();
            else row.back() += c;
        }
        rows.push_back(row);
    }
    return rows;
}

// A number as LibreOffice writes its value: no trailing zeros after the point.
std::string plain(xbase::Decimal d) {
    std::string t = d.to_string();
    // Zeros are cut only behind a point, or 100 would become 1. 1234.50 becomes 1234.5, and 7.00
    // first becomes "7." and then 7.
    if (t.find('.') != std::string::npos) {
        t.erase(t.find_last_not_of('0') + 1);
        if (t.back() == '.') t.pop_back();
    }
    // A negative zero that remains after the cut is shown as plain 0.
    return t == "-0" ? "0" : t;
}

// The table's values as the workbook holds them: texts as the fields hold
// them, blanks included, numbers by value, a number field left blank empty.
std::vector<std::vector<std::string>> shown(const fs::path& table) {
    xbase::Environment env;
    auto t = xbase::Table::open(table, env, {xbase::OpenMode::shared, true, false});
    // The first row is the heading, made of the field names, so record n of the table is found at
    // index n.
    std::vector<std::vector<std::string>> rows(1);
    for (const auto& f : t->fields()) rows[0].push_back(f.name);
    for (std::uint32_t n = 1; n <= t->record_count(); ++n) {
        // Text cells keep their blanks and so are never empty for a field of some width; what gets
        // trimmed from the end are number fields left blank. libreoffice_cells trims its rows the
        // same way, without which the two could not be compared. A filled field that is not text
        // goes through number(), so this suits tables of text and number fields.
        std::vector<std::string> row;
        for (const auto& f : t->fields())
            row.push_back(f.type == 'C'                                                 ? t->record(n).text(f.name)
                          : xbase::trim_right(std::string(t->record(n).raw(f.name))).empty() ? ""
                                                                                          : plain(t->record(n).number(f.name)));
        while (!row.empty() && row.back().empty()) row.pop_back();
        rows.push_back(row);
    }
    return rows;
}

// The first sheet of a workbook as LibreOffice converts it to CSV, each
// row without its trailing empty cells.
std::vector<std::vector<std::string>> libreoffice_cells(const fs::path& workbook, const std::string& sheet_name) {
    // LibreOffice gets a home and a profile of its own in this directory, so neither the user's
    // settings nor an instance already running with the usual profile affects the conversion.
    Scratch lo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C.UTF-8");
    env.insert("HOME", QString::fromStdString(lo.dir.string()));
    // The profile is given as a file URL, so the scratch path must be absolute: its leading slash
    // makes the third one after "file:".
    const QString profile = QString::fromStdString("-env:UserInstallation=file://" + (lo.dir / "profile").string());
    // In the filter options 44 and 34 are the character codes of the comma and the double quote,
    // the separator and the text mark that csv() expects. Changing them here means changing csv()
    // too.
    EXPECT_TRUE(run("soffice",
                    {profile, "--headless", "--convert-to",
                     "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1", "--outdir",
                     QString::fromStdString(lo.dir.string()), QString::fromStdString(workbook.string())},
                    env));
    // With all sheets exported, each goes to a file named after the workbook and the sheet:
    // normativ_00.xls with sheet nr_00 gives normativ_00-nr_00.csv.
    const fs::path sheet = lo.dir / (workbook.stem().string() + "-" + sheet_name + ".csv");
    EXPECT_TRUE(fs::exists(sheet)) << "no sheet export";
    // An empty result lets the caller's comparison fail in the ordinary way, where reading a
    // missing file would break off the test.
    if (!fs::exists(sheet)) return {};
    auto cells = csv(read_file(sheet));
    for (auto& row : cells)
        while (!row.empty() && row.back().empty()) row.pop_back();
    return cells;
}

}  // namespace

TEST(Workbook, XlrdReadsTheCodePageTheCellTypesAndTheValues) {
    // GTEST_SKIP returns from the test, so nothing below runs without the reader.
    if (!xlrd_present()) GTEST_SKIP() << "Debian's python3-xlrd is not installed for /usr/bin/python3";
    Mixed m;
    platform::write_workbook(platform::workbook(*m.t, "mixed"), m.dir.dir / "mixed.xls");
    // The sheet has 4 rows, the heading and three records. Texts arrive padded to the field's 12
    // characters: "Иванов" has 6 letters and 6 blanks. The blank date of record 2 and the blank
    // flag of record 3 must give no line at all, which the comparison of the whole list proves.
    EXPECT_EQ(read_back(m.dir.dir / "mixed.xls"), (std::vector<std::string>{
                                                      "encoding|cp1251",
                                                      "sheet|mixed|4",
                                                      "mixed|0|0|text|NAME",
                                                      "mixed|0|1|text|AMOUNT",
                                                      "mixed|0|2|text|COUNT",
                                                      "mixed|0|3|text|DAY",
                                                      "mixed|0|4|text|FLAG",
                                                      "mixed|1|0|text|Иванов      ",
                                                      "mixed|1|1|number|1234.56",
                                                      "mixed|1|2|number|7.0",
                                                      "mixed|1|3|date|01.03.2020",
                                                      "mixed|1|4|text|T",
                                                      "mixed|2|0|text|" + std::string(12, ' '),
                                                      "mixed|2|1|number|-0.1",
                                                      "mixed|2|2|number|0.0",
                                                      "mixed|2|4|text|F",
                                                      "mixed|3|0|text|Ёлка «1»    ",
                                                      "mixed|3|1|number|0.3",
                                                      "mixed|3|2|number|100.0",
                                                      "mixed|3|3|date|01.03.1900",
                                                  }));
}

// A text cell holds its field as the table holds it, blanks included, so
// the labels of blanks stay texts of blanks; a number field left blank is
// an empty cell, not 0; a date before 1900, which the 1900 system lacks, is
// the text the dates' format shows.
TEST(Workbook, TextsKeepTheirBlanksBlankNumbersStayEmptyAndEarlyDatesAreTexts) {
    if (!xlrd_present()) GTEST_SKIP() << "Debian's python3-xlrd is not installed for /usr/bin/python3";
    Scratch dir;
    xbase::Environment env;
    auto t = xbase::Table::create(dir.dir / "labels.dbf", {{"label", 'C', 30, 0}, {"amount", 'N', 12, 2}, {"day", 'D', 8, 0}},
                                  env);
    // Each case carries its own expected cells beside its input. The dates lie on both sides of
    // 1900, and one is the earliest year there is; the amounts set a blank field against a true
    // zero.
    struct Case {
        const char* label;
        std::optional<xbase::Decimal> amount;  // none: left blank
        std::optional<xbase::Date> day;
        const char *amount_cell, *day_cell;  // as xlrd reads them; "" for no cell
    } cases[] = {
        {" ИТОГО :  по ПОЛИКЛИНИКЕ  ", std::nullopt, xbase::Date{1899, 12, 31}, "", "text|31.12.1899"},
        {"   ", xbase::Decimal(), xbase::Date{1900, 3, 1}, "number|0.0", "date|01.03.1900"},
        {"      ", xbase::Decimal(-150, 2), xbase::Date{1, 1, 1}, "number|-1.5", "text|01.01.0001"},
        {"        ", std::nullopt, std::nullopt, "", ""},
    };
    for (const Case& c : cases) {
        t->append_blank();
        t->replace("label", c.label);
        // Skipping the replace is what leaves the number field blank. Writing a zero instead would
        // give the cell number|0.0, as in the second case.
        if (c.amount) t->replace("amount", *c.amount);
        t->replace("day", c.day);
    }
    t->commit();
    platform::write_workbook(platform::workbook(*t, "labels"), dir.dir / "labels.xls");
    std::vector<std::string> expected = {"encoding|cp1251", "sheet|labels|5", "labels|0|0|text|LABEL",
                                         "labels|0|1|text|AMOUNT", "labels|0|2|text|DAY"};
    for (std::size_t r = 0; r < std::size(cases); ++r) {
        const std::string row = "labels|" + std::to_string(r + 1) + "|";
        std::string label = cases[r].label;
        // resize counts bytes while the field is 30 characters wide, so the blanks still missing
        // are added to the byte length. The first label has 26 characters, 18 of them Cyrillic
        // letters of two bytes, so 44 bytes grow to 48, which is 30 characters. A label longer
        // than 30 characters would be cut instead.
        label.resize(label.size() + 30 - xbase::utf8_length(label), ' ');
        expected.push_back(row + "0|text|" + label);
        // An empty expectation adds no line, so a cell written for a blank field makes the lists
        // differ.
        if (*cases[r].amount_cell) expected.push_back(row + "1|" + cases[r].amount_cell);
        if (*cases[r].day_cell) expected.push_back(row + "2|" + cases[r].day_cell);
    }
    EXPECT_EQ(read_back(dir.dir / "labels.xls"), expected);
}

// Texts of a table in another code page arrive in cp1251.
TEST(Workbook, TextsOfAnotherCodePageAreConverted) {
    if (!xlrd_present()) GTEST_SKIP() << "Debian's python3-xlrd is not installed for /usr/bin/python3";
    Scratch dir;
    xbase::Environment env;
    // Closed at once, so that the header can be changed in the file itself. The table is still
    // empty, so no text lies in it in the old encoding.
    xbase::Table::create(dir.dir / "dos.dbf", {{"name", 'C', 10, 0}}, env)->close();
    std::string bytes = read_file(dir.dir / "dos.dbf");
    bytes[29] = char(0x65);  // cp866
    write_file(dir.dir / "dos.dbf", bytes);
    // Opened anew so that the code page is taken from the changed header.
    auto t = xbase::Table::open(dir.dir / "dos.dbf", env, {xbase::OpenMode::exclusive});
    // Without this the test could pass on a table in 1251, where nothing has to be converted.
    ASSERT_EQ(t->code_page(), xbase::CodePage::cp866);
    t->append_blank();
    // A word whose first letter tells the encodings apart: Ё is byte F0 in code page 866 and A8 in
    // 1251.
    t->replace("name", "Ёжик");
    t->commit();
    platform::write_workbook(platform::workbook(*t, "dos"), dir.dir / "dos.xls");
    EXPECT_EQ(read_back(dir.dir / "dos.xls"),
              (std::vector<std::string>{"encoding|cp1251", "sheet|dos|2", "dos|0|0|text|NAME", "dos|1|0|text|Ёжик      "}));
}

// A table longer than a sheet goes on in further sheets, each with its
// heading row; an empty one is its heading row alone.
TEST(Workbook, ALongTableGoesOnInFurtherSheetsAndAnEmptyOneIsItsHeading) {
    if (!xlrd_present()) GTEST_SKIP() << "Debian's python3-xlrd is not installed for /usr/bin/python3";
    Scratch dir;
    xbase::Environment env;
    auto t = xbase::Table::create(dir.dir / "big.dbf", {{"n", 'N', 6, 0}}, env);
    // The smallest count that needs a third sheet. With 16383 records to a sheet this is 32767,
    // and the last sheet holds a single record.
    const std::uint32_t count = 2 * platform::records_per_sheet + 1;
    for (std::uint32_t n = 1; n <= count; ++n) {
        t->append_blank();
        t->replace("n", xbase::Decimal::integer(n));
    }
    t->commit();
    platform::write_workbook(platform::workbook(*t, "nr_02"), dir.dir / "big.xls");
    std::vector<std::string> sheets, edges;
    // Comparing all of the more than 32'000 lines would say little more than the borders do, so
    // the sheet lines are kept along with rows 0, 1 and 16383 of each sheet.
    for (const std::string& l : read_back(dir.dir / "big.xls")) {
        if (l.rfind("sheet|", 0) == 0) sheets.push_back(l);
        // The pattern has to begin at the first bar of the line, which makes its numbers the row
        // and the column and not part of a later value.
        for (const char* e : {"|0|0|", "|1|0|", "|16383|0|"})
            if (l.find(e) != std::string::npos && l.find(e) == l.find('|')) edges.push_back(l);
    }
    EXPECT_EQ(sheets, (std::vector<std::string>{"sheet|nr_02|16384", "sheet|nr_02_2|16384", "sheet|nr_02_3|2"}));
    // Numbering goes on across the sheets: the first ends with record 16383 in row 16383, and the
    // second starts with record 16384 in row 1, below its own heading. The third sheet is too
    // short for a row 16383.
    EXPECT_EQ(edges, (std::vector<std::string>{"nr_02|0|0|text|N", "nr_02|1|0|number|1.0", "nr_02|16383|0|number|16383.0",
                                               "nr_02_2|0|0|text|N", "nr_02_2|1|0|number|16384.0",
                                               "nr_02_2|16383|0|number|32766.0", "nr_02_3|0|0|text|N",
                                               "nr_02_3|1|0|number|32767.0"}));
    // zap removes the records and keeps the structure, so the same table now serves as the empty
    // one, and its workbook still has one sheet.
    t->zap();
    platform::write_workbook(platform::workbook(*t, "nr_02"), dir.dir / "empty.xls");
    EXPECT_EQ(read_back(dir.dir / "empty.xls"), (std::vector<std::string>{"encoding|cp1251", "sheet|nr_02|1", "nr_02|0|0|text|N"}));
}

// A workbook of a press, converted by LibreOffice with an explicit UTF-8
// filter over every sheet, holds the result table's values cell by cell.
TEST(Workbook, LibreOfficeReadsTheCopyOfAResultTableByValue) {
    const auto soffice = run("soffice", {"--version"});
    if (!soffice) GTEST_SKIP() << "LibreOffice (Debian's libreoffice-calc-nogui) is not installed: no interop check";
    Analyses f;
    f.nr({{"01", "100", " ", "П", 10}, {"01", "100", "В", "П", 6}, {"01", "120", " ", "Н", 3}, {"01", "301", " ", "П", 7}});
    f.app().dogcod_a = "01";
    f.open_main();
    // The order counts: Command42 fills nr_00, and Command13 copies what stands there.
    f.click("Command42");
    f.click("Command13");
    const fs::path workbook = f.folders.database / "out" / "normativ_00.xls";
    // The steps below read this file, so the test ends here if it is missing.
    ASSERT_TRUE(fs::exists(workbook));
    const auto cells = libreoffice_cells(workbook, "nr_00");
    EXPECT_EQ(cells, shown(f.stat() / "nr_00.dbf"));
    // xlrd is a second reader when it is installed; its absence does not skip the test, since the
    // comparison above has been made. Its row count includes the heading, as cells does.
    if (xlrd_present()) {
        const auto lines = read_back(workbook);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], "encoding|cp1251");
        EXPECT_EQ(lines[1], "sheet|nr_00|" + std::to_string(cells.size()));
    }
}

TEST(SpreadsheetCopy, TheNoticeFollowsAWrittenFileAndAnExistingOneIsAskedFor) {
    Analyses f;
    f.nr({{"01", "100", " ", "П", 10}, {"02", "100", " ", "П", 20}});
    f.app().dogcod_a = "01";
    f.open_main();
    f.click("Command42");
    // Drops what the analysis showed, so the boxes counted below come from the copy alone.
    f.ui.clear();
    const fs::path out = f.folders.database / "out";
    // Upper case on purpose: the existing file has to be found though its spelling differs from
    // the one the button writes.
    write_file(out / "NORMATIV_00.XLS", "old");
    // No, the default: the old file stays, no notice.
    f.click("Command13");
    ASSERT_EQ(f.ui.boxes().size(), 1u);
    // Taken as a copy, for the list of boxes is cleared and filled again further down.
    const platform::MessageBox question = f.ui.boxes()[0];
    // The question names the file in the spelling to be written, not in the one found on disk.
    EXPECT_EQ(question.text, "ФАЙЛ " + (out / "normativ_00.xls").string() + " УЖЕ ЕСТЬ. ЗАМЕНИТЬ ЕГО ?");
    EXPECT_EQ(question.buttons, platform::Buttons::yes_no);
    EXPECT_TRUE(question.default_no);
    EXPECT_EQ(read_file(out / "NORMATIV_00.XLS"), "old");
    // Work area 133 must be empty after a refusal as well as after a copy, or the table would stay
    // open.
    EXPECT_EQ(f.session->areas.table(133), nullptr);
    // Yes: the workbook in the spelling given, in place of every variant.
    f.ui.clear();
    // The answer is queued before the click, because the question is put and answered while the
    // click runs.
    f.ui.answer_next(platform::Answer::yes);
    f.click("Command13");
    // Two boxes now: the question first, then the notice that the file is written.
    ASSERT_EQ(f.ui.boxes().size(), 2u);
    EXPECT_EQ(f.ui.boxes()[1].text, "СФОРМИРОВАНА ЗАПИСЬ В ПАПКЕ " + (out / "normativ_00.xls").string());
    EXPECT_EQ(f.ui.boxes()[1].title, "ВНИМАНИЕ !!");
    EXPECT_EQ(f.ui.boxes()[1].icon, platform::Icon::question);
    // Together with the next check this shows the old spelling gone and not merely joined by the
    // new one; it needs a file system that tells upper from lower case.
    EXPECT_FALSE(fs::exists(out / "NORMATIV_00.XLS"));
    EXPECT_NE(read_file(out / "normativ_00.xls"), "old");
    // The other buttons copy the same table under their own names.
    for (const char* button : {"Command14", "Command15", "Command16"}) f.click(button);
    // Equal bytes under four names also mean that neither the file's name nor the moment of
    // writing may find its way into the workbook.
    for (const char* file : {"normativ_01.xls", "pr_obem_00.xls", "opl_obem_00.xls"})
        EXPECT_EQ(read_file(out / file), read_file(out / "normativ_00.xls")) << file;
    EXPECT_EQ(f.session->current_folder, f.folders.database);
}

TEST(SpreadsheetCopy, AMissingOutFolderAHeldTableAndAFieldNoCellHoldsAreRefused) {
    Analyses f;
    f.open_main();
    // The first refusal is about the folder. It is made again below, since the two later refusals
    // have to get past this check.
    fs::remove_all(f.folders.database / "out");
    f.click("Command13");
    EXPECT_EQ(f.stop_texts(), std::vector<std::string>{"НЕТ ПАПКИ ДЛЯ ЗАПИСИ: " + (f.folders.database / "out").string()});
    fs::create_directories(f.folders.database / "out");

    f.ui.clear();
    // A second handle holds the table exclusively, so the copy cannot open it. The stop's text is
    // checked only for the table's file name.
    auto held = xbase::Table::open(f.stat() / "nr_00.dbf", f.session->environment, {xbase::OpenMode::exclusive});
    f.click("Command13");
    ASSERT_EQ(f.stop_texts().size(), 1u);
    EXPECT_NE(f.stop_texts()[0].find("nr_00.dbf"), std::string::npos);
    // Released before the next part, which rewrites the file and needs the copy to get as far as
    // the field types.
    held.reset();

    // A memo field: the type byte of the first field descriptor.
    f.ui.clear();
    std::string bytes = read_file(f.stat() / "nr_00.dbf");
    // The header takes 32 bytes and a field's type stands at byte 11 of its descriptor, so the
    // first field's type is byte 43. That field is N4, the name the refusal gives.
    bytes[32 + 11] = 'M';
    write_file(f.stat() / "nr_00.dbf", bytes);
    f.click("Command13");
    EXPECT_EQ(f.stop_texts(), std::vector<std::string>{"В ТАБЛИЦЕ NR_00 НЕВЕРНЫЙ ТИП ПОЛЯ N4"});
    EXPECT_EQ(f.ui.boxes().size(), 1u);
    // The folder was made anew and empty after the first refusal, so this also shows that the held
    // table left no partial file.
    EXPECT_TRUE(fs::is_empty(f.folders.database / "out"));
}

// The copies of the norm results, the region total's among them, read back
// by LibreOffice value by value.
TEST(Workbook, LibreOfficeReadsTheCopiesOfTheNormResults) {
    if (!run("soffice", {"--version"}))
        GTEST_SKIP() << "LibreOffice (Debian's libreoffice-calc-nogui) is not installed: no interop check";
    // rows counts the heading too: 15 for the one organisation, and 31 for the table that ends
    // with the region.
    struct Case {
        const char *analysis, *copy, *workbook, *table;
        std::size_t rows;
    } cases[] = {
        {"Command17", "Command19", "analiz_00.xls", "nr_01", 1 + 14},
        // The heading, two organisations, the region.
        {"Command26", "Command27", "analiz_03.xls", "nr_02", 1 + 14 + 13 + 3},
    };
    Analyses f;
    f.window_over({{"01", "100", "В", "П", 10}, {"01", "301", "Д", "П", 7}, {"02", "120", "В", "Н", 3}}, "01");
    for (const Case& c : cases) {
        // The analysis comes before its copy, for the copy button takes the table as it stands and
        // runs nothing itself.
        f.click(c.analysis);
        f.click(c.copy);
        const auto cells = libreoffice_cells(f.folders.database / "out" / c.workbook, c.table);
        // The count is checked apart from the cells, because a table and a copy that both lacked
        // the same rows would still agree with each other.
        EXPECT_EQ(cells.size(), c.rows) << c.workbook;
        EXPECT_EQ(cells, shown(f.stat() / (std::string(c.table) + ".dbf"))) << c.workbook;
    }
}

// The copies and reprints of the norm results give what the last analysis
// of each table left there, without a run of their own.
TEST(SpreadsheetCopy, TheNormResultsAreCopiedAndPreviewedAgainAsTheyStand) {
    Analyses f;
    f.window_over({{"01", "100", "В", "П", 10}, {"02", "100", "В", "П", 20}}, "01");
    // After these two analyses both nr_01 and nr_02 hold rows; no analysis is run after them, so
    // the copies and previews below must work from what is there.
    f.click("Command17");
    f.click("Command18");
    f.ui.clear();
    const fs::path out = f.folders.database / "out";
    struct Case {
        const char *button, *table, *workbook;
    } copies[] = {{"Command19", "nr_01", "analiz_00.xls"}, {"Command21", "nr_01", "analiz_01.xls"},
                  {"Command24", "nr_02", "analiz_02.xls"}, {"Command27", "nr_02", "analiz_03.xls"}};
    for (const Case& c : copies) {
        f.ui.clear();
        f.click(c.button);
        // One box means the notice alone: these files did not exist yet, so no question comes
        // before it.
        ASSERT_EQ(f.ui.boxes().size(), 1u) << c.button;
        EXPECT_EQ(f.ui.boxes()[0].text, "СФОРМИРОВАНА ЗАПИСЬ В ПАПКЕ " + (out / c.workbook).string());
        EXPECT_EQ(f.ui.boxes()[0].title, "ВНИМАНИЕ !!");
        EXPECT_EQ(f.session->areas.table(133), nullptr);
        EXPECT_EQ(f.session->current_folder, f.folders.database);
    }
    // Two buttons over one table must give the same bytes, and the last comparison makes sure that
    // the pairs do not all come from a single table.
    EXPECT_EQ(read_file(out / "analiz_00.xls"), read_file(out / "analiz_01.xls"));
    EXPECT_EQ(read_file(out / "analiz_02.xls"), read_file(out / "analiz_03.xls"));
    EXPECT_NE(read_file(out / "analiz_00.xls"), read_file(out / "analiz_02.xls"));
    struct Reprint {
        const char *button, *layout;
    } reprints[] = {{"Command22", "stat_f14_04"}, {"Command23", "stat_f14_05"}, {"Command25", "stat_f14_06"},
                    {"Command28", "stat_f14_06"}};
    // Taken before the reprints and compared after them, so a button that ran its analysis again
    // with another result would be noticed.
    const std::vector<std::string> nr_01 = f.norm_rows("nr_01"), nr_02 = f.norm_rows("nr_02");
    for (const Reprint& r : reprints) {
        f.ui.clear();
        f.click(r.button);
        // A single preview under the expected layout. The last two buttons share one layout over
        // the same table.
        EXPECT_EQ(f.ui.previews(), std::vector<std::string>{r.layout}) << r.button;
        EXPECT_TRUE(f.ui.boxes().empty());
        EXPECT_EQ(f.session->areas.table(133), nullptr);
        EXPECT_EQ(f.session->current_folder, f.folders.database);
    }
    EXPECT_EQ(f.norm_rows("nr_01"), nr_01);
    EXPECT_EQ(f.norm_rows("nr_02"), nr_02);
    // Rows are texts with their fields parted by bars, organisation first and department next.
    // nr_01 begins with organisation 01, and the last row of nr_02 belongs to 02, so nr_02 goes
    // beyond the organisation picked.
    EXPECT_EQ(nr_01.front().substr(0, 7), "01|100|");
    EXPECT_EQ(nr_02.back().substr(0, 3), "02|");
    // The analysis, copy and reprint buttons sampled here share one tooltip.
    for (const char* b : {"Command17", "Command19", "Command22", "Command26", "Command29", "Command34"})
        EXPECT_EQ(f.main().button(b)->toolTip().toStdString(), "Загрузка информации по Аналитическому учету средств");
}
