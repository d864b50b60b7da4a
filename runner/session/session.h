#pragma once
// The session runner: plays a script against the game, one operating-system process per launch.
// The parent process parses the script, forks a child for each launch on the same data folder,
// and reads the child's trace events and results from a pipe as they happen, so a launch that
// is killed (the script's `crash`) loses nothing it had already reported. The parent prints the
// trace and keeps the whole session's events, which later launches' expectations can refer to.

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

struct ExpectationResult {
    std::string file;
    int line = 0;
    std::string source;
    bool passed = false;
    std::string report;  // what was expected and found, with context, for a failure
};

struct SessionResult {
    std::vector<ExpectationResult> expectations;
    std::vector<engine::TraceEvent> trace;
    bool crashed = false;  // a launch died without the script asking for it
    std::string crash_report;
    int launches = 0;
    bool passed() const {
        if (crashed) return false;
        for (const auto& e : expectations)
            if (!e.passed) return false;
        return true;
    }
};

// Runs the script; trace lines and runner notes go to `out` as they arrive.
SessionResult run_session(const Script& script, const SessionOptions& options, std::ostream& out);

}  // namespace runner
