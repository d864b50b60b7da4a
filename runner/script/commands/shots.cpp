// Pictures of the screen: `shot NAME` writes what the player sees now (in a level, with the
// top-down view of the level beside it) as NAME.png in the session's shots folder; `shot NAME
// view` the top-down view alone, as the film draws it.

#include "runner/script/commands/shots.h"

#include "runner/pictures/shots.h"
#include "runner/pictures/top_down_view.h"
#include "runner/script/command_registry.h"
#include "runner/session/launch_context.h"

namespace runner::commands {
namespace {

const CommandRegistration<Shot> shot_command{{
    .name = "shot",
    .synopsis = "shot NAME [view]",
    .summary = "write the screen as the player sees it now (in a level with the top-down view beside it) to "
               "NAME.png in the --shots folder (under check, in its folder for the script); without --shots "
               "nothing is written and the output says so; `view`: the level's top-down view alone, as a picture of "
               "the film; no frame runs",
    .parse =
        [](ScriptReader& r) {
            Shot shot;
            shot.name = r.word("shot name");
            if (const std::string problem = shot_name_problem(shot.name); !problem.empty())
                r.fail(problem + ", found '" + shot.name + "'");
            shot.view = r.accept("view");
            return shot;
        },
    .execute =
        [](LaunchContext& launch, const Shot& shot) {
            // Whether the view can be drawn does not depend on keeping it.
            if (shot.view && !runner::level_running(launch.world()))
                throw CommandFailure{"no level is running: the view shows a level"};
            const std::filesystem::path& folder = launch.options().shots_folder;
            if (folder.empty()) {
                launch.note("  shot " + shot.name + ": not written (give --shots DIR to keep shots)");
                return;
            }
            const std::filesystem::path file = folder / (shot.name + ".png");
            try {
                write_shot(launch, file, shot.view ? ShotKind::View : ShotKind::Screen);
            } catch (const std::exception& e) {
                throw CommandFailure{e.what()};
            }
            launch.note("  shot: " + file.string());
        },
}};

}  // namespace
}  // namespace runner::commands
