#pragma once
// The trace is the record of every observable effect of a launch: log lines, host calls, object
// messages, analytics events, ad SDK calls and callbacks, scene loads and unloads, settings writes,
// time-scale changes, URL opens, video plays, quit, the operations a script called by name, the
// milestones of a level and the panels and dialogs that come and go on screen.
// Each event carries the simulated clocks (frame, game time, real time),
// never the wall clock, so the same seed and script give the same trace byte for byte.
// Sinks receive events as they happen; an in-memory sink serves tests, and the text and JSON-lines
// writers serve the session runner.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TraceKind {
    Log,            // name: text; detail: "info" | "warning" | "error"
    HostCall,       // name: method; args: arguments; ok: the host had the method
    ObjectMessage,  // name: method; args: {object, value}; ok: delivered to a receiver
    Analytics,      // name: event name; args: {service, value}
    Sdk,            // name: operation or callback; args: {network, arguments...}; detail: "call" | "callback"
    SceneLoad,      // name: scene name; args: {build index, "single" | "additive"}
    SceneUnload,    // name: scene name
    SettingsWrite,  // name: key; args: {type, value}; a failed write: ok false, detail: the reason
    TimeScale,      // name: new value
    UrlOpen,        // name: url
    VideoPlay,      // name: file; args: {background colour, control mode}
    Quit,           // (no fields)
    Mark,           // name: label (a bookmark set by a script)
    Launch,         // name: flavour; args: {platform, seed}
    Call,           // name: Class.Method; args: {object ("" for the class), arguments}; detail: the result
    Level,          // name: the milestone; args: its numbers (below)
    Ui,             // name: the panel; detail: "shown" | "hidden"; args: what a showing carries (below)
};

// The milestones of a level (kind Level), in the order a level meets them. Numbers are written as
// the screen shows them; the level is numbered from 1 (the stored "Level" + 1).
//   started         {level, rivals to wreck, checkpoints to reach, seconds of the time limit}:
//                   the level is set up (its rivals spawned, its timer set), before its mission
//                   panel shows
//   checkpoint      {reached, to reach}: the player's car passed the checkpoint, "n of m"; n may
//                   pass m while the completion dialog is on its way
//   rival_wrecked   {car, wrecked, to wreck}: a rival's health reached zero, counted once per car
//   player_wrecked  {car}: the player's car's health reached zero
//   time_up         (no args): the mission timer ran out
//   result          {"won" | "lost", reward}: a result dialog showed, paying that reward
//
// The panels and dialogs (kind Ui): "shown" when one comes on screen, "hidden" when it goes (the
// game hides it, its scene unloads, or the launch ends), once each. Only a showing carries args.
//   mission            the level's mission panel, up while the level waits for its start
//   level_pause        the level's pause menu
//   level_complete     the completion dialog
//   level_failed       the failure dialog
//   reminder           {text}: the health reminder of the framework's tip panel, shown on its timer
//   tip                {text}: any other tip on that panel (a tip that replaces another while the
//                      panel is up shows as the old one hidden and the new one shown)
//   pause              the framework's pause panel that follows a tip, with its continue button
//   pause_info         {text}: the entry canvas's pause panel and its line ("进入游戏")
//   menu_reminder      the main menu's own timed health reminder
//   ad_loading         {placement}: the ad-loading overlay ("SELECTION", "GP", "EXIT")
//   house_full_screen  {product}: the house full screen's image, once it is loaded and on screen
//   not_enough_money   the vehicle screen's not-enough-money panel
//   welcome            the main menu's welcome prompt of a first launch
//   rate               the main menu's rate prompt
//   daily_reward       the main menu's daily-reward panel

// The last kind: every value from Log to it is a kind, for readers that take a kind's number back.
inline constexpr TraceKind kLastTraceKind = TraceKind::Ui;

const char* trace_kind_name(TraceKind kind);
// The kind whose trace_kind_name is `name`; false (and `out` left alone) when there is none.
bool parse_trace_kind(std::string_view name, TraceKind& out);

// Whether what an event records went as asked: the host had the method, a message reached a
// receiver. Events that have no such question are Ok.
enum class TraceOutcome { Ok, Failed };

struct TraceEvent {
    std::uint64_t frame = 0;
    double game_time = 0;
    double real_time = 0;
    TraceKind kind = TraceKind::Log;
    std::string name;
    std::vector<std::string> args;
    std::string detail;
    bool ok = true;
};

class TraceSink {
public:
    virtual ~TraceSink() = default;
    virtual void write(const TraceEvent& event) = 0;
};

// Keeps every event in memory, for tests and for the runner's expectations.
class MemoryTraceSink final : public TraceSink {
public:
    void write(const TraceEvent& event) override { m_events.push_back(event); }
    const std::vector<TraceEvent>& events() const { return m_events; }
    void clear() { m_events.clear(); }

private:
    std::vector<TraceEvent> m_events;
};

// One readable line per event: frame, game time and real time, then the event, as in
// "[    12     0.200     0.200] host  ShowOPPO()", "[    12     0.200     0.200] level checkpoint 2 of 5"
// or "[    12     0.200     0.200] ui    tip shown \"提示\"".
class TextTraceWriter final : public TraceSink {
public:
    explicit TextTraceWriter(std::ostream& out) : m_out(out) {}
    void write(const TraceEvent& event) override;

private:
    std::ostream& m_out;
};

// One JSON object per line with fixed key order.
class JsonTraceWriter final : public TraceSink {
public:
    explicit JsonTraceWriter(std::ostream& out) : m_out(out) {}
    void write(const TraceEvent& event) override;

private:
    std::ostream& m_out;
};

std::string format_trace_text(const TraceEvent& event);
std::string format_trace_json(const TraceEvent& event);

// The trace of one launch. Clock values are read through a callback so the trace does not
// depend on the frame loop.
class Trace {
public:
    struct Clock {
        std::uint64_t frame = 0;
        double game_time = 0;
        double real_time = 0;
    };

    void set_clock(std::function<Clock()> clock) { m_clock = std::move(clock); }
    void add_sink(std::shared_ptr<TraceSink> sink) { m_sinks.push_back(std::move(sink)); }
    void remove_sink(const std::shared_ptr<TraceSink>& sink);

    void record(TraceKind kind, std::string name, std::vector<std::string> args = {}, std::string detail = {},
                TraceOutcome outcome = TraceOutcome::Ok);

private:
    std::function<Clock()> m_clock;
    std::vector<std::shared_ptr<TraceSink>> m_sinks;
};

}  // namespace engine
