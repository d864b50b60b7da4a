/*
 * Launches a world for a test, steps it and reads back what it traced. The constructor settles the
 * data folder before it builds the world, then installs the services and attaches the memory sink
 * that the event and log queries scan. Recorder writes to a separate CallLog, held by pointer,
 * which must outlive it.
 */
#include "test_world.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace wf_test {

TemporaryFolder::TemporaryFolder() {
    // mkdtemp replaces the six X characters in place, so it needs this writable string, which then
    // holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "wf_test_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("could not make a temporary folder from " + pattern);
    m_path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing out of the destructor.
    std::filesystem::remove_all(m_path, ignored);
}

TestWorld::TestWorld(engine::WorldConfig config, DataFolder data)
    : m_sink(std::make_shared<engine::MemoryTraceSink>()) {
    // AsGiven matches neither branch and leaves the config's folder as it came.
    if (data == DataFolder::Temporary) {
        m_folder = std::make_unique<TemporaryFolder>();
        config.data_folder = m_folder->path();
    } else if (data == DataFolder::None) {
        config.data_folder.clear();
    }
    m_world = std::make_unique<engine::World>(std::move(config));
    engine::install_launch_services(*m_world);
    m_world->trace().add_sink(m_sink);
}

// The world goes before its data folder, so the settings store is closed when the folder is removed.
TestWorld::~TestWorld() { m_world.reset(); }

std::filesystem::path TestWorld::data_folder() const { return m_folder ? m_folder->path() : std::filesystem::path(); }

void TestWorld::launch(std::vector<engine::SceneEntry> scenes) {
    m_world->set_build_list(std::move(scenes));
    m_world->load_first_scene();
}

bool run_frames_until(engine::World& world, const std::function<bool()>& done, int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
        if (done()) return true;
        world.step_frame();
    }
    // Checks once more after the last frame: with max_frames 3, done can be called four times.
    return done();
}

bool TestWorld::run_until(const std::function<bool()>& done, int max_frames) {
    return run_frames_until(*m_world, done, max_frames);
}

std::vector<engine::TraceEvent> TestWorld::events(engine::TraceKind kind) const {
    std::vector<engine::TraceEvent> out;
    for (const auto& e : m_sink->events())
        if (e.kind == kind) out.push_back(e);
    return out;
}

std::vector<std::string> TestWorld::log_lines(std::string_view level) const {
    std::vector<std::string> out;
    // A log event keeps its level in detail and its text in name.
    for (const auto& e : m_sink->events())
        if (e.kind == engine::TraceKind::Log && (level.empty() || e.detail == level)) out.push_back(e.name);
    return out;
}

bool TestWorld::logged(std::string_view text) const {
    for (const auto& line : log_lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

void Recorder::record(const std::string& call) {
    // Logged before the action runs, so entries the action causes come after this one.
    m_log->push_back(m_label + "." + call);
    run_action(call);
}

void Recorder::run_action(const std::string& call) {
    auto it = m_actions.find(call);
    if (it != m_actions.end()) it->second(*this);
}

CallLog calls_of(const CallLog& log, std::string_view prefix) {
    CallLog out;
    // The dot in a prefix matters: "A." leaves out "AB.start", which "A" would let in.
    for (const auto& entry : log)
        if (entry.starts_with(prefix)) out.push_back(entry);
    return out;
}

}  // namespace wf_test
