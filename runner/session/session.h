#pragma once
// The session runner: plays a script against the game, one operating-system process per launch.
// The parent process parses the script, forks a child for each launch on the same data folder,
// and reads the child's trace events and results as they happen, from memory the two share
// (message_channel.h), so a launch that is killed (the script's `crash`) loses nothing it had
// already reported. The parent prints the
// trace and keeps the whole session's events, which later launches' expectations can refer to.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/platform_kind.h"
#include "engine/core/trace.h"
#include "game/build/launch.h"
#include "game/consent/privacy_passphrase.h"
#include "runner/report/trace_output.h"
#include "runner/script/script.h"
#include "runner/session/step_records.h"

namespace runner {

// The screen a report keeps after each step: at its full size, reduced, or none.
enum class ReportShots { Full, Small, Off };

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
    // The HTML report's folder (`--report DIR`): with it each launch keeps its steps, their
    // pictures (written into report_pictures, a folder of the report named relative to it), the
    // film's pictures and the ad layer's dumps (runner/session/step_records.h); empty: nothing of
    // it is made.
    std::filesystem::path report_folder;
    std::string report_pictures;
    ReportShots report_shots = ReportShots::Small;
    // The report's film takes a picture every so many seconds of game time; with a film file the
    // report holds the film's own pictures (film_interval) instead.
    double report_film_interval = 0.25;

    bool reporting() const { return !report_folder.empty(); }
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
// (Named for its first kind; it holds every step's result.)
struct ExpectationResult {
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
    std::optional<ResultFacts> facts{};        // with a report only
};

// The trace events a failure keeps: the last of the kinds that matter, and the last of any kind.
constexpr std::size_t kFailureRecentEvents = 6;
constexpr std::size_t kFailureTailEvents = 20;

struct SessionResult {
    std::vector<ExpectationResult> expectations;  // every step's result, in the order they happened
    std::vector<engine::TraceEvent> trace;
    bool crashed = false;  // a launch died without the script asking for it
    std::string crash_report;
    int launches = 0;
    // With a report only, in the order they happened.
    std::vector<StepRecord> steps;
    std::vector<FilmPicture> film;
    std::vector<AdSnapshot> ad_dumps;
    bool passed() const {
        if (crashed) return false;
        for (const auto& e : expectations)
            if (!e.passed) return false;
        return true;
    }
    // Counts of the results: expectations held and in all, commands that failed.
    int expectations_held() const;
    int expectations_total() const;
    int failed_commands() const;
};

// What the report keeps, as a child sent it, checked against the session so far and kept: a step's
// events lie in the trace, after the step before's, its command after that one's; a dump's and a
// result's place in the trace lies inside it. "" when it fits; else what was wrong, and nothing
// is kept.
std::string keep_step(SessionResult& result, StepRecord step);
std::string keep_ad_dump(SessionResult& result, AdSnapshot dump);
std::string check_facts(const SessionResult& result, const ResultFacts& facts);

// Runs the script; trace lines and runner notes go to `out` as they arrive.
SessionResult run_session(const Script& script, const SessionOptions& options, std::ostream& out);

}  // namespace runner
