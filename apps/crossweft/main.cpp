// crossweft: `crossweft --help` says what it does (Options.cpp). Render and
// --help run here; view runs in crossweft-view (main-view.cpp), so this
// program starts without the window system's libraries.
#include <iostream>
#include <string>
#include <vector>

#include "apps/crossweft/Viewer.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return viewer::Main(args, std::cout, std::cerr, &viewer::ExecViewProgram);
}
