#pragma once
// One script's run as `check` reports it: the script, its session's result (with the tail of its
// trace), a script error in place of a run, or why it was not run, and the wall time it took.

#include <string>

#include "runner/session/session.h"

namespace runner {

struct SessionReport {
    std::string name;
    SessionResult result;
    std::string script_error;  // set when the script did not parse
    std::string not_run;       // why the script did not run (another's script error, -x); "" when it ran
    double wall_seconds = 0;
};

}  // namespace runner
