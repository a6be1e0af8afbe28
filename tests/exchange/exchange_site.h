#pragma once
// A site with the packers and loaders registered, the fund's typed period
// February 2020; packages and folders outside its database folder.
#include "exchange/report_tables.h"
#include "sections/edition_fixture.h"

#include "exchange/programs.h"
#include "exchange/zip_package.h"

#include <filesystem>
#include <string>

struct Site : Edition {
    std::filesystem::path outside = scratch.dir / "outside";
    explicit Site(const char* program) : Edition(program) {
        exchange::register_exchange(*session);
        std::filesystem::create_directories(outside);
        app().god00 = "2020";
        app().kvart00 = "1 ";
        app().mes00 = "2 ";
    }
    // As the main window's dialog does: the chosen path written into per6.
    void choose(const std::string& path) {
        area(16).go_top();
        area(16).replace("per6", path);
        area(16).flush();
    }
    void run(const char* program) { EXPECT_TRUE(session->run_program(program)); }
    std::filesystem::path package(const std::string& name, const Report& r = {},
                                  exchange::Encryption e = exchange::Encryption::aes256,
                                  const std::string& password = "demo") {
        const std::filesystem::path file = outside / name;
        exchange::write_zip(file, r.members(scratch.dir / ("tables_" + name)), e, password);
        return file;
    }
    std::size_t received() const {
        std::size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(folders.database / "INP" / "ARX")) n += e.is_regular_file();
        return n;
    }
};
