// Setting the stage for a test: switching objects on and off and loading a scene, as game code
// would, without going through the game's own screens.

#include "engine/core/world.h"
#include "runner/script/command_registry.h"
#include "runner/session/launch_context.h"

namespace runner {
namespace {

void set_active(LaunchContext& launch, const Command& c, bool on) { launch.resolve(c.args[0]).set_active(on); }

void load(LaunchContext& launch, const Command& c) {
    engine::World& world = launch.world();
    const std::string& scene = c.args[0];
    if (world.build_index_of(scene) < 0) {
        std::string scenes;
        for (int i = 0; i < world.scene_count_in_build_settings(); ++i)
            scenes += (i ? ", " : "") + world.scene_name_at(i);
        throw CommandFailure{"no scene '" + scene + "' in the build; its scenes: " + scenes};
    }
    world.load_scene(scene, c.flag ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single);
    world.step_frame();  // a load takes effect at the end of the frame
}

const CommandRegistration activate_command{{
    .name = "activate",
    .synopsis = "activate NAME",
    .summary = "switch the object on at once, as game code would (its behaviours are enabled now); no frame runs",
    .order = 70,
    .parse = [](ScriptReader& r, Command& c) { c.args.push_back(r.word("object name")); },
    .execute = [](LaunchContext& launch, const Command& c) { set_active(launch, c, true); },
}};

const CommandRegistration deactivate_command{{
    .name = "deactivate",
    .synopsis = "deactivate NAME",
    .summary = "switch the object off at once (its behaviours are disabled, its routines stop); no frame runs",
    .order = 71,
    .parse = [](ScriptReader& r, Command& c) { c.args.push_back(r.word("object name")); },
    .execute = [](LaunchContext& launch, const Command& c) { set_active(launch, c, false); },
}};

const CommandRegistration load_command{{
    .name = "load",
    .synopsis = "load SCENE [additive]",
    .summary = "load a scene of the build by name, as the scene loader does (alone, or added to the loaded ones); "
               "runs the frame at whose end it takes effect",
    .order = 72,
    .parse =
        [](ScriptReader& r, Command& c) {
            c.args.push_back(r.word("scene name"));
            if (!r.at_end()) {
                const std::string mode = r.word("additive");
                if (mode != "additive")
                    r.fail("load takes a scene name and, after it, only 'additive'; found '" + mode + "'");
                c.flag = true;
            }
        },
    .execute = load,
}};

}  // namespace
}  // namespace runner
