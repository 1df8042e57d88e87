// Writes the man page: the page's text with its synopsis, subcommands and exit statuses
// filled in from the command line's own description, the one that --help prints.
//   korv_mangen korvlib.1.in korvlib.1
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "cli/help.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: korv_mangen PAGE_TEMPLATE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream page;
    page << in.rdbuf();
    if (!in) {
        std::cerr << "korv_mangen: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << korv::man_page(page.str());
    out.close();
    if (!out) {
        std::cerr << "korv_mangen: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
