// wreckfield: plays the game headless from a session script and prints what the game did. The
// command line and its subcommands are in runner/cli/command_line.h.

#include <cstdlib>
#include <iostream>

#include "runner/cli/command_line.h"

int main(int argc, char** argv) {
    return runner::run_command_line(
        argc, argv, [](const char* name) { return std::getenv(name); }, std::cout, std::cerr);
}
