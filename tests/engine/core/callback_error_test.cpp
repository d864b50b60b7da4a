// Game code that throws from a callback of the frame loop: the exception is caught around that
// one call, logged as an error naming the behaviour class, the callback and the object, and the
// rest of the frame runs as if the call had returned. The runtime's own events (the physics step,
// the late step, scene loads and unloads, an asynchronous load's completion) are callbacks too.

#include <functional>
#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/collider.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_input.h"
#include "test_world.h"

namespace {

using engine::AsyncOperation;
using engine::Behaviour;
using engine::GameObject;
using engine::LoadSceneMode;
using engine::MethodTable;
using engine::Routine;
using engine::Scene;
using engine::SceneEntry;
using testing::ElementsAre;
using wf_test::CallLog;
using wf_test::calls_of;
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
    // Handlers of the world's events, each connected by the case that makes it throw.
    void on_physics_step(double) { maybe("physics_step"); }
    void on_late_step() { maybe("late_step"); }
    void on_scene_loaded(Scene&, LoadSceneMode) { maybe("scene_loaded"); }
    void on_scene_unloaded(Scene&) { maybe("scene_unloaded"); }
    void on_completed(AsyncOperation&) { maybe("completed"); }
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
    {"physics_step", "Thrower.physics_step",
     [](TestWorld& w, GameObject&, Thrower& t) { t.connect(w->physics_step(), &Thrower::on_physics_step); }},
    {"late_step", "Thrower.late_update",
     [](TestWorld& w, GameObject&, Thrower& t) { t.connect(w->late_update(), &Thrower::on_late_step); }},
    {"scene_loaded", "Thrower.scene_loaded",
     [](TestWorld& w, GameObject&, Thrower& t) {
         t.connect(w->scene_loaded(), &Thrower::on_scene_loaded);
         w->load_scene("Extra", LoadSceneMode::Additive);
     }},
    {"scene_unloaded", "Thrower.scene_unloaded",
     [](TestWorld& w, GameObject&, Thrower& t) {
         t.connect(w->scene_unloaded(), &Thrower::on_scene_unloaded);
         // Loaded at the end of the next frame, unloaded at the start of the one after.
         w->scene_loaded()
             .connect([&w](Scene& s, LoadSceneMode) { (void)w->unload_scene_async(s.name()); }, &w)
             .release();
         w->load_scene("Extra", LoadSceneMode::Additive);
     }},
    {"completed", "Thrower.completed",
     [](TestWorld& w, GameObject&, Thrower& t) {
         t.connect(w->load_scene_async("Extra", LoadSceneMode::Additive)->completed(), &Thrower::on_completed);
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
    engine::WorldConfig config;
    config.async_load_frames = 0;  // done at the start of the next frame
    TestWorld world(config, wf_test::DataFolder::None);
    world->set_build_list({SceneEntry{"Extra", [](engine::World&, Scene&) {}}});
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

// A throwing scene-load handler leaves the rest of the frame's end in place: the objects asked to
// go that frame still go, and so do the scene's own creation calls before it.
TEST(CallbackError, AThrowingSceneLoadHandlerLeavesTheFramesDestructionInPlace) {
    CallLog log;  // outlives the world, whose teardown still records
    TestWorld world({}, wf_test::DataFolder::None);
    world->set_build_list({SceneEntry{"Extra", [&log](engine::World& w, Scene&) {
                                          w.create_object("Newcomer").add_component<wf_test::Recorder>(log, "N");
                                      }}});
    Thrower& thrower = world->create_object("Car").add_component<Thrower>("scene_loaded");
    thrower.connect(world->scene_loaded(), &Thrower::on_scene_loaded);
    GameObject& doomed = world->create_object("Doomed");
    const engine::Ref<GameObject> doomed_ref(doomed);
    world->create_object("Loader").add_component<wf_test::Recorder>(log, "L").on("update", [&](wf_test::Recorder&) {
        if (world->time().frame_count() != 2) return;
        world->destroy(doomed);
        world->load_scene("Extra", LoadSceneMode::Additive);
    });
    world.frames(1);
    ASSERT_NO_THROW(world.frames(1));
    EXPECT_FALSE(doomed_ref) << "destroyed at the end of the frame of the throwing handler";
    EXPECT_THAT(world.log_lines("error"), ElementsAre(testing::HasSubstr("Thrower.scene_loaded on 'Car' threw: boom")));
    EXPECT_THAT(calls_of(log, "N."), ElementsAre("N.editor_setup", "N.awake", "N.on_enable"));
    world.frames(1);
    EXPECT_THAT(calls_of(log, "N."), ElementsAre("N.editor_setup", "N.awake", "N.on_enable", "N.start"));
}

// A handler that is no behaviour's member (a kit's plain function) is logged by the event's name;
// the handlers after it are still called.
TEST(CallbackError, AThrowingPlainHandlerIsLoggedByItsEventAndTheOthersRun) {
    TestWorld world({}, wf_test::DataFolder::None);
    int later_calls = 0;
    engine::Connection failing = world->physics_step().connect([](double) { throw std::runtime_error("kit boom"); });
    engine::Connection later = world->physics_step().connect([&later_calls](double) { ++later_calls; });
    Witness& witness = world->create_object("Witness").add_component<Witness>();
    ASSERT_NO_THROW(world.frames(3));
    EXPECT_GT(later_calls, 0);
    const std::vector<std::string> errors = world.log_lines("error");
    ASSERT_EQ(errors.size(), std::size_t(later_calls)) << "one line per physics step";
    EXPECT_EQ(errors[0], "a handler of physics_step threw: kit boom");
    EXPECT_EQ(witness.updates, 3);
}

}  // namespace
