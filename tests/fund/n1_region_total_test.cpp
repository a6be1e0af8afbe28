// "РАСЧЕТ ЛПУ " at the fund: the region total of form N-1 over the working
// set of the period, the register's marks, the cross-section controls per
// organisation, and the tests and questions that come before any change.
#include "fund_fixture.h"

#include "fund/region_totals.h"

namespace {

using xbase::Decimal;

// Every box of the run that says what it read or did, text and title.
const std::string read_1 = "ПО РАЗДЕЛУ №1 ПРОЧИТАНО ЗАПИСЕЙ =  ";
const std::string read_2 = "ПО РАЗДЕЛУ №2 ПРОЧИТАНО ЗАПИСЕЙ =  ";
const std::string read_3 = "ПО РАЗДЕЛУ №3 ПРОЧИТАНО ЗАПИСЕЙ =  ";

std::string sum_of(FundAtWork& f, int area, const char* cell) {
    Decimal sum;
    xbase::Table& t = f.area(area);
    for (std::uint32_t n = 1; n <= t.record_count(); ++n) sum = sum + t.record(n).number(cell);
    return sum.to_string();
}

}  // namespace

TEST(FundN1Total, TheCellsOfTheLayoutsAreSummedOverTheOrganisationsOfThePeriod) {
    FundAtWork f;
    // Summed: 01 (twice: one organisation's two records), 02, 60 and 77,
    // which the register does not hold; whatever payer they came under.
    // Not summed: a stored region total of the period.
    struct Report {
        const char* lpu;
        const char* smo;
        std::int64_t base;
        bool summed;
    } reports[] = {{"01", "WW", 100000, true}, {"02", "WW", 200000, true}, {"WW", "WW", 900000, false},
                   {"60", "WW", 300000, true}, {"01", "58", 400000, true}, {"77", "WW", 500000, true}};
    for (const Report& r : reports)
        for (int n = 1; n <= 3; ++n) f.received(n, r.lpu, f.every_cell(db::Form::n1, n, r.base), r.smo);
    // A row marked for another period is reset and marked again; one never
    // submitted keeps its date.
    f.on_row("58");
    db::set_submission_mark(f.area(7), "0 ", "2019", "4 ", "12", {2020, 1, 5});
    f.area(7).flush();
    f.area(23).append_blank();
    f.app().kod_fil = "58";
    f.app().naim0 = "ТФОМС населения Заречной области";

    ASSERT_TRUE(fund::build_n1_region_total(*f.session));

    for (int n = 1; n <= 3; ++n) {
        const auto cells = db::section_layout(db::Form::n1, n).cells();
        EXPECT_EQ(cells.size(), n == 1 ? 13u : 84u);
        xbase::Table& total = f.area(10 + n);
        ASSERT_EQ(total.record_count(), 1u) << n;
        const xbase::Record r = total.record(1);
        EXPECT_EQ(r.text("smo") + r.text("lpu_cod") + r.text("god_0") + r.text("kvart") + r.text("mes_0"), "WWWW20201 1 ");
        EXPECT_EQ(r.date("data_ras"), (xbase::Date{2020, 2, 10}));
        EXPECT_EQ(xbase::trim(r.text("ver")), n == 1 ? "V-test" : "") << n;
        std::int64_t place = 0;
        for (const db::Cell& c : cells) {
            ++place;
            std::int64_t sum = 0;
            for (const Report& rep : reports)
                if (rep.summed) sum += rep.base + place;
            EXPECT_EQ(r.number(c.name), Decimal(sum, 2)) << c.name;
        }
    }
    // Each registered organisation marked and counted once, 77 not at all.
    for (const char* marked : {"01", "02", "60"}) {
        EXPECT_EQ(f.mark(marked), "+|0 |20201 1 ") << marked;
        EXPECT_EQ(f.row(marked).date("data_ras"), (xbase::Date{2020, 2, 10}));
    }
    for (const char* unmarked : {"58", "p3", "P3"}) {
        EXPECT_EQ(f.mark(unmarked), "-|  |        ") << unmarked;
        EXPECT_EQ(f.row(unmarked).text("reg_0"), "-");
    }
    EXPECT_EQ(f.row("58").date("data_ras"), (xbase::Date{2020, 1, 5}));
    const auto boxes = f.ui.boxes();
    ASSERT_GE(boxes.size(), 4u) << testing::PrintToString(f.said());
    EXPECT_EQ(boxes[0].text + "|" + boxes[0].title, read_1 + "         6|  ВНИМАНИЕ !!!!(нажм.кл.)");
    EXPECT_EQ(boxes[1].text + "|" + boxes[1].title, read_2 + "         6|  ВНИМАНИЕ !!!(нажм.кл.)");
    EXPECT_EQ(boxes[2].text + "|" + boxes[2].title, read_3 + "         6|  ВНИМАНИЕ !!!(нажм.кл.)");
    for (int i : {0, 1, 2}) {
        EXPECT_EQ(boxes[std::size_t(i)].icon, platform::Icon::question);
        EXPECT_EQ(boxes[std::size_t(i)].timeout_ms, 0);
    }
    // The figures fail their controls; the count says so and waits.
    const platform::MessageBox result = boxes.back();
    EXPECT_EQ(result.text, "КОЛ-ВО ОБРАБОТАННЫХ ЛПУ:=          3 КОЛ-ВО ОШИБОК =          15");
    EXPECT_EQ(result.title, "  ВНИМАНИЕ !!!!(нажмите кл.Просмотр ошибок)");
    EXPECT_EQ(result.timeout_ms, 0);
    EXPECT_EQ(f.area(23).record_count(), 15u);  // 5 records of organisations, 3 controls each
    f.area(16).go_top();
    EXPECT_EQ(xbase::trim(f.area(16).text("per_1")), "Формирование формы №2 МЕД");
    EXPECT_EQ(f.app().lpuname, fund_full_name);
    EXPECT_EQ(f.app().adrpoh, "440000, г. Заречный, ул. Советская, д. 1");
    EXPECT_EQ(f.app().naim_fil, "ТФОМС населения Заречной области");
    EXPECT_EQ(f.app().naim0_1, "ТФОМС населения Заречной области");
    EXPECT_EQ(f.app().kod0 + f.app().kod_fil, "WWWW");
    EXPECT_EQ(f.app().ohib_razd1, 1);
    EXPECT_EQ(f.ui.opened().back(), "form_lpu_01smo_146");
    EXPECT_TRUE(f.is_open("form_lpu_01smo_146"));
    EXPECT_EQ(f.session->areas.selected(), 1);
    // The working set is read, never written.
    EXPECT_EQ(f.area(14).record_count(), 6u);
}

// Each organisation's section 1 record is controlled against its own
// sections 2 and 3; a section it lacks counts as zero, wherever a near seek
// left the table; the failures name the organisation.
TEST(FundN1Total, TheControlsOfEachOrganisationNameItAndTheirSides) {
    FundAtWork f;
    // 01: section 2 is 5.00 short of section 1 (X1).
    f.received(1, "01", {{"str_06_3", 10000}, {"str_07a_3", 1000}, {"str_07b_3", 500}, {"str_07_3", 2000},
                         {"str_01_3", 4000}, {"str_04_3", 4000}, {"str_01a_3", 1000}, {"str_01b_3", 500},
                         {"str_08_3", 1200}, {"str_09_3", 200}});
    f.received(2, "01", {{"str_10_8", 5000}, {"str_15_8", 3000}});
    f.received(3, "01", {{"str_21_8", 700}, {"str_26_8", 300}});
    // 02: no section 2 record; the next key's (60) would make X1 pass.
    f.received(1, "02", {{"str_06_3", 100}, {"str_01_3", 100}});
    f.received(3, "02");
    // 60: its section 3 (X2) and its own balance (X3) fail.
    f.received(1, "60", {{"str_06_3", 100}, {"str_08_3", 123456789012}, {"str_01_3", 300}});
    f.received(2, "60", {{"str_10_8", 100}});
    f.received(3, "60", {{"str_21_8", 5}});
    f.session->environment.near = true;  // as the register leaves it

    ASSERT_TRUE(fund::build_n1_region_total(*f.session));

    struct Row {
        std::string ohib, lpu, ekr, dbf;
    };
    std::vector<Row> rows;
    xbase::Table& errors = f.area(23);
    for (std::uint32_t n = 1; n <= errors.record_count(); ++n) {
        const xbase::Record r = errors.record(n);
        rows.push_back({xbase::trim_right(r.text("ohib")), r.text("lpu_name"), r.text("zn_str_ekr"), r.text("zn_str_dbf")});
        EXPECT_EQ(r.text("god_0") + r.text("kvart") + r.text("mes_0"), "20201 1 ");
        EXPECT_EQ(r.date("data_vvod"), (xbase::Date{2020, 2, 10}));
        EXPECT_EQ(xbase::trim(r.text("str0")), "");
    }
    const std::vector<std::string> texts = {
        "Стр.10.8+15.8=         80.00 не <> 06.3+07a.3-07b.3-07.3=         85.00 разн.=         -5.00",
        "Стр.10.8+15.8=          0.00 не <> 06.3+07a.3-07b.3-07.3=          1.00 разн.=         -1.00",
        "Стр.21.8+26.8=           0.05 не <> стр.08.3-09.3 =  1234567890.12 разн.= -1234567890.07",
        "Стр.01.3+04.3+01а_3-01б.3=        3.00 не <> стр.06.3+07a.3-07b.3-07.3=        1.00 разн.=        2.00",
    };
    ASSERT_EQ(rows.size(), texts.size()) << testing::PrintToString(f.failures());
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(rows[i].ohib, texts[i]) << i;
    EXPECT_EQ(rows[0].lpu + rows[1].lpu + rows[2].lpu + rows[3].lpu, "01026060");
    EXPECT_EQ(rows[0].ekr + "|" + rows[0].dbf, "         80.00|         85.00");
    EXPECT_EQ(rows[2].ekr + "|" + rows[2].dbf, "          0.05| 1234567890.12");
    EXPECT_EQ(rows[3].ekr + "|" + rows[3].dbf, "          3.00|          1.00");  // 14 wide, as its text is 12
    // The failure count after section 1, then the result waits.
    const auto said = f.said();
    EXPECT_NE(std::find(said.begin(), said.end(), "НЕОБХОДИМО ИСПРАВИТЬ ОШИБКИ В РАЗДЕЛЕ 1         4 | ВНИМАНИЕ !!!!  "),
              said.end())
        << testing::PrintToString(said);
    EXPECT_EQ(said.back(),
              "КОЛ-ВО ОБРАБОТАННЫХ ЛПУ:=          3 КОЛ-ВО ОШИБОК =           4 |   ВНИМАНИЕ !!!!(нажмите кл.Просмотр ошибок)");
    // Nothing of 02 enters the section 2 total: it has no such record.
    EXPECT_EQ(f.area(12).record(1).number("str_10_8"), Decimal(5100, 2));
    EXPECT_EQ(f.app().ohib_razd1, 1);
    EXPECT_EQ(f.app().ohib_razd2 + f.app().ohib_razd3, 0);
}

TEST(FundN1Total, WithoutFailuresTheCountClosesItself) {
    FundAtWork f;
    f.received(1, "01");
    f.received(1, "01");  // two records of one organisation: counted once
    f.received(2, "01");
    f.received(3, "01");
    ASSERT_TRUE(fund::build_n1_region_total(*f.session));
    EXPECT_EQ(f.area(23).record_count(), 0u);
    const platform::MessageBox last = f.ui.boxes().back();
    EXPECT_EQ(last.text + "|" + last.title, "КОЛ-ВО ОБРАБОТАННЫХ ЛПУ:=          1|ЗАПРОС ОБРАБОТАН УСПЕШНО");
    EXPECT_EQ(last.timeout_ms, 500);
    EXPECT_EQ(last.icon, platform::Icon::question);
    EXPECT_EQ(f.app().ohib_razd1, 0);
    EXPECT_EQ(f.ui.boxes().size(), 4u) << testing::PrintToString(f.said());
}

// Every stop comes before the first change: the register, the region total
// tables, ohib_oms and the working set stay byte for byte as they were.
TEST(FundN1Total, AStopLeavesEveryTableAsItWas) {
    struct Case {
        const char* what;
        std::function<void(FundAtWork&)> stored;
        std::string text, title;
    } cases[] = {
        {"an empty working set", [](FundAtWork&) {}, "ЗАПИСЕЙ ПО ДАННОМУ ПЕРИОДУ(РАЗДЕЛА №1) НЕТ !!!",
         "ВНИМАНИЕ !!!!! ЗАПРОС НЕ ОБРАБОТАН !(нажм.кл.)"},
        {"only another period", [](FundAtWork& f) { f.received_report("01", 100, "WW", "20194 12"); },
         "ЗАПИСЕЙ ПО ДАННОМУ ПЕРИОДУ(РАЗДЕЛА №1) НЕТ !!!", "ВНИМАНИЕ !!!!! ЗАПРОС НЕ ОБРАБОТАН !(нажм.кл.)"},
        {"a period of region totals alone", [](FundAtWork& f) { f.received_report("WW", 100, "WW"); },
         "ЗАПИСЕЙ ПО ДАННОМУ ПЕРИОДУ(РАЗДЕЛА №1) НЕТ !!!", "ВНИМАНИЕ !!!!! ЗАПРОС НЕ ОБРАБОТАН !(нажм.кл.)"},
        {"another period in section 1, its month alone blank",
         [](FundAtWork& f) {
             f.received_report("01", 100, "WW");
             f.received(1, "02", {}, "WW", "20201   ");
         },
         "SOS !!! В РАЗДЕЛЕ №1,С ДРУГИМИ ПАРАМЕТРАМИ ВВОДА:(месяц,кварт,год)=          1",
         "ВНИМАНИЕ ! НЕОБХОДИМО ПЕРЕВЕСТИ ДАННЫЕ ЗАПИСИ(с др. пар.) В АРХИВ ???"},
        {"no section 2",
         [](FundAtWork& f) {
             f.received(1, "01");
             f.received(3, "01");
         },
         "ЗАПИСЕЙ ПО ДАННОМУ ПЕРИОДУ(РАЗДЕЛА №2) НЕТ !!!", "ВНИМАНИЕ !!!!! ЗАПРОС НЕ ОБРАБОТАН !(нажм.кл.)"},
        {"section 3 of the region total alone",
         [](FundAtWork& f) {
             f.received(1, "01");
             f.received(2, "01");
             f.received(3, "WW");
         },
         "ЗАПИСЕЙ ПО ДАННОМУ ПЕРИОДУ(РАЗДЕЛА №3) НЕТ !!!", "ВНИМАНИЕ !!!!! ЗАПРОС НЕ ОБРАБОТАН ! (нажм.кл.)"},
        {"a sum beyond N(16,2)",
         [](FundAtWork& f) {
             f.received_report("01");
             f.received(2, "02", {{"str_19_9", 600000000000000}});
             f.received(2, "60", {{"str_19_9", 500000000000000}});
         },
         "СУММА НЕ ПОМЕЩАЕТСЯ В ПОЛЕ Стр.19.9", "ВНИМАНИЕ !!!!"},
    };
    for (const Case& c : cases) {
        FundAtWork f;
        c.stored(f);
        f.on_row("02");
        db::set_submission_mark(f.area(7), "0 ", "2020", "1 ", "1 ", {2020, 2, 1});
        f.area(7).flush();
        f.area(11).append_blank();
        f.area(11).replace("lpu_cod", "WW");
        f.area(23).append_blank();
        const auto before = f.tables();

        EXPECT_FALSE(fund::build_n1_region_total(*f.session)) << c.what;

        const platform::MessageBox b = f.ui.boxes().back();
        EXPECT_EQ(b.text, c.text) << c.what;
        EXPECT_EQ(b.title, c.title) << c.what;
        EXPECT_EQ(b.icon, platform::Icon::stop) << c.what;
        EXPECT_EQ(b.timeout_ms, 0) << c.what;
        EXPECT_TRUE(f.tables() == before) << c.what;
        EXPECT_EQ(f.mark("02"), "+|0 |20201 1 ") << c.what;
        EXPECT_TRUE(f.ui.opened().empty()) << c.what;
    }
}

// A section 1 record with a blank period is removed, and that is the run's
// only change; the next press goes through.
TEST(FundN1Total, ABlankPeriodInSection1IsRemovedAndTheRunEnds) {
    FundAtWork f;
    f.received_report("01");
    f.received(1, "02", {{"str_01_3", 700}}, "WW", "        ");
    f.received(1, "60", {{"str_01_3", 900}}, "WW", "        ");
    f.on_row("02");
    db::set_submission_mark(f.area(7), "0 ", "2020", "1 ", "1 ", {2020, 2, 1});
    f.area(7).flush();
    auto before = f.tables();

    EXPECT_FALSE(fund::build_n1_region_total(*f.session));

    EXPECT_EQ(f.said().back(), "SOS !!! В РАЗДЕЛЕ №1,ЕСТЬ ПУСТАЯ ЗАПИСЬ:(месяц,кварт,год)=          2 | "
                               "ВНИМАНИЕ ! ЗАПИСЬ УДАЛЕНА , ПОВТОРИТЕ ЗАПРОС");
    EXPECT_EQ(f.keys(14), std::vector<std::string>{"0120201 1 "});
    auto after = f.tables();
    before.erase("s_1_0.dbf");
    after.erase("s_1_0.dbf");
    EXPECT_TRUE(after == before);
    EXPECT_EQ(f.mark("02"), "+|0 |20201 1 ");

    f.ui.clear();
    EXPECT_TRUE(fund::build_n1_region_total(*f.session)) << testing::PrintToString(f.said());
    EXPECT_EQ(f.area(11).record(1).number("str_01_3"), Decimal(100, 2));
}

// Records of other periods in section 2 or 3: Yes to the first question
// ends the run with nothing changed; No and Yes deletes them, No and No
// keeps them out of the sums; either acts once every question is answered.
TEST(FundN1Total, OtherPeriodsOfSections2And3AreDeletedOrKeptOnlyOnceAllIsAnswered) {
    using platform::Answer;
    struct Case {
        const char* what;
        std::vector<Answer> answers;  // section 2's, then section 3's
        bool built;
        std::vector<std::string> s2, s3;  // what the working set keeps
        std::vector<std::string> said;    // the boxes from section 2's test on
    } cases[] = {
        {"Yes in section 2", {Answer::yes}, false, {"0120201 1 ", "0220194 12"}, {"0120201 1 ", "0220201 2 "},
         {"SOS !!! В РАЗДЕЛЕ №2, ВСЕГО ЗАПИСЕЙ =          2  ИЗ НИХ С ДРУГИМИ ПАРАМЕТРАМИ ВВОДА:(месяц,кварт,год)=          1 | "
          "ВНИМАНИЕ ! ПЕРЕВЕСТИ ДАННЫЕ ЗАПИСИ(с др. пар.) В АРХИВ ???",
          "ЗАПИСИ(с др. пар.) В КОЛ_ВЕ =          1 ДОЛЖНЫ БЫТЬ ПЕРЕВЕДЕНЫ В АРХИВ ! | "
          "ВНИМАНИЕ !!!ДЛЯ ЭТОГО ВОСПОЛЬЗУЙТЕСЬ КЛАВИШЕЙ 'В АРХИВ ЛПУ'(нажм.кл.)"}},
        {"No and Yes in section 2, then Yes in section 3", {Answer::no, Answer::yes, Answer::yes}, false,
         {"0120201 1 ", "0220194 12"}, {"0120201 1 ", "0220201 2 "}, {}},
        {"No and Yes, then No and No", {Answer::no, Answer::yes, Answer::no, Answer::no}, true, {"0120201 1 "},
         {"0120201 1 ", "0220201 2 "},
         {"SOS !!! В РАЗДЕЛЕ №2, ВСЕГО ЗАПИСЕЙ =          2  ИЗ НИХ С ДРУГИМИ ПАРАМЕТРАМИ ВВОДА:(месяц,кварт,год)=          1 | "
          "ВНИМАНИЕ ! ПЕРЕВЕСТИ ДАННЫЕ ЗАПИСИ(с др. пар.) В АРХИВ ???",
          "SOS !!! В РАЗДЕЛЕ №2, ВСЕГО ЗАПИСЕЙ =          2  ИЗ НИХ С ДРУГИМИ ПАРАМЕТРАМИ ВВОДА:(месяц,кварт,год)=          1 | "
          "ВНИМАНИЕ ! УДАЛИТЬ ДАННЫЕ ЗАПИСИ(с др. пар.) ВООБЩЕ ???",
          "SOS !!! В РАЗДЕЛЕ №3, ВСЕГО ЗАПИСЕЙ =          2  ИЗ НИХ С ДРУГИМИ ПАРАМЕТРАМИ ВВОДА:(месяц,кварт,год)=          1 | "
          "ВНИМАНИЕ ! ПЕРЕВЕСТИ ДАННЫЕ ЗАПИСИ(с др. пар.) В АРХИВ ???",
          "SOS !!! В РАЗДЕЛЕ №3, ВСЕГО ЗАПИСЕЙ =          2  ИЗ НИХ С ДРУГИМИ ПАРАМЕТРАМИ ВВОДА:(месяц,кварт,год)=          1 | "
          "ВНИМАНИЕ ! УДАЛИТЬ ДАННЫЕ ЗАПИСИ(с др. пар.) ВООБЩЕ ???",
          "ЗАПИСИ(с др. пар.) В КОЛ_ВЕ =          1 НЕ УДАЛЕНЫ С БД(РАЗДЕЛ №3) ! | ВНИМАНИЕ !!(нажм.кл.)",
          "ЗАПИСИ(с др. пар.) В КОЛ_ВЕ =          1 УДАЛЕНЫ С БД(РАЗДЕЛ №2) ! | ВНИМАНИЕ !!(нажм.кл.)"}},
    };
    for (const Case& c : cases) {
        FundAtWork f;
        f.received_report("01", 100, "WW");
        f.received(2, "02", {{"str_11_4", 5000}}, "WW", "20194 12");
        f.received(3, "02", {{"str_22_4", 7000}}, "WW", "20201 2 ");
        f.ui.answer_next(Answer::ok);  // section 1's count
        for (Answer a : c.answers) f.ui.answer_next(a);
        const auto before = f.tables();

        EXPECT_EQ(fund::build_n1_region_total(*f.session), c.built) << c.what;

        EXPECT_EQ(f.keys(15), c.s2) << c.what;
        EXPECT_EQ(f.keys(17), c.s3) << c.what;
        if (!c.built) {
            EXPECT_TRUE(f.tables() == before) << c.what;
        }
        auto said = f.said();
        if (!c.said.empty()) {
            ASSERT_GE(said.size(), 1 + c.said.size()) << c.what;
            EXPECT_EQ(std::vector<std::string>(said.begin() + 1, said.begin() + 1 + std::ptrdiff_t(c.said.size())), c.said)
                << c.what;
        }
        if (c.built) {
            // Only the period's records are summed.
            EXPECT_EQ(sum_of(f, 12, "str_11_4"), "1.00");
            EXPECT_EQ(sum_of(f, 13, "str_22_4"), "1.00");
        }
        for (const platform::MessageBox& b : f.ui.boxes())
            if (b.buttons == platform::Buttons::yes_no) {
                EXPECT_TRUE(b.default_no) << c.what;
                EXPECT_EQ(b.icon, platform::Icon::stop) << c.what;
            }
    }
}

TEST(FundN1Total, TheThreeControlsAreTheSectionScreensOnesWithTheirTexts) {
    const auto& checks = fund::cross_section_controls();
    ASSERT_EQ(checks.size(), 3u);
    EXPECT_EQ(checks[0].prefix + "|" + checks[0].middle + "|" + checks[0].difference_label,
              "Стр.10.8+15.8=| не <> 06.3+07a.3-07b.3-07.3=| разн.=");
    EXPECT_EQ(checks[1].prefix + "|" + checks[1].middle + "|" + checks[1].difference_label,
              "Стр.21.8+26.8= | не <> стр.08.3-09.3 = | разн.= ");
    EXPECT_EQ(checks[2].prefix + "|" + checks[2].middle + "|" + checks[2].difference_label,
              "Стр.01.3+04.3+01а_3-01б.3=| не <> стр.06.3+07a.3-07b.3-07.3=| разн.=");
    EXPECT_EQ(checks[2].text_width, 12);
    // Their lengths in characters: 92, 88 and 102.
    auto chars = [](const sections::Check& c) {
        const std::string t = c.prefix + c.middle + c.difference_label;
        std::size_t n = 0;
        for (unsigned char ch : t) n += (ch & 0xC0) != 0x80;
        return n + 3 * std::size_t(c.text_width);
    };
    EXPECT_EQ(chars(checks[0]), 92u);
    EXPECT_EQ(chars(checks[1]), 88u);
    EXPECT_EQ(chars(checks[2]), 102u);
}

// The region total's screen opened on an empty working table shows blanks
// and stores nothing: no record with a blank key enters the working set.
TEST(FundN1Total, ItsScreenOnAnEmptyTotalStoresNothing) {
    FundAtWork f;
    auto* screen = f.open("form_lpu_01smo_146");
    ASSERT_NE(screen, nullptr);
    Edition::escape(*screen);
    EXPECT_EQ(f.area(14).record_count(), 0u);
    const auto said = f.box_texts();
    EXPECT_NE(std::find(said.begin(), said.end(), "ЗАПИСЬ С НЕЗАПОЛНЕННЫМ КОДОМ ЛПУ ИЛИ ПЕРИОДОМ НЕ СОХРАНЯЕТСЯ !!!"),
              said.end())
        << testing::PrintToString(said);
}
