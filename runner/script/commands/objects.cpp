// Setting the stage for a test: switching objects on and off and loading a scene, as game code
// would, without going through the game's own screens.

#include "runner/script/commands/objects.h"

#include "engine/core/world.h"
#include "runner/script/command_registry.h"
#include "runner/session/launch_context.h"

namespace runner::commands {
namespace {

// Checks the name, asks for the load, then runs one frame, so that the next command already works
// with the loaded scene.
void load_scene(LaunchContext& launch, const Load& load) {
    engine::World& world = launch.world();
    // A negative index means the build has no scene of that name. The failure lists all the
    // build's scenes, separated by commas, and is thrown before anything is loaded.
    if (world.build_index_of(load.scene) < 0) {
        std::string scenes;
        for (int i = 0; i < world.scene_count_in_build_settings(); ++i)
            scenes += (i ? ", " : "") + world.scene_name_at(i);
        throw CommandFailure{"no scene '" + load.scene + "' in the build; its scenes: " + scenes};
    }
    world.load_scene(load.scene, load.additive ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single);
    world.step_frame();  // a load takes effect at the end of the frame
}

// The name is resolved when the command runs, not when it is parsed, so it can be an object that
// an earlier command brought in. No step_frame follows: a script that needs the effects of a frame
// has to run one with a later command.
const CommandRegistration<Activate> activate_command{{
    .name = "activate",
    .synopsis = "activate NAME",
    .summary = "switch the object on at once, as game code would (its behaviours are enabled now); no frame runs",
    .order = 70,
    .parse = [](ScriptReader& r) { return Activate{r.word("object name")}; },
    .execute = [](LaunchContext& launch, const Activate& a) { launch.resolve(a.object).set_active(true); },
    .names =
        [](const Activate& a) {
            return std::vector<NameUse>{{NameKind::Object, a.object}};
        },
}};

// The counterpart of `activate`, with the same lookup when it runs and no frame after it.
const CommandRegistration<Deactivate> deactivate_command{{
    .name = "deactivate",
    .synopsis = "deactivate NAME",
    .summary = "switch the object off at once (its behaviours are disabled, its routines stop); no frame runs",
    .order = 71,
    .parse = [](ScriptReader& r) { return Deactivate{r.word("object name")}; },
    .execute = [](LaunchContext& launch, const Deactivate& d) { launch.resolve(d.object).set_active(false); },
    .names =
        [](const Deactivate& d) {
            return std::vector<NameUse>{{NameKind::Object, d.object}};
        },
}};

// `.names` gives the name as a Scene, not as an Object as the two commands above do, so it is
// looked up among the right kind of names.
const CommandRegistration<Load> load_command{{
    .name = "load",
    .synopsis = "load SCENE [additive]",
    .summary = "load a scene of the build by name, as the scene loader does (alone, or added to the loaded ones); "
               "runs the frame at whose end it takes effect",
    .order = 72,
    .parse =
        [](ScriptReader& r) {
            Load load;
            load.scene = r.word("scene name");
            // The second word is optional: "load Garage" leaves `additive` false and loads the
            // scene alone, "load Garage additive" adds it to those loaded. Any other word is
            // refused, so a misspelt "additive" cannot silently replace the loaded scenes.
            if (!r.at_end()) {
                const std::string mode = r.word("additive");
                if (mode != "additive")
                    r.fail("load takes a scene name and, after it, only 'additive'; found '" + mode + "'");
                load.additive = true;
            }
            return load;
        },
    .execute = load_scene,
    .names =
        [](const Load& load) {
            return std::vector<NameUse>{{NameKind::Scene, load.scene}};
        },
}};

}  // namespace
}  // namespace runner::commands
