// The form 14-Ф day on the real Qt screen layer (offscreen, 1366x768), over
// two installations, the organisation's and the fund's, the package being
// the only thing that passes between them.
#include "registration.h"

#include "demo_figures.h"
#include "demo_install.h"
#include "platform/qt_answers.h"
#include "platform/qt_person.h"
#include "platform/qt_ui.h"
#include "startup/frame.h"
#include "xbase/scratch.h"
#include "xbase/text.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <map>

namespace {

namespace fs = std::filesystem;
using tools::DemoSite;
using xbase::Decimal;
using Strings = std::vector<std::string>;

// Takes the amount in hundredths, so cents(7777) is 77.77 and compares exactly with a stored cell.
Decimal cents(std::int64_t c) { return Decimal(c, 2); }

// The caption must match in full, leading spaces included, and the first match wins. A missing one
// records a failure without ending the test, and gives null.
QPushButton* button(platform::Form& w, const char* caption) {
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == QString::fromUtf8(caption)) return b;
    ADD_FAILURE() << "no button " << caption;
    return nullptr;
}

// A value typed into a box as a person types it over what it shows (a click
// into the box that has the focus selects nothing), then Tab.
void type(platform::Form& w, const char* box, const std::string& text) {
    click(w, w.box(box));
    // The keys go to the window, which hands them to the box that has the focus, hence the click
    // first. Ctrl+A selects the old text, so the first character typed replaces it.
    QTest::keyClick(w.windowHandle(), Qt::Key_A, Qt::ControlModifier);
    for (char c : text) QTest::keyClick(w.windowHandle(), c);
    key(w, Qt::Key_Tab);
}

// The login: Latin codes typed, the fund's Cyrillic one put in.
void log_in(platform::Form& login, const std::string& code, const std::string& password) {
    // A Cyrillic letter in UTF-8 starts with a byte above 127, negative in a signed char: "ТФОМС"
    // starts with 0xD0, which is -48, while the L of "LPU001" is 76. The keystroke loop in type()
    // sends single bytes, so such a code is set as text instead. The code must not be empty.
    if (code.front() < 0) login.box("login")->setText(QString::fromStdString(code));
    else type(login, "login", code);
    type(login, "password", password);
    click(login, login.button("ok"));
}

// Compares whole texts, so padding and leading spaces count. It finds a text shown at any moment
// since the last answers.clear(), so a step that waits for a fresh message needs the older ones
// cleared first.
bool said(const QtAnswers& a, const std::string& text) {
    return std::find(a.boxes().begin(), a.boxes().end(), text) != a.boxes().end();
}

// A run of the form 14-Ф edition on an installation, a person at its screen.
struct Edition {
    platform::QtUi& qt;
    // Members are built in the order declared: the session takes the clock, and the person's
    // callback uses the session, so this order has to stay. The date is the one demo_period() gets
    // in the first test, which lets the period on the screen be compared with it.
    platform::FixedClock clock{{xbase::system_date(), 9, 0, 0}};
    startup::Session x;
    Person person;
    // The person's callback holds `this`, so an Edition has to stay where it was built.
    // Registration belongs here because the steps are queued on a built Edition and run_edition()
    // comes last.
    Edition(platform::QtUi& ui, const fs::path& installation)
        : qt(ui), x(ui, clock, startup::Folders::under(installation, "bd_f14_bux"), *startup::find_edition("pr_oms_smo_foms")),
          person([this] { give_up(x, qt); }) {
        register_everything(x);
    }
    // The session is still whole here, as members are destroyed after this body. Windows go first
    // and the tables are closed after them; a later Edition may open the same installation again.
    ~Edition() {
        for (platform::Window* w : x.windows.open_windows()) delete w;
        x.areas.close_all();
    }
    // Null unless the named form is the active one. The steps test this before they do anything,
    // so a step that returns false has changed nothing and can be tried again.
    platform::Form* form(const char* name) { return active_form(x, name); }
    // The area must have a table open in it, since the pointer is dereferenced unchecked.
    xbase::Table& area(int n) { return *x.areas.table(n); }
    // The records of a table as bytes, in record order.
    std::vector<std::string> records(int n) {
        xbase::Table& t = area(n);
        t.commit();
        std::vector<std::string> out;
        // Record numbers start at 1 and the count is included. Each string is built with an
        // explicit length, so zero bytes inside a record do not cut it short.
        for (std::uint32_t r = 1; r <= t.record_count(); ++r) out.emplace_back(t.record(r).bytes(), t.header().record_length);
        return out;
    }
    // The records of a section table as their values: the fields' texts, a
    // cell's number (a blank one reads as zero, as the moves copy it).
    std::vector<std::string> values(int n) {
        xbase::Table& t = area(n);
        t.commit();
        std::vector<std::string> out;
        for (std::uint32_t r = 1; r <= t.record_count(); ++r) {
            // Rescaling to the field's own decimals gives equal numbers equal texts, and the bar
            // keeps neighbouring fields apart: "1|23|" is not "12|3|". A comparison of raw bytes
            // would tell a blank cell from a zero one, which this one must not do.
            const xbase::Record rec = t.record(r);
            std::string v;
            for (const xbase::FieldDescriptor& f : t.header().fields)
                v += (f.type == 'N' ? rec.number(f.name).rescaled(f.decimals).to_string() : rec.text(f.name)) + "|";
            out.push_back(v);
        }
        return out;
    }
    // The first record of `code` in an area, found on its record order.
    std::optional<xbase::Record> record_of(int n, const std::string& code) {
        // Gives an empty optional when no record has the code. Callers that use the result
        // directly rely on the record being there.
        xbase::Table& t = area(n);
        for (std::uint32_t r = 1; r <= t.record_count(); ++r)
            if (t.record(r).text("lpu_cod") == code) return t.record(r);
        return std::nullopt;
    }
};

// Every cell of the region total in area `total` is the sum of the
// organisations' records in `stores`.
void totals_are_exact(Edition& r, int total, int stores, int section) {
    // A failed ASSERT leaves only this function, and the calling step goes on; gtest also requires
    // the function to return void for it.
    const auto wt = r.record_of(total, "WW");
    ASSERT_TRUE(wt) << section;
    for (const db::Cell& c : db::section_layout(db::Form::f14, section).cells()) {
        Decimal sum(0, 2);
        xbase::Table& s = r.area(stores);
        // Skipping "WW" lets `total` and `stores` be the same area, as in the archive, and keeps a
        // stored total from being counted twice.
        for (std::uint32_t n = 1; n <= s.record_count(); ++n)
            if (s.record(n).text("lpu_cod") != "WW") sum = sum + s.record(n).number(c.name);
        EXPECT_EQ(wt->number(c.name), sum) << section << " " << c.name;
    }
}

// From section 2, which has just opened: its cells typed, on to section 3,
// its cells typed and Esc, back from section 2, then section 1's Esc.
using Typed = std::vector<std::pair<const char*, const char*>>;
// This only queues four steps, which run later inside run_edition(). The cell lists are therefore
// captured by value, while the edition and the answers are references and must outlive the run.
// With the lists left empty the sheets are just walked through.
void through_the_sheets(Person& p, Edition& r, QtAnswers& answers, Typed two_cells = {}, Typed three_cells = {}) {
    p.then([&r, two_cells] {
        platform::Form* two = r.form("form_n14_02");
        if (!two) return false;
        for (const auto& [box, text] : two_cells) type(*two, box, text);
        click(*two, button(*two, " >>>>> Лист"));
        return true;
    });
    p.then([&r, three_cells] {
        platform::Form* three = r.form("form_n14_03");
        if (!three) return false;
        for (const auto& [box, text] : three_cells) type(*three, box, text);
        key(*three, Qt::Key_Escape);
        return true;
    });
    p.then([&r] {
        platform::Form* two = r.form("form_n14_02");
        // Section 3 must have gone as well, so that the click cannot land while it is still
        // closing.
        if (!two || r.form("form_n14_03")) return false;
        click(*two, button(*two, " <<<<< Лист"));
        return true;
    });
    p.then([&r, &answers] {
        platform::Form* one = r.form("form_lpu_01_kop");
        if (!one || r.form("form_n14_02")) return false;
        // Cleared just before the Esc that ends section 1, so the caller's next step sees only the
        // messages this closing brings, not those of an earlier failed check.
        answers.clear();
        key(*one, Qt::Key_Escape);
        return true;
    });
}

}  // namespace

TEST(Form14Day, AnOrganisationsReportReachesTheFundsArchive) {
    Scratch scratch;
    const fs::path own = scratch.dir / "f14_lpu", fund = scratch.dir / "f14_fund", carried = fund / "packages";
    tools::make_demo_site(own, DemoSite::f14_organisation);
    tools::make_demo_site(fund, DemoSite::f14_fund);
    const db::Period period = tools::demo_period(xbase::system_date());
    platform::QtUi qt;
    QtAnswers answers;

    // The organisation: "РАСЧЕТ", section 1 typed and failing, mended, the
    // sheets typed and stored, section 1 passing and stored, the unload.
    {
        // The block ends this Edition, closing its windows and tables, before the fund's one is
        // built.
        Edition r(qt, own);
        Person& p = r.person;
        p.then([&] {
            platform::Form* login = r.form("PassIn_f14_tfoms");
            if (!login) return false;
            log_in(*login, "LPU001", "demo-lpu-001");
            return true;
        });
        p.then([&] {
            platform::Form* main = r.form("oms_smo_0");
            if (!main) return false;
            EXPECT_EQ(main->box("naim0")->text().toStdString(), "ГБУЗ «Городская поликлиника № 1»");
            EXPECT_EQ(main->box("mes0")->text().toStdString(), period.mes);
            click(*main, main->button("raschet"));
            return true;
        });
        p.then([&] {
            platform::Form* one = r.form("form_lpu_01_kop");
            if (!one) return false;
            // This figure alone makes section 1 fail its check, so the Esc below brings the error
            // message instead of the main window.
            type(*one, "str_09_3", "200100.00");
            key(*one, Qt::Key_Escape);
            return true;
        });
        p.then([&] {
            platform::Form* one = r.form("form_lpu_01_kop");
            // The form has the same name before and after the failed check, so the message is what
            // shows that the Esc has been dealt with.
            if (!one || !said(answers, "НЕОБХОДИМО ИСПРАВИТЬ ОШИБКИ В РАЗДЕЛЕ 1         1")) return false;
            // Changing this second cell is enough to mend the section; the first keeps its new
            // value, and both are looked for in the table after the run.
            type(*one, "str_11_3", "39900.00");
            click(*one, button(*one, " >>>>> Лист"));
            return true;
        });
        through_the_sheets(p, r, answers, {{"str_20_5", "77.77"}}, {{"str_60_7", "88.88"}});
        p.then([&] {
            if (r.form("form_lpu_01_kop")) return false;
            platform::Form* main = r.form("oms_smo_0");
            EXPECT_TRUE(said(answers, "КОНТРОЛЬНАЯ ПРОВЕРКА ПРОВЕДЕНА, ОШИБОК НЕТ !")) << testing::PrintToString(answers.boxes());
            // The folder is queued before the click because the click is what asks for it.
            answers.choose_next(carried);
            click(*main, main->button("unload"));
            return true;
        });
        p.then([&] {
            platform::Form* main = r.form("oms_smo_0");
            if (!main || !said(answers, "ЗАПРОС ОБРАБОТАН УСПЕШНО:")) return false;
            click(*main, main->button("exit"));
            return true;
        });
        // The steps queued above are carried out here. done() then tells a script that reached its
        // end from one that stopped half way.
        startup::run_edition(r.x);
        EXPECT_TRUE(p.done()) << testing::PrintToString(answers.boxes());
        EXPECT_EQ(answers.boxes().back(), "ВЫХОД ИЗ МАКЕТА!!!");
        // Areas 4, 5 and 6 hold sections 1, 2 and 3. They can still be read after the run because
        // the tables are closed only by the Edition's destructor. The typed 200100.00 is 20010000
        // hundredths.
        EXPECT_EQ(r.record_of(4, "01")->number("str_09_3"), cents(20010000));
        EXPECT_EQ(r.record_of(4, "01")->number("str_11_3"), cents(3990000));
        EXPECT_EQ(r.record_of(5, "01")->number("str_20_5"), cents(7777));
        EXPECT_EQ(r.record_of(6, "01")->number("str_60_7"), cents(8888));
    }
    // An ASSERT, since without the package the fund's half has nothing to load.
    ASSERT_TRUE(fs::exists(carried / "OMS_088_01.ZIP"));

    // The fund: both packages loaded and written (No first, the window
    // again, then Yes), the region total formed, viewed on all its sheets
    // and stored, the period into the archive and back, the total unloaded.
    answers.clear();
    Edition r(qt, fund);
    Person& p = r.person;
    // The main window last acted on. The window that replaces it has the same name, so steps
    // compare pointers to wait for the new one. QPointer turns null when its form is deleted, so a
    // new form at the same address is not taken for the old one.
    QPointer<platform::Form> last;
    // Snapshots by area number, taken before the period is archived and compared after it is
    // brought back. The steps refer to it, so it must live until the run ends.
    std::map<int, std::vector<std::string>> before;
    const fs::path out = scratch.dir / "out";
    fs::create_directories(out);
    // Loads a package and presses "ЗАПИСЬ В БД ТФОМС" with `yes`; the
    // window that opens again takes the next step.
    auto load_and_write = [&](const char* package, bool yes) {
        // `package` is captured by value because the step runs after this lambda has returned,
        // when its parameters are gone.
        p.then([&r, &answers, &last, &carried, package] {
            platform::Form* main = r.form("oms_smo_foms");
            if (!main || main == last) return false;
            answers.choose_next(carried / package);
            click(*main, main->button("Command6"));
            return true;
        });
        p.then([&r, &answers, &last, yes] {
            platform::Form* main = r.form("oms_smo_foms");
            if (!main || !said(answers, "  ЗАПРОС ОБРАБОТАН  ")) return false;
            // Leaves only the messages of the writing for the next step to check. The answer and
            // `last` are also set before the click, which may already open the next window.
            answers.clear();
            if (yes) answers.yes_next();
            last = main;
            click(*main, main->button("Command7"));
            return true;
        });
    };
    p.then([&] {
        platform::Form* login = r.form("PassIn_f14_tfoms");
        if (!login) return false;
        log_in(*login, "ТФОМС", "12345");
        return true;
    });
    load_and_write("OMS_088_01.ZIP", false);
    p.then([&] {
        platform::Form* main = r.form("oms_smo_foms");
        if (!main || main == last) return false;
        EXPECT_TRUE(said(answers, " ДАННОЕ ЛПУ НЕ ВВЕДЕНО В БД ТФОМС")) << testing::PrintToString(answers.boxes());
        // The refused question must have stored nothing; the same package is then written with
        // Yes.
        EXPECT_EQ(r.area(4).record_count(), 0u);
        answers.clear();
        answers.yes_next();
        last = main;
        click(*main, main->button("Command7"));  // the report is still loaded
        return true;
    });
    // This package is not made by the test: it comes with the fund's demo site.
    load_and_write("OMS_088_02.ZIP", true);
    p.then([&] {
        platform::Form* main = r.form("oms_smo_foms");
        if (!main || main == last) return false;
        EXPECT_EQ(r.area(4).record_count(), 2u);
        answers.clear();
        click(*main, main->button("Command1"));
        return true;
    });
    p.then([&] {
        platform::Form* one = r.form("form_lpu_01_kop");
        if (!one) return false;
        EXPECT_TRUE(said(answers, "КОЛ-ВО ОБРАБОТАННЫХ ЛПУ:=          2")) << testing::PrintToString(answers.boxes());
        // Section n has its total in area n and the organisations' records in area 3 + n, so
        // section 1 compares area 1 with area 4.
        for (int n = 1; n <= 3; ++n) totals_are_exact(r, n, 3 + n, n);
        EXPECT_EQ(one->box("lpu_cod")->text().toStdString(), "WW");
        click(*one, button(*one, " >>>>> Лист"));
        return true;
    });
    through_the_sheets(p, r, answers);
    p.then([&] {
        platform::Form* main = r.form("oms_smo_foms");
        if (!main || r.form("form_lpu_01_kop")) return false;
        EXPECT_TRUE(said(answers, "КОНТРОЛЬНАЯ ПРОВЕРКА ПРОВЕДЕНА, ОШИБОК НЕТ !")) << testing::PrintToString(answers.boxes());
        for (int n : {4, 5, 6}) EXPECT_EQ(r.area(n).record_count(), 3u) << n;  // 01, 02 and the stored total
        // The sections are kept as values, since a blank cell may come back as zero; areas 7 and
        // 23 must return byte for byte.
        for (int n : {4, 5, 6}) before[n] = r.values(n);
        for (int n : {7, 23}) before[n] = r.records(n);
        click(*main, main->button("Command29"));
        return true;
    });
    p.then([&] {
        platform::Form* main = r.form("oms_smo_foms");
        // Records in area 8 show that the archiving has run. Sections 1 to 3 are archived in areas
        // 8 to 10, each with the two organisations and the total.
        if (!main || r.area(8).record_count() == 0) return false;
        for (int n : {4, 5, 6}) EXPECT_EQ(r.area(n).record_count(), 0u) << n;
        for (int n = 1; n <= 3; ++n) {
            EXPECT_EQ(r.area(7 + n).record_count(), 3u) << n;
            // One area serves as both arguments here, as the archive keeps the total among the
            // organisations' records.
            totals_are_exact(r, 7 + n, 7 + n, n);
        }
        click(*main, main->button("Command30"));
        return true;
    });
    p.then([&] {
        platform::Form* main = r.form("oms_smo_foms");
        if (!main || r.area(4).record_count() == 0) return false;
        for (int n : {4, 5, 6}) EXPECT_EQ(r.values(n), before[n]) << n;
        for (int n : {7, 23}) EXPECT_EQ(r.records(n), before[n]) << n;
        // Bringing the period back copies it: the archive keeps its three records.
        for (int n : {8, 9, 10}) EXPECT_EQ(r.records(n).size(), 3u) << n;
        answers.choose_next(out);
        click(*main, main->button("unload"));
        return true;
    });
    p.then([&] {
        platform::Form* main = r.form("oms_smo_foms");
        // The finished file, not a message, is the signal to leave.
        if (!main || !fs::exists(out / "OMS_088_WW.ZIP")) return false;
        click(*main, main->button("Command2"));
        return true;
    });
    startup::run_edition(r.x);
    EXPECT_TRUE(p.done()) << testing::PrintToString(answers.boxes());
    EXPECT_EQ(answers.boxes().back(), "ВЫХОД ИЗ МАКЕТА!!!");
}

// What is refused on the screen: another organisation's package at the
// organisation's reload, a report whose code the fund's register lacks at
// "ЗАПИСЬ В БД ТФОМС", a wrong password and a closed login; each run ends
// after the farewell.
TEST(Form14Day, WhatTheScreensRefuse) {
    Scratch scratch;
    const fs::path own = scratch.dir / "f14_lpu", fund = scratch.dir / "f14_fund";
    tools::make_demo_site(own, DemoSite::f14_organisation);
    tools::make_demo_site(fund, DemoSite::f14_fund);
    const fs::path other = fund / "packages" / "OMS_088_02.ZIP";
    platform::QtUi qt;
    QtAnswers answers;
    {
        Edition r(qt, own);
        r.person.then([&] {
            platform::Form* login = r.form("PassIn_f14_tfoms");
            if (!login) return false;
            log_in(*login, "LPU001", "demo-lpu-001");
            return true;
        });
        r.person.then([&] {
            platform::Form* main = r.form("oms_smo_0");
            if (!main) return false;
            answers.choose_next(other);
            click(*main, main->button("load"));
            return true;
        });
        r.person.then([&] {
            platform::Form* main = r.form("oms_smo_0");
            // Waits for two messages by count alone; the wording of the refusal is checked after
            // the run.
            if (!main || answers.boxes().size() < 2) return false;
            click(*main, main->button("exit"));
            return true;
        });
        startup::run_edition(r.x);
        EXPECT_TRUE(r.person.done());
        EXPECT_TRUE(said(answers, " эти файлы не от ЛПУ, (д.б. формат OMS_088_01.ZIP)OMS_088_02.ZIP"))
            << testing::PrintToString(answers.boxes());
        // The organisation's own report is still its only record, so the refused package added
        // none.
        EXPECT_EQ(r.area(4).record_count(), 1u);
    }
    {
        answers.clear();
        // The fund's register without organisation 02.
        {
            // The table is opened exclusively and closed before the Edition below opens the
            // installation.
            xbase::Environment env;
            auto reg = xbase::Table::open(fund / "bd_f14_bux" / "f14_f_lpu.dbf", env, {xbase::OpenMode::exclusive});
            for (std::uint32_t n = 1; n <= reg->record_count(); ++n) {
                reg->go_to(n);
                // The code is replaced rather than the record deleted, so the register keeps its
                // length and only the lookup of 02 fails.
                if (reg->text("lpu_cod") == "02") reg->replace("lpu_cod", "77");
            }
            reg->close();
        }
        Edition r(qt, fund);
        r.person.then([&] {
            platform::Form* login = r.form("PassIn_f14_tfoms");
            if (!login) return false;
            log_in(*login, "ТФОМС", "12345");
            return true;
        });
        r.person.then([&] {
            platform::Form* main = r.form("oms_smo_foms");
            if (!main) return false;
            answers.choose_next(other);
            click(*main, main->button("Command6"));
            return true;
        });
        r.person.then([&] {
            platform::Form* main = r.form("oms_smo_foms");
            // Loading the package succeeds; the unknown code is refused only when it is to be
            // written.
            if (!main || !said(answers, "  ЗАПРОС ОБРАБОТАН  ")) return false;
            click(*main, main->button("Command7"));
            return true;
        });
        r.person.then([&] {
            platform::Form* main = r.form("oms_smo_foms");
            if (!main || !said(answers, "КОДА ЛПУ НЕТ В СПИСКЕ ЛПУ : 02")) return false;
            click(*main, main->button("Command2"));
            return true;
        });
        startup::run_edition(r.x);
        EXPECT_TRUE(r.person.done()) << testing::PrintToString(answers.boxes());
        EXPECT_EQ(r.area(4).record_count(), 0u);
    }
    {
        answers.clear();
        Edition r(qt, fund);
        r.person.then([&] {
            platform::Form* login = r.form("PassIn_f14_tfoms");
            if (!login) return false;
            log_in(*login, "ТФОМС", "54321");
            return true;
        });
        startup::run_edition(r.x);
        // The whole list is compared, so any further message would fail the test too.
        EXPECT_EQ(answers.boxes(), (Strings{"Пароль или имя пользователя не зарегистрировано !", "ВЫХОД ИЗ МАКЕТА!!!"}));
    }
    {
        answers.clear();
        Edition r(qt, own);
        r.person.then([&] {
            platform::Form* login = r.form("PassIn_f14_tfoms");
            if (!login) return false;
            login->close();
            return true;
        });
        startup::run_edition(r.x);
        EXPECT_EQ(answers.boxes(), Strings{"ВЫХОД ИЗ МАКЕТА!!!"});
        // Checked before the Edition's destructor, which would delete any window left and hide it.
        EXPECT_TRUE(r.x.windows.open_windows().empty());
    }
}
