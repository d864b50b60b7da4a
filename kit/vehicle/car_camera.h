#pragma once
// The car camera follows a car from behind and above, easing towards its place behind the car
// (in scaled time, so it stands still while the game is frozen) and looking at the car. The car
// selection orbit is the showroom view: a behaviour on the same camera object that circles the car
// slowly and as a finger drags across the screen, in unscaled time, so it turns on a frozen screen
// too. While the orbit is enabled and its car stands (under `release_speed`), the orbit has the
// camera; once the car drives off, the follow view takes over.
// Both aim at their own target, or at the launch's player car while they have none.
// Limit: the camera is a transform only; nothing is rendered.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "kit/vehicle/kept_component.h"

namespace engine {
class Transform;
}

namespace kit::vehicle {

class CarController;
class CarSelectionOrbit;

class CarCamera final : public engine::Behaviour {
public:
    engine::Transform* target() const;
    void set_target(engine::Transform* target) { m_target = target; }

    float distance = 6.5f;     // metres behind the car
    float height = 2.5f;       // metres above it
    float look_height = 1.0f;  // the point it looks at, above the car's origin
    float follow_rate = 5.0f;  // per second: how fast it closes the gap to its place

    // Puts the camera at its place behind the target now.
    void snap();

    void late_update() override;

private:
    engine::Ref<engine::Transform> m_target;
    bool m_placed = false;
    KeptComponent<CarSelectionOrbit> m_orbit;
};

class CarSelectionOrbit final : public engine::Behaviour {
public:
    engine::Transform* target() const;
    void set_target(engine::Transform* target) { m_target = target; }

    float distance = 7.0f;
    float height = 2.2f;
    float look_height = 0.8f;
    float orbit_speed = 20.0f;   // degrees per second of unscaled time
    float drag_speed = 0.25f;    // degrees per pixel a finger moves sideways
    float release_speed = 1.0f;  // m/s of the car above which the follow view takes over

    // The camera's bearing around the car, degrees (0: in front of it, on its +z side).
    float angle() const { return m_angle; }
    void set_angle(float degrees) { m_angle = degrees; }
    // Whether the orbit has the camera now.
    bool orbiting() const;

    void late_update() override;

private:
    engine::Ref<engine::Transform> m_target;
    mutable KeptComponent<CarController> m_car;
    float m_angle = 0;
    int m_drag_finger = -1;
    float m_drag_x = 0;
};

}  // namespace kit::vehicle
