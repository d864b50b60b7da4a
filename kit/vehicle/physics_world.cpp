#include "kit/vehicle/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "kit/vehicle/arena_walls.h"
#include "kit/vehicle/car_controller.h"
#include "kit/vehicle/ground_plane.h"

// Box2D's step profiling, switched off.
//
// Box2D 2.4 times every step, every island and every time-of-impact sweep with a b2Timer for its
// b2Profile, and Debian's build has no switch to leave the timers out: each one reads the clock
// (gettimeofday), about seventy times a physics step in a level, a fifth of the level's whole cost.
// The kit reads no profile, so it defines the three b2Timer members itself as clock-free ones.
//
// How the link picks these: libbox2d calls its timer members through its procedure linkage table,
// and ELF's dynamic linker binds those calls to the first definition in its lookup order, which
// starts with the executable. The kit is a static library, so these definitions land in every
// program that links the kit's physics (they sit in this file, which such a program always links),
// and the static linker exports them to the program's dynamic symbols because the shared library
// defines the same symbols. The library's own definitions are then unused. Box2D writes what the
// timers measure into its profile and never reads it back: the simulation does not change, only
// b2World::GetProfile() and the time-of-impact statistics read zero.
//
// The layout is the one b2_timer.h declares for Linux (two counters, left at zero). Where the link
// works otherwise (a Box2D built with hidden or symbolic bindings, or a platform whose linker binds
// within the library) these definitions go unused and Box2D keeps its timers: the cost comes back,
// nothing else changes. PhysicsWorld::box2d_timers_off() says which case a program is in.
#if defined(__linux__) && defined(__ELF__)
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }
#endif

namespace kit::vehicle {

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
// Corners of a wall loop closer than this are merged (Box2D needs its vertices apart).
constexpr float kShortestWall = 0.01f;

b2BodyType to_box2d(BodyType type) {
    switch (type) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Dynamic: return b2_dynamicBody;
    }
    return b2_staticBody;
}

float body_angle(engine::Quaternion rotation) { return -yaw_of(rotation) * kDegToRad; }

engine::Vector3 to_space(b2Vec2 v) { return {v.x, 0, v.y}; }

// The yaw-only rotation of a body's angle (yaw = -angle), from the sine and cosine the body keeps,
// by the half-angle formulas: cheaper than a sine and cosine of its own, and exact to float rounding.
// The quaternion is the one with w >= 0.
engine::Quaternion yaw_of_body(const b2Rot& q) {
    // cos(a/2) = sqrt((1 + c) / 2), sin(a/2) = s / (2 cos(a/2)); near a half turn the other way round.
    float sin_half, cos_half;
    if (q.c >= 0) {
        cos_half = std::sqrt(0.5f * (1 + q.c));
        sin_half = q.s / (2 * cos_half);
    } else {
        sin_half = std::copysign(std::sqrt(0.5f * (1 - q.c)), q.s);
        cos_half = q.s / (2 * sin_half);
        if (cos_half < 0) {
            cos_half = -cos_half;
            sin_half = -sin_half;
        }
    }
    return {0, -sin_half, 0, cos_half};
}

// Scales a dynamic body to `mass` kilograms, keeping its centre of mass.
void apply_mass(b2Body& body, float mass) {
    if (body.GetType() != b2_dynamicBody || mass <= 0) return;
    b2MassData data;
    body.GetMassData(&data);
    if (data.mass <= 0) return;
    const float scale = mass / data.mass;
    data.mass = mass;
    data.I *= scale;
    body.SetMassData(&data);
}

// A free slot of the table, the one freed last (so a run that frees and takes the same way
// reuses the same slots), or a new one at its end.
template <typename Slot>
std::uint32_t take_slot(std::vector<Slot>& slots, std::vector<std::uint32_t>& free) {
    if (free.empty()) {
        slots.emplace_back();
        return std::uint32_t(slots.size() - 1);
    }
    const std::uint32_t index = free.back();
    free.pop_back();
    return index;
}

void mix(std::uint64_t& hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
}

void mix_float(std::uint64_t& hash, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    mix(hash, &bits, sizeof bits);
}

}  // namespace

// Box2D calls the listener from inside b2World::Step (and from body destruction and disabling,
// outside it). It only notes what happened; reports from outside a step are of bodies that game
// code removed and are dropped.
class PhysicsWorld::Listener final : public b2ContactListener {
public:
    explicit Listener(PhysicsWorld& world) : m_world(world) {}

    void BeginContact(b2Contact* contact) override {
        if (!m_world.m_stepping) return;
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Report report{ReportKind::TriggerEnter, m_world.collider_of(fa), m_world.collider_of(fb)};
        if (!report.a || !report.b) return;
        if (fa->IsSensor() || fb->IsSensor()) {
            m_world.m_reports.push_back(std::move(report));
            return;
        }
        report.kind = ReportKind::Collision;
        const b2Body* a = fa->GetBody();
        const b2Body* b = fb->GetBody();
        const int count = contact->GetManifold()->pointCount;
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        b2Vec2 point(0, 0);
        if (count > 0) {
            for (int i = 0; i < count; ++i) point += manifold.points[i];
            point *= 1.0f / float(count);
        } else {
            point = 0.5f * (a->GetWorldCenter() + b->GetWorldCenter());
        }
        const b2Vec2 relative = a->GetLinearVelocityFromWorldPoint(point) - b->GetLinearVelocityFromWorldPoint(point);
        report.normal = to_space(manifold.normal);
        report.point = to_space(point);
        report.relative_velocity = to_space(relative);
        report.normal_speed = b2Dot(relative, manifold.normal);
        report.contact_count = count;
        m_world.m_reports.push_back(std::move(report));
    }

    void EndContact(b2Contact* contact) override {
        if (!m_world.m_stepping) return;
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        if (!fa->IsSensor() && !fb->IsSensor()) return;
        Report report{ReportKind::TriggerExit, m_world.collider_of(fa), m_world.collider_of(fb)};
        if (report.a && report.b) m_world.m_reports.push_back(std::move(report));
    }

private:
    PhysicsWorld& m_world;
};

PhysicsWorld::PhysicsWorld()
    : m_world(std::make_unique<b2World>(b2Vec2(0, 0))), m_listener(std::make_unique<Listener>(*this)) {
    m_world->SetContactListener(m_listener.get());
    m_world->SetAllowSleeping(true);
    m_world->SetContinuousPhysics(true);
}

PhysicsWorld::~PhysicsWorld() {
    // The world frees every body; the listener must not hear of it.
    m_world->SetContactListener(nullptr);
    m_world.reset();
}

bool PhysicsWorld::SyncedPose::matches(const engine::Transform& t) const {
    if (t.parent() != parent || t.local_position() != local_position || t.local_rotation() != local_rotation)
        return false;
    return !parent || (parent->position() == parent_position && parent->rotation() == parent_rotation);
}

void PhysicsWorld::SyncedPose::take(const engine::Transform& t, float world_height) {
    parent = t.parent();
    local_position = t.local_position();
    local_rotation = t.local_rotation();
    if (parent) {
        parent_position = parent->position();
        parent_rotation = parent->rotation();
    }
    height = world_height;
}

PhysicsWorld::BodySlot* PhysicsWorld::slot(BodyId id) {
    if (!id.valid() || id.index >= m_bodies.size()) return nullptr;
    BodySlot& s = m_bodies[id.index];
    return s.body && s.generation == id.generation ? &s : nullptr;
}

const PhysicsWorld::BodySlot* PhysicsWorld::slot(BodyId id) const { return const_cast<PhysicsWorld*>(this)->slot(id); }

std::size_t PhysicsWorld::body_count() const { return std::size_t(m_world->GetBodyCount()); }

engine::Ref<engine::Collider> PhysicsWorld::collider_of(b2Fixture* fixture) const {
    const std::uintptr_t tag = fixture->GetUserData().pointer;
    if (tag == 0 || tag > m_shapes.size()) return {};
    return m_shapes[tag - 1].collider;
}

BodyId PhysicsWorld::add_body(Rigidbody& owner) {
    const std::uint32_t index = take_slot(m_bodies, m_free_bodies);
    BodySlot& s = m_bodies[index];
    s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
    s.owner = &owner;
    const engine::Transform& t = owner.transform();
    const engine::Vector3 position = t.position();
    s.synced.take(t, position.y);

    b2BodyDef def;
    def.type = to_box2d(owner.body_type());
    def.position.Set(position.x, position.z);
    def.angle = body_angle(t.rotation());
    def.linearDamping = owner.linear_damping;
    def.angularDamping = owner.angular_damping;
    def.userData.pointer = index + 1;
    s.body = m_world->CreateBody(&def);
    make_shapes(s);
    return {index, s.generation};
}

void PhysicsWorld::make_shapes(BodySlot& s) {
    Rigidbody& owner = *s.owner;
    const engine::Vector3 scale = owner.transform().lossy_scale();
    for (engine::Collider* collider : owner.game_object().get_components<engine::Collider>()) {
        if (!collider->enabled) continue;
        const std::uint32_t shape_index = take_slot(m_shapes, m_free_shapes);

        b2FixtureDef def;
        def.density = 1;
        def.friction = owner.friction;
        def.restitution = owner.restitution;
        def.isSensor = collider->is_trigger;
        def.userData.pointer = shape_index + 1;

        bool made = false;
        if (auto* walls = dynamic_cast<ArenaWallCollider*>(collider)) {
            std::vector<b2Vec2> corners;
            for (engine::Vector2 c : walls->corners) {
                const b2Vec2 v(c.x * scale.x, c.y * scale.z);
                if (!corners.empty() && b2Distance(corners.back(), v) < kShortestWall) continue;
                corners.push_back(v);
            }
            while (corners.size() > 1 && b2Distance(corners.back(), corners.front()) < kShortestWall)
                corners.pop_back();
            if (corners.size() >= 3) {
                // A chain pushes from the right of each segment; a clockwise loop has its right inside.
                float twice_area = 0;
                for (std::size_t i = 0; i < corners.size(); ++i)
                    twice_area += b2Cross(corners[i], corners[(i + 1) % corners.size()]);
                if (twice_area > 0) std::reverse(corners.begin(), corners.end());
                b2ChainShape chain;
                chain.CreateLoop(corners.data(), int32(corners.size()));
                def.shape = &chain;
                s.body->CreateFixture(&def);
                made = true;
            } else {
                engine::log_error("Arena walls of '" + owner.game_object().name() +
                                  "' have fewer than 3 distinct corners and are left out");
            }
        } else {
            const float hx = 0.5f * std::fabs(collider->size.x * scale.x);
            const float hz = 0.5f * std::fabs(collider->size.z * scale.z);
            if (hx > kShortestWall / 2 && hz > kShortestWall / 2) {
                b2PolygonShape box;
                box.SetAsBox(hx, hz, b2Vec2(collider->center.x * scale.x, collider->center.z * scale.z), 0);
                def.shape = &box;
                s.body->CreateFixture(&def);
                made = true;
            } else {
                engine::log_error("The collider of '" + owner.game_object().name() +
                                  "' is flatter than 1 cm on the ground plane and is left out");
            }
        }
        if (made) {
            m_shapes[shape_index] = {collider, true};
            s.shapes.push_back(shape_index);
        } else {
            m_free_shapes.push_back(shape_index);
        }
    }
    apply_mass(*s.body, owner.mass());
}

void PhysicsWorld::clear_shapes(BodySlot& s) {
    for (b2Fixture* f = s.body->GetFixtureList(); f;) {
        b2Fixture* next = f->GetNext();
        s.body->DestroyFixture(f);
        f = next;
    }
    for (std::uint32_t i : s.shapes) {
        m_shapes[i] = {};
        m_free_shapes.push_back(i);
    }
    s.shapes.clear();
}

void PhysicsWorld::release_slot(std::uint32_t index) {
    BodySlot& s = m_bodies[index];
    for (std::uint32_t i : s.shapes) {
        m_shapes[i] = {};
        m_free_shapes.push_back(i);
    }
    s.shapes.clear();
    m_world->DestroyBody(s.body);
    s.body = nullptr;
    s.owner.reset();
    m_free_bodies.push_back(index);
}

void PhysicsWorld::remove_body(BodyId id) {
    if (slot(id)) release_slot(id.index);
}

void PhysicsWorld::set_body_enabled(BodyId id, bool enabled) {
    if (BodySlot* s = slot(id)) s->body->SetEnabled(enabled);
}

void PhysicsWorld::rebuild_body(BodyId id) {
    BodySlot* s = slot(id);
    if (!s || !s->owner) return;
    clear_shapes(*s);
    s->body->SetLinearDamping(s->owner->linear_damping);
    s->body->SetAngularDamping(s->owner->angular_damping);
    make_shapes(*s);
}

void PhysicsWorld::set_body_type(BodyId id, BodyType type) {
    BodySlot* s = slot(id);
    if (!s) return;
    s->body->SetType(to_box2d(type));
    if (s->owner) apply_mass(*s->body, s->owner->mass());
}

void PhysicsWorld::set_body_mass(BodyId id, float mass) {
    if (BodySlot* s = slot(id)) {
        if (mass > 0)
            apply_mass(*s->body, mass);
        else
            s->body->ResetMassData();
    }
}

void PhysicsWorld::add_car(CarController& car) {
    for (const auto& c : m_cars)
        if (c.get() == &car) return;
    m_cars.emplace_back(&car);
}

void PhysicsWorld::remove_car(const CarController& car) {
    std::erase_if(m_cars, [&car](const engine::Ref<CarController>& c) { return !c || c.get() == &car; });
}

void PhysicsWorld::carry_moved_bodies() {
    for (std::uint32_t i = 0; i < m_bodies.size(); ++i) {
        BodySlot& s = m_bodies[i];
        if (!s.body) continue;
        const Rigidbody* owner = s.owner.get();
        if (!owner) {  // its object went without its destroy call reaching the kit
            release_slot(i);
            continue;
        }
        if (!s.body->IsEnabled()) continue;
        const engine::Transform& t = owner->transform();
        if (s.synced.matches(t)) continue;
        const engine::Vector3 p = t.position();
        const bool is_static = s.body->GetType() == b2_staticBody;
        if (is_static) wake_bodies_under(*s.body);  // the ones it leaves
        s.body->SetTransform(b2Vec2(p.x, p.z), body_angle(t.rotation()));
        if (is_static)
            wake_bodies_under(*s.body);  // the ones it comes onto
        else
            s.body->SetAwake(true);
        s.synced.take(t, p.y);
    }
}

void PhysicsWorld::wake_bodies_under(b2Body& moved) {
    // Box2D updates no contact between a static body and a sleeping one, so a checkpoint moved onto
    // or off a parked car would be neither entered nor left; the cars under it wake up instead.
    struct Waker final : b2QueryCallback {
        bool ReportFixture(b2Fixture* fixture) override {
            b2Body* body = fixture->GetBody();
            if (body->GetType() == b2_dynamicBody && !body->IsAwake()) body->SetAwake(true);
            return true;
        }
    } waker;
    for (b2Fixture* f = moved.GetFixtureList(); f; f = f->GetNext())
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child)
            m_world->QueryAABB(&waker, f->GetAABB(child));
}

void PhysicsWorld::move_transforms() {
    for (BodySlot& s : m_bodies) {
        if (!s.body || s.body->GetType() == b2_staticBody || !s.body->IsAwake() || !s.body->IsEnabled()) continue;
        Rigidbody* owner = s.owner.get();
        if (!owner) continue;
        engine::Transform& t = owner->transform();
        const b2Transform& pose = s.body->GetTransform();
        const engine::Vector3 position{pose.p.x, s.synced.height, pose.p.y};
        const engine::Quaternion rotation = yaw_of_body(pose.q);
        if (t.parent()) {
            t.set_position(position);
            t.set_rotation(rotation);
        } else {
            t.set_local_position(position);
            t.set_local_rotation(rotation);
        }
        // The parent has not moved since the bodies were carried along, before the step.
        s.synced.local_position = t.local_position();
        s.synced.local_rotation = t.local_rotation();
    }
}

void PhysicsWorld::step(float dt) {
    carry_moved_bodies();
    for (std::size_t i = 0; i < m_cars.size(); ++i)
        if (CarController* car = m_cars[i].get()) car->drive(dt);
    m_stepping = true;
    m_world->Step(dt, velocity_iterations, position_iterations);
    m_stepping = false;
    ++m_steps;
    move_transforms();
    if (!m_reports.empty()) {
        std::vector<Report> reports;
        reports.swap(m_reports);
        deliver(reports);
        reports.clear();
        if (m_reports.empty()) m_reports.swap(reports);  // keeps the buffer's room for the next step
    }
}

void PhysicsWorld::deliver(std::vector<Report>& reports) {
    for (const Report& r : reports) {
        // Each object hears the report in turn, looked up through its handle when its turn comes.
        for (int side = 0; side < 2; ++side) {
            engine::Collider* self = (side == 0 ? r.a : r.b).get();
            engine::Collider* other = (side == 0 ? r.b : r.a).get();
            if (!self || !other) break;
            engine::GameObject& go = self->game_object();
            switch (r.kind) {
                case ReportKind::TriggerEnter: go.world().dispatch_trigger_enter(go, *other); break;
                case ReportKind::TriggerExit: go.world().dispatch_trigger_exit(go, *other); break;
                case ReportKind::Collision: {
                    const float sign = side == 0 ? 1.0f : -1.0f;
                    engine::Collision c;
                    c.game_object = &other->game_object();
                    c.collider = other;
                    c.relative_velocity = r.relative_velocity * sign;
                    c.contact_point = r.point;
                    c.contact_count = r.contact_count;
                    c.normal = r.normal * sign;
                    c.normal_speed = r.normal_speed;
                    go.world().dispatch_collision_enter(go, c);
                    break;
                }
            }
        }
    }
}

std::uint64_t PhysicsWorld::state_hash() const {
    std::uint64_t hash = 14695981039346656037ull;
    mix(hash, &m_steps, sizeof m_steps);
    for (std::uint32_t i = 0; i < m_bodies.size(); ++i) {
        const BodySlot& s = m_bodies[i];
        if (!s.body) continue;
        mix(hash, &i, sizeof i);
        const b2Vec2& p = s.body->GetPosition();
        const b2Vec2& v = s.body->GetLinearVelocity();
        mix_float(hash, p.x);
        mix_float(hash, p.y);
        mix_float(hash, s.body->GetAngle());
        mix_float(hash, v.x);
        mix_float(hash, v.y);
        mix_float(hash, s.body->GetAngularVelocity());
    }
    return hash;
}

bool PhysicsWorld::box2d_timers_off() {
#if defined(__linux__) && defined(__ELF__)
    // The definition the dynamic linker binds Box2D's own calls to is the first in the global
    // lookup order; it is the kit's when it lies in the same object as this function.
    void* bound = ::dlsym(RTLD_DEFAULT, "_ZNK7b2Timer15GetMillisecondsEv");
    Dl_info bound_in{}, own_in{};
    if (!bound || !::dladdr(bound, &bound_in) ||
        !::dladdr(reinterpret_cast<void*>(&PhysicsWorld::box2d_timers_off), &own_in))
        return false;
    return bound_in.dli_fbase == own_in.dli_fbase;
#else
    return false;
#endif
}

}  // namespace kit::vehicle
