#pragma once

// Texts of the screen layer's own messages.
namespace platform::texts {

inline constexpr const char* no_layout = "НЕТ МАКЕТА ОТЧЕТА: ";
inline constexpr const char* broken_layout = "ОШИБКА В МАКЕТЕ ОТЧЕТА: ";
inline constexpr const char* pdf_not_written = "НЕ ЗАПИСАН ФАЙЛ ОТЧЕТА: ";
inline constexpr const char* value_does_not_fit = "ЗНАЧЕНИЕ НЕ ПОМЕЩАЕТСЯ В ПОЛЕ ";
inline constexpr const char* not_a_number = "НЕВЕРНОЕ ЧИСЛО: ";
inline constexpr const char* not_written = "ЗНАЧЕНИЕ НЕ ЗАПИСАНО: ";
inline constexpr const char* attention = "ВНИМАНИЕ !!!!";
// A handler ended by an error: the engine's text names the file and the fault.
inline constexpr const char* table_error = "ОШИБКА ТАБЛИЦЫ: ";
inline constexpr const char* program_error = "ОШИБКА ПРОГРАММЫ: ";
inline constexpr const char* unknown_error = "НЕИЗВЕСТНАЯ ОШИБКА";
// A program of another application that is not there, or does not start.
inline constexpr const char* no_program = "НЕТ ПРОГРАММЫ: ";
inline constexpr const char* program_not_started = "ПРОГРАММА НЕ ЗАПУСКАЕТСЯ: ";

}  // namespace platform::texts
