#pragma once
// The session runner: plays a script against the game, one operating-system process per launch.
// The parent process parses the script, forks a child for each launch on the same data folder,
// and reads the child's trace events and results from a pipe as they happen, so a launch that
// is killed (the script's `crash`) loses nothing it had already reported. The parent prints the
// trace and keeps the whole session's events, which later launches' expectations can refer to.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/platform_kind.h"
#include "engine/core/trace.h"
#include "game/build/launch.h"
#include "game/consent/privacy_passphrase.h"
#include "runner/report/trace_output.h"
#include "runner/script/script.h"

namespace runner {

struct SessionOptions {
    std::filesystem::path data_folder;
    game::Flavor flavor = game::Flavor::Channel;
    engine::PlatformKind platform = engine::PlatformKind::Android;
    unsigned long long seed = 0;
    double frame_rate = 60;
    TraceFormat format = TraceFormat::Text;
    // How much of a failure the output shows as it happens (runner/report/trace_output.h).
    Verbosity verbosity = Verbosity::Normal;
    // In place of the build's setting: read once, from --privacy-passphrase-file, for every launch.
    std::shared_ptr<const consent::PrivacyPassphrase> privacy_passphrase;
    std::filesystem::path assets_folder;  // the content launched; empty: the build's
    // Pictures (runner/pictures/shots.h): where `shot NAME` and a failed step's shot go (empty: not written),
    // and the film of the levels played, a picture every film_interval seconds of game time.
    std::filesystem::path shots_folder;
    std::filesystem::path failure_shots_folder;
    std::filesystem::path film_file;
    double film_interval = 0.1;
    // The simulated phone's screen in pixels; 0 keeps the runtime's (1920 × 1080).
    int screen_width = 0;
    int screen_height = 0;
};

// What a step of a script is, for its result.
enum class StepKind : std::uint8_t {
    Expectation,  // `expect`: held or failed
    Command,      // a command that failed (a wait-for that ran out, a press! that reached nothing, ...)
    Notice,       // a command that ran but did not do what a player would have seen it do (a press that
                  // reached nothing); not a failure
};

// The result of one step. A failure carries what the output and the reports show of the moment:
// what was expected and found, the state of the level or the open panels, the trace around it,
// the whole screen and the failure's screenshot.
struct StepResult {
    std::string file{};
    int line = 0;
    std::string source{};
    StepKind kind = StepKind::Expectation;
    bool passed = false;
    std::string report{};  // a failure: what was expected and found; a notice: what happened
    std::string state{};   // a failure: the level's state, or the panels on the screen, in a few lines
    std::vector<engine::TraceEvent> recent{};  // a failure: the last events of the kinds that matter
    std::vector<engine::TraceEvent> tail{};    // a failure: the last events of any kind
    std::string screen{};                      // a failure: the whole screen tree (dump)
    std::string shot{};                        // a failure: its screenshot's file; "" when none was written
};

// The trace events a failure keeps: the last of the kinds that matter, and the last of any kind.
constexpr std::size_t kFailureRecentEvents = 6;
constexpr std::size_t kFailureTailEvents = 20;

struct SessionResult {
    std::vector<StepResult> steps;  // in the order they happened
    std::vector<engine::TraceEvent> trace;
    bool crashed = false;  // a launch died without the script asking for it
    std::string crash_report;
    int launches = 0;
    bool passed() const {
        if (crashed) return false;
        for (const auto& e : steps)
            if (!e.passed) return false;
        return true;
    }
    // Counts of the steps: expectations held and in all, commands that failed, notices.
    int expectations_held() const;
    int expectations() const;
    int failed_commands() const;
};

// Runs the script; trace lines and runner notes go to `out` as they arrive.
SessionResult run_session(const Script& script, const SessionOptions& options, std::ostream& out);

}  // namespace runner
