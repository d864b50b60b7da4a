/*
 * Turns a car's driving input into tyre impulses on its Box2D body, treating the car as two axles
 * on its centre line. Enabling the car registers it with the physics world and disabling takes it
 * out again. In a step, drive() settles which input applies, eases the steering, then lets
 * push_axle act at the front and at the rear. Each axle's sliding flag carries over to the next
 * step, where it decides how much grip the axle gets.
 */
#include "kit/vehicle/car_controller.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "kit/vehicle/physics_world.h"
#include "kit/vehicle/vehicle_kit.h"

namespace kit::vehicle {

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kGravity = 9.81f;

float move_towards(float value, float target, float step) {
    if (value < target) return std::min(value + step, target);
    return std::max(value - step, target);
}

// What both axles' tyres need of the body, the same for both in a step (the front's impulse changes
// only the velocities).
struct BodyFacts {
    float mass;
    b2Vec2 centre;
    float inv_mass;
    float inv_inertia;
    float axle_load;
};

BodyFacts facts_of(const b2Body& body) {
    const float mass = body.GetMass();
    const b2Vec2 local_centre = body.GetLocalCenter();
    // GetInertia is about the body's origin; taking off mass times the squared offset gives it
    // about the centre of mass, which the impulse arithmetic needs. A body that cannot rotate gets
    // an inverse of 0.
    const float inertia = body.GetInertia() - mass * b2Dot(local_centre, local_centre);
    return {mass, body.GetWorldCenter(), 1.0f / mass, inertia > 0 ? 1.0f / inertia : 0.0f, 0.5f * mass * kGravity};
}

// One axle's tyres for one step: cancel the sideways slip at the axle, pull or hold along the
// wheels, all within the friction circle of the axle's share of the weight. Returns whether the
// axle skids.
bool push_axle(b2Body& body, const BodyFacts& facts, const CarSettings& s, b2Vec2 local_point, float sin_a, float cos_a,
               float pull, float hold, bool was_sliding, float dt) {
    const b2Vec2 forward = body.GetWorldVector(b2Vec2(sin_a, cos_a));
    const b2Vec2 right = body.GetWorldVector(b2Vec2(cos_a, -sin_a));
    const b2Vec2 point = body.GetWorldPoint(local_point);
    const b2Vec2 arm = point - facts.centre;
    const b2Vec2 v = body.GetLinearVelocityFromWorldPoint(point);
    const float v_side = b2Dot(v, right);
    const float v_roll = b2Dot(v, forward);

    // The impulse that would stop the point moving along a direction, through the body's inertia.
    const auto effective_mass = [&](b2Vec2 d) {
        // An impulse off the centre of mass also spins the body, so the point gives way more
        // easily. With mass 1000, inertia 2000 and an arm of 1.5 across d, the result is 1 /
        // (0.001 + 0.0005 × 2.25), about 471 kg.
        const float c = b2Cross(arm, d);
        return 1.0f / (facts.inv_mass + facts.inv_inertia * c * c);
    };
    float side = -v_side * effective_mass(right);
    float roll = pull * dt;
    // Brakes, rolling resistance and drag hold against the rolling, and never roll the car back.
    const float against = (hold + 0.5f * s.drag * v_roll * v_roll) * dt;
    // Capped at the impulse that stops the rolling: at 0.1 m/s with an effective mass of 500 kg,
    // brakes worth 200 N·s take only 50.
    roll -= std::copysign(std::min(against, std::fabs(v_roll) * effective_mass(forward)), v_roll);

    // With a sliding_grip below 1, an axle that slid in the last step keeps skidding until the
    // demand drops under the lower limit.
    const float grip = s.grip * facts.axle_load * dt * (was_sliding ? s.sliding_grip : 1.0f);
    const float wanted = std::sqrt(side * side + roll * roll);
    const bool sliding = wanted > grip;
    if (sliding) {
        // Both parts shrink alike, so the push keeps its direction: side 30 and roll 40 against a
        // grip of 25 become 15 and 20.
        const float scale = wanted > 0 ? grip / wanted : 0.0f;
        side *= scale;
        roll *= scale;
    }
    if (side != 0 || roll != 0) body.ApplyLinearImpulse(side * right + roll * forward, point, true);
    return sliding;
}

}  // namespace

float CarController::speed() const {
    const Rigidbody* rb = m_rigidbody.get();
    return rb ? rb->speed() : 0.0f;
}

float CarController::forward_speed() const {
    const Rigidbody* rb = m_rigidbody.get();
    const b2Body* body = rb ? body_of(*rb) : nullptr;
    if (!body) return 0;
    return b2Dot(body->GetLinearVelocity(), body->GetWorldVector(b2Vec2(0, 1)));
}

bool CarController::accepts_for_damage(const engine::Collision& collision) const {
    if (m_damage != DamageHandling::On || collision.contact_count < 1 || !collision.game_object) return false;
    if (collision.normal_speed < m_minimum_collision_force) return false;
    const int layer = collision.game_object->layer();
    // The range test comes first, since shifting by a negative or too large count is undefined.
    // With mask 5, layer 2 passes and layer 1 does not.
    return layer >= 0 && layer < 32 && ((m_damage_layer_mask >> layer) & 1u) != 0;
}

bool CarController::is_player() const {
    const VehicleKit* kit = VehicleKit::find(world());
    return kit && kit->player_car() == this;
}

Rigidbody* CarController::rigidbody() const { return m_rigidbody.get(); }

void CarController::on_enable() {
    m_rigidbody = game_object().get_component<Rigidbody>();
    if (!m_rigidbody) {
        engine::log_error("CarController on '" + game_object().name() + "' has no Rigidbody to drive");
        return;
    }
    if (PhysicsWorld* physics = VehicleKit::of(world()).physics()) physics->add_car(*this);
}

void CarController::on_disable() {
    if (VehicleKit* kit = VehicleKit::find(world()))
        if (PhysicsWorld* physics = kit->physics()) physics->remove_car(*this);
}

void CarController::on_collision_enter(const engine::Collision& collision) {
    if (m_damage_hook && accepts_for_damage(collision)) m_damage_hook(*this, collision);
}

void CarController::drive(float dt) {
    const Rigidbody* rb = m_rigidbody.get();
    b2Body* body = rb ? body_of(*rb) : nullptr;
    m_speed_before_step = 0;
    // The mass test also protects the division in facts_of. On this return the speed before the
    // step stays 0.
    if (!body || !body->IsEnabled() || body->GetType() != b2_dynamicBody || body->GetMass() <= 0) return;

    DriveInput in = m_held ? *m_held : m_input;
    // Overrides a held input too: full brake, wheels straight.
    if (m_control == DrivingControl::Off) in = {0, 1, 0};
    if (m_engine == EngineState::Off) in.throttle = 0;
    in.throttle = std::clamp(in.throttle, -1.0f, 1.0f);
    in.brake = std::clamp(in.brake, 0.0f, 1.0f);
    in.steer = std::clamp(in.steer, -1.0f, 1.0f);
    m_applied = in;

    const CarSettings& s = m_settings;
    // Done ahead of the sleep test, so the wheels still turn on a sleeping car.
    m_steer_angle = move_towards(m_steer_angle, in.steer * s.max_steer_angle, s.steer_speed * dt);
    // A car at rest that nobody drives stays asleep.
    if (!body->IsAwake() && in.throttle == 0) {
        m_front_sliding = m_rear_sliding = false;
        m_speed_before_step = body->GetLinearVelocity().Length();
        return;
    }

    const float forward = b2Dot(body->GetLinearVelocity(), body->GetWorldVector(b2Vec2(0, 1)));
    float pull = in.throttle * s.max_engine_force;
    // Only the pull is cut at a limit. Throttle against the motion still works: at -1 while
    // rolling forwards, -forward is negative and stays under max_reverse_speed.
    if ((pull > 0 && forward >= s.max_speed) || (pull < 0 && -forward >= s.max_reverse_speed)) pull = 0;
    const float hold = in.brake * s.max_brake_force + s.rolling_resistance * body->GetMass() * kGravity;
    const float half_base = 0.5f * s.wheelbase;
    // Each axle takes half the engine, the brakes and the resistance.
    const float wheel = m_steer_angle * kDegToRad;
    if (std::memcmp(&wheel, &m_wheel.angle, sizeof wheel) != 0) m_wheel = {wheel, std::sin(wheel), std::cos(wheel)};
    const BodyFacts facts = facts_of(*body);
    // The front goes first and changes the velocity that the rear then reads, so swapping the
    // calls changes the result.
    m_front_sliding = push_axle(*body, facts, s, b2Vec2(0, half_base), m_wheel.sin, m_wheel.cos, 0.5f * pull,
                                0.5f * hold, m_front_sliding, dt);
    m_rear_sliding =
        push_axle(*body, facts, s, b2Vec2(0, -half_base), 0, 1, 0.5f * pull, 0.5f * hold, m_rear_sliding, dt);
    // As the solver will find the body, tyres pushed.
    m_speed_before_step = body->GetLinearVelocity().Length();
}

CarController& make_car(engine::GameObject& car, CarSettings settings, CarBody body) {
    engine::Collider& collider = car.add_component<engine::Collider>();
    collider.size = body.size;
    car.add_component<Rigidbody>(BodyType::Dynamic).set_mass(body.mass);
    // Added last, because on_enable looks for the Rigidbody on the same object and does not
    // register the car without one.
    return car.add_component<CarController>(settings);
}

}  // namespace kit::vehicle
