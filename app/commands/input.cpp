// Input as a finger or a key gives it: each command queues its event for the input step of the
// next frame and runs that frame.

#include <functional>

#include "app/command_registry.h"
#include "app/launch_context.h"
#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_input.h"

namespace app {
namespace {

// Why a press on `go` reached nothing, for the strict forms of the commands.
std::string why_unreached(engine::GameObject& go) {
    const std::string path = LaunchContext::path_of(go);
    if (!go.active_in_hierarchy()) return path + " is inactive";
    if (!engine::presses_reach(go)) return "presses do not reach " + path + " (a canvas is disabled or a canvas group blocks them)";
    if (const engine::Selectable* s = go.get_component<engine::Selectable>()) {
        if (!s->enabled()) return "the widget on " + path + " is disabled";
        if (!s->is_interactable()) return "the widget on " + path + " is not interactable";
    }
    return "nothing on " + path + " (or above it) takes this press";
}

// The strict forms (press!, toggle!, slide!) fail when the event reached nothing.
void operate_strictly(LaunchContext& launch, const Command& c, engine::GameObject& go,
                      std::function<bool(engine::GameObject&)> action) {
    engine::Ref<engine::GameObject> ref(go);
    if (launch.operate(c, go, std::move(action))) return;
    throw CommandFailure{c.text + " reached nothing: " + (ref ? why_unreached(*ref.get()) : "the object is gone")};
}

using Operate = std::function<bool(engine::GameObject&)>;

// The plain and the strict form of an input command: the strict one's name ends in '!'.
struct InputForms {
    CommandRegistration plain, strict;
    InputForms(CommandSpec spec, const std::function<Operate(const Command&)>& event)
        : plain(with(spec, event, false)), strict(with(spec, event, true)) {}
    static CommandSpec with(CommandSpec spec, const std::function<Operate(const Command&)>& event, bool strict) {
        if (strict) {
            spec.name += "!";
            spec.synopsis.insert(spec.synopsis.find(' '), "!");
            spec.summary = "as " + spec.name.substr(0, spec.name.size() - 1) + ", and a failure (saying why) when it "
                           "reaches nothing";
            spec.kind = CommandKind::Other;
            spec.order += 5;
        }
        spec.execute = [event, strict](LaunchContext& launch, const Command& c) {
            engine::GameObject& go = launch.resolve(c.args[0]);
            if (strict)
                operate_strictly(launch, c, go, event(c));
            else
                launch.operate(c, go, event(c));
        };
        return spec;
    }
};

void key(LaunchContext& launch, const std::string& key, const std::string& action) {
    engine::World& world = launch.world();
    engine::Input& input = world.input();
    if (action == "down" || action == "tap") input.press(key);
    if (action == "down") return world.step_frame();
    if (action == "up") {
        input.release(key);
        return world.step_frame();
    }
    world.step_frame();  // tap: held for one frame
    input.release(key);
    world.step_frame();
}

const InputForms press_commands{
    {
        .name = "press",
        .synopsis = "press NAME",
        .summary = "press a button (or anything with a click handler); runs one frame",
        .kind = CommandKind::Press,
        .order = 30,
        .parse = [](ScriptReader& r, Command& c) { c.args.push_back(r.word("object name")); },
    },
    [](const Command&) -> Operate { return [](engine::GameObject& g) { return engine::press(g); }; }};

const InputForms toggle_commands{
    {
        .name = "toggle",
        .synopsis = "toggle NAME on|off",
        .summary = "set a toggle as a finger would; runs one frame",
        .kind = CommandKind::Toggle,
        .order = 31,
        .parse =
            [](ScriptReader& r, Command& c) {
                c.args.push_back(r.word("object name"));
                const std::string state = r.word("on or off");
                if (state != "on" && state != "off") r.fail("toggle takes on or off");
                c.flag = state == "on";
            },
    },
    [](const Command& c) -> Operate {
        const bool on = c.flag;
        return [on](engine::GameObject& g) { return engine::set_toggle(g, on); };
    }};

const InputForms slide_commands{
    {
        .name = "slide",
        .synopsis = "slide NAME VALUE",
        .summary = "drag a slider; runs one frame",
        .kind = CommandKind::Slide,
        .order = 32,
        .parse =
            [](ScriptReader& r, Command& c) {
                c.args.push_back(r.word("object name"));
                c.number = r.number("slider value");
            },
    },
    [](const Command& c) -> Operate {
        const float value = float(c.number);
        return [value](engine::GameObject& g) { return engine::set_slider(g, value); };
    }};

const CommandRegistration key_command{{
    .name = "key",
    .synopsis = "key KEY down|up|tap",
    .summary = "a key (\"Escape\" is the phone's back button); tap holds it a frame",
    .kind = CommandKind::Key,
    .order = 33,
    .parse =
        [](ScriptReader& r, Command& c) {
            c.args.push_back(r.word("key"));
            const std::string action = r.word("down, up or tap");
            if (action != "down" && action != "up" && action != "tap") r.fail("key takes down, up or tap");
            c.args.push_back(action);
        },
    .execute = [](LaunchContext& launch, const Command& c) { key(launch, c.args[0], c.args[1]); },
}};

}  // namespace
}  // namespace app
