#pragma once
// A level's physics as a log of the calls the game made into Box2D, and the bare program that
// replays it: bench/bench_level.cpp takes the log while the level plays (and replays it in its own
// process), bench/bench_level_bare.cpp replays logs written to files in a program that links
// Box2D alone. The replay makes the same bodies and fixtures in a fresh b2World, in the same
// order, gives them the velocities and wake states the game left on them before each step, and
// steps with the same arguments, so it ends in the same state bit for bit.

#include <box2d/box2d.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace wf_bench {

// ---- the log of one play's calls into Box2D --------------------------------------------------

enum class Call : std::uint8_t {
    CreateBody,      // index: body definition
    DestroyBody,     //
    CreateFixture,   // index: fixture record (and the fixture's id)
    DestroyFixture,  // index: fixture id
    SetMassData,     // index: mass record
    ResetMassData,   //
    SetTransform,    // vec: position, a: angle
    SetEnabled,      // index: flag
    SetType,         // index: b2BodyType
    SetAwake,        // index: flag
    SetVelocity,     // vec: linear, a: angular
    SetDamping,      // a: linear, b: angular
    Step,            // a: time step, index: velocity iterations, body: position iterations
};

struct Entry {
    Call call;
    std::uint32_t body = 0;
    std::uint32_t index = 0;
    b2Vec2 vec{0, 0};
    float a = 0, b = 0;
};

// A fixture as the game made it, with a copy of its shape.
struct FixtureRecord {
    b2FixtureDef def;
    b2Shape::Type type = b2Shape::e_polygon;
    b2PolygonShape polygon;
    b2CircleShape circle;
    b2EdgeShape edge;
    std::vector<b2Vec2> chain;
    b2Vec2 chain_prev{0, 0}, chain_next{0, 0};
};

// One play's log, and what the play came to: the checks the replay is held to.
struct ReplayLog {
    std::vector<Entry> entries;
    std::vector<b2BodyDef> body_defs;
    std::vector<FixtureRecord> fixtures;
    std::vector<b2MassData> masses;
    std::size_t play_begins = 0;  // the first entry of the timed play
    double game_seconds = 0;      // of game time the play covers
    long steps_in_play = 0;
    long touching_in_play = 0;  // touching contacts summed over the play's steps
    std::uint64_t end_hash = 0;
};

// Positions, angles and velocities of the live bodies, in the order they were made.
inline std::uint64_t hash_bodies(const std::vector<b2Body*>& bodies) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            hash ^= (bits >> (8 * i)) & 0xFF;
            hash *= 1099511628211ull;
        }
    };
    for (const b2Body* b : bodies) {
        if (!b) continue;
        mix(b->GetPosition().x);
        mix(b->GetPosition().y);
        mix(b->GetAngle());
        mix(b->GetLinearVelocity().x);
        mix(b->GetLinearVelocity().y);
        mix(b->GetAngularVelocity());
    }
    return hash;
}

inline long touching_contacts(b2World& world) {
    long n = 0;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) n += c->IsTouching() ? 1 : 0;
    return n;
}

// Counts the contacts Box2D reports, as a program that acts on hits would hear of them.
struct ContactCounter final : b2ContactListener {
    long begun = 0;
    void BeginContact(b2Contact*) override { ++begun; }
};

// A fresh b2World built and stepped from the log, as the kit sets its world up.
class BareWorld {
public:
    explicit BareWorld(const ReplayLog& log) : m_log(log), m_world(b2Vec2(0, 0)) {
        m_world.SetContactListener(&m_counter);
        m_world.SetAllowSleeping(true);
        m_world.SetContinuousPhysics(true);
        m_fixtures.resize(log.fixtures.size(), nullptr);
        run(0, log.play_begins, false);
    }

    // The play: every logged call from the play's first one on. With `count`, also sums the
    // touching contacts after each step (outside the timed replays).
    void play(bool count = false) { run(m_log.play_begins, m_log.entries.size(), count); }

    long touching() const { return m_touching; }
    std::uint64_t hash() const { return hash_bodies(m_bodies); }

private:
    void run(std::size_t from, std::size_t to, bool count) {
        const Entry* entries = m_log.entries.data();
        for (std::size_t i = from; i < to; ++i) {
            const Entry& e = entries[i];
            b2Body* body = e.call == Call::CreateBody || e.call == Call::Step ? nullptr : m_bodies[e.body];
            switch (e.call) {
                case Call::CreateBody:
                    if (m_bodies.size() <= e.body) m_bodies.resize(e.body + 1, nullptr);
                    m_bodies[e.body] = m_world.CreateBody(&m_log.body_defs[e.index]);
                    break;
                case Call::DestroyBody:
                    m_world.DestroyBody(body);
                    m_bodies[e.body] = nullptr;
                    break;
                case Call::CreateFixture: m_fixtures[e.index] = make_fixture(*body, m_log.fixtures[e.index]); break;
                case Call::DestroyFixture: body->DestroyFixture(m_fixtures[e.index]); break;
                case Call::SetMassData: body->SetMassData(&m_log.masses[e.index]); break;
                case Call::ResetMassData: body->ResetMassData(); break;
                case Call::SetTransform: body->SetTransform(e.vec, e.a); break;
                case Call::SetEnabled: body->SetEnabled(e.index != 0); break;
                case Call::SetType: body->SetType(b2BodyType(e.index)); break;
                case Call::SetAwake: body->SetAwake(e.index != 0); break;
                case Call::SetVelocity:
                    body->SetLinearVelocity(e.vec);
                    body->SetAngularVelocity(e.a);
                    break;
                case Call::SetDamping:
                    body->SetLinearDamping(e.a);
                    body->SetAngularDamping(e.b);
                    break;
                case Call::Step:
                    m_world.Step(e.a, int32(e.index), int32(e.body));
                    if (count) m_touching += touching_contacts(m_world);
                    break;
            }
        }
    }

    static b2Fixture* make_fixture(b2Body& body, const FixtureRecord& f) {
        b2FixtureDef def = f.def;
        b2ChainShape chain;
        switch (f.type) {
            case b2Shape::e_polygon: def.shape = &f.polygon; break;
            case b2Shape::e_circle: def.shape = &f.circle; break;
            case b2Shape::e_edge: def.shape = &f.edge; break;
            default:
                chain.CreateChain(f.chain.data(), int32(f.chain.size()), f.chain_prev, f.chain_next);
                def.shape = &chain;
                break;
        }
        return body.CreateFixture(&def);
    }

    const ReplayLog& m_log;
    b2World m_world;
    ContactCounter m_counter;
    std::vector<b2Body*> m_bodies;
    std::vector<b2Fixture*> m_fixtures;
    long m_touching = 0;
};

// ---- the log as a file ---------------------------------------------------------------------------
//
// Plain bytes of this program's own structures, for a program built from the same sources on the
// same machine: the Box2D structures are written field by field where they hold a pointer.

namespace replay_file {

constexpr char kMagic[8] = {'w', 'f', 'r', 'p', 'l', 'y', '0', '1'};

class Writer {
public:
    explicit Writer(std::FILE* f) : m_f(f) {}
    template <typename T>
    void put(const T& v) {
        m_ok = m_ok && std::fwrite(&v, sizeof v, 1, m_f) == 1;
    }
    template <typename T>
    void put_all(const std::vector<T>& v) {
        put(std::uint64_t(v.size()));
        if (!v.empty()) m_ok = m_ok && std::fwrite(v.data(), sizeof(T), v.size(), m_f) == v.size();
    }
    bool ok() const { return m_ok; }

private:
    std::FILE* m_f;
    bool m_ok = true;
};

class Reader {
public:
    explicit Reader(std::FILE* f) : m_f(f) {}
    template <typename T>
    void get(T& v) {
        m_ok = m_ok && std::fread(&v, sizeof v, 1, m_f) == 1;
    }
    template <typename T>
    void get_all(std::vector<T>& v) {
        std::uint64_t n = 0;
        get(n);
        if (!m_ok || n > (std::uint64_t(1) << 32)) {
            m_ok = false;
            return;
        }
        v.resize(std::size_t(n));
        if (n) m_ok = m_ok && std::fread(v.data(), sizeof(T), v.size(), m_f) == v.size();
    }
    bool ok() const { return m_ok; }

private:
    std::FILE* m_f;
    bool m_ok = true;
};

}  // namespace replay_file

inline bool save(const ReplayLog& log, const std::filesystem::path& file) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return false;
    replay_file::Writer w(f);
    w.put(replay_file::kMagic);
    w.put_all(log.entries);
    w.put_all(log.body_defs);
    w.put_all(log.masses);
    w.put(std::uint64_t(log.fixtures.size()));
    for (const FixtureRecord& r : log.fixtures) {
        w.put(r.def.friction);
        w.put(r.def.restitution);
        w.put(r.def.restitutionThreshold);
        w.put(r.def.density);
        w.put(r.def.isSensor);
        w.put(r.def.filter);
        w.put(r.type);
        w.put(r.polygon.m_radius);
        w.put(r.polygon.m_centroid);
        w.put(r.polygon.m_vertices);
        w.put(r.polygon.m_normals);
        w.put(r.polygon.m_count);
        w.put(r.circle.m_radius);
        w.put(r.circle.m_p);
        w.put(r.edge.m_radius);
        w.put(r.edge.m_vertex0);
        w.put(r.edge.m_vertex1);
        w.put(r.edge.m_vertex2);
        w.put(r.edge.m_vertex3);
        w.put(r.edge.m_oneSided);
        w.put_all(r.chain);
        w.put(r.chain_prev);
        w.put(r.chain_next);
    }
    w.put(std::uint64_t(log.play_begins));
    w.put(log.game_seconds);
    w.put(log.steps_in_play);
    w.put(log.touching_in_play);
    w.put(log.end_hash);
    const bool ok = w.ok();
    return std::fclose(f) == 0 && ok;
}

// Whether every entry names bodies, fixtures and records the log has, each body between its making
// and its end.
inline bool consistent(const ReplayLog& log) {
    std::vector<bool> alive;
    for (const Entry& e : log.entries) {
        switch (e.call) {
            case Call::CreateBody:
                if (e.body != alive.size() || e.index >= log.body_defs.size()) return false;
                alive.push_back(true);
                continue;
            case Call::Step: continue;
            default: break;
        }
        if (e.body >= alive.size() || !alive[e.body]) return false;
        if ((e.call == Call::CreateFixture || e.call == Call::DestroyFixture) && e.index >= log.fixtures.size())
            return false;
        if (e.call == Call::SetMassData && e.index >= log.masses.size()) return false;
        if (e.call == Call::DestroyBody) alive[e.body] = false;
    }
    for (const FixtureRecord& f : log.fixtures)
        if ((f.type == b2Shape::e_chain && f.chain.size() < 2) || f.polygon.m_count < 0 ||
            f.polygon.m_count > b2_maxPolygonVertices)
            return false;
    return true;
}

inline bool load(const std::filesystem::path& file, ReplayLog& log) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    replay_file::Reader r(f);
    char magic[8] = {};
    r.get(magic);
    r.get_all(log.entries);
    r.get_all(log.body_defs);
    r.get_all(log.masses);
    std::uint64_t fixtures = 0;
    r.get(fixtures);
    if (fixtures > (std::uint64_t(1) << 24)) fixtures = 0;
    log.fixtures.resize(std::size_t(fixtures));
    for (FixtureRecord& x : log.fixtures) {
        r.get(x.def.friction);
        r.get(x.def.restitution);
        r.get(x.def.restitutionThreshold);
        r.get(x.def.density);
        r.get(x.def.isSensor);
        r.get(x.def.filter);
        r.get(x.type);
        r.get(x.polygon.m_radius);
        r.get(x.polygon.m_centroid);
        r.get(x.polygon.m_vertices);
        r.get(x.polygon.m_normals);
        r.get(x.polygon.m_count);
        r.get(x.circle.m_radius);
        r.get(x.circle.m_p);
        r.get(x.edge.m_radius);
        r.get(x.edge.m_vertex0);
        r.get(x.edge.m_vertex1);
        r.get(x.edge.m_vertex2);
        r.get(x.edge.m_vertex3);
        r.get(x.edge.m_oneSided);
        r.get_all(x.chain);
        r.get(x.chain_prev);
        r.get(x.chain_next);
    }
    std::uint64_t play_begins = 0;
    r.get(play_begins);
    log.play_begins = std::size_t(play_begins);
    r.get(log.game_seconds);
    r.get(log.steps_in_play);
    r.get(log.touching_in_play);
    r.get(log.end_hash);
    std::fclose(f);
    for (b2BodyDef& d : log.body_defs) d.userData.pointer = 0;
    return r.ok() && std::memcmp(magic, replay_file::kMagic, 8) == 0 && log.play_begins <= log.entries.size() &&
           consistent(log);
}

}  // namespace wf_bench
