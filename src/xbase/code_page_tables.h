/*
 * The characters of bytes 0x80 to 0xFF, indexed by byte minus 0x80.
 */
#pragma once

namespace xbase::detail {

extern const char16_t cp1251_upper[128];
extern const char16_t cp866_upper[128];
extern const char16_t cp1252_upper[128];
extern const char16_t cp437_upper[128];

}  // namespace xbase::detail
