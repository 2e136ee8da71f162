// The viewer program: `crossweft --help` says what it does (Options.cpp).
#include <iostream>
#include <string>
#include <vector>

#include "apps/crossweft/Viewer.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return viewer::Main(args, std::cout, std::cerr);
}
