#pragma once
// Writing generated records straight into a table file that the engine made
// empty: far quicker than appending them one by one.
#include "xbase/dbf_header.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace raw {

// A field's text, cut or filled with blanks to its width.
inline void put(char* rec, const xbase::FieldDescriptor& f, const std::string& text) {
    std::memset(rec + f.offset, ' ', f.width);
    std::memcpy(rec + f.offset, text.data(), std::min<std::size_t>(text.size(), f.width));
}

// Hundredths as a right-aligned number text with two decimals.
inline std::string money_text(std::int64_t hundredths, int width) {
    char b[40];
    int n = std::snprintf(b, sizeof b, "%lld.%02lld", (long long)(hundredths / 100), (long long)(hundredths % 100));
    return std::string(std::size_t(std::max(0, width - n)), ' ') + b;
}

// The file rewritten as `header` (its record count set to `count`), then the
// records as they are added; finish() ends it and syncs it, so that no
// write-back runs beside the measurements while the pages stay cached.
class RecordFile {
public:
    RecordFile(const std::filesystem::path& path, std::vector<std::uint8_t> header, std::uint32_t count)
        : path_(path) {
        for (int i = 0; i < 4; ++i) header[4 + i] = std::uint8_t(count >> (8 * i));
        fd_ = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd_ < 0) fail();
        write(reinterpret_cast<const char*>(header.data()), header.size());
    }
    ~RecordFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    void add(const std::string& record) {
        buf_ += record;
        if (buf_.size() >= (1u << 20)) flush();
    }
    void finish() {
        buf_ += char(0x1A);
        flush();
        if (::fsync(fd_) != 0) fail();
        int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) fail();
    }

private:
    [[noreturn]] void fail() { throw std::runtime_error(path_.string() + ": " + std::strerror(errno)); }
    void flush() {
        write(buf_.data(), buf_.size());
        buf_.clear();
    }
    void write(const char* p, std::size_t n) {
        while (n > 0) {
            ssize_t w = ::write(fd_, p, n);
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) fail();
            p += w;
            n -= std::size_t(w);
        }
    }

    std::filesystem::path path_;
    int fd_ = -1;
    std::string buf_;
};

}  // namespace raw
