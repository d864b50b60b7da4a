#pragma once
// What a session keeps for the HTML report (runner/report/run_report.h) beside its results, when
// it is asked for one (SessionOptions::report_folder): each step with the clocks right after it,
// its outcome, the screen and the dump; the facts of each result; the film's pictures; the ad
// layer's dumps. The launch process makes them and sends them through the pipe
// (runner/session/child_messages.h); the pictures they name are files it wrote into the report's
// folder. Without a report none of this is made.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runner/session/ad_dump.h"

namespace runner {

enum class StepOutcome : std::uint8_t { Ok, Failed, Note };

// One command of the script that ran, or a launch's own line (the script's `launch`, implied or
// not, and each `relaunch` and `crash`, whose step is the launch they start).
struct StepRecord {
    std::int32_t command = 0;  // its index in the script's commands
    std::int32_t line = 0;     // 0 for the launch a script without one implies
    std::string text{};        // the line as written
    std::int32_t launch = 1;   // from 1
    // The clocks right after the step.
    std::uint64_t frame = 0;
    double game_time = 0;
    double real_time = 0;
    StepOutcome outcome = StepOutcome::Ok;
    std::string failure{};               // what failed, for a failed step
    std::vector<std::string> remarks{};  // what the runner said during the step ("reached nothing")
    std::string shot{};                  // the screen right after it: a picture of the report, "" for none
    std::string dump{};                  // the screen's dump right after it
    // The trace events the step caused, [begin, end) of the session's trace. A launch's step also
    // holds the end of the launch before it, which its relaunch caused.
    std::uint64_t events_begin = 0;
    std::uint64_t events_end = 0;
};

// The level's counts as the script sees them (runner/session/level_view.h); a value the level
// does not have now is empty.
struct LevelFacts {
    std::optional<double> time_left{};
    std::optional<std::int32_t> health{};
    std::optional<std::int32_t> max_health{};
    std::optional<std::int32_t> rivals{};
    std::optional<std::int32_t> rivals_total{};
    std::optional<std::int32_t> checkpoints{};
    std::optional<std::int32_t> checkpoints_total{};
};

struct NamedValue {
    std::string name{};
    std::string value{};
};

// What a report says of a result beyond its text.
struct ResultFacts {
    bool expectation = false;     // `expect`; else a command (a wait-for among them) that failed
    std::int32_t command = 0;     // its index in the script's commands
    std::uint64_t trace_end = 0;  // the session's trace length when it was reported
    std::string expected{};       // for a failed expectation: as written
    std::string found{};          // for a failure: what was there, or what went wrong
    std::string scene{};          // the active scene at a failure
    std::optional<LevelFacts> level{};
    std::vector<NamedValue> values{};  // other state that matters (each rival's health)
    std::string shot{};                // the screen at a failure, a picture of the report; "" for none
};

// A picture of the level's film, written into the report's folder.
struct FilmPicture {
    std::string file{};  // its name in the report's folder
    std::int32_t launch = 1;
    std::uint64_t frame = 0;
    double game_time = 0;
};

// The ad layer's state at a `dump ads` or at a launch's end.
struct AdSnapshot {
    std::string label{};  // "dump ads, line 12", "end of the script"
    std::int32_t launch = 1;
    std::int32_t command = -1;  // the `dump ads` command's index; -1 at a launch's end
    std::uint64_t frame = 0;
    double game_time = 0;
    std::uint64_t trace_end = 0;  // the session's trace length at the dump
    std::vector<AdRow> rows{};
};

}  // namespace runner
