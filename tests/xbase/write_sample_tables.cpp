// Writes tables through the engine into a folder, for an independent reader
// to check: Cyrillic text, numbers, dates, logicals, deleted records, and
// the results of a pack, added columns and a copy.
#include "scratch.h"

#include <iostream>

using namespace xbase;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: write_sample_tables FOLDER\n";
        return 2;
    }
    fs::path dir = argv[1];
    Environment env = test_environment();
    auto t = Table::create(dir / "written.dbf",
                           {{"lpu_cod", 'C', 2, 0}, {"lpu_name", 'C', 40, 0}, {"str_01_3", 'N', 16, 2},
                            {"kol", 'N', 5, 0}, {"data_ras", 'D', 8, 0}, {"flag", 'L', 1, 0}},
                           env);
    struct Row {
        const char *code, *name;
        std::int64_t cents;
        int count;
        bool flag;
    } rows[] = {{"01", "Городская больница №1 «Ёлочка»", 123456, 7, true},
                {"p3", "поликлиника, \"детская\"", -5, -12, false},
                {"WW", "", 999999999999999, 0, true},
                {"P3", "ЖЕНСКАЯ КОНСУЛЬТАЦИЯ", 0, 99999, false}};
    int i = 0;
    for (const Row& r : rows) {
        t->append_blank();
        t->replace("lpu_cod", r.code);
        t->replace("lpu_name", r.name);
        t->replace("str_01_3", Decimal(r.cents, 2));
        t->replace("kol", Decimal(r.count, 0));
        if (i % 2 == 0) t->replace("data_ras", Date{2020, 1 + i, 28 + i});
        t->replace("flag", r.flag);
        if (i == 1) t->delete_record();
        ++i;
    }
    t->append_blank();  // one record left blank
    t->flush();
    t.reset();

    fs::copy_file(dir / "written.dbf", dir / "packed.dbf");
    auto p = Table::open(dir / "packed.dbf", env, {OpenMode::exclusive});
    p->go_to(3);
    p->delete_record();
    p->pack();
    p->add_fields({{"str_07a_3", 'N', 16, 2}, {"prim", 'C', 10, 0}});
    p->attach_index(dir / "packed.idx", "lpu_cod");
    p->copy_to(dir / "copied.dbf", {"lpu_name", "lpu_cod", "str_07a_3"});
    return 0;
}
