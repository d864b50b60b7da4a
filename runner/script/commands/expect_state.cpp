// Expectations on the game's state now: the settings store, objects, the scene, the time scale.

#include "runner/script/commands/expect_state.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/world.h"
#include "engine/io/settings_store.h"
#include "engine/ui/text.h"
#include "runner/report/report_text.h"
#include "runner/script/command_registry.h"
#include "runner/session/launch_context.h"

namespace runner::expectations {
namespace {

// Gives the same words that `prefs` accepts as types, so a reported type can be written back into
// a script. With no default case, a compiler can warn when an enumerator is left out.
const char* type_name(engine::SettingsType t) {
    switch (t) {
        case engine::SettingsType::Int: return "int";
        case engine::SettingsType::Float: return "float";
        case engine::SettingsType::String: return "string";
    }
    return "?";
}

// Settles which type the value must have, from a type word if there is one and otherwise from how
// the value is written. prefs_holds then compares by that choice: `5` fits an int or a float,
// `5.5` only a float, and `"5"` is never taken as a number.
Prefs parse_prefs(ScriptReader& r) {
    Prefs prefs;
    prefs.key = r.word("settings key");
    if ((prefs.absent = r.accept("absent"))) return prefs;
    r.expect_word("==");
    const bool typed = r.peek_is("int") || r.peek_is("float") || r.peek_is("string");
    bool declared = false;
    // A type word counts as one only when another token follows it. In `prefs mode == int` the
    // word is last, so it is the value itself.
    if (typed && r.position() + 1 < r.tokens().size()) {
        const std::string type = r.next().text;
        declared = true;
        prefs.want = type == "int" ? Prefs::Want::Int : type == "float" ? Prefs::Want::Float : Prefs::Want::String;
    }
    if (r.at_end()) r.fail("missing the value after ==");
    const Token v = r.next();
    if (v.punct) r.fail("expected value, found '" + v.text + "'");
    prefs.value = v.text;
    long long whole = 0;
    double number = 0;
    // Whole numbers are limited to 32 bits. An undeclared 3000000000 is therefore not whole, but
    // it still parses as finite and becomes a float.
    const bool is_whole = !v.quoted && parse_integer(v.text, INT32_MIN, INT32_MAX, whole);
    prefs.whole = whole;
    const bool is_number = !v.quoted && parse_finite(v.text, number);
    // A declared type is only checked against the value's form, never changed by it: `float 5` is
    // accepted, `int 5.5` fails, and `string 5` is kept as the text 5.
    if (declared) {
        if (prefs.want == Prefs::Want::Int && !is_whole) r.fail("expected an int value, found '" + v.text + "'");
        if (prefs.want == Prefs::Want::Float && !is_number) r.fail("expected a float value, found '" + v.text + "'");
    } else if (!v.quoted && is_whole) {
        // The script did not say which number type it means, so the stored type decides later.
        prefs.want = Prefs::Want::Number;
    } else if (!v.quoted && is_number) {
        prefs.want = Prefs::Want::Float;
    }
    return prefs;
}

// `found` is filled on every path, whether the expectation holds or not, so the caller can report
// what the store had.
bool prefs_holds(LaunchContext& launch, const Prefs& x, std::string& found) {
    engine::SettingsStore& store = launch.world().settings();
    const auto type = store.type_of(x.key);
    // A missing key settles the matter at once: it satisfies `absent` and fails every expected
    // value.
    if (!type) {
        found = x.key + " is absent";
        return x.absent;
    }
    std::string value;
    bool equal = false;
    // `absent` carries no wanted type, so a fixed one stands in. It cannot affect the outcome,
    // since the type note and the result both test x.absent.
    const Prefs::Want want = x.absent ? Prefs::Want::String : x.want;
    switch (*type) {
        case engine::SettingsType::Int:
            value = std::to_string(store.get_int(x.key));
            // Compared as numbers: 05 and +5 are the int 5.
            equal = (want == Prefs::Want::Int || want == Prefs::Want::Number) && store.get_int(x.key) == x.whole;
            break;
        case engine::SettingsType::Float: {
            const float v = store.get_float(x.key);
            value = format_number(v);
            double wanted = 0;
            // The text is parsed again as a double, and the tolerance is absolute. A stored 0.1
            // passes against `0.1` despite float rounding, while 0.1002 does not.
            equal = (want == Prefs::Want::Float || want == Prefs::Want::Number) && parse_finite(x.value, wanted) &&
                    std::fabs(double(v) - wanted) < 1e-4;
            break;
        }
        case engine::SettingsType::String:
            value = quote_bytes(store.get_string(x.key));
            // Strings are compared exactly and unquoted; the quoting above is for the message
            // alone.
            equal = want == Prefs::Want::String && store.get_string(x.key) == x.value;
            break;
    }
    found = x.key + " == " + value + " (" + type_name(*type) + ")";
    const char* wanted = want == Prefs::Want::Int      ? "an int"
                         : want == Prefs::Want::Float  ? "a float"
                         : want == Prefs::Want::String ? "a string"
                                                       : "a number";
    // Tells a wrong type from a wrong value. When the store holds the string "5" and the script
    // asks for 5, the message adds that a number was wanted.
    const bool type_fits =
        (*type == engine::SettingsType::Int && (want == Prefs::Want::Int || want == Prefs::Want::Number)) ||
        (*type == engine::SettingsType::Float && (want == Prefs::Want::Float || want == Prefs::Want::Number)) ||
        (*type == engine::SettingsType::String && want == Prefs::Want::String);
    if (!x.absent && !type_fits) found += ", and the expectation asks for " + std::string(wanted);
    // Reaching this point means the key exists, so an `absent` expectation fails here whatever the
    // value.
    return !x.absent && equal;
}

const ExpectationRegistration<Prefs> prefs_expectation{{
    .name = "prefs",
    .synopsis = "prefs KEY == [int|float|string] VALUE | prefs KEY absent",
    .summary = "the settings store holds KEY with that value and type, or does not hold it",
    .order = 10,
    .parse = parse_prefs,
    .check = prefs_holds,
}};

const ExpectationRegistration<Text> text_expectation{{
    .name = "text",
    .synopsis = "text NAME == \"TEXT\"",
    .summary = "the text on the object, or the first text below it",
    .order = 20,
    .parse =
        [](ScriptReader& r) {
            Text e;
            e.object = r.word("object name");
            r.expect_word("==");
            e.text = r.quoted("a quoted text after ==");
            return e;
        },
    .check =
        [](LaunchContext& launch, const Text& x, std::string& found) {
            engine::GameObject& go = launch.resolve(x.object);
            const engine::Text* text = go.get_component<engine::Text>();
            // The object's own text goes first and children are searched only without one.
            // Inactive children count, so the text of a hidden panel can be checked too.
            if (!text) text = go.get_component_in_children<engine::Text>(engine::IncludeInactive::Yes);
            if (!text) {
                found = x.object + " has no text";
                return false;
            }
            found = quote_bytes(text->text());
            return text->text() == x.text;
        },
    .names =
        [](const Text& x) {
            return std::vector<NameUse>{{NameKind::Object, x.object}};
        },
}};

// Shared by `active` and `inactive`, which differ only in the flag they pass. Parents count as
// well: an object under a switched-off parent is inactive even if it is itself switched on.
bool activity_holds(LaunchContext& launch, const std::string& object, bool active, std::string& found) {
    engine::GameObject& go = launch.resolve(object);
    found = object + (go.active_in_hierarchy() ? " is active" : " is inactive");
    return go.active_in_hierarchy() == active;
}

const ExpectationRegistration<Active> active_expectation{{
    .name = "active",
    .synopsis = "active NAME",
    .summary = "the object is active in the hierarchy",
    .order = 21,
    .parse = [](ScriptReader& r) { return Active{r.word("object name")}; },
    .check = [](LaunchContext& launch, const Active& x,
                std::string& found) { return activity_holds(launch, x.object, true, found); },
    .names =
        [](const Active& x) {
            return std::vector<NameUse>{{NameKind::Object, x.object}};
        },
}};

const ExpectationRegistration<Inactive> inactive_expectation{{
    .name = "inactive",
    .synopsis = "inactive NAME",
    .summary = "the object is there and inactive (itself or a parent)",
    .order = 22,
    .parse = [](ScriptReader& r) { return Inactive{r.word("object name")}; },
    .check = [](LaunchContext& launch, const Inactive& x,
                std::string& found) { return activity_holds(launch, x.object, false, found); },
    .names =
        [](const Inactive& x) {
            return std::vector<NameUse>{{NameKind::Object, x.object}};
        },
}};

const ExpectationRegistration<Scene> scene_expectation{{
    .name = "scene",
    .synopsis = "scene NAME",
    .summary = "the active scene",
    .order = 30,
    .parse = [](ScriptReader& r) { return Scene{r.word("scene name")}; },
    .check =
        [](LaunchContext& launch, const Scene& x, std::string& found) {
            // There may be no active scene; the message then says (none) and the expectation fails
            // whatever name was asked for.
            engine::Scene* active = launch.world().active_scene();
            found = "active scene " + (active ? active->name() : std::string("(none)"));
            return active && active->name() == x.name;
        },
    .names =
        [](const Scene& x) {
            return std::vector<NameUse>{{NameKind::Scene, x.name}};
        },
}};

const ExpectationRegistration<TimeScale> timescale_expectation{{
    .name = "timescale",
    .synopsis = "timescale VALUE",
    .summary = "the global time scale",
    .order = 31,
    .parse = [](ScriptReader& r) { return TimeScale{r.number("time scale")}; },
    .check =
        [](LaunchContext& launch, const TimeScale& x, std::string& found) {
            const double scale = launch.world().time().time_scale();
            found = "time scale " + format_number(scale);
            // For example, 0.3 kept as a float reads back as about 0.300000012, well within the
            // tolerance.
            return std::fabs(scale - x.value) < 1e-6;  // scales often come from floats
        },
}};

}  // namespace
}  // namespace runner::expectations
