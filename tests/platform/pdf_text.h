#pragma once
#include <cstdio>
#include <filesystem>
#include <string>

// The text of a PDF file as pdftotext extracts it, pages separated by \f.
inline std::string pdf_text(const std::filesystem::path& pdf) {
    std::string out;
    std::string cmd = "pdftotext -layout '" + pdf.string() + "' -";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
    return out;
}
