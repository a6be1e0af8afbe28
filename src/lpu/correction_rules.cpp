/*
 * Decides whether the archive-correction window may work on the typed period. Both rules read the
 * settings, test the system date against the allowed months, compare the year, quarter and month
 * held in app_state, and end with the common period checks. The boxes must therefore be copied
 * into the session before a rule is called. A missing or malformed setting throws; no default
 * takes its place.
 */
#include "correction_rules.h"

#include "startup/period_check.h"

#include "startup/config.h"
#include "platform/date_texts.h"
#include "xbase/decimal.h"
#include "xbase/error.h"

#include <sstream>

namespace lpu {
namespace {

using startup::typed_period_checks;

// The value comes from the settings already held in the session; the file name serves the error
// message.
int setting(const startup::Session& s, const char* key, int lo, int hi) {
    const auto file = startup::edition_config_file(s.folders, s.edition);
    auto it = s.config.settings.find(key);
    if (it == s.config.settings.end()) throw platform::FileError(file, false, std::string("НЕТ ПАРАМЕТРА ") + key);
    const std::string& v = it->second;
    // The length and digit tests stand before stoi, which would throw its own exception on an
    // empty or non-numeric text. With limits 1 to 12, "07" gives 7, while "13", "-1" and "007" are
    // refused.
    if (v.empty() || v.size() > 2 || v.find_first_not_of("0123456789") != std::string::npos || std::stoi(v) < lo ||
        std::stoi(v) > hi)
        throw platform::FileError(file, false, std::string(key) + " is wrong: " + v);
    return std::stoi(v);
}

// Gives -1 for a number with decimals, one beyond ±99999 or a text that xbase::val rejects, so
// such a text can't equal a setting of 1 or more.
int value(const std::string& text) {
    try {
        xbase::Decimal d = xbase::val(text);
        return d.scale() == 0 && d.units() > -100000 && d.units() < 100000 ? int(d.units()) : -1;
    } catch (const xbase::Error&) {
        return -1;
    }
}

bool system_date_in(startup::Session& s, const std::vector<int>& months, const std::string& months_text) {
    const xbase::Date today = s.clock.today();
    const int year = s.config.reporting_year;
    // Year and month must both fit: with reporting year 2020 and month 2 allowed, March 2020 and
    // February 2021 are both refused.
    if (today.year == year && std::find(months.begin(), months.end(), today.month) != months.end()) return true;
    s.ui.message_box({"Неправильно задан период РАСЧЕТА(систем.дата):(расчет должен быть " + std::to_string(year) +
                          " год , " + months_text + " месяц",
                      "ВНИМАНИЕ !!!!!Системная Дата = " + platform::date_text(today, s.dates), platform::Icon::stop});
    return false;
}

void refuse_period(startup::Session& s, const std::string& text) {
    s.ui.message_box({"Неправильно задан период РАСЧЕТА:(расчет должен быть " + text, "ВНИМАНИЕ !!!!!", platform::Icon::stop});
}

}  // namespace

CorrectionSettings correction_settings(const startup::Session& s) {
    CorrectionSettings c;
    c.correction_month = setting(s, "correction_month", 1, 12);
    c.last_quarter = setting(s, "last_quarter", 1, 4);
    c.last_month = setting(s, "last_month", 1, 12);
    c.view_quarter = setting(s, "view_quarter", 1, 4);
    c.view_month = setting(s, "view_month", 1, 12);
    const auto file = startup::edition_config_file(s.folders, s.edition);
    auto it = s.config.settings.find("view_months");
    if (it == s.config.settings.end()) throw platform::FileError(file, false, "НЕТ ПАРАМЕТРА view_months");
    std::stringstream in(it->second);
    // "1,2,3" gives three months in the order written; a comma at the very end adds no empty item.
    for (std::string m; std::getline(in, m, ',');) {
        const int v = value(m);
        if (v < 1 || v > 12) throw platform::FileError(file, false, "НЕВЕРНЫЙ ПАРАМЕТР view_months: " + it->second);
        c.view_months.push_back(v);
    }
    // An empty text never enters the loop, so it is caught here; otherwise view_rule would have no
    // month to allow.
    if (c.view_months.empty()) throw platform::FileError(file, false, "ПУСТОЙ ПАРАМЕТР view_months");
    return c;
}

bool correction_rule(startup::Session& s) {
    const CorrectionSettings c = correction_settings(s);
    if (!system_date_in(s, {c.correction_month}, std::to_string(c.correction_month))) return false;
    const startup::AppState& a = s.app;
    const int year = s.config.reporting_year;
    // The year must match exactly, while quarter and month are separate upper limits: with 3 and 9
    // set, quarter 2 month 5 goes on and quarter 3 month 10 is refused.
    if (value(a.god0) != year || value(a.kvart0) > c.last_quarter || value(a.mes0) > c.last_month) {
        refuse_period(s, "выполнен до: " + std::to_string(year) + " год " + std::to_string(c.last_quarter) + " квартал " +
                             std::to_string(c.last_month) + " месяц");
        return false;
    }
    return typed_period_checks(s, year);
}

bool view_rule(startup::Session& s) {
    const CorrectionSettings c = correction_settings(s);
    std::string months;
    // Months 1, 2 and 3 become "1-2-3" for the refusal box.
    for (int m : c.view_months) months += (months.empty() ? "" : "-") + std::to_string(m);
    if (!system_date_in(s, c.view_months, months)) return false;
    const startup::AppState& a = s.app;
    const int year = s.config.reporting_year;
    // Here all three must be equal, since one single period may be viewed.
    if (value(a.god0) != year || value(a.kvart0) != c.view_quarter || value(a.mes0) != c.view_month) {
        refuse_period(s, std::to_string(year) + " год " + std::to_string(c.view_quarter) + " квартал " +
                             std::to_string(c.view_month) + " месяц");
        return false;
    }
    return typed_period_checks(s, year);
}

}  // namespace lpu
