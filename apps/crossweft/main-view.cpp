// crossweft-view: the whole viewer with its SDL window; crossweft execs it
// for `crossweft view` (it runs every command when started itself).
#include <iostream>
#include <string>
#include <vector>

#include "apps/crossweft/Designer.h"
#include "apps/crossweft/Viewer.h"

namespace {

int RunViewHere(const viewer::TViewerOptions& Options, const std::vector<std::string>&, std::ostream& Err) {
    if (Options.Command == viewer::TCommand::Design) return viewer::RunDesignWindow(Options, Err);
    return viewer::RunView(Options, Err);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return viewer::Main(args, std::cout, std::cerr, &RunViewHere);
}
