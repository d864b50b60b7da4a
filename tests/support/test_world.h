#pragma once
// TestWorld is the fixture that launches one engine::World for a test: a temporary data folder
// (removed again at the end), an in-memory trace sink, and helpers to run frames or seconds and
// to read back log lines and trace events. Recorder is a tiny behaviour that writes each runtime
// call it gets ("A.awake", "A.start", ...) into a shared list, so tests can assert call order.
// Limit: a launch is one world per process, so a test holds at most one TestWorld at a time.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
// A test world is a launch: every service of one is at hand.
#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "engine/io/settings_store.h"
#include "engine/io/web_request.h"
#include "engine/launch/launch_services.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/application.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"

namespace wf_test {

// A fresh folder under the system temporary folder, removed with everything in it at the end.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Runs frames of `world` until `done` holds (checked before each frame); false if it still does
// not after `max_frames`.
bool run_frames_until(engine::World& world, const std::function<bool()>& done, int max_frames);

// Temporary: a fresh folder, removed at the end; None: no data folder (and no settings store);
// AsGiven: the config's folder, kept (a relaunch on the same phone).
enum class DataFolder { Temporary, None, AsGiven };

class TestWorld {
public:
    // The config's data folder as `data` says.
    explicit TestWorld(engine::WorldConfig config = {}, DataFolder data = DataFolder::Temporary);
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    engine::World& world() { return *m_world; }
    engine::World* operator->() { return m_world.get(); }
    // Empty when the world was made without a data folder or on one it was given.
    std::filesystem::path data_folder() const;

    void frames(int count) { m_world->run_frames(count); }
    void seconds(double seconds) { m_world->run_seconds(seconds); }
    // Runs frames until `done` holds (checked before each frame); false if it still does not
    // after `max_frames`.
    bool run_until(const std::function<bool()>& done, int max_frames = 10000);

    // Sets the build list and loads scene 0, as a launch does.
    void launch(std::vector<engine::SceneEntry> scenes);

    const std::vector<engine::TraceEvent>& trace() const { return m_sink->events(); }
    std::vector<engine::TraceEvent> events(engine::TraceKind kind) const;
    // Texts of the log lines, optionally only those of one level ("info", "warning", "error").
    std::vector<std::string> log_lines(std::string_view level = {}) const;
    // True when a log line contains `text`.
    bool logged(std::string_view text) const;
    void clear_trace() { m_sink->clear(); }

private:
    std::unique_ptr<TemporaryFolder> m_folder;
    std::shared_ptr<engine::MemoryTraceSink> m_sink;
    std::unique_ptr<engine::World> m_world;
};

using CallLog = std::vector<std::string>;

// Records "<label>.<call>" for each runtime call into a shared CallLog. Per-frame calls (update,
// late_update, fixed_update) are recorded only when `record_frames` is set, so lifecycle logs stay
// short. An action set with on("start", ...) runs right after its call is recorded.
class Recorder : public engine::Behaviour {
public:
    Recorder(CallLog& log, std::string label) : m_log(&log), m_label(std::move(label)) {}

    using Action = std::function<void(Recorder&)>;
    Recorder& on(const std::string& call, Action action) {
        m_actions[call] = std::move(action);
        return *this;
    }
    bool record_frames = false;
    const std::string& label() const { return m_label; }

    void editor_setup() override { record("editor_setup"); }
    void awake() override { record("awake"); }
    void on_enable() override { record("on_enable"); }
    void start() override { record("start"); }
    void update() override { record_frame("update"); }
    void late_update() override { record_frame("late_update"); }
    void fixed_update() override { record_frame("fixed_update"); }
    void on_disable() override { record("on_disable"); }
    void on_destroy() override { record("on_destroy"); }
    void on_application_pause(bool paused) override { record(paused ? "pause" : "resume"); }

private:
    void record(const std::string& call);
    void record_frame(const std::string& call) {
        if (record_frames)
            record(call);
        else
            run_action(call);
    }
    void run_action(const std::string& call);

    CallLog* m_log;
    std::string m_label;
    std::map<std::string, Action> m_actions;
};

// The entries of `log` that start with `prefix` ("A." for one recorder).
CallLog calls_of(const CallLog& log, std::string_view prefix);

}  // namespace wf_test
