#pragma once
// The program's command line run in the test's own process: `wreckfield ARGS...` with an
// environment of the test's choosing (none by default) and what it printed.

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "runner/cli/command_line.h"

namespace wf_test {

struct CommandOutcome {
    int status = -1;
    std::string out, err;
};

inline const char* no_environment(const char*) { return nullptr; }

// Prints to `out` (the program's standard output) and to the outcome's err.
inline CommandOutcome run_wreckfield(std::vector<std::string> args, const runner::Environment& getenv,
                                     std::ostream& out) {
    args.insert(args.begin(), "wreckfield");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream err;
    CommandOutcome r;
    r.status = runner::run_command_line(int(argv.size()), argv.data(), getenv, out, err);
    r.err = err.str();
    return r;
}

inline CommandOutcome run_wreckfield(std::vector<std::string> args,
                                     const runner::Environment& getenv = no_environment) {
    std::ostringstream out;
    CommandOutcome r = run_wreckfield(std::move(args), getenv, out);
    r.out = out.str();
    return r;
}

}  // namespace wf_test
