/*
 * Reads, builds and extends DBF headers, working on the raw bytes in little-endian order. `parse`
 * is the central check: it walks the descriptors, works out each field's offset from the widths
 * before it, and compares the stored lengths with the result. `make` and `with_added_fields`
 * assemble raw bytes and pass them through `parse`, so a header they return has met the same rules
 * as one read from a file. `stamp` changes the raw bytes in place without another parse.
 */
#include "dbf_header.h"

#include "error.h"

#include <cctype>
#include <cstring>
#include <limits>

namespace xbase {
namespace {

constexpr int descriptor_size = 32;
constexpr int backlink_size = 263;

std::uint16_t u16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t u32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
// Keeps the low 16 bits only; the callers check against 0xFFFF before they store a length.
void put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
void put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

[[noreturn]] void bad(const std::string& file, const std::string& fault) {
    throw Error(file + ": НЕ ТАБЛИЦА DBF: " + fault);
}

void write_descriptor(std::uint8_t* d, const FieldSpec& s, int offset, std::uint8_t version) {
    // The zeros end the name for `parse`; as at most 10 characters are copied, byte 10 stays zero
    // even after the longest name.
    std::memset(d, 0, descriptor_size);
    for (std::size_t i = 0; i < s.name.size() && i < 10; ++i)
        d[i] = std::uint8_t(std::toupper(static_cast<unsigned char>(s.name[i])));
    d[11] = std::uint8_t(s.type);
    // Only versions with a backlink area get the offset stored. `parse` does not read it back but
    // adds up the widths.
    if (DbfHeader::has_backlink(version)) put32(d + 12, std::uint32_t(offset));
    d[16] = std::uint8_t(s.width);
    d[17] = std::uint8_t(s.decimals);
}

}  // namespace

void check_field_spec(const FieldSpec& s) {
    if (s.name.empty() || s.name.size() > 10) throw Error("ИМЯ ПОЛЯ ДОЛЖНО БЫТЬ ОТ 1 ДО 10 СИМВОЛОВ: " + s.name);
    // The characters are taken as unsigned because `std::isalnum` is undefined for negative values
    // other than EOF.
    for (unsigned char c : s.name)
        if (!(std::isalnum(c) || c == '_')) throw Error("В ИМЕНИ ПОЛЯ НЕДОПУСТИМЫЙ СИМВОЛ: " + s.name);
    if (s.width < 1 || s.width > 255) throw Error("ПОЛЕ " + s.name + ": ШИРИНА ДОЛЖНА БЫТЬ ОТ 1 ДО 255");
    switch (s.type) {
        case 'C':
            if (s.decimals != 0) throw Error("ПОЛЕ " + s.name + ": У СИМВОЛЬНОГО ПОЛЯ НЕТ ДЕСЯТИЧНЫХ ЗНАКОВ");
            break;
        case 'N':
        case 'F':
            // Decimals need two more places, for the point and a digit before it: width 5 allows
            // up to 3, as in "0.123", and width 2 allows none.
            if (s.width > 20 || s.decimals < 0 || (s.decimals > 0 && s.decimals > s.width - 2))
                throw Error("ПОЛЕ " + s.name + ": НЕДОПУСТИМАЯ ШИРИНА ИЛИ ЧИСЛО ДЕСЯТИЧНЫХ ЗНАКОВ");
            break;
        case 'D':
            if (s.width != 8) throw Error("ПОЛЕ " + s.name + ": ПОЛЕ ДАТЫ ИМЕЕТ ШИРИНУ 8");
            break;
        case 'L':
            if (s.width != 1) throw Error("ПОЛЕ " + s.name + ": ЛОГИЧЕСКОЕ ПОЛЕ ИМЕЕТ ШИРИНУ 1");
            break;
        default: throw Error("ПОЛЕ " + s.name + ": ТИП " + std::string(1, s.type) + " НЕ СОЗДАЕТСЯ");
    }
}

DbfHeader DbfHeader::parse(std::string_view bytes, std::uint64_t file_size, const std::string& file) {
    if (file_size < 32 || bytes.size() < 32) bad(file, "ФАЙЛ КОРОЧЕ ЗАГОЛОВКА DBF");
    auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    DbfHeader h;
    h.version = p[0];
    h.record_count = u32(p + 4);
    h.header_length = u16(p + 8);
    h.record_length = u16(p + 10);
    h.code_page_mark = p[29];
    if (h.header_length < 33) bad(file, "ДЛИНА ЗАГОЛОВКА " + std::to_string(h.header_length) + " СЛИШКОМ МАЛА");
    // `bytes` may be just the start of the file, so the header has to fit both the file and the
    // bytes at hand before the loop reads that far.
    if (h.header_length > file_size || h.header_length > bytes.size())
        bad(file, "ДЛИНА ЗАГОЛОВКА " + std::to_string(h.header_length) + " БОЛЬШЕ ФАЙЛА");
    // Byte 0 of a record is the deletion flag, so the first field starts at 1.
    int offset = 1;
    std::size_t pos = 32;
    bool terminated = false;
    while (pos < h.header_length) {
        // Tested before the room for a descriptor, since the terminator may be the header's last
        // byte with no 32 bytes left after it.
        if (p[pos] == 0x0D) {
            terminated = true;
            break;
        }
        if (pos + descriptor_size > h.header_length) break;
        const std::uint8_t* d = p + pos;
        FieldDescriptor f;
        std::size_t n = 0;
        while (n < 11 && d[n] != 0) ++n;
        f.name.assign(reinterpret_cast<const char*>(d), n);
        std::string which = "ПОЛЕ " + std::to_string(h.fields.size() + 1);
        if (f.name.empty()) bad(file, which + " БЕЗ ИМЕНИ");
        for (unsigned char c : f.name)
            if (c < 0x20 || c == 0x7F) bad(file, which + ": В ИМЕНИ УПРАВЛЯЮЩИЕ СИМВОЛЫ");
        f.type = char(d[11]);
        f.width = d[16];
        f.decimals = d[17];
        f.offset = offset;
        if (f.width == 0) bad(file, "ПОЛЕ " + f.name + " ИМЕЕТ ШИРИНУ 0");
        if ((f.type == 'N' || f.type == 'F') && f.decimals >= f.width && f.width > 1)
            bad(file, "ПОЛЕ " + f.name + ": ДЕСЯТИЧНЫХ ЗНАКОВ БОЛЬШЕ ШИРИНЫ");
        if (f.type == 'D' && f.width != 8) bad(file, "ПОЛЕ ДАТЫ " + f.name + " НЕ ИМЕЕТ ШИРИНУ 8");
        offset += f.width;
        h.fields.push_back(std::move(f));
        pos += descriptor_size;
    }
    if (!terminated) bad(file, "ОПИСАНИЯ ПОЛЕЙ НЕ ЗАВЕРШАЮТСЯ 0x0D В ПРЕДЕЛАХ ЗАГОЛОВКА");
    // Two fields need 32 + 64 + 1 = 97 bytes, or 360 with the backlink area. A longer header is
    // accepted and its extra bytes are kept in `raw`.
    std::size_t minimum = 32 + descriptor_size * h.fields.size() + 1 + (has_backlink(h.version) ? backlink_size : 0);
    if (h.header_length < minimum)
        bad(file, "ДЛИНА ЗАГОЛОВКА " + std::to_string(h.header_length) + " МЕНЬШЕ " + std::to_string(minimum) +
                      ", НУЖНЫХ ЕГО ПОЛЯМ");
    // Fields of widths 8 and 20 need a record length of 29. Field offsets can be relied on within
    // a record because of this check.
    if (h.record_length != offset)
        bad(file, "ДЛИНА ЗАПИСИ " + std::to_string(h.record_length) + " НЕ РАВНА 1 + ШИРИНЫ ПОЛЕЙ (" +
                      std::to_string(offset) + ")");
    // Computed in 64 bits, as a 32-bit count times the record length can overflow 32 bits. Bytes
    // after the last record are allowed.
    std::uint64_t need = std::uint64_t(h.header_length) + std::uint64_t(h.record_count) * h.record_length;
    if (need > file_size)
        bad(file, "ЧИСЛО ЗАПИСЕЙ " + std::to_string(h.record_count) + " БОЛЬШЕ ФАЙЛА");
    h.raw.assign(p, p + h.header_length);
    return h;
}

DbfHeader DbfHeader::make(std::uint8_t version, std::uint8_t mark, const std::vector<FieldSpec>& specs) {
    DbfHeader h;
    h.version = version;
    h.code_page_mark = mark;
    std::size_t len = 32 + descriptor_size * specs.size() + 1 + (has_backlink(version) ? backlink_size : 0);
    // The header length is stored in 16 bits; checking it here also precedes the allocation.
    if (len > 0xFFFF) throw Error("СЛИШКОМ МНОГО ПОЛЕЙ ДЛЯ ТАБЛИЦЫ DBF");
    h.raw.assign(len, 0);
    h.raw[0] = version;
    h.raw[29] = mark;
    int offset = 1;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        // Checked before the descriptor is written, since width and decimals are cut to one byte
        // there.
        check_field_spec(specs[i]);
        write_descriptor(h.raw.data() + 32 + descriptor_size * i, specs[i], offset, version);
        offset += specs[i].width;
    }
    if (offset > 0xFFFF) throw Error("СЛИШКОМ ДЛИННАЯ ЗАПИСЬ ДЛЯ ТАБЛИЦЫ DBF");
    h.raw[32 + descriptor_size * specs.size()] = 0x0D;
    h.header_length = std::uint16_t(len);
    h.record_length = std::uint16_t(offset);
    put16(h.raw.data() + 8, h.header_length);
    put16(h.raw.data() + 10, h.record_length);
    // With a record count of 0 the header alone is a complete file, so its own length serves as
    // the file size.
    return DbfHeader::parse(std::string_view(reinterpret_cast<const char*>(h.raw.data()), h.raw.size()), len, "НОВАЯ ТАБЛИЦА");
}

DbfHeader DbfHeader::with_added_fields(const std::vector<FieldSpec>& specs) const {
    std::size_t end = 32 + descriptor_size * fields.size();  // the terminator
    std::vector<std::uint8_t> out(raw.begin(), raw.begin() + end);
    // `parse` has proved that the record length equals 1 plus all widths, so it is also the offset
    // of the first added field.
    int offset = record_length;
    for (const FieldSpec& s : specs) {
        check_field_spec(s);
        std::uint8_t d[descriptor_size];
        write_descriptor(d, s, offset, version);
        out.insert(out.end(), d, d + descriptor_size);
        offset += s.width;
    }
    // With two old fields the terminator moves from byte 96 to 128 when one is added; everything
    // behind it shifts by the same 32 bytes.
    out.insert(out.end(), raw.begin() + end, raw.end());
    if (out.size() > 0xFFFF || offset > 0xFFFF) throw Error("СЛИШКОМ МНОГО ПОЛЕЙ ДЛЯ ТАБЛИЦЫ DBF");
    put16(out.data() + 8, std::uint32_t(out.size()));
    put16(out.data() + 10, std::uint32_t(offset));
    // The copied header still holds the old record count but no records follow it here, so the
    // largest file size keeps the count check from rejecting it.
    return DbfHeader::parse(std::string_view(reinterpret_cast<const char*>(out.data()), out.size()), std::numeric_limits<std::uint64_t>::max(), "ПЕРЕЗАПИСАННАЯ ТАБЛИЦА");
}

// `raw` must already hold a header, as from `parse` or `make`. The count is set in both the member
// and the bytes so that they agree.
void DbfHeader::stamp(std::uint32_t count, int year, int month, int day) {
    record_count = count;
    put32(raw.data() + 4, count);
    // One byte holds the years since 1900: 2024 is stored as 124.
    raw[1] = std::uint8_t(year - 1900);
    raw[2] = std::uint8_t(month);
    raw[3] = std::uint8_t(day);
}

}  // namespace xbase
