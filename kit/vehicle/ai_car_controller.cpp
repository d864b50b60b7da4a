#include "kit/vehicle/ai_car_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "kit/vehicle/ground_plane.h"
#include "kit/vehicle/physics_world.h"

namespace kit::vehicle {

namespace {
// Under this speed (m/s) a pulling car counts as standing still.
constexpr float kStillSpeed = 1.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

float planar_distance(engine::Vector3 a, engine::Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
}  // namespace

void AiCarController::set_waypoint_container(WaypointContainer* route) {
    m_route = route;
    m_pick_waypoint = true;
}

bool AiCarController::chasing() const {
    if (m_type != AiType::ChaseTarget) return false;
    const engine::Transform* target = m_target.get();
    return target && target->game_object().active_in_hierarchy() && !target->is_child_of(transform()) &&
           !transform().is_child_of(*target);
}

float AiCarController::speed() const {
    const CarController* car = m_car.get();
    return car ? car->speed() : 0.0f;
}

void AiCarController::on_enable() { m_car = game_object().get_component<CarController>(); }

void AiCarController::start() {
    if (!m_car) m_car = game_object().get_component<CarController>();
    if (!m_car) engine::log_error("AiCarController on '" + game_object().name() + "' has no CarController to drive");
    if (m_start_hook) m_start_hook(*this);
}

void AiCarController::on_collision_enter(const engine::Collision& collision) {
    if (m_collision_hook) m_collision_hook(*this, collision);
}

void AiCarController::fixed_update() {
    if (CarController* car = m_car.get()) car->set_input(decide(*car, float(world().time().delta_time())));
}

DriveInput AiCarController::decide(CarController& car, float dt) {
    // The body has the car's pose at hand, without a walk up the transform hierarchy.
    const b2Body* body = car.rigidbody() ? body_of(*car.rigidbody()) : nullptr;
    if (!body) return {};
    const engine::Vector3 position{body->GetPosition().x, 0, body->GetPosition().y};
    const bool chase = chasing();
    const WaypointContainer* route = m_route.get();
    engine::Vector3 goal;
    if (chase) {
        goal = m_target->position();
    } else if (route && route->count() > 0) {
        if (m_pick_waypoint) {
            m_waypoint = route->nearest(position);
            m_pick_waypoint = false;
        }
        m_waypoint %= route->count();
        if (planar_distance(position, route->position(m_waypoint)) < m_settings.waypoint_radius)
            m_waypoint = (m_waypoint + 1) % route->count();
        goal = route->position(m_waypoint);
    } else {
        m_stuck_for = m_reversing_for = 0;
        return {0, 1, 0};
    }

    // The goal in the car's frame: local x to its right, local y ahead.
    const b2Vec2 local = body->GetLocalVector(b2Vec2(goal.x - position.x, goal.z - position.z));
    const float turn = local.x == 0 && local.y == 0 ? 0.0f : std::atan2(local.x, local.y) * kRadToDeg;
    const float steer = std::clamp(turn / std::max(1.0f, car.settings().max_steer_angle), -1.0f, 1.0f);
    const float forward = b2Dot(body->GetLinearVelocity(), body->GetWorldVector(b2Vec2(0, 1)));

    if (m_reversing_for > 0) {
        m_reversing_for -= dt;
        return {-1, 0, -steer};
    }

    DriveInput in{0, 0, steer};
    if (chase) {
        in.throttle = 1;
    } else {
        const float sharpness = std::min(1.0f, std::fabs(turn) / 90.0f);
        const float wanted = m_settings.cruise_speed + (m_settings.corner_speed - m_settings.cruise_speed) * sharpness;
        if (forward < wanted)
            in.throttle = 1;
        else if (forward > wanted + 2)
            in.brake = std::min(1.0f, (forward - wanted) / 5.0f);
    }

    if (in.throttle > 0 && std::fabs(forward) < kStillSpeed) {
        m_stuck_for += dt;
        if (m_stuck_for >= m_settings.stuck_time) {
            m_stuck_for = 0;
            m_reversing_for = m_settings.reverse_time;
        }
    } else {
        m_stuck_for = 0;
    }
    return in;
}

}  // namespace kit::vehicle
