#pragma once

// Texts of the section screens of forms N-1 and N-2.
namespace sections::texts {

inline constexpr const char* attention_title = "ВНИМАНИЕ !!!!  ";
inline constexpr const char* correct_section_1 = "НЕОБХОДИМО ИСПРАВИТЬ ОШИБКИ В РАЗДЕЛЕ 1";
inline constexpr const char* correct_section_2 = "НЕОБХОДИМО ИСПРАВИТЬ ОШИБКИ В РАЗДЕЛЕ 2";
inline constexpr const char* correct_section_3 = "НЕОБХОДИМО ИСПРАВИТЬ ОШИБКИ В РАЗДЕЛЕ 3";
// Followed by the count of failures of a sheet's own controls.
inline constexpr const char* failures_count = "НЕОБХОДИМО ИСПРАВИТЬ ОШИБКИ =  ";

// The store notices of an emergency exit and of form 14-Ф's screens, and
// the exit's farewell.
inline constexpr const char* data_corrected = "ДАННЫЕ ОТКОРРЕКТИРОВАНЫ";
inline constexpr const char* data_entered = "ДАННЫЕ ВВЕДЕНЫ";
inline constexpr const char* emergency_exit = "ВНИМАНИЕ АВАРИЙНЫЙ ВЫХОД ИЗ ПРОГРАММЫ ФОРМИРОВАНИЯ РАЗДЕЛОВ !";
// The captions of form 14-Ф's section 2 and 3 sheets.
inline constexpr const char* form14_section2 = "РАЗДЕЛ 2.  ФОРМА №14-Ф(ОМС)";
inline constexpr const char* form14_section3 = "РАЗДЕЛ 3.  ФОРМА №14-Ф(ОМС)";

inline constexpr const char* archive_key = " kod_fil+lpucod+ГОД,КВАРТАЛ,МЕСЯЦ ПО 1 РАЗДЕЛУ !!!= ";
inline constexpr const char* archive_misses[3] = {" НЕТ ДАННЫХ ПО ГОДУ,КВАРТАЛУ,МЕСЯЦУ ПО 1 РАЗДЕЛУ !!!",
                                                  " НЕТ ДАННЫХ ПО ГОДУ,КВАРТАЛУ,МЕСЯЦУ ПО 2 РАЗДЕЛУ !!!",
                                                  " НЕТ ДАННЫХ ПО ГОДУ,КВАРТАЛУ,МЕСЯЦУ ПО 3 РАЗДЕЛУ !!!"};

// The program folder of the form 14-Ф application, under the installation folder.
inline constexpr const char* form14_program_folder = "pr_n14";

inline constexpr const char* no_previous_report = "НЕТ ДАННЫХ ПО АРХИВУ ЗА ПЕРИОД(год,квартал,месяц) : ";

// The legend lines of Esc on the section 1 screens and on the sheets, each
// the name of the press its key makes.
inline constexpr const char* escape_legend = "ESC - Проверка с Выходом";
inline constexpr const char* sheet_escape_legend = "ESC - Выход";

// This program's own refusals.
inline constexpr const char* cells_do_not_fit = "ЗНАЧЕНИЯ НЕ ПОМЕЩАЮТСЯ В ПОЛЯ, ИСПРАВЬТЕ ДАННЫЕ: ";
inline constexpr const char* sum_does_not_fit = "СУММА НЕ ПОМЕЩАЕТСЯ В ПОЛЕ ";
inline constexpr const char* totals_do_not_fit = "ИТОГИ НЕ ИСПРАВЛЕНЫ, СУММЫ НЕ ПОМЕЩАЮТСЯ В ПОЛЯ: ";
inline constexpr const char* no_package_record = "НЕТ ЗАПИСИ 1 РАЗДЕЛА В ПРОСМАТРИВАЕМОМ ПАКЕТЕ !!!";

}  // namespace sections::texts
