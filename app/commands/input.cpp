// Input as a finger or a key gives it: each command queues its event for the input step of the
// next frame and runs that frame.

#include "app/command_registry.h"
#include "app/launch_context.h"
#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/ui/ui_input.h"

namespace app {
namespace {

// `down` and `up` run one frame each and `tap` runs two. The action was checked when the line was
// parsed, so what is neither `down` nor `up` is a tap.
void key(LaunchContext& launch, const std::string& key, const std::string& action) {
    engine::World& world = launch.world();
    engine::Input& input = world.input();
    if (action == "down" || action == "tap") input.press(key);
    // Returns with the key still held, so the commands that follow run with it down until a `key
    // KEY up`.
    if (action == "down") return world.step_frame();
    if (action == "up") {
        input.release(key);
        return world.step_frame();
    }
    world.step_frame();  // tap: held for one frame
    input.release(key);
    // The release gets a frame of its own, so the game has seen the key go up before the next
    // command starts.
    world.step_frame();
}

const CommandRegistration press_command{{
    .name = "press",
    .synopsis = "press NAME",
    .summary = "press a button (or anything with a click handler); runs one frame",
    .kind = CommandKind::Press,
    .order = 30,
    .parse = [](ScriptReader& r, Command& c) { c.args.push_back(r.word("object name")); },
    .execute =
        [](LaunchContext& launch, const Command& c) {
            engine::GameObject& go = launch.resolve(c.args[0]);
            // The input is handed over as a function that returns its result, so launch.operate
            // decides when to run it and what to make of the outcome. Toggle and slide go the same
            // way.
            launch.operate(c, go, [](engine::GameObject& g) { return engine::press(g); });
        },
}};

const CommandRegistration toggle_command{{
    .name = "toggle",
    .synopsis = "toggle NAME on|off",
    .summary = "set a toggle as a finger would; runs one frame",
    .kind = CommandKind::Toggle,
    .order = 31,
    .parse =
        [](ScriptReader& r, Command& c) {
            c.args.push_back(r.word("object name"));
            const std::string state = r.word("on or off");
            // Checked while parsing, so a misspelt state is a script error and execute is left
            // with a plain bool.
            if (state != "on" && state != "off") r.fail("toggle takes on or off");
            c.flag = state == "on";
        },
    .execute =
        [](LaunchContext& launch, const Command& c) {
            engine::GameObject& go = launch.resolve(c.args[0]);
            // Copied into a local so that the lambda holds the value itself and does not lean on
            // the command object.
            const bool on = c.flag;
            launch.operate(c, go, [on](engine::GameObject& g) { return engine::set_toggle(g, on); });
        },
}};

const CommandRegistration slide_command{{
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
    .execute =
        [](LaunchContext& launch, const Command& c) {
            engine::GameObject& go = launch.resolve(c.args[0]);
            // Script numbers are doubles, so the value is rounded to the nearest float: 8 stays
            // exact, 0.1 does not.
            const float value = float(c.number);
            launch.operate(c, go, [value](engine::GameObject& g) { return engine::set_slider(g, value); });
        },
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
            // key() treats any other word as a tap, so this check has to admit exactly the three
            // actions.
            if (action != "down" && action != "up" && action != "tap") r.fail("key takes down, up or tap");
            c.args.push_back(action);
        },
    .execute = [](LaunchContext& launch, const Command& c) { key(launch, c.args[0], c.args[1]); },
}};

}  // namespace
}  // namespace app
