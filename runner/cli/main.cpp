// wreckfield: plays the game headless from a session script and prints what the game did. The
// command line and its subcommands are in runner/cli/command_line.h.
//
// SIGPIPE is ignored: a reader of the output that goes away (`wreckfield play | head`) makes the
// writes to it fail quietly rather than end the program in the middle of its files, and a process
// of the program's own that is gone is found by the failed write to its pipe. What the command
// writes to files it still writes whole, and its status is what it would have been.

#include <csignal>
#include <cstdlib>
#include <iostream>

#include "runner/cli/command_line.h"

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    return runner::run_command_line(
        argc, argv, [](const char* name) { return std::getenv(name); }, std::cout, std::cerr);
}
