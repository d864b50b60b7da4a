#pragma once
// A session script: one command a line, `#` starts a comment. The parser turns the text into
// commands with their file and line, and reports the first error with file and line before
// anything runs. The language is documented in docs/session-scripts.md.
//
// Each command and expectation is an entry of the registry (runner/script/command_registry.h)
// that keeps its parser, its execution and its documentation together. A parsed command points at
// its entry and holds what the entry's parser read, as the entry's own type (the types are in the
// headers of runner/script/commands/). The session's structure is told by those types: a script
// starts with a commands::Launch, and a commands::Relaunch or commands::Crash ends a launch.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace runner {

struct CommandSpec;
struct ExpectationSpec;

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What an entry's parser read, kept as the entry's own type and given back only as that type.
class EntryData {
public:
    EntryData() = default;
    template <typename T>
    static EntryData of(T value) {
        EntryData data;
        data.m_value = std::make_shared<const T>(std::move(value));
        data.m_type = &typeid(T);
        return data;
    }
    // The data when it is a T; nullptr when it is of another type or there is none.
    template <typename T>
    const T* get() const {
        return m_type && *m_type == typeid(T) ? static_cast<const T*>(m_value.get()) : nullptr;
    }

private:
    std::shared_ptr<const void> m_value;
    const std::type_info* m_type = nullptr;
};

// One item of a list of calls (`expect calls ==`, `expect sdk ... order`): a name, with its
// arguments when they were given.
struct CallPattern {
    std::string method;
    std::optional<std::vector<std::string>> args;
};

// An expectation as `expect` and `wait-for` read it.
struct Expectation {
    std::string source;  // as written, for reports
    const ExpectationSpec* desc = nullptr;
    EntryData data;

    const std::string& name() const;
    template <typename T>
    const T* get() const {
        return data.get<T>();
    }
};

struct Command {
    std::string file;
    int line = 0;
    std::string text;  // the line as written, without comment
    const CommandSpec* desc = nullptr;
    EntryData data;

    // The command's name as the registry knows it ("press", "host video").
    const std::string& name() const;
    // What the line parsed into, when its entry parses into a T; nullptr otherwise.
    template <typename T>
    const T* get() const {
        return data.get<T>();
    }
    // Whether the entry parses into a T: `c.is<commands::Relaunch>()`.
    template <typename T>
    bool is() const {
        return get<T>() != nullptr;
    }
};

struct Script {
    std::string file;
    std::vector<Command> commands;
};

Script parse_script(const std::string& text, const std::string& file);
Script load_script(const std::string& path);
// Parses one command line (comment stripped, trimmed, not empty).
Command parse_command(const std::string& text, const std::string& file, int line);
// Parses the text of an expectation (without the word `expect`); throws ScriptError.
Expectation parse_expectation(const std::string& text, const std::string& file, int line);

}  // namespace runner
