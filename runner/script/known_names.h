#pragma once
// What a build can hold, for checking the names a script uses before anything runs: the scene
// list, every name an object can have in the build's scenes, and the behaviour classes a script
// reaches by name. runner/session/name_catalogue.h finds them by building the scenes headless.
//
// What can be told before a run, and what cannot: a name no scene of the build can hold (a
// misspelt button, a scene that is not in the list) is a script error; whether an object exists at
// a given moment (a panel not yet shown, a car not yet spawned) is told only when the line runs.

#include <string>
#include <vector>

#include "runner/script/command_registry.h"

namespace runner {

struct KnownNames {
    std::vector<std::string> scenes;   // the build's scene list, in build order
    std::vector<std::string> objects;  // every name an object can have, sorted, each once
    std::vector<std::string> classes;  // behaviour classes whose static operations scripts call
};

// Why `use` names nothing the build can hold, with the closest names as suggestions ("no object
// of the build is named 'StartButon'; did you mean 'StartButton'?"), or "" when it can. A path
// is checked part by part.
std::string name_problem(const NameUse& use, const KnownNames& known);

}  // namespace runner
