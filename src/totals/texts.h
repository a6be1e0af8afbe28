/*
 * Holds the shared box texts, many of them fragments that callers join with a digit, a count or a
 * code. Leading and trailing spaces, commas and brackets belong to the joined sentence, so
 * trimming one changes what the operator reads. Texts that look alike may differ by a space or an
 * exclamation mark and are kept apart for that reason. Arrays of three hold sections 1 to 3 at
 * indexes 0 to 2.
 */
#pragma once

// Texts of what the workstations share: the tests of a working set, the
// region totals, the moves into and out of the archive.
namespace totals::texts {

// Title of the presence notices, in the move and in the return alike.
inline constexpr const char* attention = "ВНИМАНИЕ !!!!!";

// Form N-2's caption, which the insurer's and the fund's main windows show.
inline constexpr const char* caption =
    "Форма N-2(ОМС) \"Отчет о деятельности страховой медицинской организации в сфере обязательного медицинского "
    "страхования";
// A working record that is not the one the screen shows.
inline constexpr const char* mismatch = "НЕСООТВЕТСТВИЕ ДАННЫХ С ЭКРАНА И БД. ";
// Tells the operator to run the calculation again.
inline constexpr const char* mismatch_title = "СДЕЛАЙТЕ ФОРМИРОВАНИЕ";
// The end of a move, a return, a register's copy or a batch.
inline constexpr const char* processed = "ЗАПРОС ОБРАБОТАН УСПЕШНО:";
// Ends in a space, which leaves room for a value after it.
inline constexpr const char* intake_done_title = "ВНИМАНИЕ!!!ДАННОЕ ЛПУ ВВЕДЕНО В БД ТФОМС ";

// The one-period test of the load and of section 1 of "РАСЧЕТ ЛПУ ".
inline constexpr const char* other_periods_in_1 = "SOS !!! В РАЗДЕЛЕ №1,С ДРУГИМИ ПАРАМЕТРАМИ ВВОДА:(месяц,кварт,год)= ";
// Asks whether the records with other parameters should go to the archive.
inline constexpr const char* other_periods_title = "ВНИМАНИЕ ! НЕОБХОДИМО ПЕРЕВЕСТИ ДАННЫЕ ЗАПИСИ(с др. пар.) В АРХИВ ???";
// This and the next three are labels that each end in an equals sign and a space, with the value
// to follow; their leading spaces part them when joined in a row.
inline constexpr const char* latest_count = " кол-во зап-й = ";
inline constexpr const char* latest_year = " год = ";
inline constexpr const char* latest_quarter = "  квартал = ";
inline constexpr const char* latest_month = "  месяц = ";

// The tests of a working set, "№" followed by the section's digit.
inline constexpr const char* no_records_head = "ЗАПИСЕЙ ПО ДАННОМУ ПЕРИОДУ(РАЗДЕЛА №";
// Closes the bracket that no_records_head opens, with the section's digit between them.
inline constexpr const char* no_records_tail = ") НЕТ !!!";
inline constexpr const char* not_processed = "ВНИМАНИЕ !!!!! ЗАПРОС НЕ ОБРАБОТАН !(нажм.кл.)";
// Differs from not_processed only by the space before the bracket.
inline constexpr const char* not_processed_3 = "ВНИМАНИЕ !!!!! ЗАПРОС НЕ ОБРАБОТАН ! (нажм.кл.)";
inline constexpr const char* blank_periods = "SOS !!! В РАЗДЕЛЕ №1,ЕСТЬ ПУСТАЯ ЗАПИСЬ:(месяц,кварт,год)= ";
// Says that the blank record has been deleted and that the request must be repeated.
inline constexpr const char* blank_periods_title = "ВНИМАНИЕ ! ЗАПИСЬ УДАЛЕНА , ПОВТОРИТЕ ЗАПРОС";
inline constexpr const char* read_head = "ПО РАЗДЕЛУ №";
// Follows the digit after read_head and is itself followed by the count of records read.
inline constexpr const char* read_tail = " ПРОЧИТАНО ЗАПИСЕЙ =  ";
inline constexpr const char* read_title_1 = "  ВНИМАНИЕ !!!!(нажм.кл.)";
// One exclamation mark fewer than read_title_1.
inline constexpr const char* read_title = "  ВНИМАНИЕ !!!(нажм.кл.)";
// Reads on through question_all and question_others as one sentence: the section's digit, the
// count of all records, then the count with other parameters.
inline constexpr const char* question_head = "SOS !!! В РАЗДЕЛЕ №";
inline constexpr const char* question_all = ", ВСЕГО ЗАПИСЕЙ = ";
inline constexpr const char* question_others = "  ИЗ НИХ С ДРУГИМИ ПАРАМЕТРАМИ ВВОДА:(месяц,кварт,год)= ";
inline constexpr const char* to_archive_title = "ВНИМАНИЕ ! ПЕРЕВЕСТИ ДАННЫЕ ЗАПИСИ(с др. пар.) В АРХИВ ???";
// Offers outright deletion, where to_archive_title offers the archive.
inline constexpr const char* delete_title = "ВНИМАНИЕ ! УДАЛИТЬ ДАННЫЕ ЗАПИСИ(с др. пар.) ВООБЩЕ ???";
inline constexpr const char* records_count = "ЗАПИСИ(с др. пар.) В КОЛ_ВЕ = ";
// Completes records_count after its number, saying that those records must go to the archive.
inline constexpr const char* must_be_archived = " ДОЛЖНЫ БЫТЬ ПЕРЕВЕДЕНЫ В АРХИВ !";
inline constexpr const char* use_button_head = "ВНИМАНИЕ !!!ДЛЯ ЭТОГО ВОСПОЛЬЗУЙТЕСЬ КЛАВИШЕЙ '";
// Closes the quotation mark opened in use_button_head, so the button's caption stands between the
// two.
inline constexpr const char* use_button_tail = "'(нажм.кл.)";
inline constexpr const char* deleted_head = " УДАЛЕНЫ С БД(РАЗДЕЛ №";
// The opposite outcome of deleted_head; deleted_tail closes the bracket of either one after the
// digit.
inline constexpr const char* not_deleted_head = " НЕ УДАЛЕНЫ С БД(РАЗДЕЛ №";
inline constexpr const char* deleted_tail = ") !";
inline constexpr const char* deleted_title_1 = "ВНИМАНИЕ !!!(нажм.кл.)";
// One exclamation mark fewer than deleted_title_1.
inline constexpr const char* deleted_title = "ВНИМАНИЕ !!(нажм.кл.)";
// The region totals.
inline constexpr const char* processed_count = "КОЛ-ВО ОБРАБОТАННЫХ ЛПУ:= ";
// Title of a consolidation without failures; unlike `processed` it has no colon.
inline constexpr const char* processed_title = "ЗАПРОС ОБРАБОТАН УСПЕШНО";
// Shown when a consolidation names no status text of its own.
inline constexpr const char* status_region_total = "Формирование формы №2 МЕД";
// Joined straight after the processed count, so its leading space parts the two numbers' texts.
inline constexpr const char* failures_count = " КОЛ-ВО ОШИБОК =  ";
// Sends the operator to the button that shows the errors.
inline constexpr const char* failures_title = "  ВНИМАНИЕ !!!!(нажмите кл.Просмотр ошибок)";

// The moves into the archive.
inline constexpr const char* moved_head = "ВНИМАНИЕ !!! ДАННЫЕ РАЗДЕЛА № ";
// Comes after the digit: section 2 reads "РАЗДЕЛА № 2 БУДУТ ПЕРЕМЕЩЕНЫ В АРХИВ".
inline constexpr const char* moved_tail = " БУДУТ ПЕРЕМЕЩЕНЫ В АРХИВ";
// Says that one of the three sections is missing but not which; the notices shown before it tell
// which are present.
inline constexpr const char* section_missing =
    "НЕТ ДАННЫХ ПО ОДНОМУ ИЗ РАЗДЕЛОВ ДАННОГО ПЕРИОДА( №1,№2,№3 разделы) В РАБОЧЕМ ФАЙЛЕ";
// Shared by the refusals of the move and of the return.
inline constexpr const char* section_missing_title = "ВНИМАНИЕ ЗАПРОС НЕ ОБРАБОТАН!!!!!";
// Asks about deleting, so Yes is the answer that lets the records go.
inline constexpr const char* replace_title = "БУДЕТЕ ИХ УДАЛЯТЬ ???";
// Each text carries its own section digit, so nothing is joined to it.
inline constexpr const char* lpu_replace[3] = {
    "ВНИМАНИЕ !!! В АРХИВЕ ЕСТЬ ЗАПИСИ РАЗДЕЛА № 1, ПО ДАННОМУ ПЕРИОДУ, КОТОРЫЕ БУДУТ АННУЛИРОВАНЫ",
    "ВНИМАНИЕ !!!  В АРХИВЕ ЕСТЬ ЗАПИСИ РАЗДЕЛА № 2, ПО ДАННОМУ ПЕРИОДУ, КОТОРЫЕ БУДУТ АННУЛИРОВАНЫ",
    "ВНИМАНИЕ !!!  В АРХИВЕ ЕСТЬ ЗАПИСИ РАЗДЕЛА № 3, ПО ДАННОМУ ПЕРИОДУ, КОТОРЫЕ БУДУТ АННУЛИРОВАНЫ"};
// Ends in a colon and a space, since the organisation's code is added directly after it.
inline constexpr const char* lpu_correction[3] = {"ПОЧЕМУ КОРРЕКТИРОВКА 1 РАЗДЕЛА ????? по ЛПУ : ",
                                                  "ПОЧЕМУ КОРРЕКТИРОВКА 2 РАЗДЕЛА  ?????  по ЛПУ : ",
                                                  "ПОЧЕМУ КОРРЕКТИРОВКА 3 РАЗДЕЛА  ????? по ЛПУ : "};
inline constexpr const char* lpu_correction_title[3] = {"ВНИМАНИЕ !!!!! ФАЙЛ : № 21", "ВНИМАНИЕ !!!!! ФАЙЛ : № 22",
                                                        "ВНИМАНИЕ !!!!! ФАЙЛ : № 27"};
// The same questions as lpu_correction, worded for insurers.
inline constexpr const char* smo_correction[3] = {"ПОЧЕМУ КОРРЕКТИРОВКА 1 РАЗДЕЛА ????? по СМО : ",
                                                  "ПОЧЕМУ КОРРЕКТИРОВКА 2 РАЗДЕЛА  ?????  по СМО : ",
                                                  "ПОЧЕМУ КОРРЕКТИРОВКА 3 РАЗДЕЛА  ????? по СМО : "};
inline constexpr const char* smo_correction_title[3] = {"ВНИМАНИЕ !!!!! ФАЙЛ : № 24", "ВНИМАНИЕ !!!!! ФАЙЛ : № 25",
                                                        "ВНИМАНИЕ !!!!! ФАЙЛ : № 26"};
// The first "С" of section 1's text is a Latin letter.
inline constexpr const char* found_count[3] = {"НАЙДЕНО В РАБОЧЕМ ФАЙЛЕ CООТВЕТСТВУЮЩИХ расчету записей № 1 = ",
                                               "НАЙДЕНО В РАБОЧЕМ ФАЙЛЕ СООТВЕТСТВУЮЩИХ расчету записей № 2 = ",
                                               "НАЙДЕНО В РАБОЧЕМ ФАЙЛЕ СООТВЕТСТВУЮЩИХ расчету записей № 3 = "};
// tell_counts adds the section's digit and an equals sign, so neither belongs in this text;
// found_count has both already.
inline constexpr const char* written_count = "ЗАПИСАНО В АРХИВ ЗАПИСЕЙ № ";
inline constexpr const char* corrected_count = "ОТКОРРЕКТИРОВАНО В АРХИВЕ ЗАПИСЕЙ № ";
// Title of the closing box of a move, over the text `processed`.
inline constexpr const char* moved_title = "ВНИМАНИЕ!!!ЗАПИСИ ВВЕДЕНЫ В АРХИВ";

// The returns from the archive.
inline constexpr const char* returned[3] = {"ВНИМАНИЕ !!! ДАННЫЕ РАЗДЕЛА №1 БУДУТ ПЕРЕМЕЩЕНЫ ДЛЯ РАБОТЫ ИЗ АРХИВА",
                                            "ВНИМАНИЕ !!! ДАННЫЕ РАЗДЕЛА №2 БУДУТ ПЕРЕМЕЩЕНЫ ДЛЯ РАБОТЫ ИЗ АРХИВА",
                                            "ВНИМАНИЕ !!! ДАННЫЕ РАЗДЕЛА № 3 БУДУТ ПЕРЕМЕЩЕНЫ ДЛЯ РАБОТЫ ИЗ АРХИВА"};
// The return's counterpart of section_missing, naming the archive instead of the working file.
inline constexpr const char* archive_section_missing =
    "НЕТ ДАННЫХ ПО ОДНОМУ ИЗ РАЗДЕЛОВ ДАННОГО ПЕРИОДА( №1,№2,№3 разделы) в АРХИВЕ";
// Asked of each working section that holds records, "№" followed by its
// digit; under replace_title, since Yes deletes them.
inline constexpr const char* working_records_head = "ВНИМАНИЕ !!! В РАБОЧЕМ ФАЙЛЕ №";
// Starts with a comma because it follows the digit directly.
inline constexpr const char* working_records_tail = ", ЕСТЬ ЗАПИСИ КОТОРЫЕ БУДУТ АННУЛИРОВАНЫ";
// Has one space fewer before "по" than the second text of lpu_correction.
inline constexpr const char* lpu_returned_correction_2 = "ПОЧЕМУ КОРРЕКТИРОВКА 2 РАЗДЕЛА  ????? по ЛПУ : ";
// Ends after the number sign, so a file number can be joined to it.
inline constexpr const char* returned_correction_title = "ВНИМАНИЕ !!!!! ФАЙЛ : № ";
inline constexpr const char* archive_found_count[3] = {"НАЙДЕНО В АРХИВЕ СООТВЕТСТВУЮЩИХ расчету записей № 1 = ",
                                                       "НАЙДЕНО В АРХИВЕ СООТВЕТСТВУЮЩИХ расчету записей № 2 = ",
                                                       "НАЙДЕНО В АРХИВЕ СООТВЕТСТВУЮЩИХ расчету записей № 3 = "};
// Like written_count, it waits for a digit and an equals sign from tell_counts.
inline constexpr const char* returned_written_count = "ЗАПИСАНО В РАБОЧИЙ ФАЙЛ ЗАПИСЕЙ № ";
inline constexpr const char* returned_corrected_count = "ОТКОРРЕКТИРОВАНО В РАБОЧИЙ ФАЙЛ ЗАПИСЕЙ № ";
// Title of the closing box of a return.
inline constexpr const char* returned_title = "ВНИМАНИЕ!!!ЗАПИСИ ВВЕДЕНЫ В РАБОЧИЙ ФАЙЛ";

}  // namespace totals::texts
