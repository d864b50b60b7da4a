// Timed invocations by method name: scaled time, kept while the object is inactive, cancelled by
// name or all at once, repeating ones keep their overshoot, and unknown names are logged.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "test_world.h"

namespace {

using engine::Behaviour;
using engine::GameObject;
using engine::MethodTable;
using engine::Routine;
using testing::ElementsAre;
using testing::IsEmpty;
using wf_test::TestWorld;

// Steps a world frame by frame and compares the stamps left by timed calls with the expected list.
// The fixture creates the object with its Timer and empties the list, so the stamp made while
// attaching does not count. A test then schedules names on the timer, steps frames and reads which
// method ran in which frame. A name is resolved through the table from methods(), and each stamp
// carries the world's frame count, so order and timing are checked together.
class Timer : public Behaviour {
public:
    explicit Timer(std::vector<std::string>& out) : calls(&out) {}
    std::vector<std::string>* calls;  // outlives the behaviour

    void stamp(const std::string& what) { calls->push_back(what + "@" + std::to_string(world().time().frame_count())); }
    void Fire() { stamp("Fire"); }
    void Other() { stamp("Other"); }
    void Hide() {
        stamp("Hide");
        game_object().set_active(false);
        // Scheduled after the object is already inactive, so this call can come only if
        // invocations keep running for inactive objects.
        invoke("Show", 0.5);
    }
    void Show() {
        // Stamped before activating because set_active runs on_enable within the call; the log
        // therefore shows Show ahead of on_enable.
        stamp("Show");
        game_object().set_active(true);
    }
    void on_enable() override { stamp("on_enable"); }
    // A coroutine: invoking it runs the part up to co_await, and the world resumes the rest one
    // frame later.
    Routine Sequence() {
        stamp("Sequence");
        co_await engine::next_frame();
        stamp("Sequence again");
    }

    const MethodTable& methods() const override {
        // Built on the first call and shared by every Timer, so it may hold member pointers but no
        // state of one instance.
        static const auto table = MethodTable::of<Timer>({{"Fire", &Timer::Fire},
                                                          {"Other", &Timer::Other},
                                                          {"Hide", &Timer::Hide},
                                                          {"Show", &Timer::Show},
                                                          {"Sequence", &Timer::Sequence}});
        return table;
    }
};

class InvokeTest : public testing::Test {
protected:
    void SetUp() override {
        world->set_frame_step(0.1);  // round numbers: frame n is at t = n/10
        go = &world->create_object("Timer");
        timer = &go->add_component<Timer>(calls);
        // Attaching to an active object runs on_enable at once, which leaves a stamp that would
        // spoil the exact lists below.
        calls.clear();
    }

    // Declared before the world so that it is destroyed after it; the timer's pointer stays valid
    // through the teardown.
    std::vector<std::string> calls;
    TestWorld world{{}, wf_test::DataFolder::None};
    GameObject* go = nullptr;
    Timer* timer = nullptr;
};

TEST_F(InvokeTest, InvokeCallsOnceAfterItsDelayInScaledTime) {
    timer->invoke("Fire", 0.3);
    EXPECT_TRUE(timer->is_invoking("Fire"));
    world.frames(2);
    EXPECT_THAT(calls, IsEmpty());
    // Runs on to frame 7, past 0.6, where a call wrongly repeating every 0.3 would show up a
    // second time.
    world.frames(5);
    EXPECT_THAT(calls, ElementsAre("Fire@3"));
    EXPECT_FALSE(timer->is_invoking("Fire"));
}

TEST_F(InvokeTest, RepeatingInvocationKeepsItsOvershoot) {
    // Due at 0.1, then every 0.25: 0.35, 0.6, 0.85, 1.1 -> frames 1, 4, 6, 9, 11. Restarting the
    // period from the late call would give frames 1, 4, 7, 10.
    timer->invoke_repeating("Fire", 0.1, 0.25);
    world.frames(11);
    EXPECT_THAT(calls, ElementsAre("Fire@1", "Fire@4", "Fire@6", "Fire@9", "Fire@11"));
    EXPECT_TRUE(timer->is_invoking("Fire"));
}

TEST_F(InvokeTest, InvocationsKeepRunningWhileTheObjectIsInactive) {
    timer->invoke_repeating("Fire", 0.1, 0.1);
    world.frames(1);
    go->set_active(false);
    world.frames(2);
    EXPECT_THAT(calls, ElementsAre("Fire@1", "Fire@2", "Fire@3"));
}

TEST_F(InvokeTest, InvocationMayReactivateTheObjectThatDeactivatedItself) {
    timer->invoke("Hide", 0.1);
    world.frames(1);
    EXPECT_FALSE(go->active_self());
    // Hide ran at 0.1 and asked for Show 0.5 later, so it is due at 0.6: frame 6, the last of
    // these five.
    world.frames(5);
    EXPECT_THAT(calls, ElementsAre("Hide@1", "Show@6", "on_enable@6"));
    EXPECT_TRUE(go->active_in_hierarchy());
}

TEST_F(InvokeTest, CancelByNameOrAll) {
    timer->invoke("Fire", 0.2);
    timer->invoke("Other", 0.2);
    timer->cancel_invoke("Fire");
    EXPECT_FALSE(timer->is_invoking("Fire"));
    EXPECT_TRUE(timer->is_invoking("Other"));
    world.frames(3);
    EXPECT_THAT(calls, ElementsAre("Other@2"));

    // An empty name is a name like any other: it matches no invocation.
    timer->invoke("Other", 0.2);
    timer->cancel_invoke("");
    EXPECT_FALSE(timer->is_invoking(""));
    EXPECT_TRUE(timer->is_invoking());
    // Scheduled in frame 3 with a delay of 0.2, so the call falls in frame 5.
    world.frames(2);
    EXPECT_THAT(calls, ElementsAre("Other@2", "Other@5"));

    timer->invoke_repeating("Fire", 0.1, 0.1);
    timer->invoke("Other", 0.5);
    // Without an argument every invocation of the behaviour goes, unlike the empty name above,
    // which matched none.
    timer->cancel_invoke();
    EXPECT_FALSE(timer->is_invoking());
    world.frames(10);
    EXPECT_THAT(calls, ElementsAre("Other@2", "Other@5"));
}

TEST_F(InvokeTest, CancelFromInsideTheCalledMethodStopsARepeatingInvocation) {
    int count = 0;
    struct Once : Behaviour {
        int* count;
        void Tick() {
            // Cancels while its own invocation is being carried out, on the second call; ten
            // frames leave room for several more if the cancellation were lost.
            if (++*count == 2) cancel_invoke("Tick");
        }
        const MethodTable& methods() const override {
            static const auto table = MethodTable::of<Once>({{"Tick", &Once::Tick}});
            return table;
        }
    };
    Once& once = go->add_component<Once>();
    // The pointer has no initial value, so it must be set before the first frame in which Tick can
    // run.
    once.count = &count;
    once.invoke_repeating("Tick", 0, 0.1);
    world.frames(10);
    EXPECT_EQ(count, 2);
}

TEST_F(InvokeTest, UnknownMethodIsLoggedNotCalled) {
    timer->invoke("Nope", 0.1);
    world.frames(2);
    EXPECT_TRUE(world.logged("Trying to Invoke method: Timer.Nope couldn't be called."));
    EXPECT_THAT(calls, IsEmpty());
}

TEST_F(InvokeTest, DestroyingTheBehaviourEndsItsInvocations) {
    timer->invoke_repeating("Fire", 0.1, 0.1);
    world.frames(1);
    world->destroy(*go);
    world.frames(1);  // the invocation due in this frame still runs: the object goes at its end
    EXPECT_THAT(calls, ElementsAre("Fire@1", "Fire@2"));
    world.frames(5);  // the behaviour is gone; nothing may touch it now
}

TEST_F(InvokeTest, InvokingARoutineMethodStartsTheRoutine) {
    timer->invoke("Sequence", 0.2);
    world.frames(4);
    EXPECT_THAT(calls, ElementsAre("Sequence@2", "Sequence again@3"));
}

}  // namespace
