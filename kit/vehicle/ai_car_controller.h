#pragma once
// The AI car controller drives the CarController on its object. It follows the route of its
// waypoint container, starting at the waypoint nearest to the car; a waypoint counts as passed
// once the car is within `waypoint_radius` of it, or has overshot it (it lies behind the car,
// within twice that). Of the ChaseTarget type, with a chase target, it steers at the target to ram
// it, and backs into a target that is close behind it; a chase target that has gone or is
// inactive, or is the car itself, leaves it on its route. It steers its nose at the goal and plans
// its speed by the turns: the circle its wheels' angle puts it on, and the turn onto the route's
// next leg, which it brakes for in time, are taken no faster than a share of the tyres' grip
// allows (but not slower than `corner_speed`), so it neither circles a waypoint nor skids wide. A car that
// pulls but has stood still for `stuck_time` backs off for `reverse_time`, steering the other way.
// With no route and nothing to chase it brakes. It sets its car's input in the behaviours' physics
// step, before the kit steps; the car's driving control and engine switches apply to it as to the
// player.
//
// Two extension points for the game: the start hook runs in the controller's first frame (where
// the game starts routines of its own on the controller), and the collision hook runs for every
// collision of the car (after the physics step, as all reports do).

#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/collider.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "kit/vehicle/car_controller.h"
#include "kit/vehicle/waypoint_container.h"

namespace kit::vehicle {

enum class AiType {
    FollowWaypoints,  // drives the route
    ChaseTarget,      // rams the chase target; drives the route while it has none
};

struct AiSettings {
    float waypoint_radius = 8;  // metres: a waypoint this close counts as passed
    float cruise_speed = 18;    // m/s along the route where it runs straight (chasing: the car's top speed)
    float corner_speed = 6;     // m/s: it never slows below this for a turn
    float grip_share = 0.8f;    // share of the tyres' grip it plans its turns with
    float stuck_time = 1.5f;    // seconds pulling at under 1 m/s before backing off
    float reverse_time = 1.0f;  // seconds of backing off
};

class AiCarController final : public engine::Behaviour {
public:
    explicit AiCarController(AiType type = AiType::FollowWaypoints) : m_type(type) {}

    AiType ai_type() const { return m_type; }
    void set_ai_type(AiType type) { m_type = type; }
    AiSettings& settings() { return m_settings; }

    WaypointContainer* waypoint_container() const { return m_route.get(); }
    // A new route starts again at the waypoint nearest to the car.
    void set_waypoint_container(WaypointContainer* route);
    engine::Transform* chase_target() const { return m_target.get(); }
    void set_chase_target(engine::Transform* target) { m_target = target; }

    // The waypoint it drives to now (an index into the route).
    int current_waypoint() const { return m_waypoint; }
    // Whether it is chasing now: the chasing type with a live target that is not its own car.
    bool chasing() const;
    CarController* car() const { return m_car.get(); }
    // Its car's speed (magnitude of the rigid body's velocity), metres per second.
    float speed() const;

    using StartHook = std::function<void(AiCarController& self)>;
    using CollisionHook = std::function<void(AiCarController& self, const engine::Collision& collision)>;
    void set_start_hook(StartHook hook) { m_start_hook = std::move(hook); }
    void set_collision_hook(CollisionHook hook) { m_collision_hook = std::move(hook); }

    void on_enable() override;
    void start() override;
    void fixed_update() override;
    void on_collision_enter(const engine::Collision& collision) override;

private:
    DriveInput decide(CarController& car, float dt);

    AiType m_type;
    AiSettings m_settings;
    engine::Ref<WaypointContainer> m_route;
    engine::Ref<engine::Transform> m_target;
    engine::Ref<CarController> m_car;
    int m_waypoint = 0;
    bool m_pick_waypoint = true;
    float m_stuck_for = 0;
    float m_reversing_for = 0;
    // The wheels' angle it last planned a turn with, and its tangent, kept while the angle holds
    // (at full lock most of the time).
    struct Wheels {
        float angle = 0, tan = 0;
    } m_wheels;
    StartHook m_start_hook;
    CollisionHook m_collision_hook;
};

}  // namespace kit::vehicle
