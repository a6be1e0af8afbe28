#pragma once

// Texts of the fund's workstation.
namespace fund::texts {

inline constexpr const char* attention = "ВНИМАНИЕ !!!!!";

// The main window.
inline constexpr const char* heading = "Формирование форм 146-N-1 ОМС,146-№2 ОМС для ТФОМС";
inline constexpr const char* parameters = "Задайте параметры отчета и заполните разделы №1,№2,№3 данной формы:";
inline constexpr const char* months = "Месяцы : 1,2,3,4........";
inline constexpr const char* escape_legend = "ESC - Выход";

// The one-period test of the load and of section 1 of "РАСЧЕТ ЛПУ ".
inline constexpr const char* other_periods_in_1 = "SOS !!! В РАЗДЕЛЕ №1,С ДРУГИМИ ПАРАМЕТРАМИ ВВОДА:(месяц,кварт,год)= ";
inline constexpr const char* other_periods_title = "ВНИМАНИЕ ! НЕОБХОДИМО ПЕРЕВЕСТИ ДАННЫЕ ЗАПИСИ(с др. пар.) В АРХИВ ???";
inline constexpr const char* latest_count = " кол-во зап-й = ";
inline constexpr const char* latest_year = " год = ";
inline constexpr const char* latest_quarter = "  квартал = ";
inline constexpr const char* latest_month = "  месяц = ";

// The tests of a working set, "№" followed by the section's digit.
inline constexpr const char* no_records_head = "ЗАПИСЕЙ ПО ДАННОМУ ПЕРИОДУ(РАЗДЕЛА №";
inline constexpr const char* no_records_tail = ") НЕТ !!!";
inline constexpr const char* not_processed = "ВНИМАНИЕ !!!!! ЗАПРОС НЕ ОБРАБОТАН !(нажм.кл.)";
inline constexpr const char* not_processed_3 = "ВНИМАНИЕ !!!!! ЗАПРОС НЕ ОБРАБОТАН ! (нажм.кл.)";
inline constexpr const char* blank_periods = "SOS !!! В РАЗДЕЛЕ №1,ЕСТЬ ПУСТАЯ ЗАПИСЬ:(месяц,кварт,год)= ";
inline constexpr const char* blank_periods_title = "ВНИМАНИЕ ! ЗАПИСЬ УДАЛЕНА , ПОВТОРИТЕ ЗАПРОС";
inline constexpr const char* read_head = "ПО РАЗДЕЛУ №";
inline constexpr const char* read_tail = " ПРОЧИТАНО ЗАПИСЕЙ =  ";
inline constexpr const char* read_title_1 = "  ВНИМАНИЕ !!!!(нажм.кл.)";
inline constexpr const char* read_title = "  ВНИМАНИЕ !!!(нажм.кл.)";
inline constexpr const char* question_head = "SOS !!! В РАЗДЕЛЕ №";
inline constexpr const char* question_all = ", ВСЕГО ЗАПИСЕЙ = ";
inline constexpr const char* question_others = "  ИЗ НИХ С ДРУГИМИ ПАРАМЕТРАМИ ВВОДА:(месяц,кварт,год)= ";
inline constexpr const char* to_archive_title = "ВНИМАНИЕ ! ПЕРЕВЕСТИ ДАННЫЕ ЗАПИСИ(с др. пар.) В АРХИВ ???";
inline constexpr const char* delete_title = "ВНИМАНИЕ ! УДАЛИТЬ ДАННЫЕ ЗАПИСИ(с др. пар.) ВООБЩЕ ???";
inline constexpr const char* records_count = "ЗАПИСИ(с др. пар.) В КОЛ_ВЕ = ";
inline constexpr const char* must_be_archived = " ДОЛЖНЫ БЫТЬ ПЕРЕВЕДЕНЫ В АРХИВ !";
inline constexpr const char* use_button_head = "ВНИМАНИЕ !!!ДЛЯ ЭТОГО ВОСПОЛЬЗУЙТЕСЬ КЛАВИШЕЙ '";
inline constexpr const char* use_button_tail = "'(нажм.кл.)";
inline constexpr const char* deleted_head = " УДАЛЕНЫ С БД(РАЗДЕЛ №";
inline constexpr const char* not_deleted_head = " НЕ УДАЛЕНЫ С БД(РАЗДЕЛ №";
inline constexpr const char* deleted_tail = ") !";
inline constexpr const char* deleted_title_1 = "ВНИМАНИЕ !!!(нажм.кл.)";
inline constexpr const char* deleted_title = "ВНИМАНИЕ !!(нажм.кл.)";
// The buttons that move a working set into the archive, as the titles name them.
inline constexpr const char* lpu_archive_button = "В АРХИВ ЛПУ";
inline constexpr const char* smo_archive_button = "В АРХИВ СМО";

// The region totals.
// The region totals (their count and status texts are the insurer's).
inline constexpr const char* failures_count = " КОЛ-ВО ОШИБОК =  ";
inline constexpr const char* failures_title = "  ВНИМАНИЕ !!!!(нажмите кл.Просмотр ошибок)";

// The moves into the archive.
inline constexpr const char* moved_head = "ВНИМАНИЕ !!! ДАННЫЕ РАЗДЕЛА № ";
inline constexpr const char* moved_tail = " БУДУТ ПЕРЕМЕЩЕНЫ В АРХИВ";
inline constexpr const char* section_missing =
    "НЕТ ДАННЫХ ПО ОДНОМУ ИЗ РАЗДЕЛОВ ДАННОГО ПЕРИОДА( №1,№2,№3 разделы) В РАБОЧЕМ ФАЙЛЕ";
inline constexpr const char* section_missing_title = "ВНИМАНИЕ ЗАПРОС НЕ ОБРАБОТАН!!!!!";
inline constexpr const char* replace_title = "БУДЕТЕ ИХ УДАЛЯТЬ ???";
inline constexpr const char* lpu_replace[3] = {
    "ВНИМАНИЕ !!! В АРХИВЕ ЕСТЬ ЗАПИСИ РАЗДЕЛА № 1, ПО ДАННОМУ ПЕРИОДУ, КОТОРЫЕ БУДУТ АННУЛИРОВАНЫ",
    "ВНИМАНИЕ !!!  В АРХИВЕ ЕСТЬ ЗАПИСИ РАЗДЕЛА № 2, ПО ДАННОМУ ПЕРИОДУ, КОТОРЫЕ БУДУТ АННУЛИРОВАНЫ",
    "ВНИМАНИЕ !!!  В АРХИВЕ ЕСТЬ ЗАПИСИ РАЗДЕЛА № 3, ПО ДАННОМУ ПЕРИОДУ, КОТОРЫЕ БУДУТ АННУЛИРОВАНЫ"};
inline constexpr const char* lpu_correction[3] = {"ПОЧЕМУ КОРРЕКТИРОВКА 1 РАЗДЕЛА ????? по ЛПУ : ",
                                                  "ПОЧЕМУ КОРРЕКТИРОВКА 2 РАЗДЕЛА  ?????  по ЛПУ : ",
                                                  "ПОЧЕМУ КОРРЕКТИРОВКА 3 РАЗДЕЛА  ????? по ЛПУ : "};
inline constexpr const char* lpu_correction_title[3] = {"ВНИМАНИЕ !!!!! ФАЙЛ : № 21", "ВНИМАНИЕ !!!!! ФАЙЛ : № 22",
                                                        "ВНИМАНИЕ !!!!! ФАЙЛ : № 27"};
inline constexpr const char* smo_correction[3] = {"ПОЧЕМУ КОРРЕКТИРОВКА 1 РАЗДЕЛА ????? по СМО : ",
                                                  "ПОЧЕМУ КОРРЕКТИРОВКА 2 РАЗДЕЛА  ?????  по СМО : ",
                                                  "ПОЧЕМУ КОРРЕКТИРОВКА 3 РАЗДЕЛА  ????? по СМО : "};
inline constexpr const char* smo_correction_title[3] = {"ВНИМАНИЕ !!!!! ФАЙЛ : № 24", "ВНИМАНИЕ !!!!! ФАЙЛ : № 25",
                                                        "ВНИМАНИЕ !!!!! ФАЙЛ : № 26"};
// The first "С" of section 1's text is a Latin letter.
inline constexpr const char* found_count[3] = {"НАЙДЕНО В РАБОЧЕМ ФАЙЛЕ CООТВЕТСТВУЮЩИХ расчету записей № 1 = ",
                                               "НАЙДЕНО В РАБОЧЕМ ФАЙЛЕ СООТВЕТСТВУЮЩИХ расчету записей № 2 = ",
                                               "НАЙДЕНО В РАБОЧЕМ ФАЙЛЕ СООТВЕТСТВУЮЩИХ расчету записей № 3 = "};
inline constexpr const char* written_count = "ЗАПИСАНО В АРХИВ ЗАПИСЕЙ № ";
inline constexpr const char* corrected_count = "ОТКОРРЕКТИРОВАНО В АРХИВЕ ЗАПИСЕЙ № ";
inline constexpr const char* moved_title = "ВНИМАНИЕ!!!ЗАПИСИ ВВЕДЕНЫ В АРХИВ";

// The returns from the archive.
inline constexpr const char* returned[3] = {"ВНИМАНИЕ !!! ДАННЫЕ РАЗДЕЛА №1 БУДУТ ПЕРЕМЕЩЕНЫ ДЛЯ РАБОТЫ ИЗ АРХИВА",
                                            "ВНИМАНИЕ !!! ДАННЫЕ РАЗДЕЛА №2 БУДУТ ПЕРЕМЕЩЕНЫ ДЛЯ РАБОТЫ ИЗ АРХИВА",
                                            "ВНИМАНИЕ !!! ДАННЫЕ РАЗДЕЛА № 3 БУДУТ ПЕРЕМЕЩЕНЫ ДЛЯ РАБОТЫ ИЗ АРХИВА"};
inline constexpr const char* archive_section_missing =
    "НЕТ ДАННЫХ ПО ОДНОМУ ИЗ РАЗДЕЛОВ ДАННОГО ПЕРИОДА( №1,№2,№3 разделы) в АРХИВЕ";
// Asked of each working section that holds records, "№" followed by its
// digit; under replace_title, since Yes deletes them.
inline constexpr const char* working_records_head = "ВНИМАНИЕ !!! В РАБОЧЕМ ФАЙЛЕ №";
inline constexpr const char* working_records_tail = ", ЕСТЬ ЗАПИСИ КОТОРЫЕ БУДУТ АННУЛИРОВАНЫ";
inline constexpr const char* lpu_returned_correction_2 = "ПОЧЕМУ КОРРЕКТИРОВКА 2 РАЗДЕЛА  ????? по ЛПУ : ";
inline constexpr const char* returned_correction_title = "ВНИМАНИЕ !!!!! ФАЙЛ : № ";
inline constexpr const char* archive_found_count[3] = {"НАЙДЕНО В АРХИВЕ СООТВЕТСТВУЮЩИХ расчету записей № 1 = ",
                                                       "НАЙДЕНО В АРХИВЕ СООТВЕТСТВУЮЩИХ расчету записей № 2 = ",
                                                       "НАЙДЕНО В АРХИВЕ СООТВЕТСТВУЮЩИХ расчету записей № 3 = "};
inline constexpr const char* returned_written_count = "ЗАПИСАНО В РАБОЧИЙ ФАЙЛ ЗАПИСЕЙ № ";
inline constexpr const char* returned_corrected_count = "ОТКОРРЕКТИРОВАНО В РАБОЧИЙ ФАЙЛ ЗАПИСЕЙ № ";
inline constexpr const char* returned_title = "ВНИМАНИЕ!!!ЗАПИСИ ВВЕДЕНЫ В РАБОЧИЙ ФАЙЛ";

// The views of a package and of an archived report; the folder's path
// stands between a text and its tail.
inline constexpr const char* missing_in_folder = "НЕТ ОСНОВНЫХ ФАЙЛОВ В ПАПКЕ '";
inline constexpr const char* missing_copies_tail = "' ИХ НЕОБХОДИМО ВВЕСТИ !!";
inline constexpr const char* missing_in_inp_title = " ВВЕДИТЕ ПО КЛ. ЗАГРУЗКА ЛПУ(зеленая)!!!!";
inline constexpr const char* missing_in_arx_title = " ВВЕДИТЕ ДАННЫЕ ФАЙЛЫ!!!";
inline constexpr const char* empty_package = "ВО ВХОДНОМ ФАЙЛЕ НЕТ ЗАПИСЕЙ ДЛЯ РАБОТЫ , ОН ПУСТ !!!!";
inline constexpr const char* empty_package_title = "ВНИМАНИЕ ! НЕОБХОДИМО ОБНОВИТЬ ФАЙЛ";
inline constexpr const char* other_period =
    "ЗАГРУЖАЕТСЯ РАСЧЕТНЫЙ ПЕРИОД НЕ РАВНЫЙ ДЕСТВИТЕЛЬНОМУ(мес.кв.год) по ЛПУ: = ";
inline constexpr const char* other_period_title = "ВНИМАНИЕ !!! ВНАЧАЛЕ ПРОСМОТР ДАННЫХ(нажм.кл.)";
inline constexpr const char* view_processed = "ЗАПРОС ОБРАБОТАН !!!";
inline constexpr const char* view_for_fund = "ВНИМАНИЕ!!! ЗАГРУЗКА WW";
inline constexpr const char* view_for_insurer = "ВНИМАНИЕ!!! ЗАГРУЗКА СМО";
inline constexpr const char* extracting = " ЗАГРУЖАЕТСЯ ИЗ АРХИВА ГОД,КВАРТАЛ,МЕСЯЦ !!!= ";
inline constexpr const char* extracting_title = "ВНИМАНИЕ !!!!ФОРМИРУЕТСЯ ПЕРИОД:(нажм.кл.)";
inline constexpr const char* not_in_archive[3] = {" НЕТ ДАННЫХ ПО ГОДУ,КВАРТАЛУ,МЕСЯЦУ ПО 1 РАЗДЕЛУ В АРХИВЕ !!!",
                                                  " НЕТ ДАННЫХ ПО ГОДУ,КВАРТАЛУ,МЕСЯЦУ ПО 2 РАЗДЕЛУ В АРХИВЕ!!!",
                                                  " НЕТ ДАННЫХ ПО ГОДУ,КВАРТАЛУ,МЕСЯЦУ ПО 3 РАЗДЕЛУ В АРХИВЕ !!!"};
inline constexpr const char* not_in_archive_title = "ВНИМАНИЕ !!!!  ЗАПРОС НЕ ОБРАБОТАН !!!  ";
inline constexpr const char* not_in_archive_title_23 = "ВНИМАНИЕ !!!!  ЗАПРОС НЕ ОБРАБОТАН !!!";
inline constexpr const char* indexing = "Индексация файла  ----> 20%";
inline constexpr const char* nothing_archived = "ПО ДАННОМУ ПЕРИОДУ И ЛПУ НЕТ ДАННЫХ ЗАПИСЕЙ В АРХИВЕ !!!!";
inline constexpr const char* nothing_archived_title = "ВНИМАНИЕ ! НЕТ ДАННЫХ В АРХИВЕ !!!!";

// The switched-off buttons.
inline constexpr const char* closed_for_now = "ВРЕМЕННО ЗАКРЫТО !!! ";

// The batch intake of the packages in the import folder.
inline constexpr const char* files_count = "ФАЙЛОВ С АНАЛОГИЧНЫМ НАЗВАНИЕМ = : ";
inline constexpr const char* no_files_tail = " а должен быть хотя бы 1 ";
inline constexpr const char* no_files_title = "ВНИМАНИЕ! ОШИБКА-ЗАПРОС НЕ ОБРАБОТАН(нажм.кл.)";
inline constexpr const char* files_title = "ВНИМАНИЕ! !!!!!(нажм.кл.)";
inline constexpr const char* loading_file = "Проводится загрузка файла файла в БД :  ";
inline constexpr const char* intake_end = "ОКОНЧАНИЕ ПЕРЕВОДА ИНФОРМАЦИИ С EXEL ПО ЛПУ: ";
inline constexpr const char* intake_end_title = "ВНИМАНИЕ ! ЗАПРОС ОБРАБОТАН УСПЕШНО !!!!! ";
inline constexpr const char* intake_status = "Формирование формы №1 ОМС";
inline constexpr const char* intake_done_title = "ВНИМАНИЕ!!!ДАННОЕ ЛПУ ВВЕДЕНО В БД ТФОМС ";
// A listed name that is not the file's own once cut at its first ".ZIP".
inline constexpr const char* not_the_files_name = "ИМЯ ФАЙЛА НЕ СООТВЕТСТВУЕТ ФОРМАТУ OMS_088_XX.ZIP: ";

// The switched-off workbook intake.
inline constexpr const char* workbook_intake = "ПРИЕМ всех EXEL 14-Ф";

}  // namespace fund::texts
