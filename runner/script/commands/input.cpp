// Input as a finger or a key gives it: each command queues its event for the input step of the
// next frame and runs that frame.

#include <cctype>
#include <functional>
#include <type_traits>

#include "runner/script/commands/input.h"

#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/screen_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_input.h"
#include "runner/report/report_text.h"
#include "runner/script/command_registry.h"
#include "runner/session/launch_context.h"

namespace runner::commands {
namespace {

using Operate = std::function<bool(engine::GameObject&)>;

// Where a finger aimed at `go` lands now, as the engine's hit test finds it: "" when a finger there
// reaches the widget (or a part of it), else why it does not. An object that is no widget on a
// screen canvas (it has no rectangle there) is reached by name, as before there was a screen.
std::string finger_problem(engine::World& world, engine::GameObject& go, engine::Vector2& point, bool& aimed) {
    const std::string path = LaunchContext::path_of(go);
    aimed = false;
    if (!go.active_in_hierarchy()) return path + " is inactive";
    if (!engine::presses_reach(go))
        return "presses do not reach " + path + " (a canvas above it is disabled or a canvas group lets them through)";
    const engine::RectTransform* rect = go.rect_transform();
    const engine::Vector2 screen{float(world.screen().width()), float(world.screen().height())};
    const std::optional<engine::ScreenPlacement> placement =
        rect ? engine::screen_placement(*rect, screen) : std::nullopt;
    if (!placement) return "";
    const engine::FingerAim aim = engine::aim_at(world, go);
    if (!aim.on_screen) {
        const engine::Rect r = placement->rect();
        return path + " lies outside the screen: its rectangle is " + format_number(r.width) + " x " +
               format_number(r.height) + " at (" + format_number(r.x) + ", " + format_number(r.y) + ") on a " +
               format_number(screen.x) + " x " + format_number(screen.y) + " screen";
    }
    const std::string at = "(" + format_number(aim.point.x) + ", " + format_number(aim.point.y) + ")";
    if (aim.cover) {
        const engine::Canvas* canvas = aim.topmost ? aim.topmost->canvas : nullptr;
        std::string cover = LaunchContext::path_of(*aim.cover);
        if (canvas)
            cover +=
                " (canvas " + canvas->game_object().name() + ", order " + std::to_string(canvas->sorting_order()) + ")";
        return path + " is covered at " + at + " by " + cover;
    }
    if (!aim.topmost) return "nothing at " + at + " catches a finger: " + path + " has no drawn part there";
    point = aim.point;
    aimed = true;
    return "";
}

// Why a finger that landed on `go` was refused.
std::string refusal(engine::GameObject& go) {
    const std::string path = LaunchContext::path_of(go);
    if (const engine::Selectable* s = go.get_component<engine::Selectable>()) {
        if (!s->enabled()) return "the widget on " + path + " is disabled";
        if (!s->is_interactable()) return "the widget on " + path + " is not interactable";
    }
    return "nothing on " + path + " (or above it) takes this press";
}

// A finger on the widget `go` at the input step of the next frame, which runs: a press goes to
// whatever is on top where it lands (press_at), a toggle or a slider is operated when the finger
// lands on it. A finger that reaches nothing is a notice, or for the strict forms a failure,
// saying why.
void finger(LaunchContext& launch, engine::GameObject& go, bool is_press, const Operate& action, bool strict) {
    const engine::Ref<engine::GameObject> ref(go);
    const Reach reach = launch.operate([&launch, ref, is_press, action]() -> Reach {
        engine::GameObject* target = ref.get();
        if (!target) return {false, "the object is gone"};
        engine::Vector2 point{};
        bool aimed = false;
        if (std::string why = finger_problem(launch.world(), *target, point, aimed); !why.empty())
            return {false, std::move(why)};
        if (is_press && aimed) {
            const engine::PointPress pressed = engine::press_at(launch.world(), point);
            if (pressed.reached) return {true, ""};
            return {false, refusal(pressed.hit ? *pressed.hit->object : *target)};
        }
        if (action(*target)) return {true, ""};
        return {false, refusal(*target)};
    });
    if (reach.reached) return;
    if (strict) throw CommandFailure{launch.command().text + " reached nothing: " + reach.why};
    launch.notice("reached nothing: " + reach.why);
}

// The plain and the strict form of an input command: the strict one's name ends in '!'. Both
// parse into Data, whose `object` names what the finger goes to.
template <typename Data>
struct InputForms {
    using Event = std::function<Operate(const Data&)>;
    CommandRegistration<Data> plain, strict;
    InputForms(CommandEntry<Data> entry, const Event& event)
        : plain(with(entry, event, false)), strict(with(entry, event, true)) {}
    static CommandEntry<Data> with(CommandEntry<Data> entry, const Event& event, bool strict) {
        if (strict) {
            entry.name += "!";
            entry.synopsis.insert(entry.synopsis.find(' '), "!");
            entry.summary = "as " + entry.name.substr(0, entry.name.size() - 1) +
                            ", and a failure (saying why: what covers the widget, or what else stops the finger) "
                            "when it reaches nothing";
            entry.order += 5;
        }
        entry.execute = [event, strict](LaunchContext& launch, const Data& data) {
            finger(launch, launch.resolve(data.object), std::is_same_v<Data, Press>, event(data), strict);
        };
        entry.names = [](const Data& data) { return std::vector<NameUse>{{NameKind::Object, data.object}}; };
        return entry;
    }
};

// The keys the runtime knows, for a message: ranges first, then the rest by name.
std::string key_list() {
    const std::vector<std::string>& names = engine::Input::key_names();
    std::string list = "A to Z, Alpha0 to Alpha9, Keypad0 to Keypad9, F1 to F12";
    for (std::size_t i = 26 + 10 + 10 + 12; i < names.size(); ++i) list += ", " + names[i];
    return list;
}

Key parse_key(ScriptReader& r) {
    const std::string name = r.word("key");
    if (!engine::Input::is_key_name(name)) {
        std::string hint;
        for (const std::string& known : engine::Input::key_names()) {
            if (known.size() != name.size()) continue;
            bool same = true;
            for (std::size_t i = 0; same && i < name.size(); ++i)
                same = std::tolower(static_cast<unsigned char>(known[i])) ==
                       std::tolower(static_cast<unsigned char>(name[i]));
            if (same) hint = "; did you mean '" + known + "'? key names are case-sensitive";
        }
        r.fail("unknown key '" + name + "'" + hint + " (the keys: " + key_list() + ")");
    }
    const std::string action = r.one_of("key", {"down", "up", "tap"});
    return {name, action == "down" ? KeyAction::Down : action == "up" ? KeyAction::Up : KeyAction::Tap};
}

// Why a key cannot reach the game on `platform`, or "" when it can. A phone has no keyboard: on
// Android only the back button comes through, as "Escape"; an iPhone has no back button either.
std::string key_refusal(engine::PlatformKind platform, const std::string& key) {
    if (platform == engine::PlatformKind::Android && key != "Escape")
        return "an Android phone has no keyboard, so '" + key +
               "' never reaches the game there; only its back button does, as the key Escape "
               "(launch platform=desktop for a keyboard)";
    if (platform == engine::PlatformKind::IPhone)
        return "an iPhone has no keyboard and no back button, so no key reaches the game there "
               "(launch platform=desktop for a keyboard)";
    return {};
}

void key(LaunchContext& launch, const Key& k) {
    const std::string& key = k.key;
    if (const std::string why = key_refusal(launch.platform(), key); !why.empty())
        throw CommandFailure{"key " + key + ": " + why};
    engine::World& world = launch.world();
    engine::Input& input = world.input();
    if (k.action == KeyAction::Down || k.action == KeyAction::Tap) input.press(key);
    if (k.action == KeyAction::Down) return world.step_frame();
    if (k.action == KeyAction::Up) {
        input.release(key);
        return world.step_frame();
    }
    world.step_frame();  // tap: held for one frame
    input.release(key);
    world.step_frame();
}

const InputForms<Press> press_commands{
    {
        .name = "press",
        .synopsis = "press NAME",
        .summary = "press a button (or anything with a click handler); runs one frame",
        .order = 30,
        .parse = [](ScriptReader& r) { return Press{r.word("object name")}; },
    },
    [](const Press&) -> Operate { return [](engine::GameObject& g) { return engine::press(g); }; }};

const InputForms<Toggle> toggle_commands{{
                                             .name = "toggle",
                                             .synopsis = "toggle NAME on|off",
                                             .summary = "set a toggle as a finger would; runs one frame",
                                             .order = 31,
                                             .parse =
                                                 [](ScriptReader& r) {
                                                     Toggle toggle{r.word("object name")};
                                                     toggle.on = r.one_of("toggle", {"on", "off"}) == "on";
                                                     return toggle;
                                                 },
                                         },
                                         [](const Toggle& toggle) -> Operate {
                                             return [on = toggle.on](engine::GameObject& g) {
                                                 return engine::set_toggle(g, on);
                                             };
                                         }};

const InputForms<Slide> slide_commands{{
                                           .name = "slide",
                                           .synopsis = "slide NAME VALUE",
                                           .summary = "drag a slider; runs one frame",
                                           .order = 32,
                                           .parse =
                                               [](ScriptReader& r) {
                                                   Slide slide{r.word("object name")};
                                                   slide.value = r.number("slider value");
                                                   return slide;
                                               },
                                       },
                                       [](const Slide& slide) -> Operate {
                                           return [value = float(slide.value)](engine::GameObject& g) {
                                               return engine::set_slider(g, value);
                                           };
                                       }};

const CommandRegistration<Key> key_command{{
    .name = "key",
    .synopsis = "key KEY down|up|tap",
    .summary = "a key of the runtime's (\"Escape\" is the phone's back button); tap holds it a frame; a phone "
               "has no keyboard: on Android only Escape, on an iPhone no key reaches the game",
    .order = 33,
    .parse = parse_key,
    .execute = key,
    .validate = [](const Key& k, const LaunchSettings& launch) { return key_refusal(launch.platform, k.key); },
}};

}  // namespace
}  // namespace runner::commands
