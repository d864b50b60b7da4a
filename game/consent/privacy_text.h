#pragma once
// Loading the build's privacy text: the enciphered file "UserContent.txt" of the streaming-assets
// folder (named with the game id), deciphered with the launch's passphrase. On Android the file
// is read by a web request in a routine, so the text arrives in a later frame; everywhere else it
// is read at once. Both ways end in the same step: the text is deciphered and handed on, or the
// failure is logged and nothing is handed on, so a caller never sees the file's cipher text.
//
// The passphrase is resolved once per launch (game::launch does it) and kept in the world; it is
// never logged. Limit: a launch without one cannot show the text, and says so at each load.

#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/world.h"
#include "game/consent/privacy_passphrase.h"

namespace consent {

// Keeps the launch's passphrase in `world`, or logs why there is none (the error never holds the
// passphrase). Call it once, before the first scene.
void set_launch_privacy_passphrase(engine::World& world, PassphraseResult resolved);
// The launch's passphrase, or nullptr when none was set or it could not be resolved.
const PrivacyPassphrase* launch_privacy_passphrase(engine::World& world);

// What a caller does with the deciphered text.
using PrivacyTextLoaded = std::function<void(const std::string& text)>;

// Loads the privacy text at `path` (the file system's path, see streaming_asset_path) for
// `owner`: on Android a routine of the owner requests it and logs "filenotfound" when the request
// fails; elsewhere the file is read now and a failed read is logged with its reason. A text that
// does not decipher is logged ("privacy text not shown: " + the reason). Only a
// deciphered text reaches `loaded`.
void load_privacy_text(engine::Behaviour& owner, const std::string& path, PrivacyTextLoaded loaded);

// The log line's opening for a text that does not decipher.
inline constexpr const char* PrivacyTextRefused = "privacy text not shown: ";

}  // namespace consent
