// Expectations on the game's state now: the settings store, objects, the scene, the time scale.

#include <cmath>
#include <cstdlib>

#include "engine/core/world.h"
#include "engine/io/settings_store.h"
#include "engine/ui/text.h"
#include "runner/report/report_text.h"
#include "runner/script/command_registry.h"
#include "runner/session/launch_context.h"

namespace runner {
namespace {

// What `prefs KEY == VALUE` asks for: the value and the type it must be stored with. A quoted
// value is a string; a bare whole number an int (or a float, which it can be written as); a bare
// number with a point or an exponent a float; any other bare word a string. A type written
// before the value (int 5, float 5, string 5) is the one type that holds.
struct PrefsData : ScriptData {
    enum class Want { Int, Float, String, Number } want = Want::String;
    bool declared = false;
    long long whole = 0;  // the value, when it is written as a whole number
};

const char* type_name(engine::SettingsType t) {
    switch (t) {
        case engine::SettingsType::Int: return "int";
        case engine::SettingsType::Float: return "float";
        case engine::SettingsType::String: return "string";
    }
    return "?";
}

void parse_prefs(ScriptReader& r, Expectation& e) {
    e.subject = r.word("settings key");
    if (r.accept("absent")) {
        e.kind = ExpectKind::PrefsAbsent;
        return;
    }
    r.expect_word("==");
    e.kind = ExpectKind::PrefsEquals;
    auto data = std::make_shared<PrefsData>();
    const bool typed = r.peek_is("int") || r.peek_is("float") || r.peek_is("string");
    if (typed && r.position() + 1 < r.tokens().size()) {
        const std::string type = r.next().text;
        data->declared = true;
        data->want = type == "int"     ? PrefsData::Want::Int
                     : type == "float" ? PrefsData::Want::Float
                                       : PrefsData::Want::String;
    }
    if (r.at_end()) r.fail("missing the value after ==");
    const Token v = r.next();
    if (v.punct) r.fail("expected value, found '" + v.text + "'");
    e.value = v.text;
    long long whole = 0;
    double number = 0;
    const bool is_whole = !v.quoted && parse_integer(v.text, INT32_MIN, INT32_MAX, whole);
    data->whole = whole;
    const bool is_number = !v.quoted && parse_finite(v.text, number);
    if (data->declared) {
        if (data->want == PrefsData::Want::Int && !is_whole) r.fail("expected an int value, found '" + v.text + "'");
        if (data->want == PrefsData::Want::Float && !is_number)
            r.fail("expected a float value, found '" + v.text + "'");
    } else if (!v.quoted && is_whole) {
        data->want = PrefsData::Want::Number;
    } else if (!v.quoted && is_number) {
        data->want = PrefsData::Want::Float;
    }
    e.data = std::move(data);
}

bool prefs_holds(LaunchContext& launch, const Expectation& x, std::string& found) {
    engine::SettingsStore& store = launch.world().settings();
    const auto type = store.type_of(x.subject);
    if (!type) {
        found = x.subject + " is absent";
        return x.kind == ExpectKind::PrefsAbsent;
    }
    std::string value;
    bool equal = false;
    const PrefsData::Want want = x.data ? x.data_as<PrefsData>().want : PrefsData::Want::String;
    switch (*type) {
        case engine::SettingsType::Int:
            value = std::to_string(store.get_int(x.subject));
            // Compared as numbers: 05 and +5 are the int 5.
            equal = (want == PrefsData::Want::Int || want == PrefsData::Want::Number) &&
                    store.get_int(x.subject) == x.data_as<PrefsData>().whole;
            break;
        case engine::SettingsType::Float: {
            const float v = store.get_float(x.subject);
            value = format_number(v);
            double wanted = 0;
            equal = (want == PrefsData::Want::Float || want == PrefsData::Want::Number) &&
                    parse_finite(x.value, wanted) && std::fabs(double(v) - wanted) < 1e-4;
            break;
        }
        case engine::SettingsType::String:
            value = quote_bytes(store.get_string(x.subject));
            equal = want == PrefsData::Want::String && store.get_string(x.subject) == x.value;
            break;
    }
    found = x.subject + " == " + value + " (" + type_name(*type) + ")";
    const char* wanted = want == PrefsData::Want::Int      ? "an int"
                         : want == PrefsData::Want::Float  ? "a float"
                         : want == PrefsData::Want::String ? "a string"
                                                           : "a number";
    const bool type_fits =
        (*type == engine::SettingsType::Int && (want == PrefsData::Want::Int || want == PrefsData::Want::Number)) ||
        (*type == engine::SettingsType::Float && (want == PrefsData::Want::Float || want == PrefsData::Want::Number)) ||
        (*type == engine::SettingsType::String && want == PrefsData::Want::String);
    if (x.kind == ExpectKind::PrefsEquals && !type_fits)
        found += ", and the expectation asks for " + std::string(wanted);
    return x.kind == ExpectKind::PrefsEquals && equal;
}

const ExpectationRegistration prefs_expectation{{
    .name = "prefs",
    .synopsis = "prefs KEY == [int|float|string] VALUE | prefs KEY absent",
    .summary = "the settings store holds KEY with that value and type, or does not hold it",
    .kind = ExpectKind::PrefsEquals,
    .order = 10,
    .parse = parse_prefs,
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
            e.value = r.quoted("a quoted text after ==");
        },
    .check =
        [](LaunchContext& launch, const Expectation& x, std::string& found) {
            engine::GameObject& go = launch.resolve(x.subject);
            const engine::Text* text = go.get_component<engine::Text>();
            if (!text) text = go.get_component_in_children<engine::Text>(engine::IncludeInactive::Yes);
            if (!text) {
                found = x.subject + " has no text";
                return false;
            }
            found = quote_bytes(text->text());
            return text->text() == x.value;
        },
}};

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
            return active && active->name() == x.subject;
        },
}};

const ExpectationRegistration timescale_expectation{{
    .name = "timescale",
    .synopsis = "timescale VALUE",
    .summary = "the global time scale",
    .kind = ExpectKind::TimeScale,
    .order = 31,
    .parse = [](ScriptReader& r, Expectation& e) { e.value = std::to_string(r.number("time scale")); },
    .check =
        [](LaunchContext& launch, const Expectation& x, std::string& found) {
            const double want = std::strtod(x.value.c_str(), nullptr);
            const double scale = launch.world().time().time_scale();
            found = "time scale " + format_number(scale);
            return std::fabs(scale - want) < 1e-6;  // scales often come from floats
        },
}};

}  // namespace
}  // namespace runner
