#pragma once
// The inspector's session: one phone, one launch at a time, driven a line at a time. Every action
// of the page becomes a script line that is checked as a script's line is (the registry's parser,
// the launch's validation), run in the launch's process through the same LaunchContext a session
// runs it with (runner/inspect/launch_driver.h), and recorded (runner/inspect/recording.h). Each
// launch is a process forked from the inspector's main thread, as a session forks its launches,
// so `relaunch` and `crash` work on the same phone as in a script, and a recorded session
// replayed by `check` gives the trace seen here.
//
// All of it runs on one thread, in a process with no other (runner/inspect/session_process.h): the
// launches are forked from it, which a process with more threads cannot do soundly.

#include <csignal>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/types.h>

#include "engine/core/trace.h"
#include "runner/inspect/launch_stream.h"
#include "runner/inspect/recording.h"
#include "runner/script/commands/launches.h"
#include "runner/script/script.h"
#include "runner/session/session.h"

namespace runner::inspector {

struct LiveOptions {
    SessionOptions session;    // the phone (its data folder made ready), flavour, platform, seed, rates
    bool fresh_phone = false;  // the phone was new or emptied when the inspector started
    // Options of the command line that the replay needs as well ("--frame-rate 30"), for the
    // recorded script's header.
    std::vector<std::string> replay_options;
    // Counts SIGINT and SIGTERM: at two the running launch is killed rather than waited for.
    const volatile std::sig_atomic_t* interrupts = nullptr;
};

// What one line did.
struct LineOutcome {
    bool ran = false;
    std::string line;                   // the line as it ran (a click's line, an expectation's)
    std::string error;                  // why it did not run: a script error, a line the inspector refuses
    std::vector<std::string> failures;  // the step's failed results, as the runner reports them
    std::vector<std::string> notes;
    long long frames = 0;
    bool recorded = false;  // it went into the script as a line (not only as a comment)
    nlohmann::json to_json() const;
};

class LiveSession {
public:
    explicit LiveSession(LiveOptions options);
    ~LiveSession();
    LiveSession(const LiveSession&) = delete;
    LiveSession& operator=(const LiveSession&) = delete;

    // Starts the first launch; false when it could not (the state says why).
    bool start();

    // Checks, runs and records a script line.
    LineOutcome run(const std::string& text);
    // A click on the screen's picture at (x, y) pixels from its top-left corner: the line a finger
    // there makes, run; or a note of why there is none.
    LineOutcome click(double x, double y);
    // "Expect this" on the trace event `index`: its expectation, run; recorded when it holds.
    LineOutcome expect_event(std::size_t index);

    // Ends the running launch normally (the world torn down, the settings store closed).
    void stop();
    bool stopped() const { return m_stopped; }

    // What the page shows: everything but the trace events before `trace_from` and the console's
    // entries before `console_from`.
    nlohmann::json state(std::size_t trace_from, std::size_t console_from) const;
    const std::string& screen() const { return m_screen; }
    const std::string& view() const { return m_view; }
    // The recorded script.
    std::string script() const { return m_recording.text(); }
    // The whole trace as the JSON lines of `play --trace json`.
    std::string trace_lines() const;
    const std::vector<engine::TraceEvent>& trace() const { return m_trace; }

private:
    bool launch();
    // Sends a request to the launch and reads until its answer (nullopt: the launch ended).
    std::optional<LaunchAnswer> ask(const nlohmann::json& request, LineOutcome* outcome);
    // Reads the launch's pipe until its end; then waits for the process and says how it ended.
    void finish_launch(bool crash_asked);
    void take_state(const LaunchAnswer& answer);
    void console(const std::string& kind, const std::string& text);
    std::string script_error(const Command& c) const;

    LiveOptions m_options;
    commands::Launch m_launch_options;  // every option explicit, as the launch line writes them
    Script m_script;                    // what ran, for the set-up of later launches
    Recording m_recording;
    std::vector<engine::TraceEvent> m_trace;
    nlohmann::json m_report_trace = nlohmann::json::array();  // the trace in the report's form
    std::size_t m_launch_start = 0;
    int m_launches = 0;
    nlohmann::json m_console = nlohmann::json::array();
    std::vector<int> m_failing_lines;  // recorded lines that failed here, and will in a replay

    pid_t m_pid = -1;
    int m_requests = -1;  // to the launch
    int m_answers = -1;   // from the launch
    LaunchStream m_stream;
    bool m_crash_sent = false;
    bool m_killed = false;         // killed on a second interrupt
    std::string m_launch_failure;  // why the last launch could not start or died
    bool m_stopped = false;

    nlohmann::json m_clock, m_tree, m_ads, m_picture, m_level;
    std::string m_screen, m_view;
    long long m_screen_version = 0;
};

}  // namespace runner::inspector
