#pragma once
// What `shot` parses into.

#include <string>

namespace runner::commands {

// `shot NAME [view]`: NAME passes shot_name_problem (runner/pictures/shots.h), so NAME.png stays in
// its folder.
struct Shot {
    std::string name;
    bool view = false;  // the level's top-down view alone
};

}  // namespace runner::commands
