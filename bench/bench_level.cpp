// A level of the game as the game plays it: the gameplay scene of level 10 (the player and 8
// rivals) built by the game's own scene builder, its behaviours running (the level manager, the
// checkpoint and timer, health and damage on every hit, the rivals' chase targets, the interface),
// the player's car driven by the autopilot, ramming the nearest rival (ram:1, hits all along) or
// driving to the checkpoint (ram:0), for 90 s of game time at the runner's 60 frames a second.
// In the `kept` runs every car is given health enough to last the 90 s and the timer time enough,
// so nine cars drive all along; `as_played` (kept:0) keeps the game's health, so cars are wrecked
// on the way (the wrecks stay, as bodies) and the run stops early if the player's car is wrecked
// (its dialog freezes the game). The level is built outside the timing.
//
// BM_Level90Seconds: simulated seconds per wall second of the whole frame loop, with the kit's
// physics step timed by probes around its handler (physics_step_ns, physics_ns_per_car).
// box2d_timers_off is 1 where Box2D's step timers are the kit's clock-free ones
// (kit/vehicle/physics_world.cpp).
//
// BM_LevelBesideBareBox2d: the level against its ceiling, a bare Box2D program doing the level's
// physics and nothing else, timed in turn in each iteration. The bare program replays the level:
// one recorded play of the level (before the timing) logs every call the game makes into Box2D
// (bodies and fixtures made and destroyed, masses, teleports, switches) and, before each step,
// the velocities and wake states the tyre model and the game left on each body; the bare world is
// built from that log in a fresh b2World and stepped with the same arguments, its contact
// listener counting contacts. So it holds the same bodies, finds the same contacts and ends in the
// same state bit for bit (bare_matches is 1 when its end state and its count of touching contacts
// over the run equal the level's). game_sim_s_per_s / bare_sim_s_per_s is `ratio`. Both run in
// one process, so both use the same Box2D binding (the kit's clock-free timers where
// box2d_timers_off is 1). The plain peer is the same replay in bench/bench_level_bare.cpp, a
// program that links Box2D alone and so keeps the library's own step timers, as any program using
// the library has them: when that program is built beside this one, each run of the benchmark
// hands it the recorded play after timing the level and reports plain_box2d_sim_s_per_s and
// ratio_to_plain (plain_matches as bare_matches). With --write_replays=DIR each recorded play is
// also written to DIR for it (bench/level_replay.h holds the log and the replay).
//
// How the log is taken: the bench defines the Box2D members the kit calls (b2World::CreateBody,
// DestroyBody and Step; b2Body::CreateFixture, DestroyFixture, SetMassData, ResetMassData,
// SetTransform, SetEnabled and SetType) and forwards each to the library's own, found with
// dlsym(RTLD_NEXT); the kit is linked into this program, so its calls reach these first. Outside
// the recording they only forward. Inline members (velocities, impulses, waking) leave no call,
// so their effect is read off the bodies before each step and before each logged call.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/world.h"
#include "game/build/launch.h"
#include "game/gameplay/countdown.h"
#include "game/gameplay/health_player.h"
#include "game/gameplay/ui_manager.h"
#include "game/shared/scene_names.h"
#include "game/shared/settings_keys.h"
#include "game/shared/tags.h"
#include "kit/vehicle/physics_world.h"
#include "kit/vehicle/vehicle_kit.h"
#include "level_replay.h"
#include "runner/autopilot/autopilot.h"

namespace {

using namespace wf_bench;

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// What the log last saw of a body: the state its inline setters change.
struct Seen {
    b2Vec2 velocity{0, 0};
    float spin = 0;
    float linear_damping = 0, angular_damping = 0;
    bool awake = false;
};

class Recording : public ReplayLog {
public:
    // The world whose calls are logged: the first one a call names.
    b2World* world = nullptr;
    std::vector<b2Body*> bodies;  // by body id; nullptr once destroyed
    std::vector<Seen> seen;
    std::unordered_map<const b2Body*, std::uint32_t> body_ids;
    std::unordered_map<const b2Fixture*, std::uint32_t> fixture_ids;
    bool in_play = false;

    bool ours(const b2World* w) {
        if (!world) world = const_cast<b2World*>(w);
        return w == world;
    }

    // Logs what inline setters changed on each body since the log last looked.
    void note_inline_changes() {
        for (std::uint32_t id = 0; id < bodies.size(); ++id) {
            const b2Body* b = bodies[id];
            if (!b) continue;
            Seen now = look(*b);
            Seen& before = seen[id];
            if (now.awake != before.awake) entries.push_back({Call::SetAwake, id, now.awake ? 1u : 0u});
            if (!same_bits(now.velocity.x, before.velocity.x) || !same_bits(now.velocity.y, before.velocity.y) ||
                !same_bits(now.spin, before.spin))
                entries.push_back({Call::SetVelocity, id, 0, now.velocity, now.spin});
            if (!same_bits(now.linear_damping, before.linear_damping) ||
                !same_bits(now.angular_damping, before.angular_damping))
                entries.push_back({Call::SetDamping, id, 0, {0, 0}, now.linear_damping, now.angular_damping});
            before = now;
        }
    }

    void look_again() {
        for (std::uint32_t id = 0; id < bodies.size(); ++id)
            if (bodies[id]) seen[id] = look(*bodies[id]);
    }

    std::uint32_t id_of(const b2Body* b) const { return body_ids.at(b); }

    static Seen look(const b2Body& b) {
        return {b.GetLinearVelocity(), b.GetAngularVelocity(), b.GetLinearDamping(), b.GetAngularDamping(),
                b.IsAwake()};
    }
};

Recording* recording = nullptr;
int call_depth = 0;  // Box2D's calls to its own members (ResetMassData from CreateFixture) are not logged

// Around a forwarded call: whether it is logged; the inline changes before it, and a fresh look at
// every body after it.
class Logging {
public:
    explicit Logging(const b2World* world) : on(recording && call_depth == 0 && recording->ours(world)) {
        if (on) recording->note_inline_changes();
        ++call_depth;
    }
    ~Logging() {
        --call_depth;
        if (on) recording->look_again();
    }
    Logging(const Logging&) = delete;
    Logging& operator=(const Logging&) = delete;
    const bool on;
};

template <typename Function>
Function library(const char* symbol) {
    void* found = ::dlsym(RTLD_NEXT, symbol);
    if (!found) std::abort();
    return reinterpret_cast<Function>(found);
}

}  // namespace

b2Body* b2World::CreateBody(const b2BodyDef* def) {
    static const auto real = library<b2Body* (*)(b2World*, const b2BodyDef*)>("_ZN7b2World10CreateBodyEPK9b2BodyDef");
    const Logging logging(this);
    b2Body* body = real(this, def);
    if (logging.on) {
        Recording& r = *recording;
        const std::uint32_t id = std::uint32_t(r.bodies.size());
        r.entries.push_back({Call::CreateBody, id, std::uint32_t(r.body_defs.size())});
        r.body_defs.push_back(*def);
        r.body_defs.back().userData.pointer = 0;
        r.bodies.push_back(body);
        r.seen.push_back({});
        r.body_ids[body] = id;
    }
    return body;
}

void b2World::DestroyBody(b2Body* body) {
    static const auto real = library<void (*)(b2World*, b2Body*)>("_ZN7b2World11DestroyBodyEP6b2Body");
    const Logging logging(this);
    if (logging.on) {
        Recording& r = *recording;
        const std::uint32_t id = r.id_of(body);
        r.entries.push_back({Call::DestroyBody, id});
        r.bodies[id] = nullptr;
        r.body_ids.erase(body);
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) r.fixture_ids.erase(f);
    }
    real(this, body);
}

void b2World::Step(float dt, int32 velocity_iterations, int32 position_iterations) {
    static const auto real = library<void (*)(b2World*, float, int32, int32)>("_ZN7b2World4StepEfii");
    const Logging logging(this);
    if (logging.on)
        recording->entries.push_back(
            {Call::Step, std::uint32_t(position_iterations), std::uint32_t(velocity_iterations), {0, 0}, dt});
    real(this, dt, velocity_iterations, position_iterations);
    if (logging.on && recording->in_play) {
        ++recording->steps_in_play;
        recording->touching_in_play += touching_contacts(*this);
    }
}

b2Fixture* b2Body::CreateFixture(const b2FixtureDef* def) {
    static const auto real =
        library<b2Fixture* (*)(b2Body*, const b2FixtureDef*)>("_ZN6b2Body13CreateFixtureEPK12b2FixtureDef");
    const Logging logging(GetWorld());
    b2Fixture* fixture = real(this, def);
    if (logging.on) {
        Recording& r = *recording;
        FixtureRecord f;
        f.def = *def;
        f.def.userData.pointer = 0;
        f.def.shape = nullptr;
        f.type = def->shape->GetType();
        switch (f.type) {
            case b2Shape::e_polygon: f.polygon = *static_cast<const b2PolygonShape*>(def->shape); break;
            case b2Shape::e_circle: f.circle = *static_cast<const b2CircleShape*>(def->shape); break;
            case b2Shape::e_edge: f.edge = *static_cast<const b2EdgeShape*>(def->shape); break;
            case b2Shape::e_chain: {
                const auto* chain = static_cast<const b2ChainShape*>(def->shape);
                f.chain.assign(chain->m_vertices, chain->m_vertices + chain->m_count);
                f.chain_prev = chain->m_prevVertex;
                f.chain_next = chain->m_nextVertex;
                break;
            }
            default: std::abort();
        }
        const std::uint32_t id = std::uint32_t(r.fixtures.size());
        r.entries.push_back({Call::CreateFixture, r.id_of(this), id});
        r.fixtures.push_back(std::move(f));
        r.fixture_ids[fixture] = id;
    }
    return fixture;
}

void b2Body::DestroyFixture(b2Fixture* fixture) {
    static const auto real = library<void (*)(b2Body*, b2Fixture*)>("_ZN6b2Body14DestroyFixtureEP9b2Fixture");
    const Logging logging(GetWorld());
    if (logging.on) {
        recording->entries.push_back(
            {Call::DestroyFixture, recording->id_of(this), recording->fixture_ids.at(fixture)});
        recording->fixture_ids.erase(fixture);
    }
    real(this, fixture);
}

void b2Body::SetMassData(const b2MassData* data) {
    static const auto real = library<void (*)(b2Body*, const b2MassData*)>("_ZN6b2Body11SetMassDataEPK10b2MassData");
    const Logging logging(GetWorld());
    real(this, data);
    if (logging.on) {
        recording->entries.push_back(
            {Call::SetMassData, recording->id_of(this), std::uint32_t(recording->masses.size())});
        recording->masses.push_back(*data);
    }
}

void b2Body::ResetMassData() {
    static const auto real = library<void (*)(b2Body*)>("_ZN6b2Body13ResetMassDataEv");
    const Logging logging(GetWorld());
    real(this);
    if (logging.on) recording->entries.push_back({Call::ResetMassData, recording->id_of(this)});
}

void b2Body::SetTransform(const b2Vec2& position, float angle) {
    static const auto real = library<void (*)(b2Body*, const b2Vec2&, float)>("_ZN6b2Body12SetTransformERK6b2Vec2f");
    const Logging logging(GetWorld());
    real(this, position, angle);
    if (logging.on) recording->entries.push_back({Call::SetTransform, recording->id_of(this), 0, position, angle});
}

void b2Body::SetEnabled(bool flag) {
    static const auto real = library<void (*)(b2Body*, bool)>("_ZN6b2Body10SetEnabledEb");
    const Logging logging(GetWorld());
    real(this, flag);
    if (logging.on) recording->entries.push_back({Call::SetEnabled, recording->id_of(this), flag ? 1u : 0u});
}

void b2Body::SetType(b2BodyType type) {
    static const auto real = library<void (*)(b2Body*, b2BodyType)>("_ZN6b2Body7SetTypeE10b2BodyType");
    const Logging logging(GetWorld());
    real(this, type);
    if (logging.on) recording->entries.push_back({Call::SetType, recording->id_of(this), std::uint32_t(type)});
}

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kGameSeconds = 90;
std::filesystem::path replay_folder;  // where recorded plays go, if anywhere
constexpr int kLevel = 9;

// A new phone under the system's temporary folder, removed again with the level.
struct Phone {
    std::filesystem::path path;
    Phone() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wf-bench-level-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~Phone() { std::filesystem::remove_all(path); }
};

struct Level {
    Phone phone;
    game::Launch launch;
    long steps = 0;
    Clock::duration in_physics{};
    Clock::time_point step_began;
    engine::Connection probes[2];
    int cars_at_start = 0;

    Level(bool kept, runner::AutopilotGoal goal, bool with_probes) {
        game::LaunchOptions options;
        options.data_folder = phone.path;
        options.seed = 7;
        launch = game::launch(options);
        engine::World& w = *launch.world;
        // The first probe goes in before the kit subscribes to the physics step, the second after.
        if (with_probes) probes[0] = w.physics_step().connect([this](double) { step_began = Clock::now(); });
        kit::vehicle::VehicleKit::of(w);
        if (with_probes)
            probes[1] = w.physics_step().connect([this](double) {
                in_physics += Clock::now() - step_began;
                ++steps;
            });
        w.step_frame();
        w.settings().set_int(shared::keys::Level, kLevel);
        w.load_scene(shared::scenes::GamePlay);
        w.run_frames(2);
        gameplay::UIManager::instance->GamePlay();
        runner::engage_autopilot(w, goal);
        if (kept) {
            for (gameplay::HealthPlayer* h : w.find_objects_of_type<gameplay::HealthPlayer>())
                h->CurrentHealth = 1000000;
            gameplay::Countdown::instance->timeLeft = 100000;
        }
        cars_at_start = int(w.find_all_with_tag(shared::tags::Rival).size()) + 1;
        steps = 0;
        in_physics = {};
    }

    engine::World& world() { return *launch.world; }

    int cars_left() {
        return int(world().find_all_with_tag(shared::tags::Rival).size()) +
               (world().find_with_tag(shared::tags::Player) ? 1 : 0);
    }

    // Plays until 90 s of game time have passed, or the game stays frozen (a result dialog). Kept
    // out of line, so a profiler can be told to count only inside it (docs/performance.md). With
    // `state`, mixes the physics state after every frame into it, and every object's pose at the end.
    [[gnu::noinline]] double play(std::uint64_t* state = nullptr) {
        engine::World& w = world();
        const double from = w.time().time();
        int frozen = 0;
        while (w.time().time() - from < kGameSeconds - 1e-9 && frozen < 60) {
            const double before = w.time().time();
            w.step_frame();
            frozen = w.time().time() > before ? 0 : frozen + 1;
            if (state) mix(*state, kit::vehicle::VehicleKit::of(w).state_hash());
        }
        if (state)
            for (const engine::GameObject* go : w.all_objects(engine::IncludeInactive::Yes)) {
                const engine::Transform& t = go->transform();
                const engine::Vector3 p = t.position(), lp = t.local_position(), ls = t.local_scale();
                const engine::Quaternion r = t.rotation(), lr = t.local_rotation();
                for (float v :
                     {p.x, p.y, p.z, lp.x, lp.y, lp.z, ls.x, ls.y, ls.z, r.x, r.y, r.z, r.w, lr.x, lr.y, lr.z, lr.w})
                    mix(*state, v);
            }
        return w.time().time() - from;
    }

    template <typename T>
    static void mix(std::uint64_t& hash, T value) {
        unsigned char bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        for (unsigned char b : bytes) {
            hash ^= b;
            hash *= 1099511628211ull;
        }
    }
};

void BM_Level90Seconds(benchmark::State& state) {
    const bool kept = state.range(0) == 1;
    const runner::AutopilotGoal goal =
        state.range(1) == 1 ? runner::AutopilotGoal::Ram : runner::AutopilotGoal::Checkpoints;
    long steps = 0, wrecked = 0;
    double game_seconds = 0;
    Clock::duration in_physics{};
    int cars = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<Level>(kept, goal, true);
        cars = level->cars_at_start;
        state.ResumeTiming();
        game_seconds += level->play();
        state.PauseTiming();
        steps += level->steps;
        in_physics += level->in_physics;
        wrecked += cars - level->cars_left();
        level.reset();
        state.ResumeTiming();
    }
    const double step_ns = std::chrono::duration<double, std::nano>(in_physics).count() / double(steps);
    state.counters["sim_s_per_s"] = benchmark::Counter(game_seconds, benchmark::Counter::kIsRate);
    state.counters["game_s_per_run"] = game_seconds / double(state.iterations());
    state.counters["cars"] = cars;
    state.counters["wrecked_per_run"] = double(wrecked) / double(state.iterations());
    state.counters["physics_step_ns"] = step_ns;
    state.counters["physics_ns_per_car"] = step_ns / double(cars);
    state.counters["box2d_timers_off"] = kit::vehicle::PhysicsWorld::box2d_timers_off() ? 1 : 0;
}
BENCHMARK(BM_Level90Seconds)
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 1})
    ->ArgNames({"kept", "ram"})
    ->Unit(benchmark::kMillisecond);

// One play of the level with its calls into Box2D logged.
std::unique_ptr<Recording> record(bool kept, runner::AutopilotGoal goal, double& game_seconds,
                                  std::uint64_t& checksum) {
    auto log = std::make_unique<Recording>();
    recording = log.get();
    {
        Level level(kept, goal, false);
        log->note_inline_changes();
        log->play_begins = log->entries.size();
        log->in_play = true;
        game_seconds = level.play(&checksum);
        log->game_seconds = game_seconds;
        log->in_play = false;
        log->note_inline_changes();
        log->end_hash = hash_bodies(log->bodies);
        recording = nullptr;
    }
    log->world = nullptr;
    log->body_ids.clear();
    log->fixture_ids.clear();
    return log;
}

// bench_level_bare, beside this program, replaying one play; nothing where it is not there.
struct PlainPeer {
    bool ran = false;
    double sim_s_per_s = 0;
    bool matches = false;
};

PlainPeer run_plain_peer(const ReplayLog& log) {
    std::error_code ec;
    const std::filesystem::path program =
        std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "bench_level_bare";
    if (ec || !std::filesystem::exists(program)) return {};
    Phone folder;  // a temporary folder, removed again
    if (!save(log, folder.path / "level.replay")) return {};
    const std::string command =
        "'" + program.string() + "' --replays='" + folder.path.string() + "' --benchmark_format=json 2>/dev/null";
    if (std::count(command.begin(), command.end(), '\'') != 4) return {};  // no quote in the paths
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    if (::pclose(pipe) != 0) return {};
    const auto number = [&out](const std::string& key) {
        const std::size_t at = out.find("\"" + key + "\": ");
        return at == std::string::npos ? -1.0 : std::strtod(out.c_str() + at + key.size() + 4, nullptr);
    };
    const double rate = number("bare_sim_s_per_s");
    if (!(rate > 0)) return {};
    return {true, rate, number("bare_matches") == 1};
}

void BM_LevelBesideBareBox2d(benchmark::State& state) {
    const bool kept = state.range(0) == 1;
    const runner::AutopilotGoal goal =
        state.range(1) == 1 ? runner::AutopilotGoal::Ram : runner::AutopilotGoal::Checkpoints;
    double game_seconds = 0;
    std::uint64_t checksum = 14695981039346656037ull;
    const std::unique_ptr<Recording> log = record(kept, goal, game_seconds, checksum);
    if (!replay_folder.empty()) {
        const std::filesystem::path file = replay_folder / ("level10_kept" + std::to_string(state.range(0)) + "_ram" +
                                                            std::to_string(state.range(1)) + ".replay");
        if (!save(*log, file)) {
            state.SkipWithError(("cannot write " + file.string()).c_str());
            return;
        }
    }
    bool matches = false;
    long contacts = 0;
    {
        BareWorld check(*log);
        check.play(true);
        matches = check.hash() == log->end_hash && check.touching() == log->touching_in_play;
        contacts = check.touching();
    }
    Clock::duration in_game{}, in_bare{};
    int cars = 0, wrecked = 0;
    for (auto _ : state) {
        auto level = std::make_unique<Level>(kept, goal, false);
        cars = level->cars_at_start;
        Clock::time_point began = Clock::now();
        const double played = level->play();
        const Clock::duration game_took = Clock::now() - began;
        in_game += game_took;
        if (played != game_seconds) {
            state.SkipWithError("the level played differently from its recording");
            break;
        }
        wrecked = cars - level->cars_left();
        level.reset();

        BareWorld bare(*log);
        began = Clock::now();
        bare.play();
        in_bare += Clock::now() - began;
        state.SetIterationTime(std::chrono::duration<double>(game_took).count());
    }
    const double runs = double(state.iterations());
    const double game_rate = game_seconds * runs / std::chrono::duration<double>(in_game).count();
    const double bare_rate = game_seconds * runs / std::chrono::duration<double>(in_bare).count();
    state.counters["game_sim_s_per_s"] = game_rate;
    state.counters["bare_sim_s_per_s"] = bare_rate;
    state.counters["ratio"] = game_rate / bare_rate;
    // The same replay in a program of its own that links Box2D alone, right after.
    if (const PlainPeer plain = run_plain_peer(*log); plain.ran) {
        state.counters["plain_box2d_sim_s_per_s"] = plain.sim_s_per_s;
        state.counters["ratio_to_plain"] = game_rate / plain.sim_s_per_s;
        state.counters["plain_matches"] = plain.matches ? 1 : 0;
    }
    state.counters["game_s_per_run"] = game_seconds;
    state.counters["cars"] = cars;
    state.counters["wrecked_per_run"] = wrecked;
    state.counters["steps"] = double(log->steps_in_play);
    state.counters["touching_per_step"] = double(contacts) / double(log->steps_in_play);
    state.counters["bare_matches"] = matches ? 1 : 0;
    // A checksum of the play (the physics state after every frame, every object's pose at the end),
    // its low 48 bits, which a counter shows exactly: work that keeps the game's results keeps it.
    state.counters["state_checksum"] = double(checksum & ((std::uint64_t(1) << 48) - 1));
    state.counters["box2d_timers_off"] = kit::vehicle::PhysicsWorld::box2d_timers_off() ? 1 : 0;
}
BENCHMARK(BM_LevelBesideBareBox2d)
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 1})
    ->ArgNames({"kept", "ram"})
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace

// --write_replays=DIR writes each recorded play of BM_LevelBesideBareBox2d to DIR, for
// bench_level_bare to replay in a program of its own.
int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--write_replays="))
            replay_folder = std::string(arg.substr(std::string_view("--write_replays=").size()));
        else
            rest.push_back(argv[i]);
    }
    int count = int(rest.size());
    benchmark::Initialize(&count, rest.data());
    if (benchmark::ReportUnrecognizedArguments(count, rest.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
