#pragma once

// Texts of the insurer's workstation and of the registers.
namespace smo::texts {

inline constexpr const char* attention = "ВНИМАНИЕ !!!!!";
// The buttons of the insurer's presses, each the name of its press.
inline constexpr const char* n2_report_button = "РАСЧЕТ СМО";
inline constexpr const char* n1_total_button = "РАСЧЕТ ЛПУ";
inline constexpr const char* reset_list_button = "<0> СПИСОК ЛПУ";
inline constexpr const char* attention_3 = "ВНИМАНИЕ !!!";

// The main window.
inline constexpr const char* barred_period = "Даннный период не подлежит просмотру: ";
inline constexpr const char* barred_period_title = "ВНИМАНИЕ !!!!!(нажм.кл.)";
inline constexpr const char* check_first = "ВНАЧАЛЕ УБЕДИТЕСЬ В ПРАВИЛЬНОСТИ ДАННЫХ,НАЖМИТЕ КЛ. 'РАСЧЕТ' С ЭКРАНА ";
inline constexpr const char* closed_archive = "ВРЕМЕННО ЗАКРЫТО !!! ";
inline constexpr const char* closed_correction = "ВРЕМЕННО ЗАКРЫТО !!!!!!";
inline constexpr const char* press_raschet = "Нажмите кл. 'РАСЧЕТ ЛПУ'";
inline constexpr const char* press_raschet_title = "ВНИМАНИЕ !!!ЗАПРОС ОБРАБОТАН !!";
inline constexpr const char* status_n2 = "Формирование формы №2 ОМС";

// The region total.
inline constexpr const char* no_period_data[3] = {"НЕТ ДАННЫХ ПО ПЕРИОДУ 1 РАЗДЕЛА", "НЕТ ДАННЫХ ПО ПЕРИОДУ 2 РАЗДЕЛА",
                                                  "НЕТ ДАННЫХ ПО ПЕРИОДУ 3 РАЗДЕЛА"};

// The registers.
inline constexpr const char* lpu_register_caption = "СВЕДЕНИЯ О РАБОТЕ МЕДИЦИНСКИХ УЧРЕЖДЕНИЙ В СИСТЕМЕ ОМС";
inline constexpr const char* smo_register_caption = "СВЕДЕНИЯ О РАБОТЕ СТРАХОВЫХ МЕДИЦИНСКИХ УЧРЕЖДЕНИЙ В СИСТЕМЕ ОМС";
inline constexpr const char* no_data_for_period = "НЕТ ДАННЫХ ПО ДАННОМУ ПЕРИОДУ :";
inline constexpr const char* no_data_titles[3] = {"ВНИМАНИЕ ВВОДИТСЯ  1 РАЗДЕЛ", "ВНИМАНИЕ !!!! ВВОДИТСЯ  2 РАЗДЕЛ",
                                                  "ВНИМАНИЕ !!!! ВВОДИТСЯ  3 РАЗДЕЛ"};
inline constexpr const char* processed_short_title = "ВНИМАНИЕ!!!";
inline constexpr const char* no_data_for_payer = " НЕТ ДАННЫХ ПО ПЕРИОДУ И СМО ";
inline constexpr const char* no_data_for_payer_title = "ВНИМАНИЕ !!!!  ";
inline constexpr const char* status_opened = "Формирование формы №1";
inline constexpr const char* status_new_entry = "Формирование формы F-1 МЕД";
inline constexpr const char* not_processed_title = "ВНИМАНИЕ !!!!! ЗАПРОС НЕ ОБРАБОТАН";
inline constexpr const char* period_already_set = "ВВОД НЕВОЗМОЖЕН т.к. УЖЕ ЗАДАНЫ ПАРАМЕТРЫ ВВОДА :";
inline constexpr const char* period_not_set = "ВВОД НЕВОЗМОЖЕН т.к. НЕ ЗАДАНЫ ПАРАМЕТРЫ ВВОДА :";
// The keys of the registers, as their legends name them; the keys that
// write name their changes so.
inline constexpr const char* key_print_1 = "F3  - Печать 1";
inline constexpr const char* key_print_2 = "F4  - Печать 2";
inline constexpr const char* key_new_entry = "F8  - ВВОД ВНОВЬ";
inline constexpr const char* key_print_insurer = "F3  - печать СМО";
inline constexpr const char* key_open = "ENT  - ппросмотр ЛПУ";
// The program of another application that F5 of the register of insurers runs.
inline constexpr const char* insurer_unload_program = "pr_n10_oms\\vgr_00";

}  // namespace smo::texts
