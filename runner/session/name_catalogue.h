#pragma once
// The names a build can hold (runner/script/known_names.h), found by building it headless: in a
// process of its own (the game's statics stay out of the runner's), on a new phone, the flavour is
// launched, every scene of its list is loaded in turn and run for a few seconds, and a copy of
// every object template (the cars, their wrecks, the ad warning) is made; every name an object had
// on the way is kept, with the names the build says its objects take later in play
// (game/build/names_in_play.h).

#include <optional>
#include <string>

#include "runner/script/known_names.h"
#include "runner/script/launch_settings.h"
#include "runner/session/session.h"

namespace runner {

// The names of the build for a launch of `launch` (with the session's screen, frame rate and
// passphrase); nothing, with `error` saying why, when the build could not be looked at.
std::optional<KnownNames> build_name_catalogue(const SessionOptions& session, const LaunchSettings& launch,
                                               std::string& error);

// The same, made once per flavour and platform in this process and kept: the source that
// check_script reads. A build that could not be looked at gives nullptr (names go unchecked).
KnownNamesSource name_catalogue(const SessionOptions& session);

}  // namespace runner
