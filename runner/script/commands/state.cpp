// Set-up of the phone's state, bookmarks, the screen and `expect`.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "engine/core/world.h"
#include "engine/io/settings_store.h"
#include "runner/script/command_registry.h"
#include "runner/session/ad_dump.h"
#include "runner/session/launch_context.h"
#include "runner/session/screen_dump.h"

namespace runner {
namespace {

// One write, or several separated by commas that land together in one transaction.
void parse_set(ScriptReader& r, Command& c) {
    while (true) {
        const std::string type = r.word("int, float or string");
        if (type != "int" && type != "float" && type != "string")
            r.fail("set takes int, float or string before each key, found '" + type + "'");
        c.args.push_back(type);
        c.args.push_back(r.word("key"));
        if (r.at_end()) r.fail("missing the " + type + " value of " + c.args.back());
        Token v = r.next();
        // The store holds 32-bit ints and floats; a value out of their range is a script error
        // here rather than a wrapped value or a stopped launch later.
        long long i = 0;
        double f = 0;
        if ((type == "int" && !parse_integer(v.text, INT32_MIN, INT32_MAX, i)) ||
            (type == "float" && (!parse_finite(v.text, f) || std::fabs(f) > double(std::numeric_limits<float>::max()))))
            r.fail(std::string(type == "int" ? "expected an " : "expected a ") + type + " value, found '" + v.text +
                   "'");
        c.args.push_back(v.text);
        if (r.at_end()) break;
        if (!r.peek_punct(",")) r.fail("expected ',' before the next write of the group, found " + r.found());
        r.next();
    }
}

// The parser has checked the value against its type and range.
template <typename Target>
void write_one(Target& target, const std::string& type, const std::string& key, const std::string& value) {
    if (type == "int")
        target.set_int(key, std::int32_t(std::strtol(value.c_str(), nullptr, 10)));
    else if (type == "float")
        target.set_float(key, float(std::strtod(value.c_str(), nullptr)));
    else
        target.set_string(key, value);
}

void set(LaunchContext& launch, const Command& c) {
    engine::SettingsStore& store = launch.world().settings();
    if (c.args.size() == 3) return write_one(store, c.args[0], c.args[1], c.args[2]);
    store.transaction([&c](engine::SettingsStore::Batch& batch) {
        for (std::size_t i = 0; i + 2 < c.args.size(); i += 3)
            write_one(batch, c.args[i], c.args[i + 1], c.args[i + 2]);
    });
}

const CommandRegistration set_command{{
    .name = "set",
    .synopsis = "set int|float|string KEY VALUE [, TYPE KEY VALUE…]",
    .summary = "write the settings store; a group of writes separated by commas lands in one transaction, "
               "together or not at all (as paying for a vehicle and unlocking it)",
    .kind = CommandKind::Set,
    .order = 50,
    .parse = parse_set,
    .execute = set,
}};

const CommandRegistration mark_command{{
    .name = "mark",
    .synopsis = "mark LABEL",
    .summary = "a bookmark in the trace, for `since LABEL`",
    .kind = CommandKind::Mark,
    .order = 51,
    .parse = [](ScriptReader& r, Command& c) { c.args.push_back(r.word("label")); },
    .execute = [](LaunchContext& launch,
                  const Command& c) { launch.world().trace().record(engine::TraceKind::Mark, c.args[0]); },
}};

const CommandRegistration dump_command{{
    .name = "dump",
    .synopsis = "dump [ads]",
    .summary = "print the screen: loaded scenes, the hierarchy with active state (+ active, - inactive) and "
               "widget state; `dump ads` prints the ad layer's state instead (app/ad_dump.h)",
    .kind = CommandKind::Dump,
    .order = 52,
    .echo = false,
    .parse =
        [](ScriptReader& r, Command& c) {
            if (r.at_end()) return;
            c.args.push_back(r.word("what to dump"));
            if (c.args[0] != "ads") r.fail("dump takes nothing (the screen) or 'ads', found '" + c.args[0] + "'");
        },
    .execute =
        [](LaunchContext& launch, const Command& c) {
            launch.note(c.args.empty() ? dump_screen(launch.world()) : dump_ads(launch.world()));
        },
}};

const CommandRegistration expect_command{{
    .name = "expect",
    .synopsis = "expect EXPECTATION",
    .summary = "check an expectation now; a failure is reported and the session goes on",
    .kind = CommandKind::Expect,
    .order = 60,
    .echo = false,
    .parse = [](ScriptReader& r, Command& c) { c.expect = read_expectation(r, r.rest()); },
    .execute =
        [](LaunchContext& launch, const Command& c) {
            std::string found;
            const bool ok = launch.holds(c.expect, found);
            launch.report(c, ok, ok ? "" : "expected " + c.expect.source + "\n  found: " + found);
        },
}};

}  // namespace
}  // namespace runner
