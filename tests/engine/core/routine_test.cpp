// Routines: coroutines run by the frame loop on a behaviour, with every awaitable; stopped (their
// frame destroyed) when their object is deactivated or destroyed; started and stopped by name; a
// routine of another object's behaviour, awaited or started here, ends with that object.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "test_world.h"

namespace {

using engine::Behaviour;
using engine::GameObject;
using engine::MethodTable;
using engine::Routine;
using engine::SceneEntry;
using testing::ElementsAre;
using wf_test::CallLog;
using wf_test::TestWorld;

// Sets a flag when the frame that holds it is destroyed.
struct FrameGuard {
    // Must outlive the coroutine frame, which writes to it. The flag would also be set by a
    // routine that simply ends, so tests use it with routines that do not end by themselves while
    // the test runs.
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

// Runs `at_exit` when the frame that holds it is destroyed.
struct OnExit {
    std::function<void()> at_exit;
    // Must not hold an empty function: calling one throws, and an exception leaving a destructor
    // ends the program.
    ~OnExit() { at_exit(); }
};

// A behaviour on another object whose routine the runner awaits. Its routine reads the behaviour's
// own members after its wait, so resuming it once the behaviour is freed reads freed memory.
class Producer : public Behaviour {
public:
    explicit Producer(CallLog& log) : m_log(&log) {}
    // `at_exit` is taken by value and moved into `watch`, so it lives in the coroutine frame and
    // runs whether the routine ends or its frame is destroyed during the wait.
    Routine Produce(std::function<void()> at_exit) {
        OnExit watch{std::move(at_exit)};
        m_log->push_back("produce begins");
        co_await engine::wait_seconds(0.1);
        m_log->push_back("produced " + std::to_string(++m_made));
    }

private:
    CallLog* m_log;
    int m_made = 0;
};

class Runner : public Behaviour {
public:
    CallLog* log = nullptr;
    int steps = 0;

    void note(const std::string& text) { log->push_back(text + "@" + std::to_string(world().time().frame_count())); }

    // Has no end of its own: each resume adds one step, and only destroying the frame sets the
    // flag.
    Routine Counting(bool* guard_destroyed) {
        FrameGuard guard{guard_destroyed};
        for (;;) {
            ++steps;
            co_await engine::next_frame();
        }
    }
    Routine Child(std::string name) {
        note(name + " begins");
        co_await engine::next_frame();
        note(name + " ends");
    }
    Routine Parent() {
        note("parent begins");
        co_await Child("child");
        note("parent after child");
        co_await Child("second child");
        note("parent ends");
    }
    Routine Blink() {
        note("blink");
        co_await engine::wait_seconds(100);
    }
    Routine Pulse() {
        for (;;) {
            note("pulse");
            co_await engine::next_frame();
        }
    }
    // The object is switched off from inside the running routine, and a coroutine may be destroyed
    // only while suspended. The step therefore goes on to the next co_await, and "never" is not
    // reached.
    Routine SwitchSelfOff() {
        note("before");
        game_object().set_active(false);
        note("after, same step");
        co_await engine::next_frame();
        note("never");
    }
    // Waits first, so the exception is thrown when the frame loop resumes the routine, not inside
    // start_routine.
    Routine Throws() {
        co_await engine::next_frame();
        throw std::runtime_error("boom");
    }
    Routine ThrowingChild() {
        co_await engine::next_frame();
        throw std::runtime_error("child boom");
    }
    Routine AwaitsAThrowingChild() {
        co_await ThrowingChild();
        note("never after the child");
    }
    Routine AwaitOther(Producer* other, std::function<void()> at_exit) {
        note("awaits the other");
        co_await other->Produce(std::move(at_exit));
        note("goes on");
        co_await engine::next_frame();
        note("ends");
    }
    Routine AwaitOtherInAChild(Producer* other, std::function<void()> at_exit) {
        co_await AwaitOther(other, std::move(at_exit));
        note("parent goes on");
    }
    // Steps of the frame, in the order they come.
    void fixed_update() override {
        if (log && watch_steps) note("fixed_update");
    }
    void update() override {
        if (log && watch_steps) note("update");
    }
    void late_update() override {
        if (log && watch_steps) note("late_update");
    }
    // Off by default, so that the per-frame calls do not mix with the routine notes a test
    // compares.
    bool watch_steps = false;
    Routine AtTheFrameEdges() {
        co_await engine::wait_for_fixed_step();
        note("after the physics step");
        co_await engine::wait_for_end_of_frame();
        note("end of frame");
        // Asked for at the end of a frame, this wait must not be met by the same point again; it
        // ends one frame later.
        co_await engine::wait_for_end_of_frame();
        note("end of the next frame");
    }

    // Starting by name looks here, so only Blink and Pulse can be started that way; the others are
    // started by passing the Routine they return.
    const MethodTable& methods() const override {
        static const auto table = MethodTable::of<Runner>({{"Blink", &Runner::Blink}, {"Pulse", &Runner::Pulse}});
        return table;
    }
};

class RoutineTest : public testing::Test {
protected:
    // Runs one frame with the runner in place, so a test starts at frame 1, and the frame numbers
    // in the expected logs count from there.
    void SetUp() override {
        go = &world->create_object("Runner");
        runner = &go->add_component<Runner>();
        runner->log = &log;
        world.frames(1);
    }
    std::uint64_t frame() { return world->time().frame_count(); }

    // Declared before the world: routine frames still alive at teardown write to them.
    CallLog log;
    bool destroyed = false, a = false, b = false, outer = false, inner = false;
    TestWorld world{{}, wf_test::DataFolder::None};
    GameObject* go = nullptr;
    Runner* runner = nullptr;
};

// One step comes from start_routine itself and three from the frames, 1 + 3 = 4. The routine still
// counts as running, as Counting has no end.
TEST_F(RoutineTest, StartedRoutineRunsAtOnceUpToItsFirstWait) {
    runner->start_routine(runner->Counting(&destroyed));
    EXPECT_EQ(runner->steps, 1);
    world.frames(3);
    EXPECT_EQ(runner->steps, 4) << "one step per frame";
    EXPECT_EQ(world->running_routine_count(), 1u);
}

struct AwaitCase {
    const char* name;
    // Makes a fresh routine for the case. The coroutine lambdas capture nothing: captures live in
    // the lambda object, not in the coroutine frame, so what a body needs comes in as parameters,
    // which the frame keeps.
    std::function<Routine(bool* done, engine::World& world)> make;
    int frames_to_resume;  // counted from the frame the routine started
};

class AwaitableTest : public RoutineTest, public testing::WithParamInterface<AwaitCase> {};

// run_until stops once `done` is set, so the difference is the number of frames the wait took; 100
// is the limit for a routine that does not resume.
TEST_P(AwaitableTest, ResumesWhenItsWaitIsOver) {
    bool done = false;
    runner->start_routine(GetParam().make(&done, world.world()));
    const std::uint64_t started = frame();
    EXPECT_TRUE(world.run_until([&] { return done; }, 100));
    EXPECT_EQ(frame() - started, std::uint64_t(GetParam().frames_to_resume));
}

INSTANTIATE_TEST_SUITE_P(
    Awaitables, AwaitableTest,
    testing::Values(AwaitCase{"NextFrame",
                              [](bool* done, engine::World&) -> Routine {
                                  co_await engine::next_frame();
                                  *done = true;
                              },
                              1},
                    AwaitCase{"ScaledSeconds",
                              [](bool* done, engine::World&) -> Routine {
                                  // A frame lasts 1/60 s here, so 0.5 s takes 30 frames, and the
                                  // real-time wait of 0.25 s below takes 15.
                                  co_await engine::wait_seconds(0.5);
                                  *done = true;
                              },
                              30},
                    AwaitCase{"RealSeconds",
                              [](bool* done, engine::World&) -> Routine {
                                  co_await engine::wait_real_seconds(0.25);
                                  *done = true;
                              },
                              15},
                    AwaitCase{"PredicateTrueAtOnceStillWaitsAFrame",
                              [](bool* done, engine::World&) -> Routine {
                                  co_await engine::wait_until([] { return true; });
                                  *done = true;
                              },
                              1},
                    AwaitCase{"Predicate",
                              [](bool* done, engine::World& w) -> Routine {
                                  // The routine starts in frame 1, so `until` is 8 and the wait
                                  // ends 7 frames later.
                                  const std::uint64_t until = w.time().frame_count() + 7;
                                  co_await engine::wait_until([&w, until] { return w.time().frame_count() >= until; });
                                  *done = true;
                              },
                              7},
                    AwaitCase{"SceneLoad",
                              [](bool* done, engine::World& w) -> Routine {
                                  w.set_build_list({SceneEntry{"Other", [](engine::World&, engine::Scene&) {}}});
                                  auto op = w.load_scene_async("Other", engine::LoadSceneMode::Additive);
                                  // `done` then takes is_done() and not plain true, so a routine
                                  // resumed before the load is complete would not pass.
                                  co_await engine::wait_for(op);
                                  *done = op->is_done();
                              },
                              4},  // async_load_frames (3) + the frame it takes effect
                    AwaitCase{"NestedRoutine",
                              [](bool* done, engine::World&) -> Routine {
                                  auto child = []() -> Routine {
                                      co_await engine::next_frame();
                                      // Begins in frame 2 and takes 6 frames, to frame 8. The
                                      // parent goes on in that same frame, and 8 - 1 = 7.
                                      co_await engine::wait_seconds(0.1);
                                  };
                                  co_await child();
                                  *done = true;
                              },
                              7}),  // 1 frame, then 0.1 s = 6 frames
    [](const testing::TestParamInfo<AwaitCase>& info) { return std::string(info.param.name); });

// A child starts within its parent's step, and the parent goes on in the step that ends the child.
// Handing over costs no frame, so two children of one frame each take the parent from frame 1 to
// frame 3.
TEST_F(RoutineTest, NestedRoutineRunsToItsEndThenTheParentGoesOnInTheSameFrame) {
    runner->start_routine(runner->Parent());
    world.frames(3);
    EXPECT_THAT(log, ElementsAre("parent begins@1", "child begins@1", "child ends@2", "parent after child@2",
                                 "second child begins@2", "second child ends@3", "parent ends@3"));
    EXPECT_EQ(world->running_routine_count(), 0u);
}

// One step at the start and two in the frames make 3, and it is still 3 after reactivation and
// three more frames. A frame is run before the flag is read, so the test leaves open whether the
// coroutine frame goes at once or during that frame.
TEST_F(RoutineTest, DeactivationStopsTheRoutineAndDestroysItsFrame) {
    runner->start_routine(runner->Counting(&destroyed));
    world.frames(2);
    go->set_active(false);
    world.frames(1);
    EXPECT_TRUE(destroyed) << "the coroutine frame is gone, with everything it held";
    EXPECT_EQ(world->running_routine_count(), 0u);
    go->set_active(true);
    world.frames(3);
    EXPECT_EQ(runner->steps, 3) << "reactivation does not bring it back";
}

// Only the parent is switched off, and nothing is called on the child object itself; its routine
// ends because activity depends on the parents too.
TEST_F(RoutineTest, DeactivatingAParentStopsTheRoutinesOfItsChildren) {
    GameObject& child = world->create_object("Kid", &go->transform());
    Runner& kid = child.add_component<Runner>();
    kid.log = &log;
    kid.start_routine(kid.Counting(&destroyed));
    go->set_active(false);
    world.frames(1);
    EXPECT_TRUE(destroyed);
}

// The outer routine is suspended in its co_await and holds the inner one, so destroying the outer
// frame takes the inner with it. With a wait of 1000 s, neither flag can be set by a routine that
// ran to its end.
TEST_F(RoutineTest, DestroyingTheObjectDestroysTheFramesOfItsRoutinesAndTheirChildren) {
    auto nested = [](bool* outer_flag, bool* inner_flag) -> Routine {
        FrameGuard guard{outer_flag};
        co_await [](bool* flag) -> Routine {
            FrameGuard inner_guard{flag};
            co_await engine::wait_seconds(1000);
        }(inner_flag);
    };
    runner->start_routine(nested(&outer, &inner));
    world->destroy(*go);
    EXPECT_FALSE(outer) << "the object lives until the end of the frame";
    world.frames(1);
    EXPECT_TRUE(outer);
    EXPECT_TRUE(inner);
    EXPECT_EQ(world->running_routine_count(), 0u);
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectFinishesItsStepAndStops) {
    runner->start_routine(runner->SwitchSelfOff());
    world.frames(3);
    EXPECT_THAT(log, ElementsAre("before@1", "after, same step@1"));
    EXPECT_EQ(world->running_routine_count(), 0u);
}

// Calling Counting only creates the coroutine; its body first runs in start_routine. As the start
// is refused, the handle is false and `steps` stays 0.
TEST_F(RoutineTest, RoutineCannotStartOnAnInactiveObject) {
    go->set_active(false);
    EXPECT_FALSE(runner->start_routine(runner->Counting(&destroyed)));
    EXPECT_EQ(runner->steps, 0);
    EXPECT_TRUE(world.logged("Coroutine couldn't be started because the game object 'Runner' is inactive!"));
}

// Pulse notes once at its start and once in frame 2; after the stop, frames 3 and 4 add nothing.
// Blink is still in its 100 s wait, hence the count of 1.
TEST_F(RoutineTest, StartAndStopByName) {
    EXPECT_TRUE(runner->start_routine("Pulse"));
    EXPECT_TRUE(runner->start_routine("Blink"));
    world.frames(1);
    runner->stop_routine("Pulse");
    world.frames(2);
    EXPECT_THAT(log, ElementsAre("pulse@1", "blink@1", "pulse@2"));
    EXPECT_EQ(world->running_routine_count(), 1u) << "stopping one name leaves the others running";

    EXPECT_FALSE(runner->start_routine("Missing"));
    EXPECT_TRUE(world.logged("routine 'Missing' is not a routine of 'Runner'"));
}

// Both routines come from the same method on the same behaviour, so the handle is what tells them
// apart.
TEST_F(RoutineTest, StopByHandleAndStopAll) {
    engine::RoutineHandle first = runner->start_routine(runner->Counting(&a));
    runner->start_routine(runner->Counting(&b));
    runner->stop_routine(first);
    world.frames(1);
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    runner->stop_all_routines();
    world.frames(1);
    EXPECT_TRUE(b);
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineWithALogLine) {
    runner->start_routine(runner->Throws());
    world.frames(2);
    EXPECT_EQ(world->running_routine_count(), 0u);
    EXPECT_TRUE(world.logged("Runner.routine on 'Runner' threw: boom"));
}

// The exception passes through the parent's co_await, so the note after it is not reached, and the
// error is logged once, not once for each routine.
TEST_F(RoutineTest, AChildsExceptionEndsItsParentToo) {
    runner->start_routine(runner->AwaitsAThrowingChild());
    world.frames(3);
    EXPECT_EQ(world->running_routine_count(), 0u);
    EXPECT_THAT(log, testing::IsEmpty());
    EXPECT_THAT(world.log_lines("error"), ElementsAre("Runner.routine on 'Runner' threw: child boom"));
}

// The fixed-step wait resumes right after the next physics step; the end-of-frame wait after the
// late per-frame calls of the same frame, and asked for again there, at the next frame's end.
TEST_F(RoutineTest, FixedStepAndEndOfFrameWaitsResumeAtTheirPointsOfTheFrame) {
    runner->watch_steps = true;
    runner->start_routine(runner->AtTheFrameEdges());
    // The routine starts in frame 1, so these are "2" and "3". Each of those frames has one
    // physics step, and the "@" numbers show that the first two waits both end in frame 2.
    const std::string next = std::to_string(frame() + 1), after = std::to_string(frame() + 2);
    world.frames(2);
    EXPECT_THAT(log, ElementsAre("fixed_update@" + next, "after the physics step@" + next, "update@" + next,
                                 "late_update@" + next, "end of frame@" + next, "fixed_update@" + after,
                                 "update@" + after, "late_update@" + after, "end of the next frame@" + after));
}

// At time scale 0, frames 2 to 6 have no physics step, so the first wait stays pending. With the
// scale back at 1, frame 7 has one, and the end-of-frame wait is met in that same frame.
TEST_F(RoutineTest, NoFixedStepComesWhileTheGameIsFrozen) {
    world->set_time_scale(0);
    runner->start_routine(runner->AtTheFrameEdges());
    world.frames(5);
    EXPECT_THAT(log, testing::IsEmpty());
    world->set_time_scale(1);
    world.frames(1);
    EXPECT_THAT(log, ElementsAre("after the physics step@7", "end of frame@7"));
}

// A routine of a behaviour on another object ends with that object: its frame is destroyed when
// the object goes, before the object is freed, and it is never resumed on the freed behaviour.
// The routine awaiting it goes on at the next frame's routine point, as after the awaited one's
// end; one started on the runner that is itself the other object's routine simply ends.
class OtherObjectsRoutineTest : public RoutineTest {
protected:
    void SetUp() override {
        RoutineTest::SetUp();
        other = &world->create_object("Other");
        producer = &other->add_component<Producer>(log);
        // The Ref tests false once the object is gone, which a raw pointer cannot show; watch
        // relies on this to tell which of the two went first.
        producer_ref = producer;
    }
    // Notes, when the routine's frame goes, whether its object was still there.
    std::function<void()> watch() {
        // Writes to a member that is destroyed before the base fixture's world, so a routine given
        // this function has to be over when the test ends, as it is in each test below.
        return [this] { frame_gone = producer_ref ? "before its object" : "after its object"; };
    }
    GameObject* other = nullptr;
    Producer* producer = nullptr;
    engine::Ref<Producer> producer_ref;
    std::string frame_gone = "not yet";
};

// The object and its routine go in frame 2; "goes on" follows in frame 3 and "ends" one frame
// later. No "produced" entry appears, although the 0.1 s wait would have been over after 6 frames.
TEST_F(OtherObjectsRoutineTest, AnAwaitedRoutineEndsWithItsObjectAndTheAwaitingOneGoesOn) {
    runner->start_routine(runner->AwaitOther(producer, watch()));
    world->destroy(*other);
    world.frames(1);
    EXPECT_EQ(frame_gone, "before its object");
    world.frames(10);  // well past the awaited routine's wait
    EXPECT_THAT(log, ElementsAre("awaits the other@1", "produce begins", "goes on@3", "ends@4"));
    EXPECT_EQ(world->running_routine_count(), 0u);
}

// The chain of three loses only its innermost routine. AwaitOther goes on in frame 3 and ends in
// frame 4, and the routine awaiting it goes on in that same frame, as after a normal end.
TEST_F(OtherObjectsRoutineTest, ARoutineBetweenTheAwaitingOneAndTheEndedOneGoesOnToo) {
    runner->start_routine(runner->AwaitOtherInAChild(producer, watch()));
    world->destroy(*other);
    world.frames(10);
    EXPECT_EQ(frame_gone, "before its object");
    EXPECT_THAT(log, ElementsAre("awaits the other@1", "produce begins", "goes on@3", "ends@4", "parent goes on@4"));
    EXPECT_EQ(world->running_routine_count(), 0u);
}

// The runner stays active, but Produce is a routine of the producer and ends with the producer's
// object. Nothing awaits it, so no further note follows.
TEST_F(OtherObjectsRoutineTest, AnotherObjectsRoutineStartedHereEndsWithThatObject) {
    runner->start_routine(producer->Produce(watch()));
    world->destroy(*other);
    world.frames(10);
    EXPECT_EQ(frame_gone, "before its object");
    EXPECT_THAT(log, ElementsAre("produce begins"));
    EXPECT_EQ(world->running_routine_count(), 0u);
}

// Only destruction ends it: while the other object is merely inactive, the awaited routine runs on
// as part of the routine that awaits it.
TEST_F(OtherObjectsRoutineTest, AnAwaitedRoutineRunsOnWhileItsObjectIsInactive) {
    // Produce waits 6 frames from frame 1 and makes its entry in frame 7, where the awaiting
    // routine goes on too. The chain was started on the runner, which stays active, so switching
    // off the other object does not stop it.
    runner->start_routine(runner->AwaitOther(producer, watch()));
    other->set_active(false);
    world.frames(10);
    EXPECT_THAT(log, ElementsAre("awaits the other@1", "produce begins", "produced 1", "goes on@7", "ends@8"));
}

}  // namespace
