/*
 * Sets the session's reporting period and words its caption. A fixed edition takes quarter and
 * month from the configuration; the others take the month before the system date, provided the
 * system year is the reporting year. The year and month are settled before the caption, which is
 * built from them. A refusal leaves the period fields as they were.
 */
#include "period.h"

#include "texts.h"

#include "db/keys.h"
#include "platform/date_texts.h"

namespace startup {
namespace {

// " за август 2020 года "; the insurer and the fund word August to November
// with two leading blanks and none at the end.
std::string caption(CaptionStyle style, int month, const std::string& year) {
    if (style == CaptionStyle::by_quarter) {
        const char* const so_far[] = {" за 1-й квартал  ", " за 1-е полугодие  ", " за 9 месяцев  "};
        // Months 1-3 give quarter 1, and month 8 gives (8 - 1) / 3 + 1 = 3, so the nine-month
        // wording. Quarter 4 has no entry in the array and is worded as the whole year.
        const int quarter = (month - 1) / 3 + 1;
        return quarter < 4 ? so_far[quarter - 1] : "  за " + year + " год ";
    }
    if (style == CaptionStyle::months_so_far) return " за " + std::to_string(month) + " месяцев " + year + " года ";
    if (style == CaptionStyle::insurer && month >= 8 && month <= 11)
        return "  за " + caption_month(month) + " " + year + " года";
    return " за " + caption_month(month) + " " + year + " года ";
}

}  // namespace

std::string caption_month(int month) {
    static const char* const words[] = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                                        "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};
    // A month outside 1-12 gives an empty text instead of reading past the array.
    return month >= 1 && month <= 12 ? words[month - 1] : "";
}

bool set_reporting_period(Session& s) {
    const Edition& e = s.edition;
    const int year = s.config.reporting_year;
    AppState& a = s.app;
    if (e.period_rule == PeriodRule::fixed) {
        a.god0 = std::to_string(year);
        a.kvart0 = s.config.kvart;
        a.mes0 = s.config.mes;
        // std::stoi throws when the configured month does not begin with a number; a trailing
        // blank does no harm.
        a.period = caption(e.caption, std::stoi(a.mes0), a.god0);
        if (e.kind == EditionKind::form14) a.kvr = " " + std::to_string((std::stoi(a.mes0) - 1) / 3 + 1) + "-й КВАРТАЛ  ";
        return true;
    }
    const xbase::Date today = s.clock.today();
    // The year compared is that of the system date, not of the period: in January 2021 the
    // reporting year must be 2021, though the period set below is December 2020.
    if (today.year != year) {
        platform::DateSettings two_digit;
        s.ui.message_box({texts::wrong_period_text + std::to_string(year) + texts::wrong_period_year,
                          texts::wrong_period_title + platform::date_text(today, two_digit), platform::Icon::stop});
        return false;
    }
    const int month = today.month == 1 ? 12 : today.month - 1;
    a.god0 = std::to_string(today.month == 1 ? year - 1 : year);
    // Padded to two characters, the width in which keys hold it: in April the month is 3 and the
    // quarter "1 ".
    a.kvart0 = db::fixed(std::to_string((month - 1) / 3 + 1), 2);
    a.mes0 = db::fixed(std::to_string(month), 2);
    a.period = caption(e.caption, month, a.god0);
    return true;
}

}  // namespace startup
