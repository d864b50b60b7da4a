#pragma once
// The runner's child processes (a session's launches, a check's scripts, a balance run's jobs, the
// loopback server) die with the process that started them: killed or crashed, it leaves none of
// them running.

#include <string_view>

#include <sys/types.h>

namespace runner {

// fork(2) for a child that is killed when its parent goes. In the child (0 returned) the parent
// may already have gone before the tie was made: the child then exits at once with
// `status_if_orphaned`. Below 0 when no process could be started.
pid_t fork_child(int status_if_orphaned);

// Writes all of `bytes` to `fd`, again after an interruption; false when the other end is gone.
bool write_all(int fd, std::string_view bytes);

}  // namespace runner
