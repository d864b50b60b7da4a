#pragma once
// What the subcommands that launch the game (runner/cli/subcommands.h) do before anything runs,
// so that a wrong option, script or content is a usage error (status 2) named up front rather
// than a failure found part way: the content checked strictly, the script checked against its
// launch, the shots and film folders made, the passphrase read and the phone's data folder made
// ready.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "runner/cli/subcommands.h"
#include "runner/script/launch_settings.h"
#include "runner/script/script.h"

namespace runner {

// Makes the --shots folder, where the session's shots and failed steps' shots go; false (with a
// line on `err`) when it cannot be made.
bool make_shots_folder(PhoneOptions& phone, std::ostream& err);

// Everything the command line names that the session will need, checked before anything runs so
// that a wrong option is a usage error and not a failure found at the end: the shots folder made,
// the passphrase file read (once, for every launch), the film's folder made and writable. False,
// with a line on `err`, when one of them cannot be had.
bool prepare_session_inputs(PhoneOptions& phone, std::ostream& err);

// Makes the phone's data folder ready (the default one when none is named) and sets it in the
// session's options; 0, or the exit status with a line on `err`.
int ready_phone(PhoneOptions& phone, std::ostream& err);

// The assets folder to launch: `given`, or the build's (the variable WRECKFIELD_ASSETS, when set,
// names another).
std::filesystem::path assets_folder_or_default(const std::filesystem::path& given);

// Checks the content of `assets` strictly (game/build/content_check.h) before anything runs; false
// with every problem on `err` (at most kShownProblems of them, and how many more) when it is not
// right.
inline constexpr std::size_t kShownProblems = 100;
bool content_ready(const std::filesystem::path& assets, std::ostream& err);

// The flavour and platform a script is checked against: the command line's.
LaunchSettings launch_settings(const SessionOptions& session);

// The script `read` gives, checked against its launch before anything runs; nullopt after a
// script error, which goes to `err` (and to `error` when given).
std::optional<Script> checked_script(const std::function<Script()>& read, const SessionOptions& session,
                                     std::ostream& err, std::string* error = nullptr);

}  // namespace runner
