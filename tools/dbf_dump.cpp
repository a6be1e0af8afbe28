// Prints a DBF table as CSV (RFC 4180) in UTF-8: "_deleted" and the field
// names, then one line per record in record order, deleted ones included.
// Opens the table read-only and takes no lock.
#include "xbase/error.h"
#include "xbase/table.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// A value goes out as it is unless it holds a comma, a quote or a line break; then it is quoted
// and its own quotes doubled, so that a"b becomes "a""b".
std::string csv_field(const std::string& v) {
    if (v.find_first_of(",\"\r\n") == std::string::npos) return v;
    std::string q = "\"";
    for (char c : v) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

// The length is given because the text holds a NUL, at which a plain literal would end, leaving
// only the space.
constexpr std::string_view blanks(" \0", 2);

std::string rtrim(std::string s) {
    // When nothing but blanks is found the search gives `npos`, and adding 1 wraps it to 0, so the
    // whole string is erased.
    s.erase(s.find_last_not_of(blanks) + 1);
    return s;
}

std::string trim(std::string_view s) {
    std::string t = rtrim(std::string(s));
    t.erase(0, t.find_first_not_of(' '));
    return t;
}

// Fields are taken by descriptor, not by name: two fields may share a name.
std::string shown(const xbase::Record& r, const xbase::FieldDescriptor& f, xbase::CodePage page) {
    std::string_view raw(r.bytes() + f.offset, f.width);
    switch (f.type) {
        case 'C': return rtrim(xbase::decode(page, raw));
        case 'N':
        case 'F': return trim(raw);
        case 'D': {
            // A date of spaces, zeros or NULs counts as not set and prints as nothing. The length
            // 3 keeps the NUL in the set.
            if (raw.find_first_not_of(std::string_view(" 0\0", 3)) == std::string_view::npos) return "";
            auto d = xbase::Date::from_dbf(raw);
            // Bytes that make no date are printed as stored, so the reader still sees what the
            // table holds.
            if (!d) return trim(raw);
            std::string s = d->to_dbf();
            return s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2);
        }
        case 'L': {
            auto b = xbase::logical_of(raw[0]);
            // A logical that is neither true nor false prints as nothing, which keeps it apart
            // from "F".
            return b ? (*b ? "T" : "F") : "";
        }
        default: {
            static const char hex[] = "0123456789abcdef";
            std::string h;
            // The bytes must be unsigned: a negative `char` shifted right would give an index
            // below zero. 0xE9 gives 14 and 9, so "e9".
            for (unsigned char c : raw) {
                h += hex[c >> 4];
                h += hex[c & 15];
            }
            return h;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    xbase::OpenOptions options;
    options.read_only = true;
    options.lock = false;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--encoding" && i + 1 < argc) {
            options.code_page = xbase::code_page_by_name(argv[++i]);
            if (!options.code_page) {
                std::cerr << "dbf_dump: unknown encoding " << argv[i] << " (cp1251, cp866, cp1252, cp437)\n";
                return 2;
            }
        } else if (file.empty() && (a.empty() || a[0] != '-')) {
            file = a;
        } else {
            // Reached by an unknown option, a second file name, or `--encoding` with no value
            // behind it.
            std::cerr << "usage: dbf_dump [--encoding cp1251|cp866] FILE\n";
            return 2;
        }
    }
    if (file.empty()) {
        std::cerr << "usage: dbf_dump [--encoding cp1251|cp866] FILE\n";
        return 2;
    }
    try {
        xbase::Environment env;
        auto table = xbase::Table::open(file, env, options);
        std::string out = "_deleted";
        for (const auto& f : table->fields()) out += "," + csv_field(f.name);
        out += "\r\n";
        for (std::uint32_t n = 1; n <= table->record_count(); ++n) {
            xbase::Record r = table->record(n);
            out += r.deleted() ? "*" : "";
            for (const auto& f : table->fields()) out += "," + csv_field(shown(r, f, table->code_page()));
            out += "\r\n";
            // Written out in pieces of about 1 MiB, so that memory does not grow with the table.
            if (out.size() > (1 << 20)) {
                std::fwrite(out.data(), 1, out.size(), stdout);
                out.clear();
            }
        }
        std::fwrite(out.data(), 1, out.size(), stdout);
        return 0;
    } catch (const std::exception& e) {
        // Pieces already written stay in the output, so only the exit code 1 tells a partial dump
        // from a full one.
        std::cerr << "dbf_dump: " << e.what() << "\n";
        return 1;
    }
}
