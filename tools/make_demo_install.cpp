// make_demo_install DIR: writes a demonstration installation under DIR
// (DIR/pr_oms, DIR/bd_oms); refuses when DIR/bd_oms exists.
#include "demo_install.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_demo_install DIR\n";
        return 2;
    }
    try {
        tools::make_demo_install(argv[1]);
    } catch (const tools::InstallExists& e) {
        std::cerr << "make_demo_install: " << e.what() << "; nothing written\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "make_demo_install: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
