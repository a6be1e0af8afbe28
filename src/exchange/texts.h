#pragma once

// Texts of the packers and loaders that are this program's own (the checks
// of a received package and of a destination, the statistics-paths
// window), and those that several packers show.
namespace exchange::texts {

inline constexpr const char* attention = "ВНИМАНИЕ !!!!";

// The buttons that run the loaders and packers, each the name of its press.
inline constexpr const char* load_button = "ЗАГРУЗКА ЛПУ c  ДИСКа";
inline constexpr const char* insurers_load_button = "ЗАГРУЗКА СМО";
inline constexpr const char* organisation_unload_button = "ВЫГР. в СМО\\ТФОМС";
inline constexpr const char* insurer_unload_button = "ВЫГРУЗКА в  ТФОМС";
inline constexpr const char* refused_title = "ВНИМАНИЕ !!!!, ЗАПРОС НЕ ОБРАБОТАН !!!!";

inline constexpr const char* not_a_zip = "ФАЙЛ НЕ ЯВЛЯЕТСЯ УПАКОВАННЫМ ОТЧЕТОМ ИЛИ ПОВРЕЖДЕН !!!";
inline constexpr const char* wrong_password = "НЕВЕРНЫЙ ПАРОЛЬ УПАКОВАННОГО ФАЙЛА !!!";
inline constexpr const char* member_with_folder = "В УПАКОВАННОМ ФАЙЛЕ ЧУЖОЙ ПУТЬ: ";
inline constexpr const char* unexpected_member = "В УПАКОВАННОМ ФАЙЛЕ ЛИШНИЙ ФАЙЛ: ";
inline constexpr const char* missing_member = "В УПАКОВАННОМ ФАЙЛЕ НЕТ ФАЙЛА: ";
inline constexpr const char* member_too_large = "СЛИШКОМ БОЛЬШОЙ ФАЙЛ В УПАКОВАННОМ ФАЙЛЕ: ";
inline constexpr const char* damaged_member = "ПОВРЕЖДЕН ФАЙЛ В УПАКОВАННОМ ФАЙЛЕ: ";
inline constexpr const char* unsupported_method = "НЕПОДДЕРЖИВАЕМЫЙ СПОСОБ СЖАТИЯ В УПАКОВАННОМ ФАЙЛЕ: ";
inline constexpr const char* member_not_encrypted = "ФАЙЛ В УПАКОВАННОМ ФАЙЛЕ НЕ ЗАШИФРОВАН: ";
inline constexpr const char* not_a_table = "НЕ ТАБЛИЦА DBF: ";
inline constexpr const char* field_missing = ": НЕТ ПОЛЯ ИЛИ НЕВЕРНЫЙ ТИП ПОЛЯ ";
inline constexpr const char* cell_too_wide = ": ЗНАЧЕНИЕ НЕ ПОМЕЩАЕТСЯ В ПОЛЕ ";
inline constexpr const char* not_a_number = "НЕВЕРНОЕ ЧИСЛО В ПОЛЕ ";
inline constexpr const char* not_a_number_table = " ТАБЛИЦЫ ";
inline constexpr const char* blank_code = "НЕ ЗАДАН КОД ОРГАНИЗАЦИИ В ОТЧЕТЕ !!!";
inline constexpr const char* empty_section = "НЕТ ЗАПИСЕЙ В ТАБЛИЦЕ ";
inline constexpr const char* sections_disagree = "РАЗДЕЛЫ ОТЧЕТА ОТНОСЯТСЯ К РАЗНЫМ ОРГАНИЗАЦИЯМ ИЛИ ПЕРИОДАМ !!!";
inline constexpr const char* code_not_the_names = "КОД ОРГАНИЗАЦИИ В ОТЧЕТЕ НЕ СООТВЕТСТВУЕТ ИМЕНИ ФАЙЛА: ";
inline constexpr const char* fund_code_in_report = "В ОТЧЕТЕ КОД ТФОМС WW: ОТЧЕТ НЕ ПРИНИМАЕТСЯ";
// A member of a form 14-Ф load without a cell of that form's record: the
// member, then the cell.
inline constexpr const char* not_form14 = "ПАКЕТ НЕ ФОРМЫ 14-Ф: В ТАБЛИЦЕ ";
inline constexpr const char* not_form14_middle = " НЕТ ПОЛЯ ";
inline constexpr const char* bad_period = "НЕВЕРНО ЗАДАН ПЕРИОД ОТЧЕТА: ";
// A text of the package that the store's code page has no letters for: the
// field, then the member.
inline constexpr const char* text_not_in_code_page = "ТЕКСТ ПОЛЯ ";
inline constexpr const char* text_not_in_code_page_tail = " НЕ ЗАПИСЫВАЕТСЯ В КОДИРОВКЕ ТАБЛИЦЫ ";
inline constexpr const char* package_too_large = "СЛИШКОМ БОЛЬШОЙ УПАКОВАННЫЙ ФАЙЛ !!!";
inline constexpr const char* other_payer = "ОТЧЕТ ПРЕДНАЗНАЧЕН ДРУГОМУ ПОЛУЧАТЕЛЮ: В ФАЙЛЕ ";
inline constexpr const char* other_payer_chosen = ", ВЫБРАН ";
inline constexpr const char* no_destination = "НЕ ВЫБРАНА ПАПКА ДЛЯ ВЫХОДНЫХ ДАННЫХ !!!";
inline constexpr const char* not_written = "ФАЙЛ НЕ ЗАПИСАН: ";
inline constexpr const char* package_not_verified = "ЗАПИСАННЫЙ ФАЙЛ НЕ ПРОЧИТАН ОБРАТНО: ";
inline constexpr const char* one_settings_record =
    "ТАБЛИЦА НАСТРОЕК ХРАНИТ ОДНУ ЗАПИСЬ: ДОБАВЛЯТЬ И УДАЛЯТЬ ЗАПИСИ НЕЛЬЗЯ !!!";
inline constexpr const char* path_not_found = "НИ ОДИН ПУТЬ НЕ НАЧИНАЕТСЯ С ТЕКСТА: ";
inline constexpr const char* no_archive_settings = "НЕТ ФАЙЛА НАСТРОЙКИ АРХИВАТОРА: ";
inline constexpr const char* bad_archive_settings = "ОШИБКА В ФАЙЛЕ НАСТРОЙКИ АРХИВАТОРА: ";

// The destination of an unload, as every packer of a report says it.
inline constexpr const char* output_forbidden = " ВЫХОДНЫЕ ДАННЫЕ ПОМЕЩАТЬ В ПАПКУ:";
inline constexpr const char* output_forbidden_tail = " ЗАПРЕЩЕНО !!!";
inline constexpr const char* other_folder_title = "ВНИМАНИЕ !!!!, НЕОБХОДИМО ВЫБРАТЬ ДРУГУЮ ПАПКУ !";
inline constexpr const char* output_into = " ВЫХОДНЫЕ ДАННЫЕ БУДУТ ПОМЕЩЕНЫ В ПАПКУ:";
inline constexpr const char* choose_folder_title = "ВНИМАНИЕ !!!!, ИНАЧЕ ВЫБЕРЕТЕ ПАПКУ НАЖАВ *";
inline constexpr const char* packed = "ЗАПРОС ОБРАБОТАН УСПЕШНО:";
inline constexpr const char* packed_title = "ВНИМАНИЕ!!!ЗАПИСЬ ВВЕДЕНА";

}  // namespace exchange::texts
