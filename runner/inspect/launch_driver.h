#pragma once
// The launch the inspector drives, in the launch's own process: the game launched as a session's
// launch is (runner/session/launch_context.h), then one command at a time as the inspector asks,
// each run exactly as a script's line runs, so that a session recorded here replays to the same
// trace. After the launch is ready and after every step the launch answers with what the page
// shows: the clock, the object tree, the ad layer's state, the level, and the screen's picture
// (runner/inspect/screen_state.h). The requests and answers are those of runner/inspect/
// launch_stream.h; the trace, notes and results go out as in any launch, before the answer.

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/trace.h"
#include "runner/inspect/launch_stream.h"
#include "runner/script/commands/launches.h"
#include "runner/script/script.h"
#include "runner/session/session.h"

namespace engine {
class ScreenRenderer;
class World;
}  // namespace engine

namespace runner::inspector {

// What the page shows of the world now, as an answer with `data`'s fields and the view's: the
// clock, the picture's size, the object tree, the ad layer's rows, the level (null outside one),
// the screen's PNG at the picture's size and, in a level, the level from above. This is the cost
// of a step's update of the page (bench/bench_inspector.cpp).
LaunchAnswer launch_view(engine::World& world, engine::ScreenRenderer& renderer, nlohmann::json data);

// Runs the launch: `script` holds the session's commands so far (their set-up holds for this
// launch) and takes this launch's commands as they run; `earlier` is the trace of the launches
// before. Requests come from `requests`, everything else goes to `out`. Returns the launch
// process's exit status when the launch ends normally (a `relaunch`, an end asked for, or the
// inspector gone); a `crash` never returns.
int drive_launch(Script& script, const commands::Launch& launch, const std::vector<engine::TraceEvent>& earlier,
                 const SessionOptions& options, int requests, int out);

}  // namespace runner::inspector
