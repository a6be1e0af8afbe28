#pragma once

// The identification's texts.
namespace identification::texts {

inline constexpr const char* refused = "Пароль или имя пользователя не зарегистрировано !";
inline constexpr const char* refused_title = "Нарушение";
inline constexpr const char* password_label = "Введите пароль";
inline constexpr const char* choose_recipient = "Необходимо выбрать организацию для формирования отчета";

// Texts of this program's own checks.
inline constexpr const char* no_accounts = "НЕТ ТАБЛИЦЫ ПОЛЬЗОВАТЕЛЕЙ: ";
inline constexpr const char* bad_accounts = "ОШИБКА В ТАБЛИЦЕ ПОЛЬЗОВАТЕЛЕЙ: ";
inline constexpr const char* log_not_open = "НЕ ОТКРЫТ ЖУРНАЛ ВХОДА: ";

}  // namespace identification::texts
