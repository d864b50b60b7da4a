// Game code that throws from a callback of the frame loop: the exception is caught around that
// one call, logged as an error naming the behaviour class, the callback and the object, and the
// rest of the frame runs as if the call had returned.

#include <functional>
#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/collider.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_input.h"
#include "test_world.h"

namespace {

using engine::Behaviour;
using engine::GameObject;
using engine::MethodTable;
using engine::Routine;
using testing::ElementsAre;
using wf_test::TestWorld;

enum class Times { Once, Always };

// Throws from the one callback it is told to, the first time or every time it is called.
class Thrower : public Behaviour {
public:
    explicit Thrower(std::string in, Times times = Times::Once) : m_in(std::move(in)), m_times(times) {}
    void awake() override { maybe("awake"); }
    void on_enable() override { maybe("on_enable"); }
    void start() override { maybe("start"); }
    void update() override { maybe("update"); }
    void late_update() override { maybe("late_update"); }
    void fixed_update() override { maybe("fixed_update"); }
    void on_disable() override { maybe("on_disable"); }
    void on_destroy() override { maybe("on_destroy"); }
    void on_trigger_enter(engine::Collider&) override { maybe("on_trigger_enter"); }
    void Fail() { throw std::runtime_error("boom"); }
    Routine FailLater() {
        co_await engine::next_frame();
        throw std::runtime_error("boom");
    }
    const MethodTable& methods() const override {
        static const auto table = MethodTable::of<Thrower>({{"Fail", &Thrower::Fail}});
        return table;
    }

private:
    void maybe(const char* callback) {
        if (m_in != callback || (m_times == Times::Once && m_thrown)) return;
        m_thrown = true;
        throw std::runtime_error("boom");
    }
    std::string m_in;
    Times m_times;
    bool m_thrown = false;
};

// Counts the calls of each frame step, on an object of its own made after the thrower.
class Witness : public Behaviour {
public:
    int updates = 0, late_updates = 0, ticks = 0;
    void update() override { ++updates; }
    void late_update() override { ++late_updates; }
    void Tick() { ++ticks; }
    const MethodTable& methods() const override {
        static const auto table = MethodTable::of<Witness>({{"Tick", &Witness::Tick}});
        return table;
    }
};

struct Case {
    const char* callback;                                            // the callback that throws
    const char* logged_as;                                           // how the error line names the class and the call
    std::function<void(TestWorld&, GameObject&, Thrower&)> provoke;  // makes it happen once
};

const Case kCases[] = {
    {"awake", "Thrower.awake", [](TestWorld&, GameObject&, Thrower&) {}},
    {"on_enable", "Thrower.on_enable", [](TestWorld&, GameObject&, Thrower&) {}},
    {"start", "Thrower.start", [](TestWorld&, GameObject&, Thrower&) {}},
    {"update", "Thrower.update", [](TestWorld&, GameObject&, Thrower&) {}},
    {"late_update", "Thrower.late_update", [](TestWorld&, GameObject&, Thrower&) {}},
    {"fixed_update", "Thrower.fixed_update", [](TestWorld&, GameObject&, Thrower&) {}},
    {"on_trigger_enter", "Thrower.on_trigger_enter",
     [](TestWorld& w, GameObject& car, Thrower&) {
         engine::Collider& wall = w->create_object("Wall").add_component<engine::Collider>();
         w->dispatch_trigger_enter(car, wall);
     }},
    {"message", "Thrower.Fail", [](TestWorld& w, GameObject&, Thrower&) { w->send_message("Car", "Fail"); }},
    {"invocation", "Thrower.Fail", [](TestWorld&, GameObject&, Thrower& t) { t.invoke("Fail", 0); }},
    {"on_disable", "Thrower.on_disable", [](TestWorld&, GameObject& car, Thrower&) { car.set_active(false); }},
    {"on_destroy", "Thrower.on_destroy", [](TestWorld& w, GameObject& car, Thrower&) { w->destroy(car); }},
    {"routine", "Thrower.routine", [](TestWorld&, GameObject&, Thrower& t) { t.start_routine(t.FailLater()); }},
    {"press", "Button.on_pointer_click",
     [](TestWorld& w, GameObject& car, Thrower& t) {
         car.add_component<engine::Button>().onClick.add_listener(&t, &Thrower::Fail);
         engine::Ref<GameObject> target(car);
         w->queue_input([target] { engine::press(target); });
     }},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.callback; }

class CallbackError : public testing::TestWithParam<Case> {};

TEST_P(CallbackError, IsLoggedOnceAndTheFrameGoesOn) {
    const Case& c = GetParam();
    TestWorld world({}, wf_test::DataFolder::None);
    GameObject& car = world->create_object("Car");
    Witness& witness = world->create_object("Witness").add_component<Witness>();
    ASSERT_NO_THROW(car.add_component<Thrower>(c.callback));
    Thrower& thrower = *car.get_component<Thrower>();
    world.frames(1);
    c.provoke(world, car, thrower);
    witness.invoke("Tick", 0);
    ASSERT_NO_THROW(world.frames(2));

    const std::vector<std::string> errors = world.log_lines("error");
    ASSERT_EQ(errors.size(), 1u) << c.callback;
    EXPECT_THAT(errors[0], testing::HasSubstr(c.logged_as));
    EXPECT_THAT(errors[0], testing::HasSubstr("'Car'"));
    EXPECT_THAT(errors[0], testing::HasSubstr("boom"));
    EXPECT_EQ(witness.updates, 3) << "the other behaviours' steps ran in every frame";
    EXPECT_EQ(witness.late_updates, 3);
    EXPECT_EQ(witness.ticks, 1) << "and the invocations after the failing call";
}

INSTANTIATE_TEST_SUITE_P(EveryCallback, CallbackError, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.callback); });

// A per-frame call that throws in every frame is logged in every frame, and everything after it
// in those frames runs.
TEST(CallbackError, AThrowingPerFrameCallIsLoggedOncePerFrame) {
    TestWorld world({}, wf_test::DataFolder::None);
    world->create_object("Car").add_component<Thrower>("update", Times::Always);
    Witness& witness = world->create_object("Witness").add_component<Witness>();
    ASSERT_NO_THROW(world.frames(3));
    const std::vector<std::string> errors = world.log_lines("error");
    EXPECT_EQ(errors.size(), 3u);
    for (const std::string& e : errors) EXPECT_THAT(e, testing::HasSubstr("Thrower.update on 'Car'"));
    EXPECT_EQ(witness.updates, 3);
    EXPECT_EQ(witness.late_updates, 3);
}

}  // namespace
