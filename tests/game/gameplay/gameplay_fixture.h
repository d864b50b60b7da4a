#pragma once
// A launch of the game for the gameplay tests: the build's own content and scenes on a temporary
// phone, with the chosen level stored and the gameplay scene loaded straight away (as the level
// screen's play would), and helpers that find the level's objects, press buttons, run the game
// until something holds and read the trace back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/collider.h"
#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/io/settings_store.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_input.h"
#include "game/build/launch.h"
#include "game/gameplay/custom_game_manager.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/gameplay_objects.h"
#include "game/gameplay/health_player.h"
#include "game/shared/scene_names.h"
#include "game/shared/settings_keys.h"
#include "game/shared/tags.h"
#include "kit/vehicle/car_controller.h"
#include "kit/vehicle/ground_plane.h"
#include "kit/vehicle/player_car.h"
#include "kit/vehicle/rigidbody.h"
#include "scene_objects.h"
#include "test_world.h"

namespace gameplay_test {

namespace names = gameplay::objects;

// Notes the collisions its object hears: the other object's name and the speed along the normal.
class HitRecorder final : public engine::Behaviour {
public:
    struct Hit {
        std::string other;
        float normal_speed;
    };
    std::vector<Hit> hits;
    void on_collision_enter(const engine::Collision& c) override {
        hits.push_back({c.game_object->name(), c.normal_speed});
    }
};

// A change to the build's game.json for one test (a mission's numbers, a car's health).
using ContentEdit = std::function<void(nlohmann::json& game_json)>;

// One launch; a test holds one at a time (a table of cases makes one per case, one after another).
class GameplayLaunch {
public:
    explicit GameplayLaunch(ContentEdit edit = {}, engine::PlatformKind platform = engine::PlatformKind::Android,
                            std::uint64_t seed = 7) {
        game::LaunchOptions options;
        options.data_folder = m_folder.path();
        options.seed = seed;
        options.platform = platform;
        if (edit) options.assets_folder = edited_assets(edit);
        m_launch = game::launch(options, [this](engine::World& world, standins::host::HostStandIn&) {
            m_sink = std::make_shared<engine::MemoryTraceSink>();
            world.trace().add_sink(m_sink);
        });
        world().step_frame();
    }

    engine::World& world() { return *m_launch.world; }
    standins::host::HostStandIn& host() { return *m_launch.host; }
    engine::SettingsStore& prefs() { return world().settings(); }

    // Stores the level and loads the gameplay scene; the frame after, the mission panel is up.
    void play_level(int level) {
        prefs().set_int(shared::keys::Level, level);
        world().load_scene(shared::scenes::GamePlay);
        world().step_frame();
        world().step_frame();
    }

    // Starts driving from the mission panel.
    void start_driving() { press(names::MissionStartButton); }

    engine::GameObject& object(const std::string& name) {
        engine::GameObject* found = nullptr;
        for (engine::GameObject* go : world().all_objects(engine::IncludeInactive::Yes))
            if (go->name() == name) {
                if (found) throw std::runtime_error("more than one object named " + name);
                found = go;
            }
        if (!found) throw std::runtime_error("no object named " + name);
        return *found;
    }
    bool active(const std::string& name) { return object(name).active_in_hierarchy(); }
    std::string text(const std::string& name) { return object(name).get_component<engine::Text>()->text(); }

    void press(const std::string& name) { wf_test::press_in_next_frame(world(), object(name)); }

    void frames(int n) { world().run_frames(n); }
    void seconds(double s) { world().run_seconds(s); }
    bool run_until(const std::function<bool()>& done, double max_seconds) {
        return wf_test::run_frames_until(world(), done, int(max_seconds * 60));
    }

    gameplay::GameManager& manager() { return *gameplay::GameManager::instance; }
    gameplay::CustomGameManager& counters() { return gameplay::CustomGameManager::Instance(); }
    kit::vehicle::CarController* player_car() { return kit::vehicle::player_car(world()); }
    std::vector<engine::GameObject*> rivals() { return world().find_all_with_tag(shared::tags::Rival); }

    gameplay::HealthPlayer& health(engine::GameObject& car) { return *car.get_component<gameplay::HealthPlayer>(); }
    kit::vehicle::CarController& controller(engine::GameObject& car) {
        return *car.get_component<kit::vehicle::CarController>();
    }

    // Takes every car of the level but `keep` out of the simulation (their objects inactive).
    void only_cars(std::initializer_list<engine::GameObject*> keep) {
        for (engine::Transform* car : manager().carHolder->children()) {
            bool kept = false;
            for (engine::GameObject* k : keep) kept = kept || k == &car->game_object();
            if (!kept) car->game_object().set_active(false);
        }
    }

    // Puts `car` at (x, z) facing `yaw`, at rest and not driving itself (a held input of nothing).
    void park(engine::GameObject& car, float x, float z, float yaw = 0) {
        car.transform().set_position({x, 0, z});
        car.transform().set_rotation(kit::vehicle::yaw_rotation(yaw));
        kit::vehicle::Rigidbody& body = *car.get_component<kit::vehicle::Rigidbody>();
        body.set_velocity({});
        body.set_angular_velocity(0);
        controller(car).hold_input({});
    }

    // A rear-end hit made by the kit: `target` parked at (x, z) facing +z and `hitter` 5 cm behind
    // it, sent into it at `speed` m/s along +z. The hitter rolls freely (no rolling resistance,
    // no air drag), so it goes into the step of the hit at exactly that speed. Runs frames until
    // the hit has been reported (or the target is gone); false if it never was.
    bool ram(engine::GameObject& hitter, engine::GameObject& target, float speed, float x = -60, float z = -30) {
        const float gap = 0.05f;
        const float back =
            (hitter.get_component<engine::Collider>()->size.z + target.get_component<engine::Collider>()->size.z) / 2;
        park(target, x, z);
        park(hitter, x, z - back - gap);
        kit::vehicle::CarSettings& tuning = controller(hitter).settings();
        tuning.rolling_resistance = 0;
        tuning.drag = 0;
        hitter.get_component<kit::vehicle::Rigidbody>()->set_velocity({0, 0, speed});
        // A target wrecked by the hit is gone, its recorder with it, at the end of that frame.
        const engine::Ref<HitRecorder> heard = &target.add_component<HitRecorder>();
        for (int i = 0; i < 10 && heard && heard->hits.empty(); ++i) world().step_frame();
        return !heard || !heard->hits.empty();
    }

    const std::vector<engine::TraceEvent>& trace() const { return m_sink->events(); }
    std::vector<engine::TraceEvent> events(engine::TraceKind kind) const {
        std::vector<engine::TraceEvent> out;
        for (const auto& e : m_sink->events())
            if (e.kind == kind) out.push_back(e);
        return out;
    }
    std::vector<std::string> log_lines() const {
        std::vector<std::string> out;
        for (const auto& e : events(engine::TraceKind::Log)) out.push_back(e.name);
        return out;
    }
    int count_log(const std::string& line) const {
        int n = 0;
        for (const auto& l : log_lines()) n += l == line;
        return n;
    }
    std::vector<std::string> host_calls() const {
        std::vector<std::string> out;
        for (const auto& e : events(engine::TraceKind::HostCall)) out.push_back(e.name);
        return out;
    }
    void clear_trace() { m_sink->clear(); }
    // The trace as the runner prints it, one line per event.
    std::string trace_text() const {
        std::ostringstream out;
        engine::TextTraceWriter writer(out);
        for (const engine::TraceEvent& e : m_sink->events()) writer.write(e);
        return out.str();
    }

private:
    // The build's assets with an edited game.json beside its resources and streaming assets.
    std::filesystem::path edited_assets(const ContentEdit& edit) {
        const std::filesystem::path real = game::default_assets_folder();
        const std::filesystem::path assets = m_assets.path() / "assets";
        std::filesystem::create_directories(assets);
        for (const char* folder : {"Resources", "StreamingAssets"})
            if (std::filesystem::exists(real / folder))
                std::filesystem::create_directory_symlink(std::filesystem::absolute(real / folder), assets / folder);
        std::ifstream in(real / "game.json");
        nlohmann::json json = nlohmann::json::parse(in);
        edit(json);
        std::ofstream(assets / "game.json") << json.dump(2);
        return assets;
    }

    wf_test::TemporaryFolder m_assets;
    wf_test::TemporaryFolder m_folder;
    std::shared_ptr<engine::MemoryTraceSink> m_sink;
    game::Launch m_launch;
};

// The launch as a test fixture.
class GameplayFixture : public ::testing::Test, public GameplayLaunch {
protected:
    explicit GameplayFixture(ContentEdit edit = {}, engine::PlatformKind platform = engine::PlatformKind::Android)
        : GameplayLaunch(std::move(edit), platform) {}
};

}  // namespace gameplay_test
