#pragma once
// What the stage-setting commands parse into: an object switched on or off, a scene loaded.

#include <string>

namespace runner::commands {

struct Activate {
    std::string object;
};
struct Deactivate {
    std::string object;
};

// `load SCENE [additive]`
struct Load {
    std::string scene;
    bool additive = false;
};

}  // namespace runner::commands
