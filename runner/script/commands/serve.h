#pragma once
// What the loopback server's commands and expectation parse into.

#include <filesystem>
#include <string>

#include "runner/serve/loopback_server.h"

namespace runner::commands {

// `serve folder DIR`: the folder as a path beside the script.
struct ServeFolder {
    std::filesystem::path folder;
};

// `serve fault PATH ...`: PATH starts with '/' and is shorter than LoopbackTable::kPathMax.
struct ServeFault {
    std::string path;
    PathFault fault;
};

}  // namespace runner::commands

namespace runner::expectations {

// `served PATH == N`
struct Served {
    std::string path;
    int count = 0;
};

}  // namespace runner::expectations
