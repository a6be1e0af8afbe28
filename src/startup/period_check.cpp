/*
 * Checks the period typed in a main window and keeps the session's copies of it. The fields god0,
 * kvart0 and mes0 hold the current period, while god00, kvart00 and mes00 hold what was typed.
 * Button handlers go through check_period, which copies the boxes, tests the typed copy and may
 * then let the system-date rule overwrite the current period. warn_period runs the same tests but
 * still goes on to name the month. The tests share failed_check, which only picks a message and
 * leaves showing it to its caller.
 */
#include "period_check.h"

#include <algorithm>

#include "db/keys.h"
#include "platform/date_texts.h"
#include "xbase/decimal.h"
#include "xbase/error.h"
#include "xbase/text.h"

namespace startup {
namespace {

using xbase::Decimal;

const char* const attention = "ВНИМАНИЕ !!!!!";

// A text that val rejects becomes zero, which the checks below already treat as a wrong year,
// quarter or month, so no exception reaches a handler.
Decimal value(const std::string& text) {
    try {
        return xbase::val(text);
    } catch (const xbase::Error&) {
        return Decimal();  // too long to be a period
    }
}

std::string first(const std::string& text, std::size_t n) { return text.substr(0, std::min(n, text.size())); }

// A text of digits alone, of value 1 to `top`, as a key holds it.
std::string normalised(const std::string& text, int top) {
    const std::string t = xbase::trim(text);
    // Text that is not one or two digits goes back unchanged, so the later checks judge what was
    // typed. With top 12, "07" becomes "7 " while "13" stays "13". The length limit also keeps
    // std::stoi from overflowing.
    if (t.empty() || t.size() > 2 || t.find_first_not_of("0123456789") != std::string::npos) return text;
    const int v = std::stoi(t);
    return v >= 1 && v <= top ? db::fixed(std::to_string(v), 2) : text;
}

void stop(Session& s, const char* text, const std::string& title = attention) {
    s.ui.message_box({text, title, platform::Icon::stop});
}

// The first failing check of the four on a year, quarter and month text, or
// nullptr.
const char* failed_check(const std::string& god, const std::string& kvart_text, const std::string& mes_text,
                         int lower_bound, bool negative_month_fails) {
    const Decimal year = value(god), kvart = value(kvart_text), mes = value(mes_text);
    if (year.is_zero() || year < Decimal::integer(lower_bound)) return "Неправильно задан год:";
    if (kvart.is_zero() || kvart > Decimal::integer(4)) return "Неправильно задан квартал:";
    // The flag decides the message, not the result: month -1 is reported as a wrong month with it,
    // and without it falls through to the month-quarter mismatch.
    if (mes.is_zero() || mes > Decimal::integer(12) || (negative_month_fails && mes.negative()))
        return "Неправильно задан месяц:";
    // Quarter q covers months 3q - 2 to 3q: quarter 3 accepts 7, 8 and 9, and month 10 is a
    // mismatch. A negative or fractional quarter passes the range test above but equals no q, so
    // it ends as a mismatch too.
    for (int q = 1; q <= 4; ++q)
        if (kvart == Decimal::integer(q))
            for (int m = 3 * q - 2; m <= 3 * q; ++m)
                if (mes == Decimal::integer(m)) return nullptr;
    return "Неправильно задано соответствие месяц-квартал:";
}

}  // namespace

// The current period is cut to key width before it is normalised, the typed copy is not. A month
// typed as "012" gives mes0 "1 " but leaves mes00 "012", and the typed checks look at the latter.
void copy_period_boxes(Session& s, const PeriodBoxes& b) {
    startup::AppState& a = s.app;
    a.god0 = first(b.god, 4);
    a.mes0 = normalised(first(b.mes, 2), 12);
    a.kvart0 = normalised(first(b.kvart, 2), 4);
    // The typed copy takes the same form: the fund's loader compares a
    // package's period with it.
    a.mes00 = normalised(b.mes, 12);
    a.god00 = b.god;
    a.kvart00 = normalised(b.kvart, 4);
}

bool typed_period_checks(Session& s, int first_year) {
    if (const char* failure = failed_check(s.app.god00, s.app.kvart00, s.app.mes00, first_year, false)) {
        stop(s, failure);
        return false;
    }
    return true;
}

bool current_period_checks(Session& s, int lower_bound) {
    if (const char* failure = failed_check(s.app.god0, s.app.kvart0, s.app.mes0, lower_bound, false)) {
        stop(s, failure);
        return false;
    }
    return true;
}

bool system_date_rule(Session& s, const std::string& typed_month) {
    const int year = s.config.reporting_year;
    const xbase::Date today = s.clock.today();
    const std::string year_text = std::to_string(year) + " год";
    if (today.year != year) {
        s.ui.message_box({"Неправильно задан период РАСЧЕТА(систем.дата):(расчет должен быть " + year_text + " ",
                          std::string(attention) + "Системная Дата = " + platform::date_text(today, s.dates),
                          platform::Icon::stop});
        return false;
    }
    startup::AppState& a = s.app;
    const std::string months[] = {"1 ", "2 ", "3 ", "4 ", "5 ", "6 ", "7 ", "8 ", "9 ", "10", "11", "12"};
    // Compared as text, blank included: "7 " is in the list, "7" and "07" are not.
    if (std::find(std::begin(months), std::end(months), typed_month) == std::end(months)) {
        s.ui.message_box({"Неправильно задан период РАСЧЕТА:(расчет должен быть " + year_text + "(1,2,3,4,5...12-ZZZ) ",
                          std::string(attention) + " ", platform::Icon::stop});
        return false;
    }
    const int month = today.month == 1 ? 12 : today.month - 1;
    // The list starts at January, hence the - 1. In January the expected text is "12", and the
    // period set below is quarter 4 of the year before.
    if (typed_month != months[month - 1]) {
        stop(s, "Неправильно задано соответствие месяц-квартал:");
        return false;
    }
    // Reached only after the three tests, so a refusal changes no field here. The typed copy keeps
    // its own values.
    a.god0 = std::to_string(today.month == 1 ? year - 1 : year);
    a.kvart0 = db::fixed(std::to_string((month - 1) / 3 + 1), 2);
    a.mes0 = months[month - 1];
    return true;
}

// Cuts the boxes as copy_period_boxes does but writes nothing to the session. A month typed as
// "0012" counts as zero, since only "00" is looked at.
bool zero_in_period(const PeriodBoxes& b) {
    return value(first(b.god, 4)).is_zero() || value(first(b.kvart, 2)).is_zero() || value(first(b.mes, 2)).is_zero();
}

void zero_box(Session& s, platform::Icon icon) {
    s.ui.message_box({"Правильно введите год,квартал,месяц", "Пустое значение", icon});
}

bool zero_test(Session& s, const PeriodBoxes& b, platform::Icon icon) {
    if (!zero_in_period(b)) return true;
    zero_box(s, icon);
    return false;
}

bool check_period(Session& s, const PeriodBoxes& boxes, std::optional<int> lower_bound, bool date_rule) {
    // The copy comes first because the checks read the session, so a refused period stays there as
    // well. Without a bound the four checks are skipped.
    copy_period_boxes(s, boxes);
    if (lower_bound && !typed_period_checks(s, *lower_bound)) return false;
    // Hands over the month as it stands in the box, not the normalised mes0.
    return !date_rule || system_date_rule(s, boxes.mes);
}

bool warn_period(Session& s, const PeriodBoxes& boxes, int lower_bound) {
    copy_period_boxes(s, boxes);
    const char* failure = failed_check(s.app.god00, s.app.kvart00, s.app.mes00, lower_bound, true);
    if (failure) stop(s, failure);
    // Runs after a failure too, so the name follows the boxes even when the period is wrong.
    update_month_name(s, boxes);
    return !failure;
}

// Also rewrites mes0 and god0 from the boxes; the quarter and the typed copy stay as they are.
void update_month_name(Session& s, const PeriodBoxes& b) {
    startup::AppState& a = s.app;
    a.mes0 = normalised(first(b.mes, 2), 12);
    a.god0 = first(b.god, 4);
    const Decimal mes = value(a.mes0), god = value(a.god0);
    // Scale 0 means a whole number, so units() below is the month itself. The year limits keep to
    // four digits, and outside them the name is a single blank.
    const bool date = mes.scale() == 0 && god.scale() == 0 && mes >= Decimal::integer(1) && mes <= Decimal::integer(12) &&
                      god >= Decimal::integer(1) && god <= Decimal::integer(9999);
    a.mes_2008 = date ? platform::month_name(int(mes.units())) : " ";
}

}  // namespace startup
