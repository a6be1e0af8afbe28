#pragma once

// The identification's texts.
namespace identification::texts {

inline constexpr const char* refused = "Пароль или имя пользователя не зарегистрировано !";
inline constexpr const char* refused_title = "Нарушение";
inline constexpr const char* password_label = "Введите пароль";
inline constexpr const char* choose_recipient = "Необходимо выбрать организацию для формирования отчета";
// The login label of the form 14-Ф edition, whose organisations and fund
// log in alike.
inline constexpr const char* login_f14 = "Введите код ЛПУ или ТФОМС";

// Texts of this program's own checks.
inline constexpr const char* no_accounts = "НЕТ ТАБЛИЦЫ ПОЛЬЗОВАТЕЛЕЙ: ";
inline constexpr const char* bad_accounts = "ОШИБКА В ТАБЛИЦЕ ПОЛЬЗОВАТЕЛЕЙ: ";
inline constexpr const char* log_not_open = "НЕ ОТКРЫТ ЖУРНАЛ ВХОДА: ";
// An account whose outcome its window does not give: its place and the one.
inline constexpr const char* account_outcome = "ПОЛЬЗОВАТЕЛЬ № ";
inline constexpr const char* account_outcome_must = ": ИСХОД ДОЛЖЕН БЫТЬ ";

}  // namespace identification::texts
