#pragma once
// What the launch commands parse into. These types give a session its structure: the script's
// first command is a Launch (one is implied when the script does not start with it), and a
// Relaunch or a Crash ends a launch; the next command runs in a new launch process.

#include <cstdint>
#include <optional>

#include "engine/core/platform_kind.h"
#include "game/build/launch.h"

namespace runner::commands {

// `launch [flavor=F] [platform=P] [seed=N]`: what it leaves out, the command line gives.
struct Launch {
    std::optional<game::Flavor> flavor;
    std::optional<engine::PlatformKind> platform;
    std::optional<std::uint64_t> seed;
};

// `relaunch`: this launch ends normally; the next starts with the same options.
struct Relaunch {};

// `crash`: this launch ends abruptly, as the system killing the app would.
struct Crash {};

}  // namespace runner::commands
