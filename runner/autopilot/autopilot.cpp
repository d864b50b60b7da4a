#include "runner/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/gameplay/checkpoint.h"
#include "game/gameplay/game_manager.h"
#include "game/shared/tags.h"
#include "kit/vehicle/ground_plane.h"
#include "kit/vehicle/player_car.h"
#include "kit/vehicle/rigidbody.h"

namespace runner {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kPi = 3.14159265f;
constexpr float kSlowest = 3;  // m/s: it never plans slower
// Both: the other goal takes over when it is nearer than this share of the distance to the goal
// of the moment.
constexpr float kSwitchShare = 0.7f;

// The ground distance, as std::hypot gives it for floats (their squares are exact in a double, and
// the root is rounded once), without a call into the library for each rival every step.
float planar_distance(engine::Vector3 a, engine::Vector3 b) {
    const double dx = a.x - b.x, dz = a.z - b.z;
    return float(std::sqrt(dx * dx + dz * dz));
}

}  // namespace

bool Autopilot::target(engine::Vector3& out) const {
    if (goal == AutopilotGoal::Checkpoints) return checkpoint_target(out);
    if (goal == AutopilotGoal::Ram) return rival_target(out);
    engine::Vector3 gate, rival;
    const bool has_gate = checkpoint_target(gate), has_rival = rival_target(rival);
    if (!has_gate || !has_rival) {
        m_ramming = has_rival;
        out = has_rival ? rival : gate;
        return has_gate || has_rival;
    }
    const engine::Vector3 here = transform().position();
    const float to_gate = planar_distance(here, gate), to_rival = planar_distance(here, rival);
    // A goal changes only when the other is clearly nearer.
    if (m_ramming ? to_gate < kSwitchShare * to_rival : to_rival < kSwitchShare * to_gate) m_ramming = !m_ramming;
    out = m_ramming ? rival : gate;
    return true;
}

bool Autopilot::checkpoint_target(engine::Vector3& out) const {
    if (!m_gate) m_gate = world().find_object_of_type<gameplay::CHECKPOINT>();
    const gameplay::CHECKPOINT* checkpoint = m_gate.get();
    if (!checkpoint || !checkpoint->is_active_and_enabled() || !checkpoint->current_position()) return false;
    out = checkpoint->transform().position();
    return true;
}

bool Autopilot::rival_target(engine::Vector3& out) const {
    const engine::Vector3 here = transform().position();
    engine::GameObject* nearest = nullptr;
    float best = 0;
    const auto consider = [&](engine::GameObject& car) {
        if (!car.compare_tag(shared::tags::Rival) || !car.active_in_hierarchy()) return;
        const float d = planar_distance(here, car.transform().position());
        if (!nearest || d < best) {
            nearest = &car;
            best = d;
        }
    };
    // The level's cars are the car holder's children; a scene without one is searched whole.
    if (const gameplay::GameManager* manager = gameplay::GameManager::instance.get(); manager && manager->carHolder)
        for (engine::Transform* car : manager->carHolder->children()) consider(car->game_object());
    else
        for (engine::GameObject* car : world().find_all_with_tag(shared::tags::Rival)) consider(*car);
    if (!nearest) return false;
    // Aim where the rival will be when the car gets there, looking at most a second and a half ahead.
    out = nearest->transform().position();
    const auto* own = m_body.of(game_object());
    if (const auto* body = m_rival_body.of(*nearest); body && own) {
        const float lead = std::min(1.5f, best / std::max(own->speed(), 5.0f));
        out = out + body->velocity() * lead;
    }
    return true;
}

kit::vehicle::DriveInput Autopilot::decide(kit::vehicle::CarController& car, float dt) {
    engine::Vector3 goal_at;
    if (!target(goal_at)) return {0, 1, 0};
    const engine::Vector3 here = transform().position();
    const float turn = kit::vehicle::yaw_difference(kit::vehicle::yaw_of(transform().rotation()),
                                                    kit::vehicle::yaw_towards(goal_at - here));
    const kit::vehicle::CarSettings& tuning = car.settings();
    const float speed = car.forward_speed();

    if (m_reversing_for > 0) {
        m_reversing_for -= dt;
        return {-1, 0, m_reverse_steer};
    }
    m_stuck_for = std::abs(speed) < 1 ? m_stuck_for + dt : 0;
    if (m_stuck_for > kStuckSeconds) {
        m_stuck_for = 0;
        m_reversing_for = kReverseSeconds;
        // Backing out steered the other way swings the nose towards the goal.
        m_reverse_steer = turn > 0 ? -1.0f : 1.0f;
        return {-1, 0, m_reverse_steer};
    }

    const float steer = std::clamp(turn / tuning.max_steer_angle, -1.0f, 1.0f);
    // The circle that takes the car from here onto the goal has radius d / (2 sin|turn|) (d / 2
    // for a goal behind it); the tyres hold the car on it up to v = sqrt(grip g r), with a margin.
    // A goal inside the tightest circle the wheels can steer is reached by backing off first.
    const float distance = planar_distance(here, goal_at);
    const float bend = std::sin(std::min(std::abs(turn), 90.0f) * kPi / 180);
    const float radius = bend > 0.01f ? distance / (2 * bend) : 1e6f;
    const float tightest = tuning.wheelbase / std::tan(tuning.max_steer_angle * kPi / 180);
    if (radius < 1.3f * tightest && std::abs(speed) < 4) {
        m_reversing_for = kReverseSeconds;
        m_reverse_steer = turn > 0 ? -1.0f : 1.0f;
        return {-1, 0, m_reverse_steer};
    }
    const float wanted = std::clamp(std::sqrt(0.8f * tuning.grip * kGravity * radius), kSlowest, tuning.max_speed);
    if (speed > wanted + 1) return {0, std::min(1.0f, (speed - wanted) / 5), steer};
    return {1, 0, steer};
}

void Autopilot::fixed_update() {
    auto* car = m_car.of(game_object());
    if (!car) return;
    car->hold_input(decide(*car, float(world().time().fixed_delta_time())));
}

void Autopilot::on_disable() {
    if (auto* car = game_object().get_component<kit::vehicle::CarController>()) car->release_input();
}

Autopilot* engage_autopilot(engine::World& world, AutopilotGoal goal) {
    kit::vehicle::CarController* car = kit::vehicle::player_car(world);
    if (!car) return nullptr;
    Autopilot* pilot = car->game_object().get_component<Autopilot>();
    if (!pilot) pilot = &car->game_object().add_component<Autopilot>();
    pilot->goal = goal;
    pilot->set_enabled(true);
    return pilot;
}

void disengage_autopilot(engine::World& world) {
    kit::vehicle::CarController* car = kit::vehicle::player_car(world);
    if (!car) return;
    if (Autopilot* pilot = car->game_object().get_component<Autopilot>()) {
        pilot->set_enabled(false);
        car->release_input();
    }
}

}  // namespace runner
