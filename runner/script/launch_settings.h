#pragma once
// The flavour and platform of a launch. They are read once, as enums, where a person names them:
// on the command line (--flavor, --platform) and on a script's `launch` line; from there on they
// travel as these enums, so a value the game does not know can never reach a launch.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/platform_kind.h"
#include "game/build/launch.h"

namespace runner {

// What a script is checked against before anything runs, and what a launch starts with: the
// script's `launch` options over the command line's.
struct LaunchSettings {
    engine::PlatformKind platform = engine::PlatformKind::Android;
    game::Flavor flavor = game::Flavor::Channel;
};

// The flavour or platform of that name ("channel", "android"); nullopt for any other text.
std::optional<game::Flavor> flavor_named(std::string_view name);
std::optional<engine::PlatformKind> platform_named(std::string_view name);

// The names a person may give, for help texts and messages: "channel or store",
// "android, desktop or iphone".
const std::string& flavor_choices();
const std::string& platform_choices();

}  // namespace runner
