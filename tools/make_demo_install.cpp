// make_demo_install DIR: writes a demonstration installation of every site
// under DIR (DIR/pr_oms, DIR/bd_oms, DIR/bd_f14_bux); refuses when DIR/bd_oms
// exists.
// make_demo_install --site SITE DIR: the installation of one kind of site
// (lpu, smo, fund, f14_lpu, f14_fund), configured for today.
// make_demo_install --today DIR: the editions' configuration files of the
// installation in DIR written again for today.
#include "demo_install.h"

#include "startup/session.h"

#include <iostream>
#include <string>

namespace {

int usage() {
    std::cerr << "usage: make_demo_install DIR | make_demo_install --site lpu|smo|fund|f14_lpu|f14_fund DIR | "
                 "make_demo_install --today DIR\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string option = argc > 1 ? argv[1] : "";
    if (!(argc == 2 && !option.starts_with("--")) && !(argc == 3 && option == "--today") &&
        !(argc == 4 && option == "--site"))
        return usage();
    try {
        if (option == "--today") {
            tools::write_edition_configs(startup::Folders::under(argv[2]), true);
        } else if (option == "--site") {
            const auto site = tools::site_named(argv[2]);
            if (!site) return usage();
            tools::make_demo_site(argv[3], *site);
        } else {
            tools::make_demo_install(argv[1]);
        }
    } catch (const tools::InstallExists& e) {
        std::cerr << "make_demo_install: " << e.what() << "; nothing written\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "make_demo_install: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
