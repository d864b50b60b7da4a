#pragma once
// One launch of a session, run inside the child process: it creates the game's world on the
// session's data folder, carries out the script's commands for this launch and streams every
// trace event, runner note and expectation result to the parent through `fd`.

#include <cstddef>
#include <vector>

#include "engine/core/trace.h"
#include "runner/script/commands/launches.h"
#include "runner/script/script.h"
#include "runner/session/session.h"

namespace runner {

struct LaunchPlan {
    const Script* script = nullptr;
    std::size_t first = 0;    // first command of this launch (after its launch/relaunch/crash)
    std::size_t last = 0;     // one past the last
    commands::Launch launch;  // options of the session's launch command
    // Trace events of the launches before this one, for `since` labels that lie there.
    const std::vector<engine::TraceEvent>* earlier = nullptr;
};

// Never returns normally for `crash`; returns the exit status otherwise.
int run_launch(const LaunchPlan& plan, const SessionOptions& options, int fd);

}  // namespace runner
