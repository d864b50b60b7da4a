// Time: every wait runs simulated frames; a frame is 1/60 s of real time unless --frame-rate says
// otherwise.

#include "runner/script/commands/time.h"

#include "engine/core/world.h"
#include "runner/report/report_text.h"
#include "runner/script/command_registry.h"
#include "runner/session/launch_context.h"

namespace runner::commands {
namespace {

// Reads the count through integer(), so a number outside the int range fails there as not being a
// whole number, and the checks here only see values an int can hold.
Frames parse_frames(ScriptReader& r) {
    const Frames frames{r.integer("frame count")};
    // integer() has already moved past the token, so the one behind the position is the count as
    // the script spells it. Messages quote that spelling rather than a reformatted number.
    const std::string written = r.tokens()[r.position() - 1].text;
    if (frames.count < 0) r.fail("frame count is not negative, found '" + written + "'");
    if (frames.count > kMaxScriptFrames)
        r.fail("frame count is at most " + std::to_string(kMaxScriptFrames) +
               " (a day at 60 frames a second), found '" + written + "'");
    return frames;
}

// Steps whole frames until game time reaches the target. Game time can run slower than real time
// or stand still, so two limits on real time guarantee that the loop ends.
void wait_game(LaunchContext& launch, double seconds) {
    engine::World& world = launch.world();
    // The small slack absorbs rounding in summed frame times, which could otherwise leave the
    // clock a hair short and cost one extra frame. With a wait of 0 the target is already behind
    // the clock and no frame runs.
    const double until = world.time().time() + seconds - 1e-9;
    const double started = world.time().realtime_since_startup();
    // Real time at which game time was last seen to move. It starts at the beginning of the wait,
    // so a game that is paused from the outset is caught too.
    double frozen_since = started;
    double last_game_time = world.time().time();
    constexpr double kFrozenLimit = 600;  // real seconds with no game time passing
    constexpr double kRealLimit = 86400;  // real seconds in all, as long as the longest wait
    while (world.time().time() < until) {
        world.step_frame();
        const double now = world.time().realtime_since_startup();
        // Progress of any size restarts the frozen period. If game time stops at real second 100,
        // the wait fails on the first frame past second 700.
        if (world.time().time() > last_game_time) {
            last_game_time = world.time().time();
            frozen_since = now;
        } else if (now - frozen_since > kFrozenLimit) {
            throw CommandFailure{"wait-game: game time has stood still for 600 s of real time (time scale " +
                                 format_number(world.time().time_scale()) + "); the game is paused"};
        }
        // Catches game time that creeps, which keeps resetting the frozen check. At a time scale
        // of 0.01, `wait-game 1000` would need about 100000 real seconds and is stopped after
        // 86400.
        if (now - started > kRealLimit)
            throw CommandFailure{"wait-game: a day of real time has passed and the wait is not over (time scale " +
                                 format_number(world.time().time_scale()) + ")"};
    }
}

// The expectation runs up to an optional trailing `within S`, found among the tokens so that a
// quoted text holding the word is left alone.
WaitFor parse_wait_for(ScriptReader& r) {
    // Token 0 is the command word itself, so the expectation starts at token 1.
    const std::vector<Token>& tokens = r.tokens();
    const std::string& text = r.text();
    std::size_t stop = text.size();
    WaitFor wait;
    const auto is_within = [](const Token& t) { return !t.quoted && !t.punct && t.text == "within"; };
    if (tokens.size() >= 2 && is_within(tokens.back()))
        r.fail("expected seconds after 'within', found the end of the line");
    // Only the last token but one can introduce the limit, so an unquoted `within` earlier in the
    // line stays part of the expectation. Without a limit, `wait.within` keeps its default of 30.
    if (tokens.size() >= 3 && is_within(tokens[tokens.size() - 2])) {
        if (!parse_finite(tokens.back().text, wait.within) || wait.within < 0)
            r.fail("expected seconds after 'within', found '" + tokens.back().text + "'");
        if (wait.within > kMaxScriptSeconds)
            r.fail("seconds after 'within' are at most 86400 (a day), found '" + tokens.back().text + "'");
        stop = tokens[tokens.size() - 2].pos;
    }
    // Also covers `wait-for within 5`: there `within` is token 1, so the expectation would start
    // exactly where it has to stop.
    if (tokens.size() < 2 || tokens[1].pos >= stop) r.fail("missing the expectation to wait for");
    // The expectation is cut from the raw text, with quotes and escapes intact, because it is
    // split into tokens again by a reader of its own. That leaves `r` where it was, so the loop
    // below moves it to the end of the line.
    wait.expectation = parse_expectation(text.substr(tokens[1].pos, stop - tokens[1].pos), r.file(), r.line());
    while (!r.at_end()) r.next();
    return wait;
}

// Checks first and steps afterwards, so an expectation that already holds costs no frame, and
// `within 0` means exactly one check.
void wait_for(LaunchContext& launch, const WaitFor& wait) {
    engine::World& world = launch.world();
    const double until = world.time().realtime_since_startup() + wait.within;
    std::string found;
    while (true) {
        // An object that is not there yet (its scene still loading) is something to wait for.
        try {
            if (launch.holds(wait.expectation, found)) return;
        } catch (const CommandFailure& f) {
            // The failure's text becomes the latest finding, so a timeout reports why the last
            // check could not be made. Exceptions of other types still end the wait.
            found = f.message;
        }
        // The deadline is tested after the check, so a state reached by the very last frame still
        // counts.
        if (world.time().realtime_since_startup() >= until) break;
        world.step_frame();
    }
    throw CommandFailure{"wait-for " + wait.expectation.source + ": still not true after " +
                             format_number(wait.within) + " s of real time\n  found: " + found,
                         wait.expectation.source + " within " + format_number(wait.within) + " s", found};
}

// Narrowing the count to int loses nothing, since it was read as an int and only widened for
// storage.
const CommandRegistration<Frames> frames_command{{
    .name = "frames",
    .synopsis = "frames N",
    .summary = "run N frames",
    .order = 20,
    .parse = parse_frames,
    .execute = [](LaunchContext& launch, const Frames& frames) { launch.world().run_frames(int(frames.count)); },
}};

const CommandRegistration<Wait> wait_command{{
    .name = "wait",
    .synopsis = "wait S",
    .summary = "run frames for S seconds of real time",
    .order = 21,
    .parse = [](ScriptReader& r) { return Wait{r.seconds("seconds")}; },
    .execute = [](LaunchContext& launch, const Wait& wait) { launch.world().run_seconds(wait.seconds); },
}};

// WaitGame has the same single field as Wait but must stay a separate type: parsed data is handed
// back by its exact type.
const CommandRegistration<WaitGame> wait_game_command{{
    .name = "wait-game",
    .synopsis = "wait-game S",
    .summary = "run frames for S seconds of game time; an error (not a hang) when the time scale stays 0 for "
               "600 s of real time, or the wait has taken a day of real time",
    .order = 22,
    .parse = [](ScriptReader& r) { return WaitGame{r.seconds("seconds")}; },
    .execute = [](LaunchContext& launch, const WaitGame& wait) { wait_game(launch, wait.seconds); },
}};

// The one command here that supplies `.names`, because its expectation can mention names while the
// other three hold only numbers.
const CommandRegistration<WaitFor> wait_for_command{{
    .name = "wait-for",
    .synopsis = "wait-for EXPECTATION [within S]",
    .summary = "run frames until the expectation holds; a failure after S seconds of real time (default 30)",
    .order = 23,
    .parse = parse_wait_for,
    .execute = wait_for,
    .names = [](const WaitFor& wait) { return expectation_names(wait.expectation); },
}};

}  // namespace
}  // namespace runner::commands
