/*
 * Each launch gets a fresh LaunchContext, which lives exactly as long as its run.
 */
#include "runner/session/launch_runner.h"

#include "runner/session/launch_context.h"

namespace runner {

int run_launch(const LaunchPlan& plan, const SessionOptions& options, int fd) {
    LaunchContext launch(plan, options, fd);
    return launch.run();
}

}  // namespace runner
