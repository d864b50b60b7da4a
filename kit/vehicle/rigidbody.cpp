/*
 * Forwards a Rigidbody's calls to its Box2D body, which is looked up afresh on each call through
 * the kit handle and BodyId instead of a kept pointer. Enabling makes the body or switches it back
 * on, disabling switches it off but keeps it, and destroying removes it. Where no body is found,
 * reads give zero or false and changes to motion do nothing, so callers need no check.
 */
#include "kit/vehicle/rigidbody.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "kit/vehicle/physics_world.h"
#include "kit/vehicle/vehicle_kit.h"

namespace kit::vehicle {

namespace {

constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

}  // namespace

// The world that holds the body: the one of the kit it was made in, while that kit lasts. A body
// id is never looked up in another kit's world, where its slot may hold a newer body.
PhysicsWorld* Rigidbody::physics() const {
    VehicleKit* kit = m_kit.get();
    return kit ? kit->physics() : nullptr;
}

b2Body* body_of(const Rigidbody& rigidbody) {
    PhysicsWorld* physics = rigidbody.physics();
    return physics ? physics->body(rigidbody.body_id()) : nullptr;
}

void Rigidbody::set_body_type(BodyType type) {
    m_type = type;
    if (PhysicsWorld* physics = this->physics()) physics->set_body_type(m_body, type);
}

void Rigidbody::set_mass(float kilograms) {
    m_mass = kilograms;
    if (PhysicsWorld* physics = this->physics()) physics->set_body_mass(m_body, kilograms);
}

engine::Vector3 Rigidbody::velocity() const {
    const b2Body* body = body_of(*this);
    // Box2D keeps a disabled body's velocity, so without the IsEnabled test a switched-off body
    // would still report motion.
    if (!body || !body->IsEnabled()) return {};
    const b2Vec2 v = body->GetLinearVelocity();
    return {v.x, 0, v.y};
}

void Rigidbody::set_velocity(engine::Vector3 velocity) {
    if (b2Body* body = body_of(*this)) body->SetLinearVelocity(b2Vec2(velocity.x, velocity.z));
}

float Rigidbody::speed() const { return velocity().magnitude(); }

float Rigidbody::angular_velocity() const {
    const b2Body* body = body_of(*this);
    // Box2D counts turns anticlockwise in radians, hence the minus: -0.5 rad/s reads as about 28.6
    // degrees per second to the right.
    return body && body->IsEnabled() ? -body->GetAngularVelocity() * kRadToDeg : 0.0f;
}

void Rigidbody::set_angular_velocity(float degrees_per_second) {
    if (b2Body* body = body_of(*this)) body->SetAngularVelocity(-degrees_per_second / kRadToDeg);
}

void Rigidbody::add_force(engine::Vector3 force) {
    // The true wakes a sleeping body; Box2D would otherwise drop the force.
    if (b2Body* body = body_of(*this)) body->ApplyForceToCenter(b2Vec2(force.x, force.z), true);
}

void Rigidbody::add_impulse(engine::Vector3 impulse) {
    if (b2Body* body = body_of(*this)) body->ApplyLinearImpulseToCenter(b2Vec2(impulse.x, impulse.z), true);
}

void Rigidbody::rebuild_shapes() {
    if (PhysicsWorld* physics = this->physics()) physics->rebuild_body(m_body);
}

bool Rigidbody::in_simulation() const {
    const b2Body* body = body_of(*this);
    return body && body->IsEnabled();
}

void Rigidbody::on_enable() {
    // A body from an earlier enable is reused with its id; an outdated id finds none and falls
    // through to a new one.
    if (PhysicsWorld* physics = this->physics(); physics && physics->body(m_body)) {
        physics->set_body_enabled(m_body, true);
        return;
    }
    VehicleKit& kit = VehicleKit::of(world());
    if (!kit.physics()) return;
    m_kit = &kit;
    m_body = kit.physics()->add_body(*this);
}

void Rigidbody::on_disable() {
    if (PhysicsWorld* physics = this->physics()) physics->set_body_enabled(m_body, false);
}

void Rigidbody::on_destroy() {
    if (PhysicsWorld* physics = this->physics()) physics->remove_body(m_body);
    // Cleared after remove_body, which needs the id, and the kit handle behind physics().
    m_body = {};
    m_kit.reset();
}

}  // namespace kit::vehicle
