#pragma once
// The vehicle kit of one launch: its physics world, the player's controls and which car is the
// player's. It lives on an object "VehicleKit" of the persistent scene, made on first use, and
// ends with the launch's world, so no state of the kit reaches the next launch.
//
// The kit runs in the engine's physics step (fixed 0.02 s of scaled time, none while the time
// scale is 0), after the behaviours' own physics steps, where the AI sets its inputs:
//   1. the player's car reads the controls, unless an input is held on it;
//   2. bodies whose transforms game code moved are carried along (teleports, moved checkpoints);
//   3. every car's tyre model pushes its body, in the order the cars were enabled;
//   4. the physics world steps;
//   5. dynamic bodies move their transforms;
//   6. the trigger and collision reports collected during the step go to the objects' behaviours
//      (World::dispatch_trigger_enter / _exit and dispatch_collision_enter), trigger entries and
//      exits and collisions in the order the world found them, each to both objects involved.
// Game code never runs inside the solver: a report's callback may destroy or spawn objects; the
// remaining reports of the step still reach objects that are only pending destruction, and skip
// those already gone.
//
// Determinism: the kit has no randomness and no clock; the same inputs in the same order give the
// same state bit for bit, which state_hash() condenses.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "kit/vehicle/mobile_controls.h"

namespace engine {
class World;
}

namespace kit::vehicle {

class CarController;
class PhysicsWorld;

class VehicleKit final : public engine::Behaviour {
public:
    VehicleKit();
    ~VehicleKit() override;

    // The kit of this launch, made on first use.
    static VehicleKit& of(engine::World& world);
    // The kit of this launch if there is one and it has not ended.
    static VehicleKit* find(engine::World& world);

    // The player's driving controls (controller type, mobile mode, layout).
    ControlSettings& controls() { return m_controls; }
    void set_controller_type(ControllerType type) { m_controls.type = type; }
    void set_mobile_control_mode(MobileControlMode mode) { m_controls.mode = mode; }

    // The car the controls drive and the car camera follows; empty when it has gone.
    const engine::Ref<CarController>& player_car() const { return m_player; }
    void set_player_car(CarController* car) { m_player = car; }

    // Physics steps run in this launch, bodies in the world now, and a hash of every body's
    // position, angle and velocities, bit for bit, with the step count.
    std::uint64_t step_count() const;
    std::size_t body_count() const;
    std::uint64_t state_hash() const;

    // The physics world; nullptr once the launch has ended.
    PhysicsWorld* physics() { return m_physics.get(); }

    void awake() override;
    void on_destroy() override;

private:
    void on_physics_step(double dt);

    std::unique_ptr<PhysicsWorld> m_physics;
    ControlSettings m_controls;
    engine::Ref<CarController> m_player;
};

}  // namespace kit::vehicle
