// Set-up of the phone's state, bookmarks, the screen and `expect`.

#include "runner/script/commands/state.h"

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

namespace runner::commands {
namespace {

// One write, or several separated by commas that land together in one transaction.
Set parse_set(ScriptReader& r) {
    // Reads TYPE KEY VALUE groups until the line ends, so the result holds at least one write; set
    // relies on that when it takes the front one.
    Set set;
    while (true) {
        const std::string type = r.word("int, float or string");
        if (type != "int" && type != "float" && type != "string")
            r.fail("set takes int, float or string before each key, found '" + type + "'");
        SettingsWrite write;
        write.key = r.word("key");
        if (r.at_end()) r.fail("missing the " + type + " value of " + write.key);
        // The token's text is used with or without quotes, so the type word alone decides how the
        // value is stored: string with 5 stores the text 5.
        Token v = r.next();
        // The store holds 32-bit ints and floats; a value out of their range is a script error
        // here rather than a wrapped value or a stopped launch later.
        long long i = 0;
        double f = 0;
        // This condition also does the parsing: it fills i or f, and the assignments below depend
        // on it having run. The float limit is tested on the double, before the narrowing cast;
        // for int the bounds go to the parser, so 2147483648 is refused and 2147483647 accepted.
        if ((type == "int" && !parse_integer(v.text, INT32_MIN, INT32_MAX, i)) ||
            (type == "float" && (!parse_finite(v.text, f) || std::fabs(f) > double(std::numeric_limits<float>::max()))))
            r.fail(std::string(type == "int" ? "expected an " : "expected a ") + type + " value, found '" + v.text +
                   "'");
        if (type == "int")
            write.value = std::int32_t(i);
        else if (type == "float")
            write.value = float(f);
        else
            write.value = v.text;
        set.writes.push_back(std::move(write));
        // The line may end only after a complete write. After a comma the loop starts again and
        // asks for another type, so a trailing comma does not pass as the end of the group.
        if (r.at_end()) break;
        if (!r.peek_punct(",")) r.fail("expected ',' before the next write of the group, found " + r.found());
        r.next();
    }
    return set;
}

// One body serves both the store and a transaction's batch, which offer the same three setters, so
// single and grouped writes cannot treat a type differently. The last branch takes whatever is
// neither int nor float as a string, and std::get would throw if a further type were added to the
// variant.
template <typename Target>
void write_one(Target& target, const SettingsWrite& write) {
    if (const std::int32_t* i = std::get_if<std::int32_t>(&write.value))
        target.set_int(write.key, *i);
    else if (const float* f = std::get_if<float>(&write.value))
        target.set_float(write.key, *f);
    else
        target.set_string(write.key, std::get<std::string>(write.value));
}

// A write the store refuses is traced as lost (ok false, with the reason) and reported as a failed
// step of this line from the trace, as every lost write of the game is; the session goes on.
void set(LaunchContext& launch, const Set& set) {
    engine::SettingsStore& store = launch.world().settings();
    try {
        // A single write needs no grouping and goes straight to the store. Only groups open a
        // transaction, which makes them land together.
        if (set.writes.size() == 1) return write_one(store, set.writes.front());
        // The writes go to the batch in script order. Writing to the store itself in here would
        // bypass the group. The lambda holds the group by reference, so it must run before this
        // function returns.
        store.transaction([&set](engine::SettingsStore::Batch& batch) {
            for (const SettingsWrite& write : set.writes) write_one(batch, write);
        });
    } catch (const engine::SettingsStoreError&) {}
}

const CommandRegistration<Set> set_command{{
    .name = "set",
    .synopsis = "set int|float|string KEY VALUE [, TYPE KEY VALUE…]",
    .summary = "write the settings store; a group of writes separated by commas lands in one transaction, "
               "together or not at all (as paying for a vehicle and unlocking it)",
    .order = 50,
    .parse = parse_set,
    .execute = set,
}};

// Marking changes nothing in the game and runs no frame; it only adds a record at the current
// place in the trace.
const CommandRegistration<Mark> mark_command{{
    .name = "mark",
    .synopsis = "mark LABEL",
    .summary = "a bookmark in the trace, for `since LABEL`",
    .order = 51,
    .parse = [](ScriptReader& r) { return Mark{r.word("label")}; },
    .execute = [](LaunchContext& launch,
                  const Mark& mark) { launch.world().trace().record(engine::TraceKind::Mark, mark.label); },
}};

const CommandRegistration<Dump> dump_command{{
    .name = "dump",
    .synopsis = "dump [ads]",
    .summary = "print the screen: loaded scenes, the hierarchy with active state (+ active, - inactive) and "
               "widget state; `dump ads` prints the ad layer's state instead (runner/session/ad_dump.h)",
    .order = 52,
    .echo = false,
    .parse =
        [](ScriptReader& r) {
            // A bare `dump` leaves the ads flag at its default, which selects the screen. Any word
            // other than ads is an error and not ignored.
            if (r.at_end()) return Dump{};
            const std::string what = r.word("what to dump");
            if (what != "ads") r.fail("dump takes nothing (the screen) or 'ads', found '" + what + "'");
            return Dump{true};
        },
    .execute =
        [](LaunchContext& launch, const Dump& dump) {
            launch.print(dump.ads ? dump_ads(launch.world()) : dump_screen(launch.world()));
            // Only the ad dump is also noted with the launch; printing the screen leaves no such
            // mark.
            if (dump.ads) launch.keep_ad_dump();
        },
}};

// Unlike the other commands, a check that does not hold is not thrown as a CommandFailure: the
// outcome and the text of what was found are handed to the launch's report, so later lines still
// run.
const CommandRegistration<Expect> expect_command{{
    .name = "expect",
    .synopsis = "expect EXPECTATION",
    .summary = "check an expectation now; a failure is reported and the session goes on",
    .order = 60,
    .echo = false,
    .parse = [](ScriptReader& r) { return Expect{read_expectation(r, r.rest())}; },
    .execute =
        [](LaunchContext& launch, const Expect& expect) {
            // Filled by the check and passed on for success and failure alike.
            std::string found;
            const bool ok = launch.holds(expect.expectation, found);
            launch.report_expectation(ok, expect.expectation.source, found);
        },
    .names = [](const Expect& expect) { return expectation_names(expect.expectation); },
}};

}  // namespace
}  // namespace runner::commands
