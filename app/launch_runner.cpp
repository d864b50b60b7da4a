/*
 * Runs one launch in a LaunchContext that lives only for the call.
 */
#include "app/launch_runner.h"

#include "app/launch_context.h"

namespace app {

int run_launch(const LaunchPlan& plan, const SessionOptions& options, int fd) {
    LaunchContext launch(plan, options, fd);
    return launch.run();
}

}  // namespace app
