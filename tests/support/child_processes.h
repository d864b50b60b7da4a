#pragma once
// The processes another process has started (a runner's launches), as /proc lists them.

#include <sys/types.h>

#include <fstream>
#include <string>
#include <vector>

namespace wf_test {

// The children of `pid`, from /proc.
inline std::vector<pid_t> children_of(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    std::vector<pid_t> out;
    for (pid_t child; in >> child;) out.push_back(child);
    return out;
}

}  // namespace wf_test
