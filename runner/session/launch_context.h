#pragma once
// One launch as the script's commands see it, inside the launch's process: the game's world and
// the host stand-in, the trace so far (this launch's and the earlier ones'), and the runner's
// ways to speak (a note in the output, a result of an expectation). A command's `execute` and an
// expectation's `check` get this; what they throw as CommandFailure is a failed step of the
// script, reported with its file and line, and the session goes on.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/trace.h"
#include "game/build/launch.h"
#include "runner/script/command_registry.h"
#include "runner/session/launch_runner.h"
#include "runner/session/session.h"

namespace runner {

struct CommandFailure {
    std::string message;
    // For an expectation that failed (wait-for): what it looked for and what was there last.
    std::string expected{};
    std::string found{};
};

// What an interface event reached: a handler took it, or why nothing did.
struct Reach {
    bool reached = false;
    std::string why;
};

class LaunchContext {
public:
    LaunchContext(const LaunchPlan& plan, const SessionOptions& options, int fd);

    // Launches the game and runs the plan's commands; the exit status of the launch process.
    int run();

    // run() in its parts, for a launch driven one command at a time (runner/inspect/): begin()
    // launches the game (false when it could not start, which it has reported), step() runs one
    // command as run() does, crash() ends the launch as the script's `crash` does, and end() ends
    // it normally, the teardown's lost writes going to `last` (none when it is null).
    bool begin();
    void step(const Command& c);
    [[noreturn]] void crash();
    void end(const Command* last);

    engine::World& world() { return *m_launch.world; }
    standins::host::HostStandIn& host() { return *m_launch.host; }
    LaunchSetup setup() { return {world(), host()}; }
    const SessionOptions& options() const { return m_options; }
    const LaunchPlan& plan() const { return m_plan; }
    // The platform this launch runs on, as the script or the command line chose it.
    engine::PlatformKind platform() const { return m_platform; }

    // The command running now, for the messages of its file and line.
    const Command& command() const { return *m_command; }

    // ---- speaking ------------------------------------------------------------------------
    // A line of the runner's own in the output (not in the trace): a remark of the step running,
    // which a report shows as its note.
    void note(const std::string& text);
    // What a command was asked to print (a dump): in the output, and no remark.
    void print(const std::string& text);
    // The result of a step, the running command's unless another is named: an expectation's
    // outcome, or a failure. A failure carries the last trace events and the screen. `expected`
    // names what an expectation looked for, `found` what was there (for a report); a command's
    // failure is its message.
    void report(bool passed, const std::string& message) { report(command(), passed, message); }
    void report(const Command& at, bool passed, const std::string& message, const std::string& expected = {},
                const std::string& found = {});
    // An expectation's result: "expected EXPECTED\n  found: FOUND" when it failed.
    void report_expectation(bool passed, const std::string& expected, const std::string& found);

    // ---- the report (SessionOptions::report_folder) --------------------------------------
    // Whether this session keeps what a report shows.
    bool reporting() const { return m_options.reporting(); }
    // This launch's place in the session, from 1.
    int launch_number() const { return m_launch_number; }
    // The ad layer's state now, for the report (`dump ads`): nothing without a report.
    void keep_ad_dump();
    // A picture of the film written into the report's folder as FILE, for the parent.
    void keep_film_picture(const std::string& file, std::uint64_t frame, double game_time);
    // A step of the running command that went through but did not do what a player would have seen
    // it do (a press that reached nothing): in the output and the reports, not a failure.
    void notice(const std::string& message);

    // ---- objects -------------------------------------------------------------------------
    // The one object, active or not, that NAME or the path Parent/Child names; a CommandFailure
    // listing the candidates when none or several do.
    engine::GameObject& resolve(const std::string& name);
    // Every object, active or not, that NAME or the path names (none, one or several).
    std::vector<engine::GameObject*> find_objects(const std::string& name);
    // The paths of the objects whose names hold NAME's last part or lie inside it, or differ from
    // it only in case or a few edits, one per line
    // ("\n    Canvas/Panel/StartButton"); only active ones when asked; "" when there are none.
    std::string similar_objects(const std::string& name, bool active_only = false);
    static std::string path_of(const engine::GameObject& go);

    // An interface event as a finger gives it: `event` runs at the input step of the next frame,
    // which runs, and says what it reached (runner/script/commands/input.cpp aims the finger).
    Reach operate(std::function<Reach()> event);

    // ---- the trace -----------------------------------------------------------------------
    // Every event of the session so far: the earlier launches' and this one's.
    const std::vector<engine::TraceEvent>& events() const { return m_events; }
    // Where this launch's events begin in events().
    std::size_t launch_start() const { return m_launch_start; }
    // Where `since LABEL` begins: after the last mark of that label; this launch's start for "".
    std::size_t since_index(const std::string& label) const;

    // Whether the expectation holds now (its entry's check).
    bool holds(const Expectation& x, std::string& found);

    // State of this launch that a command file keeps for itself (the result of the last `call`,
    // a server it started), made on first use and gone with the launch. T is a type of the file's
    // own, so files never share an entry.
    template <typename T>
    T& local() {
        std::shared_ptr<void>& slot = m_locals[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

private:
    // What a failure's result carries of the moment: its shot, the state, the trace, the screen.
    void describe_failure(const Command& c, ExpectationResult& result);
    // The step that ran command `index` is over: its record goes to the parent.
    void end_step(std::size_t index, std::size_t events_begin);
    void send_ad_dump(const std::string& label, std::int32_t command);
    ResultFacts facts_of(const Command& c, bool passed, const std::string& expected, const std::string& found);

    // The step running, while a report is kept.
    struct StepInProgress {
        bool failed = false;
        std::string failure;
        std::vector<std::string> remarks;
    };
    // A failed step at `at` for every settings write of events()[from…] that the store lost.
    void report_lost_writes(std::size_t from, const Command& at);

    const LaunchPlan& m_plan;
    const SessionOptions& m_options;
    int m_fd;
    const Command* m_command = nullptr;
    engine::PlatformKind m_platform = engine::PlatformKind::Android;
    int m_launch_number = 1;
    StepInProgress m_step;
    // The world's pipe sink appends to m_events up to the world's last unload, so the events are
    // declared first and outlive the launch, however run() is left.
    std::vector<engine::TraceEvent> m_events;
    std::size_t m_launch_start = 0;
    // Where the events not yet looked at for lost writes begin.
    std::size_t m_seen = 0;
    // The label of the ad layer's dump at this launch's end, for a report.
    std::string m_end_label;
    // Declared before the launch, so that what commands keep goes after the world.
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_locals;
    game::Launch m_launch;
};

}  // namespace runner
