/*
 * Builds an Excel 5 workbook in memory from a table and, as a separate step, puts such bytes on
 * disk. workbook() refuses fields it cannot hold, numbers the cell formats, then fills two
 * streams: the head with the globals and the sheet directory, and the body with the cells. The
 * directory holds the offsets of sheets that come after it, so the head's final length is worked
 * out before a sheet is written. Both streams are joined and wrapped by libgsf into an OLE2
 * container. write_workbook() takes finished bytes and turns failures into FileError.
 */
#include "workbook.h"

#include "file_error.h"

#include "xbase/code_page.h"
#include "xbase/file_io.h"
#include "xbase/text.h"

#include <gsf/gsf.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>

namespace platform {
namespace {

namespace fs = std::filesystem;

// BIFF5 record types.
enum : std::uint16_t {
    bof = 0x0809, eof = 0x000A, codepage = 0x0042, window1 = 0x003D, datemode = 0x0022, font = 0x0031,
    format = 0x041E, xf = 0x00E0, style = 0x0293, boundsheet = 0x0085, dimensions = 0x0200,
    label = 0x0204, number = 0x0203,
};

// Limits the data part of a record, its 4-byte header not counted. The longest label, 8 + 254
// bytes, stays well below it.
constexpr std::size_t max_record = 2080;
constexpr std::size_t max_text = 254;
// Checked by workbook() before anything is built, so a column number fits its 16-bit cast.
constexpr std::size_t max_columns = 256;
constexpr std::uint16_t first_custom_format = 164;
// An XF is known only by its position in the stream: the style ones take 0 to 14, so the general
// cell XF is number 15. globals() has to write them in that order.
constexpr std::uint16_t style_xfs = 15, general_xf = 15;

class Stream {
public:
    void record(std::uint16_t type, std::string_view data) { record(type, {data}); }
    // The parts are run together behind one header, so a cell's head and its text need no joining
    // first. The size is checked before a byte is added, so a throw leaves the stream as it was.
    void record(std::uint16_t type, std::initializer_list<std::string_view> parts) {
        std::size_t size = 0;
        for (std::string_view p : parts) size += p.size();
        if (size > max_record) throw std::logic_error("BIFF record too long");
        u16(bytes_, type);
        u16(bytes_, std::uint16_t(size));
        for (std::string_view p : parts) bytes_ += p;
    }
    std::size_t size() const { return bytes_.size(); }
    std::string& bytes() { return bytes_; }

    static void u8(std::string& s, std::uint8_t v) { s += char(v); }
    // Low byte first, whatever the machine's own order: 0x0809 goes out as 09 08.
    static void u16(std::string& s, std::uint16_t v) {
        s += char(v & 0xFF);
        s += char(v >> 8);
    }
    static void u32(std::string& s, std::uint32_t v) {
        u16(s, std::uint16_t(v & 0xFFFF));
        u16(s, std::uint16_t(v >> 16));
    }

private:
    std::string bytes_;
};

// `kind` tells what follows: globals() passes 0x0005, sheet() passes 0x0010.
std::string bof_data(std::uint16_t kind) {
    std::string d;
    Stream::u16(d, 0x0500);
    Stream::u16(d, kind);
    Stream::u16(d, 0x0DBB);  // build
    Stream::u16(d, 0x07CC);  // year
    return d;
}

// A text as the sheet holds it: cp1251, blanks as they stand, at most 254
// bytes; a character that cp1251 lacks becomes "?".
std::string cp1251(const std::string& utf8) {
    std::string out;
    // Tried whole first; only a text that fails goes character by character, so one foreign
    // character costs a "?" and not the rest. A text that utf8_to_u32 cannot read comes out empty.
    if (auto whole = xbase::encode(xbase::CodePage::cp1251, utf8)) {
        out = *whole;
    } else {
        for (char32_t c : xbase::utf8_to_u32(utf8).value_or(std::u32string())) {
            std::string one;
            xbase::append_utf8(one, c);
            out += xbase::encode(xbase::CodePage::cp1251, one).value_or("?");
        }
    }
    // cp1251 has one byte per character, so a cut at a byte never splits one.
    return out.substr(0, std::min(out.size(), max_text));
}

// A text of a cp1251 table as the sheet holds it: its bytes, when every
// one of them reads back as itself (cp1251 leaves one byte undefined).
std::optional<std::string_view> as_it_stands(std::string_view bytes) {
    // Built once, on the first call: each byte value is decoded and encoded again, and passes only
    // if the same byte comes back. An encode that gives nothing compares unequal and so fails too.
    static const std::array<bool, 256> itself = [] {
        std::array<bool, 256> a{};
        for (std::size_t b = 0; b < a.size(); ++b) {
            const std::string one(1, char(b));
            a[b] = xbase::encode(xbase::CodePage::cp1251, xbase::decode(xbase::CodePage::cp1251, one)) == one;
        }
        return a;
    }();
    // One failing byte rejects the whole text, even if it lies beyond the cut, and the caller then
    // takes the way through decoding.
    for (char c : bytes)
        if (!itself[static_cast<unsigned char>(c)]) return std::nullopt;
    return bytes.substr(0, std::min(bytes.size(), max_text));
}

// The length has a single byte, so the text may have at most 255. The callers pass a font name,
// format texts and sheet names already cut to 31.
std::string short_text(const std::string& bytes) {
    std::string d;
    Stream::u8(d, std::uint8_t(bytes.size()));
    return d + bytes;
}

// A cell's row, column and format, with the length of a text after them.
struct CellHead {
    // A fixed buffer, so a cell's head needs no string of its own. view() points into it and is
    // good only while the CellHead lives.
    char bytes[8];
    std::size_t size = 6;
    CellHead(std::uint16_t row, std::uint16_t column, std::uint16_t xf_index) {
        put(0, row);
        put(2, column);
        put(4, xf_index);
    }
    void text_length(std::size_t n) {
        put(6, std::uint16_t(n));
        size = 8;
    }
    void put(std::size_t at, std::uint16_t v) {
        bytes[at] = char(v & 0xFF);
        bytes[at + 1] = char(v >> 8);
    }
    std::string_view view() const { return {bytes, size}; }
};

// The 1900 system with its day 60, 29 February 1900, that never was; none
// before 1900.
std::optional<double> serial(const xbase::Date& date) {
    // The year is made to start in March, which puts the leap day at its end and keeps the month
    // formula free of it. Full spans of 400 years have 146097 days each; the rest is counted
    // within the span.
    auto days = [](int y, int m, int d) {  // days since 1 March of year 0
        y -= m <= 2;
        const int era = (y >= 0 ? y : y - 399) / 400;
        const int yoe = y - era * 400;
        const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy;
    };
    const int n = days(date.year, date.month, date.day);
    // From 1 March 1900 the count starts a day earlier, to step over the day 60: 28 February 1900
    // gives 59 and 1 March 1900 gives 61. 1 January 1900 gives 1.
    if (n >= days(1900, 3, 1)) return double(n - days(1899, 12, 30));
    if (n >= days(1900, 1, 1)) return double(n - days(1899, 12, 31));
    return std::nullopt;
}

// Goes through the decimal text because from_chars picks the double closest to what is written and
// ignores the locale, so "0.10" becomes the same double as 0.1.
double nearest_double(xbase::Decimal d) {
    const std::string text = d.to_string();
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// The dates' cell format, and the text of a date that no serial holds.
const char* const date_format_text = "DD.MM.YYYY";
std::string date_text(const xbase::Date& d) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", d.day, d.month, d.year);
    return text;
}

// A field of no width counts as blank too.
bool blank(std::string_view raw) { return raw.find_first_not_of(' ') == std::string_view::npos; }

// XF numbers that workbook() hands out and sheet() uses. They hold only as long as globals()
// writes its XF records in the same order.
struct Formats {
    std::map<int, std::uint16_t> number_xf;  // decimals -> XF
    std::uint16_t date_xf = 0;
};

// Stops short of the sheet directory and the closing EOF: workbook() adds these once it knows
// where the sheets start.
void globals(Stream& s, const std::map<int, std::uint16_t>& format_of_decimals, std::uint16_t date_format) {
    s.record(bof, bof_data(0x0005));
    {
        std::string d;
        Stream::u16(d, 1251);
        s.record(codepage, d);
    }
    {
        std::string d;
        for (std::uint16_t v : {0, 0, 0x3A5C, 0x23BE, 0x0038, 0, 0, 1, 0x0258}) Stream::u16(d, v);
        s.record(window1, d);
    }
    s.record(datemode, std::string(2, '\0'));
    for (int i = 0; i < 4; ++i) {
        std::string d;
        for (std::uint16_t v : {200, 0, 0x7FFF, 400, 0}) Stream::u16(d, v);
        Stream::u8(d, 0);     // underline
        Stream::u8(d, 0);     // family
        Stream::u8(d, 0xCC);  // Cyrillic character set
        Stream::u8(d, 0);
        s.record(font, d + short_text("Arial"));
    }
    auto put_format = [&](std::uint16_t index, const std::string& text) {
        std::string d;
        Stream::u16(d, index);
        s.record(format, d + short_text(text));
    };
    // Two decimals give "0.00", none gives "0" without a point. The map runs in ascending order,
    // as it did when the indexes were handed out.
    for (const auto& [decimals, index] : format_of_decimals)
        put_format(index, decimals == 0 ? "0" : "0." + std::string(std::size_t(decimals), '0'));
    put_format(date_format, date_format_text);
    auto put_xf = [&](std::uint16_t format_index, bool style_xf) {
        std::string d;
        Stream::u16(d, 0);
        Stream::u16(d, format_index);
        Stream::u16(d, style_xf ? 0xFFF5 : 0x0001);
        Stream::u8(d, 0x20);  // bottom aligned
        Stream::u8(d, style_xf ? 0x00 : 0xF8);
        Stream::u32(d, 0x000020C0);
        Stream::u32(d, 0);
        s.record(xf, d);
    };
    // The order of these calls fixes the XF numbers. With fields of 0 and 2 decimals, the general
    // XF is 15, the decimals get 16 and 17, and the dates 18, just as workbook() counts them.
    for (int i = 0; i < style_xfs; ++i) put_xf(0, true);
    put_xf(0, false);  // general_xf
    for (const auto& [decimals, index] : format_of_decimals) put_xf(index, false);
    put_xf(date_format, false);
    {
        std::string d;
        Stream::u16(d, 0x8000);  // the built-in Normal style of XF 0
        Stream::u8(d, 0);
        Stream::u8(d, 0xFF);
        s.record(style, d);
    }
}

// Index 0 gives the bare name, index 1 gives name_2. workbook() calls this twice per sheet, for
// the length and for the directory entry, and both results must agree or the offsets go wrong.
std::string sheet_name(const std::string& name, std::size_t n) {
    return cp1251(n == 0 ? name : name + "_" + std::to_string(n + 1)).substr(0, 31);
}

// Writes records `first` to `last` below a heading row. An empty table arrives as 1 and 0, so the
// loop does nothing and the heading stands alone.
void sheet(Stream& s, const xbase::Table& t, const Formats& formats, std::uint32_t first, std::uint32_t last) {
    s.record(bof, bof_data(0x0010));
    const auto& fields = t.fields();
    {
        std::string d;
        Stream::u16(d, 0);
        // One past the last row: the heading and last - first + 1 records. For 1 and 0 the
        // unsigned arithmetic wraps round to 1, the heading row.
        Stream::u16(d, std::uint16_t(last - first + 2));
        Stream::u16(d, 0);
        Stream::u16(d, std::uint16_t(fields.size()));
        Stream::u16(d, 0);
        s.record(dimensions, d);
    }
    auto text_cell = [&](std::uint16_t row, std::uint16_t column, std::string_view bytes) {
        // An empty text leaves the cell out altogether.
        if (bytes.empty()) return;
        CellHead head(row, column, general_xf);
        head.text_length(bytes.size());
        s.record(label, {head.view(), bytes});
    };
    auto number_cell = [&](std::uint16_t row, std::uint16_t column, std::uint16_t xf_index, double v) {
        char raw[8];
        // The double goes in as memory holds it. The format wants the low byte first, so this
        // relies on a little-endian machine.
        std::memcpy(raw, &v, 8);
        s.record(number, {CellHead(row, column, xf_index).view(), std::string_view(raw, 8)});
    };
    const bool in_1251 = t.code_page() == xbase::CodePage::cp1251;
    for (std::size_t c = 0; c < fields.size(); ++c) text_cell(0, std::uint16_t(c), cp1251(fields[c].name));
    // Record numbers run through the whole table while rows start again on each sheet: record
    // 16384 is row 1 of the second one.
    for (std::uint32_t n = first; n <= last; ++n) {
        const xbase::Record r = t.record(n);
        const auto row = std::uint16_t(n - first + 1);
        for (std::size_t c = 0; c < fields.size(); ++c) {
            const xbase::FieldDescriptor& f = fields[c];
            const auto column = std::uint16_t(c);
            const std::string_view raw(r.bytes() + f.offset, f.width);
            switch (f.type) {
                // The field as the table holds it, its blanks included.
                case 'C':
                    // A cp1251 table's bytes can be copied unchanged. Another code page, or a byte
                    // that does not survive the round trip, goes through r.text and is encoded
                    // afresh.
                    if (const auto bytes = in_1251 ? as_it_stands(raw) : std::nullopt)
                        text_cell(row, column, *bytes);
                    else
                        text_cell(row, column, cp1251(r.text(int(c))));
                    break;
                // A blank logical field trims to nothing, and so gets no cell.
                case 'L': text_cell(row, column, cp1251(xbase::trim_right(std::string(raw)))); break;
                case 'N':
                case 'F':
                    // A field left blank reads as 0 but is no number: no cell.
                    if (!blank(raw))
                        number_cell(row, column, formats.number_xf.at(f.decimals), nearest_double(r.number(int(c))));
                    break;
                case 'D':
                    if (const auto date = r.date(f.name)) {
                        if (const auto v = serial(*date))
                            number_cell(row, column, formats.date_xf, *v);
                        else  // before 1900: the text the dates' format shows
                            text_cell(row, column, date_text(*date));
                    }
                    break;
            }
        }
    }
    s.record(eof, {});
}

std::string ole2_file(const std::string& book) {
    // A static local, so gsf_init runs once, before the first use of the library.
    static const bool initialised = (gsf_init(), true);
    (void)initialised;
    GsfOutput* memory = gsf_output_memory_new();
    GsfOutfile* ole = gsf_outfile_msole_new(memory);
    GsfOutput* stream = gsf_outfile_new_child(ole, "Book", FALSE);
    const bool written = gsf_output_write(stream, book.size(), reinterpret_cast<const guint8*>(book.data()));
    // The child is closed before its container, which puts the finished file together when it is
    // closed itself.
    gsf_output_close(stream);
    g_object_unref(stream);
    gsf_output_close(GSF_OUTPUT(ole));
    g_object_unref(ole);
    // Closing the container has closed the memory it wrote into.
    std::string bytes(reinterpret_cast<const char*>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory))),
                      std::size_t(gsf_output_size(memory)));
    g_object_unref(memory);
    // Judged only now, when all three objects are released, so a failed write leaks none of them.
    if (!written) throw std::runtime_error("the workbook stream was not written");
    return bytes;
}

}  // namespace

std::string workbook(const xbase::Table& t, const std::string& name) {
    const auto& fields = t.fields();
    // Reports the first field past the limit, the 257th.
    if (fields.size() > max_columns) throw UnsupportedField(fields[max_columns].name);
    std::map<int, std::uint16_t> format_of_decimals;
    for (const xbase::FieldDescriptor& f : fields) {
        if (std::string_view("CNFDL").find(f.type) == std::string_view::npos) throw UnsupportedField(f.name);
        // The 0 is a placeholder until the loop below. Fields with equal decimals share one entry,
        // and so one format and one XF.
        if (f.type == 'N' || f.type == 'F') format_of_decimals.emplace(f.decimals, 0);
    }
    std::uint16_t next_format = first_custom_format, next_xf = general_xf + 1;
    Formats formats;
    for (auto& [decimals, index] : format_of_decimals) {
        index = next_format++;
        formats.number_xf[decimals] = next_xf++;
    }
    const std::uint16_t date_format = next_format;
    formats.date_xf = next_xf;

    const std::uint32_t records = t.record_count();
    // Rounds up: 16383 records fit one sheet, 16384 need two. An empty table still gets a sheet
    // for its heading.
    const std::size_t sheets = records == 0 ? 1 : (records + records_per_sheet - 1) / records_per_sheet;
    Stream head;
    globals(head, format_of_decimals, date_format);
    std::size_t offset = head.size();
    // A directory entry is a 4-byte header, 6 fixed bytes, a length byte and the name: 16 bytes
    // for a name of 5.
    for (std::size_t n = 0; n < sheets; ++n) offset += 4 + 6 + 1 + sheet_name(name, n).size();
    offset += 4;  // the globals' EOF
    Stream body;
    std::vector<std::size_t> starts;
    for (std::size_t n = 0; n < sheets; ++n) {
        // Counted from the start of the joined stream, so the future length of the head comes on
        // top of what the body holds so far.
        starts.push_back(offset + body.size());
        const std::uint32_t first = std::uint32_t(n * records_per_sheet + 1);
        const std::uint32_t last = std::min<std::uint32_t>(records, first + records_per_sheet - 1);
        sheet(body, t, formats, first, last);
    }
    // These entries must take exactly the bytes added to `offset` above. A new field here, or
    // another record in the head, has to be counted there as well.
    for (std::size_t n = 0; n < sheets; ++n) {
        std::string d;
        Stream::u32(d, std::uint32_t(starts[n]));
        Stream::u16(d, 0);  // a visible worksheet
        head.record(boundsheet, d + short_text(sheet_name(name, n)));
    }
    head.record(eof, {});
    return ole2_file(head.bytes() + body.bytes());
}

void write_workbook(const std::string& bytes, const fs::path& target) {
    try {
        xbase::write_file_atomically(target, bytes);
        std::error_code ec;
        // Variants go only after the new file is in place, so a failed write leaves them alone.
        // One that cannot be removed is passed over through `ec`, but an error while listing the
        // folder still ends in FileError, with the target already written.
        for (const fs::directory_entry& e : fs::directory_iterator(target.parent_path()))
            if (e.path().filename() != target.filename() &&
                xbase::equal_ignoring_case(e.path().filename().string(), target.filename().string()))
                fs::remove(e.path(), ec);
    } catch (const std::exception& e) {
        throw FileError(target, false, e.what());
    }
}

}  // namespace platform
