/*
 * Places a camera around a car in two ways: CarCamera eases towards a spot behind it,
 * CarSelectionOrbit circles it and lets a finger drag the angle. Both aim at their own target or,
 * without one, at the player's car. While the orbit on its object reports orbiting(), CarCamera
 * leaves the transform alone, so the two do not pull against each other.
 */
#include "kit/vehicle/car_camera.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "kit/vehicle/car_controller.h"
#include "kit/vehicle/ground_plane.h"
#include "kit/vehicle/player_car.h"

namespace kit::vehicle {

namespace {

engine::Transform* aim(const engine::Ref<engine::Transform>& own, engine::World& world) {
    if (engine::Transform* t = own.get()) return t;
    CarController* player = player_car(world);
    return player ? &player->transform() : nullptr;
}

}  // namespace

engine::Transform* CarCamera::target() const { return aim(m_target, world()); }

void CarCamera::snap() {
    const engine::Transform* car = target();
    if (!car) return;
    const engine::Vector3 p = car->position();
    transform().set_position(p - heading(yaw_of(car->rotation())) * distance + engine::Vector3::up() * height);
    transform().look_at(p + engine::Vector3::up() * look_height);
    m_placed = true;
}

void CarCamera::late_update() {
    if (const auto* orbit = m_orbit.of(game_object()); orbit && orbit->orbiting()) return;
    const engine::Transform* car = target();
    if (!car) return;
    // Easing would start from wherever the transform happens to be, so the first placement jumps.
    if (!m_placed) {
        snap();
        return;
    }
    const engine::Vector3 p = car->position();
    const engine::Vector3 place = p - heading(yaw_of(car->rotation())) * distance + engine::Vector3::up() * height;
    // Exponential easing keeps the pace independent of the frame rate: a follow_rate of 5 over
    // 0.02 s covers 1 - exp(-0.1), about 0.095 of the remaining way.
    const float share = 1.0f - std::exp(-follow_rate * float(world().time().delta_time()));
    transform().set_position(engine::Vector3::lerp(transform().position(), place, share));
    transform().look_at(p + engine::Vector3::up() * look_height);
}

engine::Transform* CarSelectionOrbit::target() const { return aim(m_target, world()); }

bool CarSelectionOrbit::orbiting() const {
    if (!is_active_and_enabled()) return false;
    const engine::Transform* car = target();
    if (!car) return false;
    const CarController* controller = m_car.of(car->game_object());
    // A target without a CarController has no speed to release it, so it stays orbited.
    return !controller || controller->speed() < release_speed;
}

void CarSelectionOrbit::late_update() {
    const engine::Input& input = world().input();
    const engine::Touch* finger = m_drag_finger >= 0 ? input.touch(m_drag_finger) : nullptr;
    // When the tracked finger lifts, another touch takes over from its own position, so the angle
    // does not jump.
    if (!finger && !input.touches().empty()) {
        finger = &input.touches().front();
        m_drag_finger = finger->finger_id;
        m_drag_x = finger->position.x;
    }
    if (!finger) m_drag_finger = -1;
    if (!orbiting()) {
        // Keeps the drag origin current, so a finger held down meanwhile does not swing the view
        // by its whole travel when orbiting resumes.
        if (finger) m_drag_x = finger->position.x;
        return;
    }
    m_angle += orbit_speed * float(world().time().unscaled_delta_time());
    if (finger) {
        m_angle += (finger->position.x - m_drag_x) * drag_speed;
        m_drag_x = finger->position.x;
    }
    // Bounded so that the float keeps its precision; fmod keeps the sign, so -370 becomes -10.
    m_angle = std::fmod(m_angle, 360.0f);
    const engine::Vector3 p = target()->position();
    transform().set_position(p + heading(m_angle) * distance + engine::Vector3::up() * height);
    transform().look_at(p + engine::Vector3::up() * look_height);
}

}  // namespace kit::vehicle
