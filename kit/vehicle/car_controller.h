#pragma once
// The car controller drives a car: a dynamic Rigidbody on the same object, pushed by a top-down
// tyre model at its two axles. Each physics step the engine pulls along the wheels' forward
// direction, the brakes hold against it, and the tyres cancel the car's sideways slip at each axle
// as far as their grip reaches (a friction circle shared with pulling and braking): within grip the
// car follows its wheels, beyond it the axle skids, with less grip until it catches again. The
// front wheels turn towards the steering input at a limited rate.
//
// The controller takes a DriveInput each step: the player's controls or the AI set it, and anyone
// (a script, an autopilot) may hold an input that wins over both until released. With driving
// control off the input is ignored and the brakes are held, so the car comes to rest; with the
// engine off it can still steer and brake.
//
// Collisions: the controller's own damage handling accepts a collision for damage when damage
// handling is on, the collision has at least one contact, its speed of approach along the contact
// normal is at least the minimum collision force (a speed, metres per second), and the other
// object's layer is in the damage layer mask; then it calls the damage hook, the point where the
// game adds what a hit does. The hook runs after the physics step, never inside the solver, so it
// may destroy or spawn objects freely.

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/behaviour.h"
#include "engine/core/collider.h"
#include "engine/core/object.h"
#include "kit/vehicle/rigidbody.h"

namespace kit::vehicle {

class PhysicsWorld;

// What the driver does, for one physics step.
struct DriveInput {
    float throttle = 0;  // -1 to 1; negative drives backwards
    float brake = 0;     // 0 to 1
    float steer = 0;     // -1 (full left) to 1 (full right)
    friend bool operator==(DriveInput, DriveInput) = default;
};

// The car's tuning; the defaults are a 1.2 t hatchback on tarmac.
struct CarSettings {
    float max_engine_force = 8000;      // newtons at full throttle, shared by both axles
    float max_brake_force = 16000;      // newtons at full brake
    float max_speed = 30;               // m/s forwards; the engine stops pulling above it
    float max_reverse_speed = 8;        // m/s backwards
    float max_steer_angle = 35;         // degrees of the front wheels at full lock
    float steer_speed = 150;            // degrees per second the front wheels turn
    float wheelbase = 2.6f;             // metres between the axles, centred on the body's origin
    float grip = 1.0f;                  // tyre friction coefficient; 0 is ice with no grip at all
    float sliding_grip = 0.7f;          // share of the grip left to a skidding axle
    float drag = 0.45f;                 // air drag, newtons per (m/s) squared
    float rolling_resistance = 0.015f;  // share of the car's weight that rolling costs
};

enum class DrivingControl { Off, On };
enum class EngineState { Off, Running };
enum class DamageHandling { Off, On };

class CarController final : public engine::Behaviour {
public:
    explicit CarController(CarSettings settings = {}) : m_settings(settings) {}

    CarSettings& settings() { return m_settings; }
    const CarSettings& settings() const { return m_settings; }

    // The input of the player's controls or of the AI, for the next steps.
    void set_input(DriveInput input) { m_input = input; }
    const DriveInput& input() const { return m_input; }
    // An input that wins over set_input() until released.
    void hold_input(DriveInput input) { m_held = input; }
    void release_input() { m_held.reset(); }
    bool input_held() const { return m_held.has_value(); }
    // What the car was driven with in the last step, after the control and engine switches.
    const DriveInput& applied_input() const { return m_applied; }

    DrivingControl driving_control() const { return m_control; }
    void set_driving_control(DrivingControl control) { m_control = control; }
    bool controllable() const { return m_control == DrivingControl::On; }
    EngineState engine() const { return m_engine; }
    void set_engine(EngineState engine) { m_engine = engine; }
    bool engine_running() const { return m_engine == EngineState::Running; }

    // Magnitude of the rigid body's velocity, metres per second. In a collision report this is the
    // speed after the step's solver has dealt with the hit (a car that rams another has lost much
    // of it by then); speed_before_step() is the speed it went into that step with, the speed of
    // the hit.
    float speed() const;
    float speed_before_step() const { return m_speed_before_step; }
    // The velocity along the car's forward axis; negative while reversing.
    float forward_speed() const;
    // The front wheels' angle now, degrees, positive to the right.
    float steer_angle() const { return m_steer_angle; }
    // Whether the front or rear axle skidded in the last step.
    bool front_skidding() const { return m_front_sliding; }
    bool rear_skidding() const { return m_rear_sliding; }

    // Damage handling.
    DamageHandling damage_handling() const { return m_damage; }
    void set_damage_handling(DamageHandling damage) { m_damage = damage; }
    float minimum_collision_force() const { return m_minimum_collision_force; }
    void set_minimum_collision_force(float speed) { m_minimum_collision_force = speed; }
    // Bit n stands for layer n; every layer by default.
    std::uint32_t damage_layer_mask() const { return m_damage_layer_mask; }
    void set_damage_layer_mask(std::uint32_t mask) { m_damage_layer_mask = mask; }
    // Whether the damage handling accepts this collision (the rules above).
    bool accepts_for_damage(const engine::Collision& collision) const;

    // The game's addition to the damage handling: called for each accepted collision.
    using DamageHook = std::function<void(CarController& self, const engine::Collision& collision)>;
    void set_damage_hook(DamageHook hook) { m_damage_hook = std::move(hook); }

    // Whether this is the player's car (see player_car.h).
    bool is_player() const;
    Rigidbody* rigidbody() const;

    void on_enable() override;
    void on_disable() override;
    void on_collision_enter(const engine::Collision& collision) override;

private:
    friend class PhysicsWorld;
    // The tyre model's step, run by the physics world before it steps.
    void drive(float dt);

    CarSettings m_settings;
    DriveInput m_input;
    std::optional<DriveInput> m_held;
    DriveInput m_applied;
    DrivingControl m_control = DrivingControl::On;
    EngineState m_engine = EngineState::Running;
    DamageHandling m_damage = DamageHandling::On;
    float m_minimum_collision_force = 5;
    std::uint32_t m_damage_layer_mask = ~std::uint32_t{0};
    DamageHook m_damage_hook;
    engine::Ref<Rigidbody> m_rigidbody;  // the body on the same object, found when enabled
    float m_steer_angle = 0;
    // The front wheels' angle in radians and its sine and cosine, kept while the wheels hold still.
    struct Wheel {
        float angle = 0, sin = 0, cos = 1;
    } m_wheel;
    float m_speed_before_step = 0;
    bool m_front_sliding = false;
    bool m_rear_sliding = false;
};

// The usual make-up of a car template: a box collider of `size` (x wide, z long), a dynamic
// Rigidbody of `mass` and a CarController with `settings`, added to `car` in that order.
struct CarBody {
    engine::Vector3 size{1.9f, 1.4f, 4.3f};
    float mass = 1200;
};
CarController& make_car(engine::GameObject& car, CarSettings settings = {}, CarBody body = {});

}  // namespace kit::vehicle
