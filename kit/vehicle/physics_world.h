#pragma once
// The kit's Box2D world (internal to the kit; game code reaches it through Rigidbody, the car
// controllers and VehicleKit). It owns every Box2D object. Bodies are kept in slots reached by
// BodyId, and each shape in a slot that holds a handle to its engine::Collider, so the world never
// keeps a pointer to a game object that may go: a slot whose Rigidbody has gone is cleared before
// the next step, and reports name colliders by handle, which are tested when the reports are
// delivered. The world refuses no call, but bodies are only made, changed and destroyed outside
// b2World::Step, because no game code runs inside it.

#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/collider.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "kit/vehicle/rigidbody.h"

namespace kit::vehicle {

class CarController;

class PhysicsWorld {
public:
    static constexpr int velocity_iterations = 8;
    static constexpr int position_iterations = 3;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // A body for the Rigidbody, at its transform's pose, with its object's colliders as shapes.
    BodyId add_body(Rigidbody& owner);
    void remove_body(BodyId id);
    void set_body_enabled(BodyId id, bool enabled);
    // Remakes the shapes, mass and materials, keeping the pose and velocity.
    void rebuild_body(BodyId id);
    void set_body_type(BodyId id, BodyType type);
    void set_body_mass(BodyId id, float mass);
    // The Box2D body, or nullptr for an invalid or outdated id.
    b2Body* body(BodyId id) const;

    // Cars driven by the tyre model, in the order they joined.
    void add_car(CarController& car);
    void remove_car(const CarController& car);

    // One physics step of `dt` seconds: steps 2 to 6 of VehicleKit's list.
    void step(float dt);

    std::uint64_t step_count() const { return m_steps; }
    // Whether Box2D's calls to its step timers reach the kit's clock-free ones (physics_world.cpp)
    // in this program, rather than the library's, which read the clock.
    static bool box2d_timers_off();
    std::size_t body_count() const;
    std::uint64_t state_hash() const;

private:
    struct SyncedPose {
        const engine::Transform* parent = nullptr;
        engine::Vector3 local_position{};
        engine::Quaternion local_rotation{};
        engine::Vector3 parent_position{};
        engine::Quaternion parent_rotation{};
        float height = 0;
        bool matches(const engine::Transform& t) const;
        void take(const engine::Transform& t, float world_height);
    };
    struct BodySlot {
        b2Body* body = nullptr;
        engine::Ref<Rigidbody> owner;
        std::uint32_t generation = 0;
        std::vector<std::uint32_t> shapes;  // indices into m_shapes
        // The transform as the kit last left it (or carried the body to it): its parent, local pose
        // and the parent's world pose, which tell cheaply whether game code has moved it since, and
        // its height, which the kit keeps.
        SyncedPose synced;
    };
    struct ShapeSlot {
        engine::Ref<engine::Collider> collider;
        bool used = false;
    };
    enum class ReportKind { TriggerEnter, TriggerExit, Collision };
    struct Report {
        ReportKind kind;
        engine::Ref<engine::Collider> a, b;
        // Collisions: seen from a; normal from a towards b.
        engine::Vector3 normal{}, point{}, relative_velocity{};
        float normal_speed = 0;
        int contact_count = 0;
    };
    class Listener;

    BodySlot* slot(BodyId id);
    const BodySlot* slot(BodyId id) const;
    void make_shapes(BodySlot& slot);
    void clear_shapes(BodySlot& slot);
    void release_slot(std::uint32_t index);
    void carry_moved_bodies();
    void wake_bodies_under(b2Body& moved);
    void move_transforms();
    void deliver(std::vector<Report>& reports);
    engine::Ref<engine::Collider> collider_of(b2Fixture* fixture) const;

    std::unique_ptr<b2World> m_world;
    std::unique_ptr<Listener> m_listener;
    std::vector<BodySlot> m_bodies;
    std::vector<std::uint32_t> m_free_bodies;
    std::vector<ShapeSlot> m_shapes;
    std::vector<std::uint32_t> m_free_shapes;
    std::vector<engine::Ref<CarController>> m_cars;
    std::vector<Report> m_reports;
    bool m_stepping = false;
    std::uint64_t m_steps = 0;
};

// The Box2D body of a Rigidbody in its launch's physics world, or nullptr when it has none now.
b2Body* body_of(const Rigidbody& rigidbody);

inline b2Body* PhysicsWorld::body(BodyId id) const {
    if (!id.valid() || id.index >= m_bodies.size()) return nullptr;
    const BodySlot& s = m_bodies[id.index];
    return s.body && s.generation == id.generation ? s.body : nullptr;
}

}  // namespace kit::vehicle
