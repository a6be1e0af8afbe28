// The write path: a record's changes reach the file in one write when it is
// committed, its index entries move once, and a commit that fails leaves
// memory, orders and file as they were.
#include "file_faults.h"
#include "scratch.h"
#include "xbase/error.h"
#include "xbase/work_areas.h"

#include <gtest/gtest.h>

using namespace xbase;

namespace {

// Index expressions in the order they are attached. select_order counts from 1, so orders[0] is
// order 1 and "lpu_cod" alone is order 2, which the tests use for seeks by that field.
const char* const orders[] = {"lpu_cod+god_0+kvart+mes_0", "lpu_cod", "god_0+kvart+mes_0",
                              "smo+lpu_cod+god_0+kvart+mes_0"};

// A store with two records and the four orders of the store family.
struct Store {
    // Members are destroyed in reverse, so the table goes first, while the scratch directory and
    // the faults are still there. Keep it declared last.
    FileFaults faults;
    Scratch s;
    Environment env = test_environment();
    std::unique_ptr<Table> t = make_section_table(s / "s_1_0.dbf", env);
    // The indexes are attached when both records are already in the table. The closing flush
    // leaves nothing uncommitted, so a copy of the file or a write count taken next is a firm
    // starting point.
    Store() {
        add_section_record(*t, "WW", "01", "20201 1 ", 100);
        add_section_record(*t, "58", "02", "20201 1 ", 200);
        for (int i = 0; i < 4; ++i) t->attach_index(s / ("s_1_0_" + std::to_string(i + 1) + ".idx"), orders[i]);
        t->flush();
    }
    // Read from disk and not through the table, so it shows only what has been written.
    std::string file() const { return read_file(s / "s_1_0.dbf"); }
    // Found on every order under its own key.
    bool found_everywhere(const std::string& smo, const std::string& lpu, const std::string& period) {
        // Computes from a record what the order's expression gives. For "WW"/"01" in period "20201
        // 1 " order 1 has "0120201 1 "; the blanks inside the fields belong to the key.
        auto key = [&](int order, const Record& r) {
            const std::string l = r.text("lpu_cod"), p = r.text("god_0") + r.text("kvart") + r.text("mes_0");
            return order == 1 ? l + p : order == 2 ? l : order == 3 ? p : r.text("smo") + l + p;
        };
        const std::string keys[] = {lpu + period, lpu, period, smo + lpu + period};
        for (int i = 0; i < 4; ++i) {
            t->select_order(i + 1);
            bool found = false;
            // Several records can share a key: both records of the store have the period "20201 1
            // ", so on order 3 the seek may stop at the other one. The walk goes on while the key
            // stays equal. It moves the table and changes its order, and both commit a pending
            // change, so call this only when that is wanted.
            for (t->seek(keys[i]); !found && !t->eof() && key(i + 1, t->record()) == keys[i]; t->skip())
                found = t->text("smo") == smo && t->text("lpu_cod") == lpu;
            if (!found) return false;
        }
        return true;
    }
    // Appends "60"/"03" with every field replaced.
    void append_full() {
        // Commits whatever was pending before it starts the new record. The record built here is
        // left uncommitted; the caller decides how it ends.
        t->append_blank();
        t->replace("lpu_cod", "03");
        t->replace("god_0", "2020");
        t->replace("kvart", "1 ");
        t->replace("mes_0", "2 ");
        t->replace("data_ras", std::optional<Date>(Date{2020, 3, 1}));
        t->replace("smo", "60");
        t->replace("ver", "V-2");
        t->replace("str_01_3", money(4200));
        t->replace("str_02_3", money(-1));
    }
};

}  // namespace

TEST(Commit, AnAppendWithAllItsFieldsIsOneRecordWriteAndOneHeaderWrite) {
    Store st;
    const std::uint64_t before = st.faults.table_writes();
    const std::size_t head = st.t->header().header_length, len = st.t->header().record_length;
    st.append_full();
    EXPECT_EQ(st.faults.table_writes(), before) << "nothing is written before the commit";
    EXPECT_EQ(st.t->record_count(), 3u);
    st.t->commit();
    // One write for the whole record, one for the header; nine replaces add none, and the end mark
    // gets no third write.
    EXPECT_EQ(st.faults.table_writes(), before + 2);
    const std::string file = st.file();
    EXPECT_EQ(file.size(), head + 3 * len + 1);
    // Record 3 starts after the header and two records, and must hold the same bytes on disk as in
    // memory.
    EXPECT_EQ(file.substr(head + 2 * len, len), std::string(st.t->record(3).bytes(), len));
    EXPECT_EQ(file.back(), '\x1A');
    EXPECT_EQ(file[4], 3);  // the count in the header
    EXPECT_TRUE(st.found_everywhere("60", "03", "20201 2 "));

    // An update of several fields, key fields among them, is one write too,
    // and the record is found under its new key alone.
    st.t->go_to(1);
    // Counted after the go_to, with the append already committed, so the difference belongs to the
    // update alone.
    const std::uint64_t update = st.faults.table_writes();
    st.t->replace("lpu_cod", "04");
    st.t->replace("smo", "61");
    st.t->replace("str_01_3", money(7));
    st.t->go_to(2);  // moving off commits
    // One write and not two: the record count is unchanged, so the header stays as it is.
    EXPECT_EQ(st.faults.table_writes(), update + 1);
    EXPECT_TRUE(st.found_everywhere("61", "04", "20201 1 "));
    st.t->select_order(2);
    // The old key must be gone from the order, not merely joined by the new one.
    EXPECT_FALSE(st.t->seek("01"));
}

TEST(Commit, EveryWayOffTheRecordCommitsIt) {
    const struct {
        const char* what;
        std::function<void(Table&)> way;
    } ways[] = {
        {"go_top", [](Table& t) { t.go_top(); }},
        {"go_to", [](Table& t) { t.go_to(1); }},
        {"skip", [](Table& t) { t.skip(); }},
        {"seek", [](Table& t) { t.seek("01"); }},
        {"select_order", [](Table& t) { t.select_order(2); }},
        {"append_blank", [](Table& t) { t.append_blank(); }},
        {"flush", [](Table& t) { t.flush(); }},
        {"close", [](Table& t) { t.close(); }},
    };
    // A new store for each way, so that no earlier commit can hide one that does not happen. The
    // file is then read through a second table object, which knows nothing of changes held in the
    // first one's memory.
    for (const auto& w : ways) {
        Store st;
        st.append_full();
        w.way(*st.t);
        auto again = Table::open(st.s / "s_1_0.dbf", st.env, {OpenMode::shared, true, false});
        // Stops here if the record did not arrive, since record 3 is read next.
        ASSERT_GE(again->record_count(), 3u) << w.what;
        EXPECT_EQ(again->record(3).text("lpu_cod"), "03") << w.what;
        EXPECT_EQ(again->record(3).number("str_01_3"), money(4200)) << w.what;
    }
}

TEST(Commit, ADestroyedTableWritesNothingAndAClosedOneItsIndexFiles) {
    Store st;
    const std::string file = st.file(), index = read_file(st.s / "s_1_0_2.idx");
    st.t->go_to(1);
    st.t->replace("lpu_cod", "09");
    st.append_full();  // commits record 1, holds the append
    // Destroyed without close. Record 1 was already written with its new key, so only the length
    // of the table file is compared below, not its bytes.
    st.t.reset();
    const std::string left = read_file(st.s / "s_1_0.dbf");
    EXPECT_EQ(left.size(), file.size()) << "the append that was not committed is not in the file";
    EXPECT_EQ(read_file(st.s / "s_1_0_2.idx"), index) << "no index file is written by a destructor";

    auto t = Table::open(st.s / "s_1_0.dbf", st.env, {OpenMode::exclusive});
    t->attach_index(st.s / "s_1_0_2.idx", "lpu_cod");
    // Copied after the attach, so a later difference can come only from the new key and the close,
    // not from attaching.
    const std::string rebuilt = read_file(st.s / "s_1_0_2.idx");
    t->go_to(2);
    t->replace("lpu_cod", "10");
    // No flush or move before it: close has to commit the pending update as well as write the
    // index.
    t->close();
    EXPECT_NE(read_file(st.s / "s_1_0_2.idx"), rebuilt);
    EXPECT_EQ(Table::open(st.s / "s_1_0.dbf", st.env, {OpenMode::shared, true, false})->record(2).text("lpu_cod"), "10");
}

TEST(Commit, AFailedCommitLeavesMemoryOrdersAndFileAsTheyWere) {
    // The append fails at its record write or at its header write; the
    // update at its one write.
    const struct {
        const char* what;
        bool append;
        // Counts writes to the table file from the moment the fault is set: for an append 1 is the
        // record and 2 the header.
        int failing_write;
    } cases[] = {{"append, record", true, 1}, {"append, header", true, 2}, {"update", false, 1}};
    for (const auto& c : cases) {
        Store st;
        const std::string file = st.file();
        if (c.append) {
            st.append_full();
        } else {
            st.t->go_to(2);
            st.t->replace("lpu_cod", "07");
            st.t->replace("str_01_3", money(1));
        }
        st.faults.fail_write(c.failing_write, FileFaults::table_file);
        EXPECT_THROW(st.t->commit(), Error) << c.what;
        st.faults.mend();
        // When the header write fails, the record has already been added to the file, so equal
        // bytes mean the commit took it off again.
        EXPECT_EQ(st.file(), file) << c.what;
        // The failed change is dropped, not kept for another try; a caller that wants it must make
        // it again.
        EXPECT_FALSE(st.t->uncommitted()) << c.what;
        EXPECT_EQ(st.t->record_count(), 2u) << c.what;
        EXPECT_EQ(st.t->record(2).text("lpu_cod"), "02") << c.what;
        EXPECT_EQ(st.t->record(2).number("str_01_3"), money(200)) << c.what;
        EXPECT_TRUE(st.found_everywhere("58", "02", "20201 1 ")) << c.what;
        st.t->select_order(2);
        // The new key may not stay behind in the order, or a seek would lead to a record that does
        // not have it.
        EXPECT_FALSE(st.t->seek(c.append ? "03" : "07")) << c.what;

        // The table goes on from there.
        st.append_full();
        st.t->flush();
        EXPECT_EQ(st.t->record_count(), 3u) << c.what;
        EXPECT_EQ(st.file().size(), file.size() + st.t->header().record_length) << c.what;
        EXPECT_TRUE(st.found_everywhere("60", "03", "20201 2 ")) << c.what;
    }
}

TEST(Commit, AFailedBulkAppendIsCutBackToTheOldLengthAndEndMark) {
    Store st;
    auto source = make_section_table(st.s / "r_1_0.dbf", st.env);
    for (const char* lpu : {"05", "06", "07"}) add_section_record(*source, "WW", lpu, "20201 1 ", 5);
    const std::string file = st.file();
    // Write 1 carries the records, write 2 the header. Both rounds use the same store, so the
    // second also shows that the first left it fit for use.
    for (int failing : {1, 2}) {
        st.faults.fail_write(failing, FileFaults::table_file);
        EXPECT_THROW(st.t->append_from(*source), Error);
        EXPECT_EQ(st.file(), file);
        EXPECT_EQ(st.t->record_count(), 2u);
        st.t->select_order(2);
        EXPECT_FALSE(st.t->seek("05"));
    }
    st.faults.mend();
    const std::uint64_t before = st.faults.table_writes();
    st.t->append_from(*source);
    // Three records cost the same two writes as one: the records together, then the header.
    EXPECT_EQ(st.faults.table_writes(), before + 2);
    EXPECT_EQ(st.t->record_count(), 5u);
    EXPECT_TRUE(st.t->seek("06"));
}

// Held appends (a derived table made afresh): the records wait in memory and
// reach the file together, or not at all.
TEST(Commit, HeldAppendsAreOneWriteAndAFailureTakesThemAllBack) {
    // 0 plans no failure and is the round that goes on past the continue; 1 fails the write of the
    // records, 2 that of the header.
    for (int failing : {0, 1, 2}) {
        Store st;
        const std::string file = st.file();
        // Has to be on before the first append, as append_blank would otherwise commit the record
        // before it.
        st.t->hold_appends(true);
        const std::uint64_t before = st.faults.table_writes();
        for (const char* lpu : {"05", "06", "07"}) {
            st.t->append_blank();
            st.t->replace(st.t->field_number("lpu_cod"), lpu);
            EXPECT_TRUE(st.t->replace_if_fits(st.t->field_number("str_01_3"), money(9)));
        }
        // Refused with false instead of a throw, and the field keeps the 9 it had.
        EXPECT_FALSE(st.t->replace_if_fits(st.t->field_number("str_01_3"), Decimal::integer(123456789012345LL)))
            << "a value too wide changes nothing";
        EXPECT_EQ(st.t->record(5).number("str_01_3"), money(9));
        EXPECT_EQ(st.faults.table_writes(), before) << "nothing is written before the commit";
        // Set after the appends, so the numbering starts with the first write of the commit.
        st.faults.fail_write(failing, FileFaults::table_file);
        if (failing) {
            EXPECT_THROW(st.t->commit(), Error) << failing;
            EXPECT_EQ(st.file(), file) << failing;
            // All three held records go together, from 5 back to 2, even when only the header
            // write failed.
            EXPECT_EQ(st.t->record_count(), 2u) << failing;
            st.t->select_order(2);
            EXPECT_FALSE(st.t->seek("05")) << failing;
            continue;
        }
        st.t->commit();
        EXPECT_EQ(st.faults.table_writes(), before + 2) << "the records in one write, the header in another";
        EXPECT_EQ(st.file().size(), file.size() + 3 * st.t->header().record_length);
        EXPECT_EQ(st.t->record_count(), 5u);
        st.t->select_order(2);
        for (const char* lpu : {"05", "06", "07"}) EXPECT_TRUE(st.t->seek(lpu)) << lpu;

        // Without the hold each append commits the one before it.
        st.t->hold_appends(false);
        const std::uint64_t single = st.faults.table_writes();
        st.t->append_blank();
        st.t->append_blank();
        // The first append writes nothing; the second commits the first, with a record write and a
        // header write. The second is still pending when the store is destroyed, and is dropped.
        EXPECT_EQ(st.faults.table_writes(), single + 2);
    }
}

TEST(Commit, ACommittedChangeCanBePutBack) {
    Store st;
    const std::string file = st.file();
    // An update put back with the bytes the record held.
    st.t->go_to(1);
    // An owned copy, because the replace below changes the record's own bytes. The length is given
    // since a record has no terminator.
    const std::string old(st.t->record().bytes(), st.t->header().record_length);
    st.t->replace("lpu_cod", "08");
    st.t->go_to(1);
    st.t->replace_record(old);
    st.t->flush();
    EXPECT_EQ(st.file(), file);
    // An append taken back, committed or not, with the header it had.
    std::array<std::uint8_t, 32> header;
    // The first 32 bytes are the fixed part of the header, with the record count in it. They are
    // taken before the append, so they still say two records.
    std::copy_n(st.t->header().raw.begin(), 32, header.begin());
    st.append_full();
    st.t->flush();
    // The number names the record to remove and must be that of the last one; the saved header
    // brings the old count back.
    st.t->remove_last_record(3, header);
    EXPECT_EQ(st.t->record_count(), 2u);
    EXPECT_TRUE(st.t->eof());
    st.append_full();
    // This time the append was never committed, so it has to vanish from memory without the flush
    // below writing any of it.
    st.t->remove_last_record(3, header);
    st.t->flush();
    EXPECT_EQ(st.file(), file);
    st.t->select_order(2);
    EXPECT_FALSE(st.t->seek("03"));
    EXPECT_TRUE(st.found_everywhere("58", "02", "20201 1 "));
    EXPECT_THROW(st.t->remove_last_record(1, header), Error);  // not the last one
}

TEST(Commit, ClosingAnAreaCommitsFirstAndReportsAFailure) {
    FileFaults faults;
    Scratch s;
    Environment env = test_environment();
    // Created and closed first, so that the areas open finished, empty tables from disk.
    make_section_table(s / "s_1_0.dbf", env)->close();
    make_section_table(s / "r_1_0.dbf", env)->close();
    WorkAreas areas(env);
    areas.open(4, s / "s_1_0.dbf", "s_1_0", OpenMode::exclusive);
    areas.open(1, s / "r_1_0.dbf", "r_1_0", OpenMode::exclusive);
    add_section_record(*areas.table(4), "WW", "01", "20201 1 ", 1);
    const std::string file = read_file(s / "s_1_0.dbf");

    // The commit fails: the area stays open, its table as before the change.
    faults.fail_write(1, FileFaults::table_file);
    EXPECT_THROW(areas.close(4), Error);
    // A failed close must not release the area: the caller can still reach the table and try
    // again. Asserted because the table is used right after.
    ASSERT_NE(areas.table(4), nullptr);
    EXPECT_EQ(areas.table(4)->record_count(), 0u);
    EXPECT_EQ(read_file(s / "s_1_0.dbf"), file);

    // Added anew, since the failed commit dropped the first one. Both areas now hold a pending
    // record.
    add_section_record(*areas.table(4), "WW", "01", "20201 1 ", 2);
    add_section_record(*areas.table(1), "WW", "01", "20201 1 ", 3);
    // Aimed at one file by its path, so the commit of area 1 can succeed while that of area 4
    // fails.
    faults.fail_writes_to(s / "s_1_0.dbf");
    EXPECT_THROW(areas.close_all(), Error);
    faults.mend();
    EXPECT_EQ(areas.table(1), nullptr);
    // Unlike close, close_all lets go of the failing area too. Its pending record is lost, and the
    // throw is how the caller learns of it.
    EXPECT_EQ(areas.table(4), nullptr);
    EXPECT_EQ(read_file(s / "s_1_0.dbf"), file);
    EXPECT_EQ(Table::open(s / "r_1_0.dbf", env)->record_count(), 1u) << "the other areas are closed all the same";
}
