/*
 * Holds the Russian wording of the analyses' messages as constants that several sources can
 * include. Some are whole messages, others are fragments joined with a path, field or code at run
 * time, so their leading and trailing blanks are part of the wording.
 */
#pragma once

// The texts of the fund's analyses and their spreadsheet copies.
namespace analysis::texts {

inline constexpr const char* loading_nr = "Проводится загрузка NR*.DBF";
inline constexpr const char* loading_st = "Проводится загрузка ST*.DBF";
inline constexpr const char* wrong_paths =
    "НЕПРАВИЛЬНО УКАЗАН ПУТЬ ФАЙЛА ДЛЯ ВВОДА ДАННЫХ-ST-NR-IN-REETERR(ВОЗМОЖНО ФАЙЛОВ НЕТ)";
inline constexpr const char* wrong_paths_title = "ОШИБКА-ВВОДА ФАЙЛА";
inline constexpr const char* missing_file_title = "ВНИМАНИЕ !!!!  НЕТ файла : ";
inline constexpr const char* not_processed = "ЗАПРОС НЕ ОБРАБОТАН !!!!";
inline constexpr const char* lpu_not_found = "НЕ НАЙДЕН ДАННЫЙ ЛПУ в NR";
inline constexpr const char* lpu_missing = "НЕТ ДАННОГО ЛПУ в NR";
inline constexpr const char* not_in_directory = "  нет в справочнике  ";
inline constexpr const char* processed = "Успешная обработка    !!!!!!   ";
inline constexpr const char* not_in_register = "  нет в справочнике МО ";

// The workbook's full path is appended directly, hence the blank at the end.
inline constexpr const char* copy_written = "СФОРМИРОВАНА ЗАПИСЬ В ПАПКЕ ";
inline constexpr const char* copy_written_title = "ВНИМАНИЕ !!";

// This program's own texts.
inline constexpr const char* value_too_wide_lpu = " (ЛПУ ";
// Prefix and suffix enclose the path: "ФАЙЛ ", then out/nr.xls, then " УЖЕ ЕСТЬ. ЗАМЕНИТЬ ЕГО ?".
inline constexpr const char* overwrite_prefix = "ФАЙЛ ";
inline constexpr const char* overwrite_suffix = " УЖЕ ЕСТЬ. ЗАМЕНИТЬ ЕГО ?";
inline constexpr const char* no_out_folder = "НЕТ ПАПКИ ДЛЯ ЗАПИСИ: ";

}  // namespace analysis::texts
