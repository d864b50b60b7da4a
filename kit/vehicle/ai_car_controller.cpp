#include "kit/vehicle/ai_car_controller.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kGravity = 9.81f;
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
    const b2Vec2 at = body->GetPosition();
    // A point of the plane in the car's frame: x to its right, y ahead.
    const auto in_car_frame = [body, at](engine::Vector3 p) {
        return body->GetLocalVector(b2Vec2(p.x - at.x, p.z - at.y));
    };

    const bool chase = chasing();
    const WaypointContainer* route = m_route.get();
    b2Vec2 goal;
    b2Vec2 after_goal(0, 0);  // the leg that follows the goal on the route
    if (chase) {
        goal = in_car_frame(m_target->position());
    } else if (route && route->count() > 0) {
        const engine::Vector3 position{at.x, 0, at.y};
        if (m_pick_waypoint) {
            m_waypoint = route->nearest(position);
            m_pick_waypoint = false;
        }
        m_waypoint %= route->count();
        // One waypoint passed per step at most, so a route of close points is still driven in order.
        goal = in_car_frame(route->position(m_waypoint));
        const float reach = m_settings.waypoint_radius;
        if (goal.Length() < reach || (goal.y < 0 && goal.Length() < 2 * reach)) {
            m_waypoint = (m_waypoint + 1) % route->count();
            goal = in_car_frame(route->position(m_waypoint));
        }
        after_goal = in_car_frame(route->position(m_waypoint + 1)) - goal;
    } else {
        m_stuck_for = m_reversing_for = 0;
        return {0, 1, 0};
    }

    const float distance = goal.Length();
    const float turn = distance > 0 ? std::atan2(goal.x, goal.y) * kRadToDeg : 0.0f;  // degrees, + to the right
    const float steer = std::clamp(turn / std::max(1.0f, car.settings().max_steer_angle), -1.0f, 1.0f);
    const float forward = b2Dot(body->GetLinearVelocity(), body->GetWorldVector(b2Vec2(0, 1)));

    if (m_reversing_for > 0) {
        m_reversing_for -= dt;
        return {-1, 0, -steer};
    }
    // A target close behind is rammed backwards rather than circled.
    if (chase && std::fabs(turn) > 120 && distance < 2 * m_settings.waypoint_radius) return {-1, 0, -steer};

    // The wheels' angle it asks for puts the car on a circle of radius wheelbase / tan(angle), driven
    // no faster than the planned share of grip holds: v = sqrt(share * grip * g * R).
    const float grip = m_settings.grip_share * car.settings().grip * kGravity;  // m/s^2 it plans with
    float wanted = chase ? car.settings().max_speed : m_settings.cruise_speed;
    const float wheels = std::fabs(steer) * car.settings().max_steer_angle * kDegToRad;
    if (wheels > 1e-3f) {
        const float angle = std::min(wheels, 1.5f);
        if (std::memcmp(&angle, &m_wheels.angle, sizeof angle) != 0) m_wheels = {angle, std::tan(angle)};
        const float radius = car.settings().wheelbase / m_wheels.tan;
        wanted = std::min(wanted, std::max(m_settings.corner_speed, std::sqrt(grip * radius)));
    }
    // The turn onto the next leg is taken on an arc about as wide as the waypoint's reach allows
    // (radius reach / tan(corner / 2)); it brakes for it in time, at half the planned grip.
    const float leg = after_goal.Length();
    if (leg > 0 && distance > 0) {
        const float corner = std::acos(std::clamp(b2Dot(goal, after_goal) / (distance * leg), -1.0f, 1.0f));
        if (corner > 1e-3f) {
            const float radius = m_settings.waypoint_radius / std::tan(std::min(corner, 3.1f) / 2);
            const float at_corner = std::max(m_settings.corner_speed, std::sqrt(grip * radius));
            wanted = std::min(wanted, std::sqrt(at_corner * at_corner + grip * distance));
        }
    }

    DriveInput in{0, 0, steer};
    if (forward < wanted)
        in.throttle = 1;
    else if (forward > wanted + 0.5f)
        in.brake = std::min(1.0f, (forward - wanted) / 2);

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
