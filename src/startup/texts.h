/*
 * Holds the start-up's labels and messages as constants, so that the code which builds boxes
 * shares one wording. Many are fragments: the caller joins a table, field, name or path to them,
 * so their leading and trailing spaces belong to the message. They are plain const char*, so a
 * join needs a std::string on one side of the plus; two of them cannot be added directly.
 */
#pragma once
#include "platform/texts.h"
#include "xbase/change.h"

// The start-up's own texts.
namespace startup::texts {

inline constexpr const char* attention = "ВНИМАНИЕ !!!!";

// The main windows' labels.
inline constexpr const char* parameters = "Задайте параметры отчета и заполните разделы №1,№2,№3 данной формы:";
inline constexpr const char* months_typed = "Месяцы задавать: 1,2,3,4........";
inline constexpr const char* branch_label = "Внимание !!! Для:";
inline constexpr const char* farewell = "ВЫХОД ИЗ МАКЕТА!!!";
inline constexpr const char* farewell_title = "ВНИМАНИЕ !!!";
inline constexpr const char* error_title = "ВНИМАНИЕ !!!! ОШИБКА !(нажм.кл.)";
// Body of the box that window_for_payer shows for an unknown recipient code. The reason stands in
// the title, the next constant.
inline constexpr const char* wrong_payer = "ЗАПРОС НЕОБРАБОТАН !!!";
inline constexpr const char* wrong_payer_title = "ВНИМАНИЕ!!!НЕПРАВИЛЬНО УКАЗАНА ОРГАНИЗАЦИЯ ОТЧЕТА";
inline constexpr const char* no_recipient = "НЕ выбрата организация для формирования отчета";
inline constexpr const char* lpu_not_in_register = "ДАННОГО ЛПУ НЕТ В СПРАВОЧНИКЕ";
inline constexpr const char* smo_not_in_register = "ДАННОГО СМО НЕТ В СПРАВОЧНИКЕ";

// A fragment: its last bracket is left open for the text joined after it.
inline constexpr const char* wrong_period_text = "Неправильно задан период РАСЧЕТА(систем.дата):(расчет должен быть ";
inline constexpr const char* wrong_period_year = " год ";
inline constexpr const char* wrong_period_title = "ВНИМАНИЕ !!!!!Системная Дата = ";

inline constexpr const char* missing_file = "НЕТ ОСНОВНОГО ФАЙЛА(ВВЕДИТЕ)";
inline constexpr const char* missing_file_arx = "НЕТ ОСНОВНОГО ФАЙЛА В ARX(ВВЕДИТЕ)";
inline constexpr const char* missing_file_inp = "НЕТ ОСНОВНОГО ФАЙЛА В INP(ВВЕДИТЕ)";
inline constexpr const char* enter_files = "ВВЕДИТЕ ОСНОВНЫЕ ФАЙЛЫ В БД И ПОВТОРИТЕ ЗАПУСК МОДУЛЯ";
inline constexpr const char* indexing = "Внимание ! проводится индексация БД---->";

inline constexpr const char* layout_count_prefix = "КОЛ_ВО СТРОК В ТАБЛИЦЕ ";
inline constexpr const char* upgrade_notice = "ВНИМАНИЕ ! БУДЕТ ПРОВЕДЕНО ДОБАВЛЕНИЕ !";
inline constexpr const char* table_not_upgraded = "ВНИМАНИЕ ! ТАБЛИЦА НЕ ОБНОВЛЕНА !";

// Texts of this program's own checks.
inline constexpr const char* field_missing_prefix = "В ТАБЛИЦЕ ";
// Stands between the table's caption and the field's name. With caption X and field c1 the message
// reads "В ТАБЛИЦЕ X НЕТ ПОЛЯ c1".
inline constexpr const char* field_missing_middle = " НЕТ ПОЛЯ ";
inline constexpr const char* wrong_field_type_middle = " НЕВЕРНЫЙ ТИП ПОЛЯ ";
inline constexpr const char* database_in_use = "БАЗА ДАННЫХ ЗАНЯТА ДРУГОЙ ПРОГРАММОЙ: ";
// A press killed in the middle of its change, put back at the start; its
// name follows. A change that could not be put back (its name and why).
inline constexpr const char* change_put_back = "НЕЗАВЕРШЕННАЯ ОПЕРАЦИЯ ОТМЕНЕНА: ";
// An alias, so that the wording is changed in one place, in the xbase layer.
inline constexpr const char* change_not_put_back = xbase::change_not_put_back;
inline constexpr const char* table_error = platform::texts::table_error;
inline constexpr const char* no_settings_file = "НЕТ ФАЙЛА НАСТРОЙКИ: ";
inline constexpr const char* bad_settings_file = "ОШИБКА В ФАЙЛЕ НАСТРОЙКИ: ";
// The name follows. Both open_window and run_program say this for a listed name that the session
// has nothing registered for.
inline constexpr const char* no_window = "НЕТ ОКНА ПРОГРАММЫ: ";
// Thrown with the name as a std::logic_error by open_window and run_program, which show no stop
// box for it themselves.
inline constexpr const char* name_not_listed = "ИМЯ НЕ ВНЕСЕНО В СПИСОК ОКОН И ПРОГРАММ: ";
inline constexpr const char* no_access = "НЕТ ДОСТУПА К ФАЙЛУ: ";
// The path follows. A path that cannot be encoded in the table's code page gets this text too, so
// even a short one may be refused with it.
inline constexpr const char* path_does_not_fit = "ПУТЬ НЕ ПОМЕЩАЕТСЯ В ТАБЛИЦУ НАСТРОЕК: ";

}  // namespace startup::texts
