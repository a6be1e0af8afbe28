#pragma once
// The baseline the benchmarks compare with: a file through read() in 1 MiB
// chunks, every byte summed four words at a time, so that the baseline is
// bound by the copy, not the sum.
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace baseline {

// Adds the file's bytes to `sum` and returns how many there were.
inline std::uint64_t read_summing(const std::filesystem::path& path, std::vector<char>& buf, std::uint64_t& sum) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error(path.string() + ": " + std::strerror(errno));
    std::uint64_t total = 0;
    for (;;) {
        ssize_t r = ::read(fd, buf.data(), buf.size());
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            ::close(fd);
            throw std::runtime_error(path.string() + ": " + std::strerror(errno));
        }
        if (r == 0) break;
        total += std::uint64_t(r);
        std::size_t blocks = std::size_t(r) / 32;
        std::uint64_t a = 0, b = 0, c = 0, d = 0;
        for (const char* p = buf.data(); p < buf.data() + blocks * 32; p += 32) {
            std::uint64_t w, x, y, z;
            std::memcpy(&w, p, 8);
            std::memcpy(&x, p + 8, 8);
            std::memcpy(&y, p + 16, 8);
            std::memcpy(&z, p + 24, 8);
            a += w;
            b += x;
            c += y;
            d += z;
        }
        sum += a + b + c + d;
        for (std::size_t i = blocks * 32; i < std::size_t(r); ++i) sum += static_cast<unsigned char>(buf[i]);
    }
    ::close(fd);
    return total;
}

}  // namespace baseline
