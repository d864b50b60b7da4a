#pragma once
// The registry of script commands and expectations. An entry keeps together what a command is:
// its name, its documentation, how its line is parsed and what it does in a launch. Each lives in
// a file of app/commands/ and registers itself when the program starts, so a new command is a new
// file there and nothing else changes:
//
//     const runner::CommandRegistration reset_command{{
//         .name = "reset",
//         .synopsis = "reset KEY",
//         .summary = "delete KEY from the settings store",
//         .parse = [](runner::ScriptReader& r, runner::Command& c) { c.args.push_back(r.word("settings key")); },
//         .execute = [](runner::LaunchContext& launch, const runner::Command& c) { ... },
//     }};
//
// An expectation registers an ExpectationSpec the same way; `expect` and `wait-for` read it. The
// parser reads the first word and looks it up; a name with a blank ("host video") is a word of a
// group ("host"), whose unknown words are reported with the group's list. After `parse` the
// parser requires the end of the line. docs/session-scripts.md explains it for developers.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runner/script/script.h"
#include "runner/script/script_reader.h"

namespace engine {
class World;
}
namespace standins::host {
class HostStandIn;
}

namespace runner {

class LaunchContext;

// What a set-up command reaches when it is applied to a launch: the world and the host stand-in,
// before the launch's first scene is loaded (or, in its own launch, where the script stands).
struct LaunchSetup {
    engine::World& world;
    standins::host::HostStandIn& host;
};

// What a session keeps for its whole length in the runner's own process, beside its launches: a
// command's `prepare` puts here what must outlive every launch (the loopback server), and it goes
// when the session ends.
struct SessionResources {
    std::vector<std::shared_ptr<void>> held;
};

// Entries list in `order`, then by name: the built-in ones have small numbers in the order the
// documentation gives them; an entry that does not say comes after them.
constexpr int kDefaultOrder = 1000;

struct CommandSpec {
    std::string name{};      // "press"; "host video" is the word `video` of the group `host`
    std::string synopsis{};  // as the documentation shows it: "press NAME"
    std::string summary{};   // what it does
    CommandKind kind = CommandKind::Other;
    int order = kDefaultOrder;
    // Whether the runner echoes the line ("> press StartButton") when it runs: actions are
    // echoed; expectations speak only when they fail.
    bool echo = true;
    // Reads the rest of the line into the command (the name is already read).
    std::function<void(ScriptReader&, Command&)> parse{};
    // Runs the command in its launch. A CommandFailure it throws is reported as a failed step of
    // the script and the session goes on; any other exception stops the launch.
    std::function<void(LaunchContext&, const Command&)> execute{};
    // Set-up that holds for the rest of the session (the host's answers): applied when the command
    // runs, and again at the start of every later launch, before game code runs.
    std::function<void(LaunchSetup&, const Command&)> setup{};
    // With `session_wide`, the set-up holds for the whole session wherever the command stands:
    // it is applied at the start of every launch, the first one included, and not again when the
    // command's line is reached.
    bool session_wide = false;
    // Runs in the runner's process before the session's first launch, for every such command of
    // the script, in script order; what it starts lives in `resources` until the session ends. A
    // std::exception it throws ends the session before any launch, reported as a crash.
    std::function<void(SessionResources&, const Command&)> prepare{};
    // Checks the command against the launch it will run in, before anything runs; fails with a
    // ScriptError (file and line) where that launch cannot do what the command asks.
    std::function<void(const Command&, const LaunchSettings&)> validate{};
    // At most once in a script: a second one is a script error naming the first one's line.
    bool once_per_session = false;
};

struct ExpectationSpec {
    std::string name{};      // the word after `expect`: "prefs"
    std::string synopsis{};  // "prefs KEY == VALUE"
    std::string summary{};
    ExpectKind kind = ExpectKind::Other;
    int order = kDefaultOrder;
    // Reads the rest of the expectation (the name is already read); the parser requires the end.
    std::function<void(ScriptReader&, Expectation&)> parse{};
    // Whether the expectation holds now; `found` tells what was there, for a report. It may throw
    // CommandFailure when it cannot look (no such object): `expect` reports that as a failure and
    // `wait-for` waits on.
    std::function<bool(LaunchContext&, const Expectation&, std::string& found)> check{};
};

struct CommandRegistration {
    explicit CommandRegistration(CommandSpec def);
};
struct ExpectationRegistration {
    explicit ExpectationRegistration(ExpectationSpec def);
};

// nullptr when there is none of that name.
const CommandSpec* find_command(std::string_view name);
const ExpectationSpec* find_expectation(std::string_view name);
// Every entry, in order.
std::vector<const CommandSpec*> all_commands();
std::vector<const ExpectationSpec*> all_expectations();
// The words of a group ("host": video, answer, lacks, has), in order; empty when `group` is none.
std::vector<std::string> group_words(std::string_view group);

// The known word at most two edits from `word` (the closest, the first of equals), or "".
std::string closest_word(const std::string& word, const std::vector<std::string>& known);

// Parses one command line (comment stripped, trimmed, not empty).
Command parse_command(const std::string& text, const std::string& file, int line);
// Checks every command of the script against its launch (the script's launch options over
// `defaults`); throws the first ScriptError.
void check_script(const Script& script, const LaunchSettings& defaults);
// Reads an expectation from the reader's next word to the end of the line; `source` is the
// expectation as written, for reports.
Expectation read_expectation(ScriptReader& r, const std::string& source);

}  // namespace runner
