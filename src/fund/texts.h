#pragma once

// Texts of the fund's workstation.
namespace fund::texts {

inline constexpr const char* attention = "ВНИМАНИЕ !!!!!";

// The buttons of the fund's presses, each the name of its press.
inline constexpr const char* n2_total_button = "РАСЧЕТ СМО";
inline constexpr const char* n1_total_button = "РАСЧЕТ ЛПУ ";
inline constexpr const char* n1_to_archive_button = "в АРХИВ ЛПУ";
inline constexpr const char* n2_to_archive_button = "в АРХИВ СМО";
inline constexpr const char* n1_from_archive_button = "из  АРХИВа ЛПУ";
inline constexpr const char* n2_from_archive_button = "из  АРХИВа СМО";

// The main window.
inline constexpr const char* heading = "Формирование форм 146-N-1 ОМС,146-№2 ОМС для ТФОМС";
inline constexpr const char* months = "Месяцы : 1,2,3,4........";
inline constexpr const char* escape_legend = "ESC - Выход";

// The buttons that move a working set into the archive, as the titles name them.
inline constexpr const char* lpu_archive_button = "В АРХИВ ЛПУ";
inline constexpr const char* smo_archive_button = "В АРХИВ СМО";

// The buttons whose presses are changes of their own, named by them.
inline constexpr const char* archive_view_button = "АРХИВ МО ";
inline constexpr const char* intake_button = "ПРИЕМ всех  *.ZIP 146-Ф";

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
// A listed name that is not the file's own once cut at its first ".ZIP".
inline constexpr const char* not_the_files_name = "ИМЯ ФАЙЛА НЕ СООТВЕТСТВУЕТ ФОРМАТУ OMS_088_XX.ZIP: ";

// The switched-off workbook intake.
inline constexpr const char* workbook_intake = "ПРИЕМ всех EXEL 14-Ф";

}  // namespace fund::texts
