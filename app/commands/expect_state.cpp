// Expectations on the game's state now: the settings store, objects, the scene, the time scale.

#include <cmath>
#include <cstdlib>

#include "app/command_registry.h"
#include "app/launch_context.h"
#include "app/report_text.h"
#include "engine/core/world.h"
#include "engine/io/settings_store.h"
#include "engine/ui/text.h"

namespace app {
namespace {

// Serves both forms of the expectation. A missing key satisfies only `absent`, and a present key
// can satisfy only `==`. The text in found is filled on every path, so a report can show what the
// store held.
bool prefs_holds(LaunchContext& launch, const Expectation& x, std::string& found) {
    engine::SettingsStore& store = launch.world().settings();
    const auto type = store.type_of(x.subject);
    if (!type) {
        found = x.subject + " is absent";
        return x.kind == ExpectKind::PrefsAbsent;
    }
    std::string value;
    bool equal = false;
    switch (*type) {
        case engine::SettingsType::Int:
            value = std::to_string(store.get_int(x.subject));
            // Compared as text, so a stored 8 matches `8` but not `08` or `+8`.
            equal = value == x.value;
            break;
        case engine::SettingsType::Float: {
            const float v = store.get_float(x.subject);
            value = format_number(v);
            char* end = nullptr;
            const double want = std::strtod(x.value.c_str(), &end);
            // The expected text must be a number from its first byte to its last. The tolerance
            // absorbs float rounding: 0.3 is stored as about 0.30000001 and still matches `0.3`.
            equal = end == x.value.c_str() + x.value.size() && !x.value.empty() && std::fabs(double(v) - want) < 1e-4;
            break;
        }
        case engine::SettingsType::String:
            value = quote_bytes(store.get_string(x.subject));
            // The raw bytes decide; the quoted form in value is only for the report.
            equal = store.get_string(x.subject) == x.value;
            break;
    }
    found = x.subject + " == " + value;
    return x.kind == ExpectKind::PrefsEquals && equal;
}

// Nothing refers to this constant by name: constructing it is what adds the word `prefs` to the
// table. The same goes for the other registrations here.
const ExpectationRegistration prefs_expectation{{
    .name = "prefs",
    .synopsis = "prefs KEY == VALUE | prefs KEY absent",
    .summary = "the settings store holds KEY with that value, or does not hold it",
    .kind = ExpectKind::PrefsEquals,
    .order = 10,
    .parse =
        [](ScriptReader& r, Expectation& e) {
            e.subject = r.word("settings key");
            if (r.peek_is("absent")) {
                r.next();
                e.kind = ExpectKind::PrefsAbsent;
            } else {
                r.expect_word("==");
                e.kind = ExpectKind::PrefsEquals;
                // Stays text at this point, because the key's type is known only when the check
                // looks it up in the store.
                e.value = r.word("value");
            }
        },
    .check = prefs_holds,
}};

const ExpectationRegistration text_expectation{{
    .name = "text",
    .synopsis = "text NAME == \"TEXT\"",
    .summary = "the text on the object, or the first text below it",
    .kind = ExpectKind::TextEquals,
    .order = 20,
    .parse =
        [](ScriptReader& r, Expectation& e) {
            e.subject = r.word("object name");
            r.expect_word("==");
            Token t = r.next();
            // A bare word is refused, so a text with spaces cannot be cut at its first word
            // without notice.
            if (!t.quoted) r.fail("expected a quoted text after ==");
            e.value = t.text;
        },
    .check =
        [](LaunchContext& launch, const Expectation& x, std::string& found) {
            engine::GameObject& go = launch.resolve(x.subject);
            const engine::Text* text = go.get_component<engine::Text>();
            // Inactive children are searched too, so a label on a hidden panel can still be read.
            if (!text) text = go.get_component_in_children<engine::Text>(engine::IncludeInactive::Yes);
            if (!text) {
                found = x.subject + " has no text";
                return false;
            }
            found = quote_bytes(text->text());
            return text->text() == x.value;
        },
}};

// Shared by `active` and `inactive`; the kind says which answer is wanted. For `inactive`, an
// object that is off compares false with false and holds. The state asked for is the one in the
// hierarchy, so an object under a switched-off parent counts as inactive.
bool activity_holds(LaunchContext& launch, const Expectation& x, std::string& found) {
    engine::GameObject& go = launch.resolve(x.subject);
    found = x.subject + (go.active_in_hierarchy() ? " is active" : " is inactive");
    return go.active_in_hierarchy() == (x.kind == ExpectKind::Active);
}

const ExpectationRegistration active_expectation{{
    .name = "active",
    .synopsis = "active NAME",
    .summary = "the object is active in the hierarchy",
    .kind = ExpectKind::Active,
    .order = 21,
    .parse = [](ScriptReader& r, Expectation& e) { e.subject = r.word("object name"); },
    .check = activity_holds,
}};

const ExpectationRegistration inactive_expectation{{
    .name = "inactive",
    .synopsis = "inactive NAME",
    .summary = "the object is there and inactive (itself or a parent)",
    .kind = ExpectKind::Inactive,
    .order = 22,
    .parse = [](ScriptReader& r, Expectation& e) { e.subject = r.word("object name"); },
    .check = activity_holds,
}};

const ExpectationRegistration scene_expectation{{
    .name = "scene",
    .synopsis = "scene NAME",
    .summary = "the active scene",
    .kind = ExpectKind::Scene,
    .order = 30,
    .parse = [](ScriptReader& r, Expectation& e) { e.subject = r.word("scene name"); },
    .check =
        [](LaunchContext& launch, const Expectation& x, std::string& found) {
            engine::Scene* active = launch.world().active_scene();
            found = "active scene " + (active ? active->name() : std::string("(none)"));
            // With no active scene the expectation fails, whatever name it asks for, and the
            // report says `(none)`.
            return active && active->name() == x.subject;
        },
}};

// The wanted number travels as text, since an Expectation's value is a string. std::to_string
// writes six decimals, so `timescale 0.5` is kept as `0.500000`.
const ExpectationRegistration timescale_expectation{{
    .name = "timescale",
    .synopsis = "timescale VALUE",
    .summary = "the global time scale",
    .kind = ExpectKind::TimeScale,
    .order = 31,
    .parse = [](ScriptReader& r, Expectation& e) { e.value = std::to_string(r.number("time scale")); },
    .check =
        [](LaunchContext& launch, const Expectation& x, std::string& found) {
            // The end of the number needs no check here: the text was written by std::to_string
            // when the line was parsed.
            const double want = std::strtod(x.value.c_str(), nullptr);
            const double scale = launch.world().time().time_scale();
            found = "time scale " + format_number(scale);
            return std::fabs(scale - want) < 1e-6;  // scales often come from floats
        },
}};

}  // namespace
}  // namespace app
