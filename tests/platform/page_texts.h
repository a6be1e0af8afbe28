#pragma once
// What a printed report says page by page, against the page texts kept in
// tests/platform/pages: a file per report, each page headed "--- page N",
// then its lines as pdftotext lays them out, every run of blanks one blank.
// With OMS_WRITE_PAGES=1 in the environment the files are written instead.
#include "platform/pdf_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> page_texts(const std::filesystem::path& pdf) {
    std::vector<std::string> pages(1);
    std::istringstream in(pdf_text(pdf));
    for (std::string line; std::getline(in, line);) {
        for (std::size_t ff; (ff = line.find('\f')) != std::string::npos;) {
            pages.emplace_back();
            line.erase(ff, 1);
        }
        std::string squeezed;
        for (char c : line)
            if (c != ' ' || (!squeezed.empty() && squeezed.back() != ' ')) squeezed += c;
        while (!squeezed.empty() && squeezed.back() == ' ') squeezed.pop_back();
        if (!squeezed.empty()) pages.back() += squeezed + "\n";
    }
    if (pages.back().empty()) pages.pop_back();  // the form feed after the last page
    return pages;
}

inline std::string pages_file_text(const std::vector<std::string>& pages) {
    std::string out;
    for (std::size_t p = 0; p < pages.size(); ++p) out += "--- page " + std::to_string(p + 1) + "\n" + pages[p];
    return out;
}

inline std::vector<std::string> read_pages_file(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> pages;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("--- page ", 0) == 0) pages.emplace_back();
        else if (!pages.empty()) pages.back() += line + "\n";
    }
    return pages;
}

inline void expect_pages(const std::string& name, const std::filesystem::path& pdf) {
    const std::filesystem::path file = std::filesystem::path(PAGES_DIR) / (name + ".txt");
    const std::vector<std::string> pages = page_texts(pdf);
    if (const char* w = std::getenv("OMS_WRITE_PAGES"); w && std::string(w) == "1") {
        std::ofstream(file, std::ios::binary) << pages_file_text(pages);
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(file)) << file << " is missing; OMS_WRITE_PAGES=1 writes it";
    const std::vector<std::string> expected = read_pages_file(file);
    ASSERT_EQ(pages.size(), expected.size()) << name;
    for (std::size_t p = 0; p < pages.size(); ++p) EXPECT_EQ(pages[p], expected[p]) << name << ", page " << p + 1;
}
