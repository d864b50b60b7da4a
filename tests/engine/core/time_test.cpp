// The clocks of a launch and the global time scale: scaled time, physics steps, scaled waits and
// timed invocations stand still at time scale 0, while real time and real-time waits go on.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "test_world.h"

namespace {

using engine::Behaviour;
using engine::GameObject;
using engine::MethodTable;
using engine::Routine;
using engine::TraceKind;
using testing::ElementsAre;
using wf_test::TestWorld;

class Clockwork : public Behaviour {
public:
    int fixed_steps = 0;
    int ticks = 0;
    bool scaled_done = false;
    bool real_done = false;
    std::vector<double> fixed_deltas;

    void fixed_update() override {
        // The step's delta is read inside the step itself, because the frame's own delta differs
        // and is back in place once the steps are over.
        ++fixed_steps;
        fixed_deltas.push_back(world().time().delta_time());
    }
    void Tick() { ++ticks; }
    // The flag is set only when the routine resumes, so it tells whether the wait has ended.
    Routine WaitScaled() {
        co_await engine::wait_seconds(0.5);
        scaled_done = true;
    }
    Routine WaitReal() {
        co_await engine::wait_real_seconds(0.5);
        real_done = true;
    }
    // Lets invoke and invoke_repeating find Tick by its name as a string. The table is static, so
    // it is built once and shared by all instances.
    const MethodTable& methods() const override {
        static const auto table = MethodTable::of<Clockwork>({{"Tick", &Clockwork::Tick}});
        return table;
    }
};

TEST(Time, ClocksAdvanceByTheFixedFrameStep) {
    TestWorld world({}, wf_test::DataFolder::None);
    world.frames(60);
    const engine::Time& t = world->time();
    EXPECT_EQ(t.frame_count(), 60u);
    EXPECT_DOUBLE_EQ(t.delta_time(), 1.0 / 60.0);
    EXPECT_NEAR(t.time(), 1.0, 1e-9);
    EXPECT_NEAR(t.unscaled_time(), 1.0, 1e-9);
    EXPECT_NEAR(t.realtime_since_startup(), 1.0, 1e-9);

    // From here 60 frames add 60 x 0.5/60 = 0.5 s of game time, from 1.0 to 1.5, while unscaled
    // time gains a full second and reaches 2.0.
    world->set_time_scale(0.5);
    world.seconds(1.0);
    EXPECT_NEAR(t.time(), 1.5, 1e-9);
    EXPECT_NEAR(t.unscaled_time(), 2.0, 1e-9);
    EXPECT_DOUBLE_EQ(t.delta_time(), 0.5 / 60.0);
    EXPECT_DOUBLE_EQ(t.unscaled_delta_time(), 1.0 / 60.0);

    // One longer frame of 0.1 s takes real time from 2.0 to 2.1, untouched by the scale of 0.5
    // still in force.
    world->set_frame_step(0.1);
    world.frames(1);
    EXPECT_NEAR(t.realtime_since_startup(), 2.1, 1e-9);
}

TEST(Time, PhysicsStepsFollowScaledTimeInFixedSteps) {
    TestWorld world({}, wf_test::DataFolder::None);
    Clockwork& c = world->create_object("C").add_component<Clockwork>();
    int world_steps = 0;
    engine::Connection connection = world->physics_step().connect([&](double step) {
        EXPECT_DOUBLE_EQ(step, 0.02);
        ++world_steps;
    });
    world.seconds(1.0);
    // One second holds 1.0 / 0.02 = 50 steps. A frame of 1/60 s is shorter than a step, so some
    // frames run none, and the remaining time has to carry over from frame to frame.
    EXPECT_EQ(c.fixed_steps, 50);
    EXPECT_EQ(world_steps, 50);
    for (double d : c.fixed_deltas) EXPECT_DOUBLE_EQ(d, 0.02) << "delta time inside a physics step is the step";
    EXPECT_DOUBLE_EQ(world->time().delta_time(), 1.0 / 60.0) << "and the frame's delta again after it";
}

TEST(Time, TimeScaleZeroFreezesScaledWorkWhileRealWaitsGoOn) {
    TestWorld world({}, wf_test::DataFolder::None);
    GameObject& go = world->create_object("C");
    Clockwork& c = go.add_component<Clockwork>();
    world.frames(1);
    GameObject& doomed = world->create_object("Doomed");
    engine::Ref<GameObject> doomed_ref(doomed);
    world->set_time_scale(0);
    c.start_routine(c.WaitScaled());
    c.start_routine(c.WaitReal());
    c.invoke("Tick", 0.25);
    c.invoke_repeating("Tick", 0.1, 0.1);
    // Everything that follows scaled time is queued after the freeze with delays well under the 2
    // s that pass below, so each would fire if it ran on real time.
    world->destroy(doomed, 0.25);
    const int steps_before = c.fixed_steps;
    const double game_time = world->time().time();

    world.seconds(2.0);
    // Compared exactly, not nearly: frozen time must not creep by even a rounding error.
    EXPECT_EQ(world->time().time(), game_time);
    EXPECT_EQ(world->time().delta_time(), 0.0);
    EXPECT_EQ(c.fixed_steps, steps_before) << "no physics step while frozen";
    EXPECT_EQ(c.ticks, 0) << "invocations stand still";
    EXPECT_FALSE(c.scaled_done) << "scaled waits stand still";
    EXPECT_TRUE(c.real_done) << "real-time waits go on";
    EXPECT_TRUE(doomed_ref) << "a delayed destroy follows scaled time";

    world->set_time_scale(1);
    world.seconds(0.6);
    EXPECT_TRUE(c.scaled_done);
    // In 0.6 s the single call at 0.25 gives one tick and the repeating one gives five by 0.5, so
    // six are certain. A further tick at 0.6 falls on the boundary, hence "at least".
    EXPECT_GE(c.ticks, 6);
    EXPECT_GT(c.fixed_steps, steps_before);
    EXPECT_FALSE(doomed_ref);
}

TEST(Time, TimeScaleChangesAreTraced) {
    TestWorld world({}, wf_test::DataFolder::None);
    world->set_time_scale(0);
    world->set_time_scale(0);  // no change, no event
    world->set_time_scale(1);
    world->set_time_scale(0.25);
    world->set_time_scale(-3);  // refused: no change, an error line
    std::vector<std::string> values;
    for (const auto& e : world.events(TraceKind::TimeScale)) values.push_back(e.name);
    // The scale starts at 1, so the first 0 counts as a change. The repeated 0 and the refused -3
    // leave no event.
    EXPECT_THAT(values, ElementsAre("0", "1", "0.25"));
    EXPECT_EQ(world->time().time_scale(), 0.25);
    EXPECT_THAT(world.log_lines("error"),
                ElementsAre("Time scale -3 is out of range: it must be 0 or more; it stays 0.25"));
}

// At five frames a second each frame has ten physics steps to run; game time keeps its fifty
// steps a second.
TEST(Time, SlowFramesGetEveryPhysicsStepOfTheirTime) {
    TestWorld world({}, wf_test::DataFolder::None);
    Clockwork& c = world->create_object("C").add_component<Clockwork>();
    world->set_frame_step(0.2);
    world.seconds(1.0);
    // Five frames of 0.2 / 0.02 = 10 steps each.
    EXPECT_EQ(c.fixed_steps, 50);
    EXPECT_NEAR(world->time().time(), 1.0, 1e-9);
}

// A frame longer than the world's maximum delta advances game time by that maximum only; real
// time keeps the whole frame.
TEST(Time, AFrameLongerThanTheMaximumDeltaAdvancesGameTimeByTheMaximum) {
    engine::WorldConfig config;
    config.max_frame_delta = 0.25;
    TestWorld world(config, wf_test::DataFolder::None);
    Clockwork& c = world->create_object("C").add_component<Clockwork>();
    world->set_frame_step(1.0);
    world.frames(2);
    EXPECT_NEAR(world->time().time(), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(world->time().delta_time(), 0.25);
    EXPECT_NEAR(world->time().realtime_since_startup(), 2.0, 1e-9);
    // Two frames of 0.25 s give 0.5 / 0.02 = 25 steps. Each frame alone is worth 12.5, so the half
    // step left by the first must be kept for the second.
    EXPECT_EQ(c.fixed_steps, 25);
}

}  // namespace
