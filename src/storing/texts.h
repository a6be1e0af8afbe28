#pragma once

// Texts of storing a shown section.
namespace storing::texts {

// The notices of a store: the record was there, or it was appended.
inline constexpr const char* corrected = "ОТКОРРЕКТИРОВАНО";
inline constexpr const char* entered = "ВВЕДЕНО";
// This program's own refusals.
inline constexpr const char* blank_key =
    "ЗАПИСЬ С НЕЗАПОЛНЕННЫМ КОДОМ ЛПУ ИЛИ ПЕРИОДОМ НЕ СОХРАНЯЕТСЯ !!!";
inline constexpr const char* record_changed =
    "ДАННЫЕ ЭКРАНА БОЛЬШЕ НЕ СООТВЕТСТВУЮТ РАБОЧЕЙ ЗАПИСИ (ПОВТОРНЫЙ РАСЧЕТ ИЛИ ДРУГАЯ ОРГАНИЗАЦИЯ): "
    "СОХРАНЕНИЕ НЕВОЗМОЖНО !!!";

}  // namespace storing::texts
