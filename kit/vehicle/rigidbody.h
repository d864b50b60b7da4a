#pragma once
// A rigid body puts its game object into the kit's physics world (see ground_plane.h for how the
// plane maps onto the game's 3D space). Its shapes are the engine::Collider components of its own
// object, read when the body is made: a plain Collider is a box of `size` x by z around `center`
// (scaled by the transform), an ArenaWallCollider a loop of wall segments; a collider with
// `is_trigger` set is a sensor, which reports entry and exit and pushes nothing.
//
// The body follows its object's life: it joins the simulation when the behaviour is enabled, leaves
// it while disabled, and is destroyed with the object. A dynamic body moves its transform after each
// physics step (x, z and yaw; y stays). A transform that game code moved since the last step, of any
// body type, carries its body along before the next step (a teleport: a dynamic body keeps its
// velocity). Static and kinematic bodies move only that way.
// Limit: colliders on child objects do not belong to the body; a child needs its own Rigidbody.
// Collider fields and the materials (friction, restitution, damping) changed after the body is
// made apply after rebuild_shapes(); the mass and the body type apply at once.

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

class b2Body;

namespace kit::vehicle {

class PhysicsWorld;
class VehicleKit;

enum class BodyType {
    Static,     // never moved by physics (walls, checkpoints); moved by its transform only
    Kinematic,  // moved by its velocity, pushed by nothing
    Dynamic,    // moved by forces and collisions
};

// A body of the physics world, by slot and generation: a handle that a destroyed body's slot,
// reused by a newer body, never matches.
struct BodyId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: no body
    bool valid() const { return generation != 0; }
    friend bool operator==(BodyId, BodyId) = default;
};

class Rigidbody final : public engine::Behaviour {
public:
    explicit Rigidbody(BodyType type = BodyType::Dynamic) : m_type(type) {}

    BodyType body_type() const { return m_type; }
    void set_body_type(BodyType type);

    // Mass in kilograms of a dynamic body; 0 lets the shapes' areas set it (1 kg per square metre).
    float mass() const { return m_mass; }
    void set_mass(float kilograms);
    // Contact friction and bounciness of the body's shapes, and how fast free motion dies away (per second).
    float friction = 0.3f;
    float restitution = 0.1f;
    float linear_damping = 0.0f;
    float angular_damping = 0.5f;

    // Velocity on the plane in metres per second (y is 0); zero while the body is out of the simulation.
    engine::Vector3 velocity() const;
    void set_velocity(engine::Vector3 velocity);
    // Magnitude of the velocity, metres per second.
    float speed() const;
    // Yaw rate in degrees per second, positive turning right.
    float angular_velocity() const;
    void set_angular_velocity(float degrees_per_second);
    // A force for the next physics step, or an impulse now, at the centre of mass (newtons, newton-seconds).
    void add_force(engine::Vector3 force);
    void add_impulse(engine::Vector3 impulse);

    // Makes the shapes again from the object's colliders, with the current mass and materials.
    void rebuild_shapes();
    // Whether the body takes part in the simulation now (enabled, on an active object).
    bool in_simulation() const;
    BodyId body_id() const { return m_body; }

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class PhysicsWorld;
    friend b2Body* body_of(const Rigidbody&);
    PhysicsWorld* physics() const;
    BodyType m_type;
    float m_mass = 0;
    BodyId m_body;
    engine::Ref<VehicleKit> m_kit;  // the kit whose world holds the body
};

}  // namespace kit::vehicle
