/*
 * Turns script text into a list of commands that starts with exactly one launch, and reads
 * expectations for the commands that contain them. Loading a file passes its bytes to the text
 * parser, which cleans each line and hands what is left to the command parser. Expectations are
 * looked up by their first word and the rest is read by the entry found. Errors are thrown as
 * ScriptError, so the first one ends parsing and no partial script is returned.
 */
#include "runner/script/script.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/similar_names.h"
#include "runner/script/command_registry.h"
#include "runner/script/commands/launches.h"
#include "runner/script/script_reader.h"

namespace runner {

// `source` is passed in because the reader yields tokens, not the text as written. The entry's
// parser takes what it needs, and the closing done() then rejects leftovers.
Expectation read_expectation(ScriptReader& r, const std::string& source) {
    Expectation e;
    e.source = source;
    const std::string what = r.word("what to expect");
    const ExpectationSpec* def = find_expectation(what);
    if (!def) {
        std::string list;
        std::vector<std::string> names;
        for (const ExpectationSpec* s : all_expectations()) {
            list += (list.empty() ? "" : ", ") + s->name;
            names.push_back(s->name);
        }
        const std::string near = engine::closest_name(what, names);
        r.fail("unknown expectation '" + what + "'" + (near.empty() ? "" : "; did you mean '" + near + "'?") + " (" +
               list + ")");
    }
    e.desc = def;
    e.data = def->parse(r);
    r.done();
    return e;
}

Expectation parse_expectation(const std::string& text, const std::string& file, int line) {
    ScriptReader r(text, file, line);
    return read_expectation(r, trim(text));
}

Script parse_script(const std::string& text, const std::string& file) {
    Script script;
    script.file = file;
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so reported numbers match the file.
        ++line;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        if (line == 1 && raw.starts_with("\xEF\xBB\xBF")) raw.erase(0, 3);  // a UTF-8 byte-order mark
        // Comments go first because removing one exposes the spaces before it: `frames 10  # warm
        // up` ends as `frames 10`.
        const std::string body = trim(strip_comment(raw));
        if (body.empty()) continue;
        script.commands.push_back(parse_command(body, file, line));
    }
    // A session begins with a launch; one is implied when the script does not start with one.
    if (script.commands.empty() || !script.commands.front().is<commands::Launch>()) {
        Command launch;
        launch.desc = find_command("launch");
        launch.data = EntryData::of(commands::Launch{});
        launch.file = file;
        launch.text = "launch";
        script.commands.insert(script.commands.begin(), std::move(launch));
    }
    for (std::size_t i = 1; i < script.commands.size(); ++i)
        if (script.commands[i].is<commands::Launch>())
            throw ScriptError(file + ":" + std::to_string(script.commands[i].line) +
                              ": launch may only start a session; use relaunch");
    return script;
}

Script load_script(const std::string& path) {
    // A folder opens and reads as empty, which would run an empty session and pass.
    std::error_code ec;
    // With the error code variant a missing path does not throw here; it is reported when opening
    // the file fails.
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::is_directory(status)) throw ScriptError(path + ": is a folder, not a script file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError(path + ": cannot read the script file");
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw ScriptError(path + ": cannot read the script file");
    return parse_script(ss.str(), path);
}

}  // namespace runner
