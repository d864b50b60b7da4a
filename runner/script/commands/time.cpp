// Time: every wait runs simulated frames; a frame is 1/60 s of real time unless --frame-rate says
// otherwise.

#include "engine/core/world.h"
#include "runner/report/report_text.h"
#include "runner/script/command_registry.h"
#include "runner/session/launch_context.h"

namespace runner {
namespace {

void parse_frames(ScriptReader& r, Command& c) {
    c.number = r.integer("frame count");
    const std::string written = r.tokens()[r.position() - 1].text;
    if (c.number < 0) r.fail("frame count is not negative, found '" + written + "'");
    if (c.number > double(kMaxScriptFrames))
        r.fail("frame count is at most " + std::to_string(kMaxScriptFrames) +
               " (a day at 60 frames a second), found '" + written + "'");
}

void wait_game(LaunchContext& launch, double seconds) {
    engine::World& world = launch.world();
    const double until = world.time().time() + seconds - 1e-9;
    const double started = world.time().realtime_since_startup();
    double frozen_since = started;
    double last_game_time = world.time().time();
    constexpr double kFrozenLimit = 600;  // real seconds with no game time passing
    constexpr double kRealLimit = 86400;  // real seconds in all, as long as the longest wait
    while (world.time().time() < until) {
        world.step_frame();
        const double now = world.time().realtime_since_startup();
        if (world.time().time() > last_game_time) {
            last_game_time = world.time().time();
            frozen_since = now;
        } else if (now - frozen_since > kFrozenLimit) {
            throw CommandFailure{"wait-game: game time has stood still for 600 s of real time (time scale " +
                                 format_number(world.time().time_scale()) + "); the game is paused"};
        }
        if (now - started > kRealLimit)
            throw CommandFailure{"wait-game: a day of real time has passed and the wait is not over (time scale " +
                                 format_number(world.time().time_scale()) + ")"};
    }
}

// The expectation runs up to an optional trailing `within S`, found among the tokens so that a
// quoted text holding the word is left alone.
void parse_wait_for(ScriptReader& r, Command& c) {
    const std::vector<Token>& tokens = r.tokens();
    const std::string& text = r.text();
    std::size_t stop = text.size();
    c.number = 30;
    const auto is_within = [](const Token& t) { return !t.quoted && !t.punct && t.text == "within"; };
    if (tokens.size() >= 2 && is_within(tokens.back()))
        r.fail("expected seconds after 'within', found the end of the line");
    if (tokens.size() >= 3 && is_within(tokens[tokens.size() - 2])) {
        if (!parse_finite(tokens.back().text, c.number) || c.number < 0)
            r.fail("expected seconds after 'within', found '" + tokens.back().text + "'");
        if (c.number > kMaxScriptSeconds)
            r.fail("seconds after 'within' are at most 86400 (a day), found '" + tokens.back().text + "'");
        stop = tokens[tokens.size() - 2].pos;
    }
    if (tokens.size() < 2 || tokens[1].pos >= stop) r.fail("missing the expectation to wait for");
    c.expect = parse_expectation(text.substr(tokens[1].pos, stop - tokens[1].pos), r.file(), r.line());
    while (!r.at_end()) r.next();
}

void wait_for(LaunchContext& launch, const Command& c) {
    engine::World& world = launch.world();
    const double until = world.time().realtime_since_startup() + c.number;
    std::string found;
    while (true) {
        // An object that is not there yet (its scene still loading) is something to wait for.
        try {
            if (launch.holds(c.expect, found)) return;
        } catch (const CommandFailure& f) {
            found = f.message;
        }
        if (world.time().realtime_since_startup() >= until) break;
        world.step_frame();
    }
    throw CommandFailure{"wait-for " + c.expect.source + ": still not true after " + format_number(c.number) +
                         " s of real time\n  found: " + found};
}

const CommandRegistration frames_command{{
    .name = "frames",
    .synopsis = "frames N",
    .summary = "run N frames",
    .kind = CommandKind::Frames,
    .order = 20,
    .parse = parse_frames,
    .execute = [](LaunchContext& launch, const Command& c) { launch.world().run_frames(int(c.number)); },
}};

const CommandRegistration wait_command{{
    .name = "wait",
    .synopsis = "wait S",
    .summary = "run frames for S seconds of real time",
    .kind = CommandKind::Wait,
    .order = 21,
    .parse = [](ScriptReader& r, Command& c) { c.number = r.seconds("seconds"); },
    .execute = [](LaunchContext& launch, const Command& c) { launch.world().run_seconds(c.number); },
}};

const CommandRegistration wait_game_command{{
    .name = "wait-game",
    .synopsis = "wait-game S",
    .summary = "run frames for S seconds of game time; an error (not a hang) when the time scale stays 0 for "
               "600 s of real time, or the wait has taken a day of real time",
    .kind = CommandKind::WaitGame,
    .order = 22,
    .parse = [](ScriptReader& r, Command& c) { c.number = r.seconds("seconds"); },
    .execute = [](LaunchContext& launch, const Command& c) { wait_game(launch, c.number); },
}};

const CommandRegistration wait_for_command{{
    .name = "wait-for",
    .synopsis = "wait-for EXPECTATION [within S]",
    .summary = "run frames until the expectation holds; a failure after S seconds of real time (default 30)",
    .kind = CommandKind::WaitFor,
    .order = 23,
    .parse = parse_wait_for,
    .execute = wait_for,
}};

}  // namespace
}  // namespace runner
