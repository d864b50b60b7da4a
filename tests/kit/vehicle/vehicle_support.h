#pragma once
// Helpers of the vehicle kit's tests: cars placed by pose, a behaviour that notes every trigger and
// collision report its object hears, and the ground-plane readings tests compare.

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/collider.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "kit/vehicle/car_controller.h"
#include "kit/vehicle/ground_plane.h"
#include "kit/vehicle/rigidbody.h"
#include "kit/vehicle/vehicle_kit.h"

namespace vehicle_test {

// A car object named `name` at `position` facing `yaw` degrees, made up by make_car.
inline kit::vehicle::CarController& car_at(engine::World& world, std::string name, engine::Vector3 position,
                                           float yaw = 0, kit::vehicle::CarSettings settings = {}) {
    engine::GameObject& car = world.create_object(std::move(name));
    car.transform().set_position(position);
    car.transform().set_rotation(kit::vehicle::yaw_rotation(yaw));
    return kit::vehicle::make_car(car, settings);
}

// A static trigger box of `size` (x by z) at `position`.
inline engine::GameObject& trigger_at(engine::World& world, std::string name, engine::Vector3 position,
                                      engine::Vector3 size) {
    engine::GameObject& gate = world.create_object(std::move(name));
    gate.transform().set_position(position);
    engine::Collider& box = gate.add_component<engine::Collider>();
    box.is_trigger = true;
    box.size = size;
    gate.add_component<kit::vehicle::Rigidbody>(kit::vehicle::BodyType::Static);
    return gate;
}

// Notes what its object hears, with the physics step it heard it in.
class Reports final : public engine::Behaviour {
public:
    struct Hit {
        std::string other;
        engine::Collision collision;  // its pointers are only good in the frame it came
        std::uint64_t step;
    };
    struct Pass {
        std::string other;
        std::uint64_t step;
    };
    std::vector<Pass> entered, left;
    std::vector<Hit> hits;

    void on_trigger_enter(engine::Collider& other) override { entered.push_back({other.game_object().name(), step()}); }
    void on_trigger_exit(engine::Collider& other) override { left.push_back({other.game_object().name(), step()}); }
    void on_collision_enter(const engine::Collision& c) override { hits.push_back({c.game_object->name(), c, step()}); }

private:
    std::uint64_t step() const { return kit::vehicle::VehicleKit::of(world()).step_count(); }
};

inline float planar_distance(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The velocity's part across the car's heading (positive to its right), m/s.
inline float sideways_speed(const kit::vehicle::CarController& car) {
    const engine::Vector3 v = car.rigidbody()->velocity();
    const engine::Vector3 right = car.transform().right();
    return v.x * right.x + v.z * right.z;
}

}  // namespace vehicle_test
