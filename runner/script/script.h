#pragma once
// A session script: one command a line, `#` starts a comment. The parser turns the text into
// commands with their file and line, and reports the first error with file and line before
// anything runs. The language is documented in docs/session-scripts.md.
//
// Each command and expectation is an entry of the registry (app/command_registry.h) that keeps
// its parser, its execution and its documentation together; a parsed command points at its entry.
// The kinds below name the commands and expectations of the first language, which the session's
// structure (launch, relaunch, crash) and older code tell apart by kind; every entry added since
// has the kind Other and is known by its name.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "runner/script/launch_settings.h"

namespace runner {

struct CommandSpec;
struct ExpectationSpec;

// What a command or expectation parsed beyond the common fields: each entry that needs more
// derives its own type from this and reads it back with data_as<T>().
struct ScriptData {
    virtual ~ScriptData() = default;
};

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One item of an `expect calls ==` list: a method, with its arguments when they were given.
struct CallPattern {
    std::string method;
    std::optional<std::vector<std::string>> args;
};

enum class ExpectKind {
    PrefsEquals,     // prefs KEY == VALUE
    PrefsAbsent,     // prefs KEY absent
    TextEquals,      // text NAME == "TEXT"
    Active,          // active NAME
    Inactive,        // inactive NAME
    Scene,           // scene NAME
    TimeScale,       // timescale VALUE
    CallsEqual,      // calls [since L] == M1, M2(...)
    CallsCount,      // calls [since L] count M == N
    LogHas,          // log [since L] has "TEXT"
    LogLacks,        // log [since L] lacks "TEXT"
    AnalyticsEqual,  // analytics [since L] == E1, E2
    Other,           // an expectation known by its name (def->name)
};

struct Expectation {
    ExpectKind kind = ExpectKind::Scene;
    std::string subject;  // key, object name, scene name, method, text
    std::string value;    // expected value
    std::string since;    // label, or "" for the current launch
    std::vector<CallPattern> calls;
    std::vector<std::string> names;
    int count = 0;
    std::string source;  // the expectation as written
    const ExpectationSpec* def = nullptr;
    std::shared_ptr<const ScriptData> data;

    template <typename T>
    const T& data_as() const {
        return static_cast<const T&>(*data);
    }
};

enum class CommandKind {
    Launch,
    Relaunch,
    Crash,
    Frames,
    Wait,
    WaitGame,
    WaitFor,
    Press,
    Toggle,
    Slide,
    Key,
    HostVideo,
    HostAnswer,
    HostLacks,
    HostHas,
    Message,
    Set,
    Mark,
    Dump,
    Expect,
    Other,  // a command known by its name (def->name)
};

struct LaunchOptions {
    std::optional<game::Flavor> flavor;
    std::optional<engine::PlatformKind> platform;
    std::optional<unsigned long long> seed;
};

struct Command {
    CommandKind kind = CommandKind::Frames;
    std::string file;
    int line = 0;
    std::string text;               // the line as written, without comment
    std::vector<std::string> args;  // names, keys, values (set: type, key, value for each write)
    double number = 0;              // frames, seconds, slider value, delay
    bool flag = false;              // toggle on, video complete, has `after`
    LaunchOptions launch;
    Expectation expect;
    const CommandSpec* def = nullptr;
    std::shared_ptr<const ScriptData> data;

    // The command's name as the registry knows it ("press", "host video").
    const std::string& name() const;
    template <typename T>
    const T& data_as() const {
        return static_cast<const T&>(*data);
    }
};

struct Script {
    std::string file;
    std::vector<Command> commands;
};

Script parse_script(const std::string& text, const std::string& file);
Script load_script(const std::string& path);
// Parses the text of an expectation (without the word `expect`); throws ScriptError.
Expectation parse_expectation(const std::string& text, const std::string& file, int line);

}  // namespace runner
