#pragma once
// The folder a benchmark works in: the one given, or a temporary folder of
// its own that goes when the benchmark ends.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

class WorkFolder {
public:
    WorkFolder(std::filesystem::path given, const char* bench) : dir_(std::move(given)), temporary_(dir_.empty()) {
        if (temporary_) {
            std::string t = (std::filesystem::temp_directory_path() / (std::string(bench) + ".XXXXXX")).string();
            if (!::mkdtemp(t.data())) throw std::runtime_error(std::string("cannot make a work folder: ") + std::strerror(errno));
            dir_ = t;
        }
        std::printf("%s: installation in %s\n", bench, dir_.c_str());
    }
    ~WorkFolder() {
        std::error_code ec;
        if (temporary_) std::filesystem::remove_all(dir_, ec);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    const std::filesystem::path& path() const { return dir_; }

private:
    std::filesystem::path dir_;
    bool temporary_;
};
