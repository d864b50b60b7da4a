#pragma once
// The autopilot drives the player's car in the gameplay scene the way a player who knows the game
// would, so a script, a benchmark or the balance simulator can finish a level without driving by
// hand: to the checkpoint where it stands now, at the nearest rival to ram it, or both. Each physics step it holds an input on
// the car (which wins over the controls) and releases it when it is switched off or removed. It
// steers its nose at the goal, slows for sharp turns as far as the tyres' grip asks, and backs off
// for a second when it is stuck against a wall or a wreck.
// Limit: it sees no obstacles; it drives straight at its goal.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "kit/vehicle/car_controller.h"
#include "kit/vehicle/kept_component.h"
#include "kit/vehicle/rigidbody.h"

namespace gameplay {
class CHECKPOINT;
}

namespace runner {

enum class AutopilotGoal {
    Checkpoints,  // the checkpoint, wherever it stands now
    Ram,          // the nearest rival
    // Both, as a player takes a chance: the checkpoint, unless a rival is nearer than it (by a
    // margin, so the car does not swing between two goals at about the same distance).
    Both,
};

class Autopilot final : public engine::Behaviour {
public:
    static constexpr float kStuckSeconds = 1.0f;
    static constexpr float kReverseSeconds = 1.0f;

    AutopilotGoal goal = AutopilotGoal::Checkpoints;

    // Where it drives now; false when there is nothing to drive to (it brakes then).
    bool target(engine::Vector3& out) const;

    void fixed_update() override;
    void on_disable() override;

private:
    bool checkpoint_target(engine::Vector3& out) const;
    bool rival_target(engine::Vector3& out) const;
    kit::vehicle::DriveInput decide(kit::vehicle::CarController& car, float dt);
    mutable engine::Ref<gameplay::CHECKPOINT> m_gate;  // found on first use
    kit::vehicle::KeptComponent<kit::vehicle::CarController> m_car;
    mutable kit::vehicle::KeptComponent<kit::vehicle::Rigidbody> m_body;
    mutable kit::vehicle::KeptComponent<kit::vehicle::Rigidbody> m_rival_body;  // the nearest rival's
    float m_stuck_for = 0;
    float m_reversing_for = 0;
    float m_reverse_steer = 1;
    mutable bool m_ramming = false;  // Both: the rival is the goal now
};

// Puts an autopilot with this goal on the launch's player car (or gives it the goal when it has
// one already); nullptr when there is no player's car.
Autopilot* engage_autopilot(engine::World& world, AutopilotGoal goal);
// Takes the autopilot off the player's car; its held input goes with it.
void disengage_autopilot(engine::World& world);

}  // namespace runner
