#pragma once

// Texts of the form 14-Ф application's windows.
namespace form14::texts {

inline constexpr const char* period_title = "ВНИМАНИЕ !!!!!";
inline constexpr const char* status_f14 = "Формирование формы F-14 МЕД";

// The section 1 screen.
inline constexpr const char* section1_title = "ВНИМАНИЕ !!!!  1 РАЗДЕЛ";
inline constexpr const char* notice_title = " ВНИМАНИЕ !!!СООБЩЕНИЕ ДЛЯ ПОЛЬЗОВАТЕЛЯ!!!(нажм.кл.) ";
inline constexpr const char* balance_differs = "ОСТАТОК В СТРОКЕ(стр.01.3) = ";
inline constexpr const char* balance_real = " НЕ СООТВЕТСТВУЕТ РЕАЛЬНОМУ = ";
inline constexpr const char* others_differ = "ИНОГОРОДНИЕ В СТРОКЕ(стр.05.3) = ";
inline constexpr const char* others_real = " НЕ СООТВЕТСТВУЮТ РЕАЛЬНОМУ = ";
// Its "CООТВЕТСТВУЮТ" begins with the Latin letter C.
inline constexpr const char* others_warning = "ИНОГОРОДНИЕ ПО СТРОКЕ 05 НЕ CООТВЕТСТВУЮТ ДЕЙСТВИТЕЛЬНОСТИ ???????";
inline constexpr const char* others_warning_title = "ВНИМАНИЕ !!!!!ПРЕДУПРЕЖДЕНИЕ !!!!(нажм.кл.)";
inline constexpr const char* others_long_title = " ВНИМАНИЕ !!!ПРЕДУПРЕЖДЕНИЕ !!!!(нажм.кл.)";
// The second letter of "ОCТАТОК" is the Latin C; Esc puts two blanks after
// the word, the emergency exit one.
inline constexpr const char* row43_escape = "ОCТАТОК  В СТРОКЕ 43.3 СТАЛ = ";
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
inline constexpr const char* other_folder = " ВЫХОДНЫЕ ДАННЫЕ НЕ ПОМЕЩАТЬ В ПАПКУ С:DXV\\BD_F14_BUX\\OMS_OUT: ";
inline constexpr const char* other_folder_title = "ВНИМАНИЕ !!!!, ВЫБЕРЕТЕ ДРУГУЮ ПАПКУ ";
inline constexpr const char* unknown_name = "????? ";

// The main window's prints.
inline constexpr const char* format3 = "ЕСЛИ ПЕЧАТНОЕ УСТРОЙСТВО НЕ ИМЕЕТ ФОРМАТ 3, ТО РАСПЕЧАТАЙТЕ ПО ДРУГОЙ КЛАВИШЕ:";

// Both main windows' caption.
inline constexpr const char* main_caption =
    "Форма N-1(ОМС) \"Отчет о деятельности медицинской организации в сфере обязательного медицинского страхования";

// The fund's window.
inline constexpr const char* fund_heading =
    "Отчет о деятельности медицинской организации в сфере  обязательного медицинского страхования";
// The quarter captions that Enter in the month box sets, by quarter.
inline constexpr const char* quarter_captions[4] = {"  1 КВАРТАЛ ", " 1 ПОЛУГОДИЕ ", "  3 КВАРТАЛ ", " 2 ПОЛУГОДИЕ "};

// "ФОРМИРОВАНИЕ": a section without the period, by section.
inline constexpr const char* no_period_data[3] = {"НЕТ ДАННЫХ ПО ДАННОМУ ПЕРИОДУ(1 раздел)",
                                                  "НЕТ ДАННЫХ ПО ДАННОМУ ПЕРИОДУ(2 раздел)",
                                                  "НЕТ ДАННЫХ ПО ДАННОМУ ПЕРИОДУ(3 раздел)"};
inline constexpr const char* no_period_data_title[3] = {"ВНИМАНИЕ !!!!!", "ВНИМАНИЕ !!!!!", "ВНИМАНИЕ !!!"};
// Its controls beside the line pairs.
inline constexpr const char* total_prefix = "Строка 15.3= ";
inline constexpr const char* total_middle = " не <> стр.44.3= ";
inline constexpr const char* missing3_prefix = "Нет данных соответствия в файле № 6 по строке 15.3 = ";
inline constexpr const char* balance_prefix = "Строки(01.3+02.3-15.3)= ";
inline constexpr const char* balance_middle = " не <> стр.43.3= ";

// The archive moves.
inline constexpr const char* to_archive_head = "ВНИМАНИЕ !!! ДАННЫЕ № ";
inline constexpr const char* archive_replace[3] = {
    "ВНИМАНИЕ !!! В АРХИВЕ № 1, ЕСТЬ ЗАПИСИ ПО ДАННОМУ ПЕРИОДУ, КОТОРЫЕ БУДУТ АННУЛИРОВАНЫ",
    "ВНИМАНИЕ !!! В АРХИВЕ № 2, ЕСТЬ ЗАПИСИ ПО ДАННОМУ ПЕРИОДУ, КОТОРЫЕ БУДУТ АННУЛИРОВАНЫ",
    "ВНИМАНИЕ !!! В АРХИВЕ № 3, ЕСТЬ ЗАПИСИ ПО ДАННОМУ ПЕРИОДУ, КОТОРЫЕ БУДУТ АННУЛИРОВАНЫ"};
inline constexpr const char* from_archive[3] = {"ВНИМАНИЕ !!! ДАННЫЕ №1 БУДУТ ПЕРЕМЕЩЕНЫ ДЛЯ РАБОТЫ ИЗ АРХИВА",
                                                "ВНИМАНИЕ !!! ДАННЫЕ №2 БУДУТ ПЕРЕМЕЩЕНЫ ДЛЯ РАБОТЫ ИЗ АРХИВА",
                                                "ВНИМАНИЕ !!! ДАННЫЕ № 3 БУДУТ ПЕРЕМЕЩЕНЫ ДЛЯ РАБОТЫ ИЗ АРХИВА"};

// "ЗАПИСЬ В БД ТФОМС".
inline constexpr const char* write_button = "ЗАПИСЬ В БД ТФОМС";
// The buttons of the application's other presses, each the name of its press.
inline constexpr const char* raschet_button = "РАСЧЕТ";
inline constexpr const char* export_button = "ВЫГРУЗКА в Ф.123";
inline constexpr const char* region_total_button = "ФОРМИРОВАНИЕ";
inline constexpr const char* to_archive_button = "в АРХИВ";
inline constexpr const char* from_archive_button = "из АРХИВА";
inline constexpr const char* write_question =
    "БУДЕТЕ ЛИ ВЫ, ЗАПИСЫВАТЬ ДАННОЕ ЛПУ В БД ТФОМС, ИЛИ ОТПРАВИТЕ ЛПУ НА КОРРЕКТИРОВКУ ";
inline constexpr const char* write_question_title = "ВНИМАНИЕ !!!";
inline constexpr const char* not_written = " ДАННОЕ ЛПУ НЕ ВВЕДЕНО В БД ТФОМС";
inline constexpr const char* not_written_title = "ВНИМАНИЕ ! ";
// The second letter of "ОCТАТОК" is the Latin C.
inline constexpr const char* row43_received = "ОCТАТОК ОТКОРРЕКТИРОВАН В СТРОКЕ 43.3 СТАЛ = ";
inline constexpr const char* status_received = "Формирование формы №14-Ф(ОМС)";
// Its checks of the received report before anything is written.
inline constexpr const char* no_received = "НЕТ ПРИНЯТОГО ОТЧЕТА ЛПУ, ЗАГРУЗИТЕ ЕГО С ДИСКА !!! РАЗДЕЛ № ";
inline constexpr const char* received_disagree = "РАЗДЕЛЫ ПРИНЯТОГО ОТЧЕТА НЕ СОВПАДАЮТ ПО КОДУ ЛПУ И ПЕРИОДУ !!!";
inline constexpr const char* received_bad_code = "НЕДОПУСТИМЫЙ КОД ЛПУ В ПРИНЯТОМ ОТЧЕТЕ : ";
inline constexpr const char* received_unknown_code = "КОДА ЛПУ НЕТ В СПИСКЕ ЛПУ : ";
inline constexpr const char* received_bad_period = "НЕПРАВИЛЬНЫЙ ПЕРИОД ПРИНЯТОГО ОТЧЕТА : ";

// This program's own refusals.
inline constexpr const char* no_organisation = "НЕ ЗАДАН КОД ЛПУ, РАСЧЕТ НЕВОЗМОЖЕН !!!";
inline constexpr const char* no_file_chosen = "ФАЙЛ НЕ ВЫБРАН, ЗАГРУЗКА НЕ ПРОВОДИТСЯ !!!";
inline constexpr const char* refused_title = "ВНИМАНИЕ !!!!";

}  // namespace form14::texts
