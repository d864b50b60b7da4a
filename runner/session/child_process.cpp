/*
 * Forks children that the kernel kills with their parent, and writes whole buffers to a descriptor
 * through partial writes and interruptions.
 */
#include "runner/session/child_process.h"

#include <cerrno>
#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

namespace runner {

pid_t fork_child(int status_if_orphaned) {
    // Read before the fork: a child whose parent is already gone sees another getppid, such as 1.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(status_if_orphaned);  // the parent went before the line above
    }
    return pid;
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

}  // namespace runner
