#pragma once
// The registry of script commands and expectations. An entry keeps together what a command is:
// its name, its documentation, how its line is parsed, into a type of its own, and what it does in
// a launch with what was parsed. Each lives in a file of runner/script/commands/ and registers
// itself when the program starts, so a new command is a new file there and nothing else changes:
//
//     struct Reset { std::string key; };
//     const runner::CommandRegistration<Reset> reset_command{{
//         .name = "reset",
//         .synopsis = "reset KEY",
//         .summary = "delete KEY from the settings store",
//         .parse = [](runner::ScriptReader& r) { return Reset{r.word("settings key")}; },
//         .execute = [](runner::LaunchContext& launch, const Reset& reset) { ... },
//     }};
//
// An expectation registers an ExpectationEntry the same way; `expect` and `wait-for` read it. The
// parser reads the first word and looks it up; a name with a blank ("host video") is a word of a
// group ("host"), whose unknown words are reported with the group's list. After `parse` the
// parser requires the end of the line. docs/session-scripts.md explains it for developers.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runner/script/launch_settings.h"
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

// A name of the build that a line refers to, checked against what the build can hold before
// anything runs (runner/script/known_names.h).
enum class NameKind {
    Object,         // an object's name or a path Parent/Child
    ObjectOrClass,  // an object, or a behaviour class whose static operations scripts call
    Scene,          // a scene of the build's list
};
struct NameUse {
    NameKind kind = NameKind::Object;
    std::string name;
};

// Entries list in `order`, then by name: the built-in ones have small numbers in the order the
// documentation gives them; an entry that does not say comes after them.
constexpr int kDefaultOrder = 1000;

// A command as its file writes it; `Data` is the type its line parses into.
template <typename Data>
struct CommandEntry {
    std::string name{};      // "press"; "host video" is the word `video` of the group `host`
    std::string synopsis{};  // as the documentation shows it: "press NAME"
    std::string summary{};   // what it does
    int order = kDefaultOrder;
    // Whether the runner echoes the line ("> press StartButton") when it runs: actions are
    // echoed; expectations speak only when they fail.
    bool echo = true;
    // Reads the rest of the line (the name is already read); without it the command takes
    // nothing more and its data is a Data{}.
    std::function<Data(ScriptReader&)> parse{};
    // Runs the command in its launch (launch.command() is the line running). A CommandFailure it
    // throws is reported as a failed step of the script and the session goes on; any other
    // exception stops the launch.
    std::function<void(LaunchContext&, const Data&)> execute{};
    // Set-up that holds for the rest of the session (the host's answers): applied when the command
    // runs, and again at the start of every later launch, before game code runs.
    std::function<void(LaunchSetup&, const Data&)> setup{};
    // With `session_wide`, the set-up holds for the whole session wherever the command stands:
    // it is applied at the start of every launch, the first one included, and not again when the
    // command's line is reached.
    bool session_wide = false;
    // Runs in the runner's process before the session's first launch, for every such command of
    // the script, in script order; what it starts lives in `resources` until the session ends. A
    // std::exception it throws ends the session before any launch, reported as a crash with the
    // command's file and line.
    std::function<void(SessionResources&, const Data&)> prepare{};
    // Checks the command against the launch it will run in, before anything runs: why that launch
    // cannot do what the command asks, or "" when it can. A reason is a script error with the
    // command's file and line.
    std::function<std::string(const Data&, const LaunchSettings&)> validate{};
    // At most once in a script: a second one is a script error naming the first one's line.
    bool once_per_session = false;
    // The objects and scenes the line names, for the check before anything runs: a name that no
    // scene of the build can hold is a script error with a suggestion.
    std::function<std::vector<NameUse>(const Data&)> names{};
};

// An expectation as its file writes it; `Data` is the type its text parses into.
template <typename Data>
struct ExpectationEntry {
    std::string name{};      // the word after `expect`: "prefs"
    std::string synopsis{};  // "prefs KEY == VALUE"
    std::string summary{};
    int order = kDefaultOrder;
    // Reads the rest of the expectation (the name is already read); the parser requires the end.
    std::function<Data(ScriptReader&)> parse{};
    // Whether the expectation holds now; `found` tells what was there, for a report. It may throw
    // CommandFailure when it cannot look (no such object): `expect` reports that as a failure and
    // `wait-for` waits on.
    std::function<bool(LaunchContext&, const Data&, std::string& found)> check{};
    // The objects and scenes the expectation names (as a command's `names`). Leave out a name the
    // expectation can hold without (`object NAME absent`).
    std::function<std::vector<NameUse>(const Data&)> names{};
};

// What the registry keeps of an entry: its words, and its functions over the parsed command.
struct CommandSpec {
    std::string name;
    std::string synopsis;
    std::string summary;
    int order = kDefaultOrder;
    bool echo = true;
    bool session_wide = false;
    bool once_per_session = false;
    std::function<EntryData(ScriptReader&)> parse;
    // Each of these is empty when the entry has none.
    std::function<void(LaunchContext&, const Command&)> execute;
    std::function<void(LaunchSetup&, const Command&)> setup;
    std::function<void(SessionResources&, const Command&)> prepare;
    std::function<std::string(const Command&, const LaunchSettings&)> validate;
    std::function<std::vector<NameUse>(const Command&)> names;
};

struct ExpectationSpec {
    std::string name;
    std::string synopsis;
    std::string summary;
    int order = kDefaultOrder;
    std::function<EntryData(ScriptReader&)> parse;
    std::function<bool(LaunchContext&, const Expectation&, std::string& found)> check;
    std::function<std::vector<NameUse>(const Expectation&)> names;
};

// Adds an entry; a second entry of one name stops the program at its start.
void register_command(CommandSpec desc);
void register_expectation(ExpectationSpec desc);

namespace detail {

// The data of a command or expectation of the entry that parsed it: a mismatch is a fault of the
// program, not of the script.
template <typename Data, typename Parsed>
const Data& data_of(const Parsed& parsed) {
    if (const Data* data = parsed.template get<Data>()) return *data;
    throw std::logic_error("'" + parsed.name() + "' holds data of another entry");
}

template <typename Data>
CommandSpec command_spec(CommandEntry<Data> entry) {
    CommandSpec desc;
    desc.name = std::move(entry.name);
    desc.synopsis = std::move(entry.synopsis);
    desc.summary = std::move(entry.summary);
    desc.order = entry.order;
    desc.echo = entry.echo;
    desc.session_wide = entry.session_wide;
    desc.once_per_session = entry.once_per_session;
    desc.parse = [parse = std::move(entry.parse)](ScriptReader& r) {
        return EntryData::of<Data>(parse ? parse(r) : Data{});
    };
    if (auto f = std::move(entry.execute))
        desc.execute = [f](LaunchContext& launch, const Command& c) { f(launch, data_of<Data>(c)); };
    if (auto f = std::move(entry.setup))
        desc.setup = [f](LaunchSetup& setup, const Command& c) { f(setup, data_of<Data>(c)); };
    if (auto f = std::move(entry.prepare))
        desc.prepare = [f](SessionResources& resources, const Command& c) { f(resources, data_of<Data>(c)); };
    if (auto f = std::move(entry.validate))
        desc.validate = [f](const Command& c, const LaunchSettings& launch) { return f(data_of<Data>(c), launch); };
    if (auto f = std::move(entry.names)) desc.names = [f](const Command& c) { return f(data_of<Data>(c)); };
    return desc;
}

template <typename Data>
ExpectationSpec expectation_spec(ExpectationEntry<Data> entry) {
    ExpectationSpec desc;
    desc.name = std::move(entry.name);
    desc.synopsis = std::move(entry.synopsis);
    desc.summary = std::move(entry.summary);
    desc.order = entry.order;
    desc.parse = [parse = std::move(entry.parse)](ScriptReader& r) {
        return EntryData::of<Data>(parse ? parse(r) : Data{});
    };
    if (auto f = std::move(entry.check))
        desc.check = [f](LaunchContext& launch, const Expectation& x, std::string& found) {
            return f(launch, data_of<Data>(x), found);
        };
    if (auto f = std::move(entry.names)) desc.names = [f](const Expectation& x) { return f(data_of<Data>(x)); };
    return desc;
}

}  // namespace detail

// Registers a command when the program starts: `const CommandRegistration<Data> c{{...}};`.
template <typename Data>
struct CommandRegistration {
    explicit CommandRegistration(CommandEntry<Data> entry) { register_command(detail::command_spec(std::move(entry))); }
};

template <typename Data>
struct ExpectationRegistration {
    explicit ExpectationRegistration(ExpectationEntry<Data> entry) {
        register_expectation(detail::expectation_spec(std::move(entry)));
    }
};

// nullptr when there is none of that name.
const CommandSpec* find_command(std::string_view name);
const ExpectationSpec* find_expectation(std::string_view name);
// Every entry, in order.
std::vector<const CommandSpec*> all_commands();
std::vector<const ExpectationSpec*> all_expectations();
// The words of a group ("host": video, answer, lacks, has), in order; empty when `group` is none.
std::vector<std::string> group_words(std::string_view group);

// The names an expectation refers to (nothing when its entry says none).
std::vector<NameUse> expectation_names(const Expectation& x);

struct KnownNames;
// What the build can hold for a launch of these settings; nullptr when it cannot be told (then
// names are not checked).
using KnownNamesSource = std::function<const KnownNames*(const LaunchSettings&)>;

// Checks every command of the script against its launch (the script's launch options over
// `defaults`) and, when `known` is given, every object and scene it names against what the build
// can hold; throws the first ScriptError.
void check_script(const Script& script, const LaunchSettings& defaults, const KnownNamesSource& known = {});
// Reads an expectation from the reader's next word to the end of the line; `source` is the
// expectation as written, for reports.
Expectation read_expectation(ScriptReader& r, const std::string& source);

}  // namespace runner
