/*
 * Holds the Russian messages and box titles of the form 14-Ф application as constants, grouped by
 * the section 1 screen, the export for form 123, the prints and the refusals. Being inline, a
 * constant is one object for the whole program, however many sources include it. Some are whole
 * messages; others are pieces that end in an equals sign and a blank, left open for a value.
 */
#pragma once

// Texts of the form 14-Ф application's windows.
namespace legacy::texts {

inline constexpr const char* period_title = "ВНИМАНИЕ !!!!!";
inline constexpr const char* status_f14 = "Формирование формы F-14 МЕД";

// The section 1 screen.
inline constexpr const char* section1_title = "ВНИМАНИЕ !!!!  1 РАЗДЕЛ";
inline constexpr const char* notice_title = " ВНИМАНИЕ !!!СООБЩЕНИЕ ДЛЯ ПОЛЬЗОВАТЕЛЯ!!!(нажм.кл.) ";
// Pairs with balance_real: this piece ends in a blank and the next one begins with a blank, so a
// figure put between them needs none of its own, as in "(стр.01.3) = 120 НЕ СООТВЕТСТВУЕТ
// РЕАЛЬНОМУ = 100".
inline constexpr const char* balance_differs = "ОСТАТОК В СТРОКЕ(стр.01.3) = ";
inline constexpr const char* balance_real = " НЕ СООТВЕТСТВУЕТ РЕАЛЬНОМУ = ";
// The same shape as the balance pair, but the verb of its second half is plural, so balance_real
// can't serve both.
inline constexpr const char* others_differ = "ИНОГОРОДНИЕ В СТРОКЕ(стр.05.3) = ";
inline constexpr const char* others_real = " НЕ СООТВЕТСТВУЮТ РЕАЛЬНОМУ = ";
// Its "CООТВЕТСТВУЮТ" begins with the Latin letter C.
inline constexpr const char* others_warning = "ИНОГОРОДНИЕ ПО СТРОКЕ 05 НЕ CООТВЕТСТВУЮТ ДЕЙСТВИТЕЛЬНОСТИ ???????";
inline constexpr const char* others_warning_title = "ВНИМАНИЕ !!!!!ПРЕДУПРЕЖДЕНИЕ !!!!(нажм.кл.)";
inline constexpr const char* others_long_title = " ВНИМАНИЕ !!!ПРЕДУПРЕЖДЕНИЕ !!!!(нажм.кл.)";
// The second letter of "ОCТАТОК" is the Latin C; Esc puts two blanks after
// the word, the emergency exit one.
inline constexpr const char* row43_escape = "ОCТАТОК  В СТРОКЕ 43.3 СТАЛ = ";
// Shares the Latin C of row43_escape, so a search typed wholly in Cyrillic finds neither text.
inline constexpr const char* row43_emergency = "ОCТАТОК В СТРОКЕ 43.3 СТАЛ = ";
inline constexpr const char* row43_was = " БЫЛ = ";
inline constexpr const char* row43_title = " ВНИМАНИЕ !!!!!! ";
inline constexpr const char* no_errors = "КОНТРОЛЬНАЯ ПРОВЕРКА ПРОВЕДЕНА, ОШИБОК НЕТ !";

// The export for form 123.
inline constexpr const char* export_period = "ВВОДЯТСЯ ДАННЫЕ ЗА: год,квартал,месяц  ";
inline constexpr const char* export_period_title = " ВНИМАНИЕ !!!!!!";
inline constexpr const char* no_export_table = "НЕТ ФАЙЛА SPR_124_BUX.dbf на входе";
inline constexpr const char* no_export_table_title = "ВНИМАНИЕ ! ФАЙЛА ПОД НУЖНЫМ ИМЕНЕМ НЕТ";
inline constexpr const char* no_rows = "ФАЙЛ НЕ СОЗДАН ДЛЯ РАБОТЫ !";
inline constexpr const char* no_rows_title = "ЗАПРОС НЕ ОБРАБОТАН(нажм кл.)";
inline constexpr const char* rows_written = "ЗАПИСАНО ЗАПИСЕЙ В ФАЙЛ: SPR_124_BUX  = ";
inline constexpr const char* file_made = "ФАЙЛ СОЗДАН ДЛЯ РАБОТЫ , ЕГО НЕОБХОДИМО ВЫГРУЗИТЬ В ЭКОН.ОТДЕЛ ЛПУ ! ";
inline constexpr const char* file_made_title = "ЗАПРОС ОБРАБОТАН(нажм кл.)";
// The doubled backslash is a C++ escape; the user sees a single one.
inline constexpr const char* other_folder = " ВЫХОДНЫЕ ДАННЫЕ НЕ ПОМЕЩАТЬ В ПАПКУ С:DXV\\BD_F14_BUX\\OMS_OUT: ";
inline constexpr const char* other_folder_title = "ВНИМАНИЕ !!!!, ВЫБЕРЕТЕ ДРУГУЮ ПАПКУ ";
inline constexpr const char* unknown_name = "????? ";

// The main window's prints.
inline constexpr const char* format3 = "ЕСЛИ ПЕЧАТНОЕ УСТРОЙСТВО НЕ ИМЕЕТ ФОРМАТ 3, ТО РАСПЕЧАТАЙТЕ ПО ДРУГОЙ КЛАВИШЕ:";

// This program's own refusals.
inline constexpr const char* no_organisation = "НЕ ЗАДАН КОД ЛПУ, РАСЧЕТ НЕВОЗМОЖЕН !!!";
inline constexpr const char* no_file_chosen = "ФАЙЛ НЕ ВЫБРАН, ЗАГРУЗКА НЕ ПРОВОДИТСЯ !!!";
inline constexpr const char* refused_title = "ВНИМАНИЕ !!!!";

}  // namespace legacy::texts
