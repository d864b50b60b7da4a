// The behaviour lifecycle: creation, enable/disable, first frame, per-frame steps and destruction,
// in the order the runtime promises, across a scene load and at run time.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "test_world.h"

namespace {

using engine::GameObject;
using engine::Scene;
using engine::SceneEntry;
using engine::World;
using testing::ElementsAre;
using testing::IsEmpty;
using wf_test::CallLog;
using wf_test::calls_of;
using wf_test::Recorder;
using wf_test::TestWorld;

// Checks the order of lifecycle calls by letting Recorder components append "label.call" entries
// to one shared log. Tests build objects either inside a scene function passed to launch or
// directly in the running world, then step frames and compare the log. Creation and activation
// calls appear without a frame being stepped, whereas first-frame calls and requested destruction
// need one. Hooks set with on() act from inside a chosen call, which is how destruction, spawning
// and hierarchy queries are tried at awkward moments. Clearing the log between phases keeps each
// comparison to the calls of one step.
class LifecycleTest : public testing::Test {
protected:
    CallLog log;  // outlives the world, whose teardown still records
    TestWorld world;
};

// Set-up runs through the whole scene first; after that each behaviour gets awake directly
// followed by its own on_enable, in creation order, before the next behaviour has its turn.
TEST_F(LifecycleTest, SceneLoadCreatesAndEnablesEveryBehaviourBeforeAnyFirstFrame) {
    world.launch({SceneEntry{"Main", [this](World& w, Scene&) {
                                 GameObject& a = w.create_object("A");
                                 a.add_component<Recorder>(log, "A1");
                                 a.add_component<Recorder>(log, "A2");
                                 GameObject& b = w.create_object("B");
                                 b.add_component<Recorder>(log, "B");
                                 GameObject& c = w.create_object("C", &b.transform());
                                 c.add_component<Recorder>(log, "C");
                             }}});
    EXPECT_THAT(log, ElementsAre("A1.editor_setup", "A2.editor_setup", "B.editor_setup", "C.editor_setup",  //
                                 "A1.awake", "A1.on_enable", "A2.awake", "A2.on_enable",                    //
                                 "B.awake", "B.on_enable", "C.awake", "C.on_enable"));
    log.clear();
    world.frames(1);
    EXPECT_THAT(log, ElementsAre("A1.start", "A2.start", "B.start", "C.start"));
    // These recorders do not set record_frames, so updates leave no entries and the size would
    // grow only if start came again.
    world.frames(3);
    EXPECT_EQ(log.size(), 4u) << "the first-frame call comes once";
}

TEST_F(LifecycleTest, ObjectDestroyedAtCreationNeverGetsItsFirstFrame) {
    // A duplicate singleton destroys itself in its creation call; the scene load and the
    // object's end fall in different steps of the frame, and it must not act in between.
    world.launch(
        {SceneEntry{"Main", [](World&, Scene&) {}},
         SceneEntry{"Second", [this](World& w, Scene&) {
                        w.create_object("Keep").add_component<Recorder>(log, "Keep");
                        w.create_object("Dup").add_component<Recorder>(log, "Dup").on("awake", [](Recorder& r) {
                            r.world().destroy(r.game_object());
                        });
                    }}});
    world->load_scene_async("Second");
    world.frames(10);
    EXPECT_THAT(calls_of(log, "Dup."),
                ElementsAre("Dup.editor_setup", "Dup.awake", "Dup.on_enable", "Dup.on_disable", "Dup.on_destroy"));
    EXPECT_THAT(calls_of(log, "Keep."), ElementsAre("Keep.editor_setup", "Keep.awake", "Keep.on_enable", "Keep.start"));
}

TEST_F(LifecycleTest, CreationCallsSeeTheWholeSceneActive) {
    // Game code finds its partners in its creation call; every object of the scene must be
    // active by then, the ones built after it and its own children included.
    bool found_later_root = false;
    bool child_active = false;
    std::size_t recorders_below = 0;
    world.launch({SceneEntry{"Main", [&](World& w, Scene&) {
                                 GameObject& a = w.create_object("A");
                                 a.add_component<Recorder>(log, "A").on("awake", [&](Recorder& r) {
                                     // B is built after A, so the path resolves in A's awake only
                                     // if the whole scene exists before the first creation call.
                                     found_later_root = w.find("B/Child") != nullptr;
                                     child_active = r.transform().get_child(0)->game_object().active_in_hierarchy();
                                     recorders_below = r.game_object().get_components_in_children<Recorder>().size();
                                 });
                                 w.create_object("Kid", &a.transform()).add_component<Recorder>(log, "Kid");
                                 GameObject& b = w.create_object("B");
                                 w.create_object("Child", &b.transform());
                             }}});
    EXPECT_TRUE(found_later_root);
    EXPECT_TRUE(child_active);
    // The search includes the object it starts from: A's own recorder and the one on Kid make 2.
    EXPECT_EQ(recorders_below, 2u);
}

TEST_F(LifecycleTest, ActivatingAHierarchyMakesItActiveBeforeItsCallsRun) {
    GameObject& parent = world->create_object("Parent");
    parent.set_active(false);
    GameObject& child = world->create_object("Child", &parent.transform());
    bool child_active_in_parent_enable = false;
    parent.add_component<Recorder>(log, "P").on(
        "on_enable", [&](Recorder&) { child_active_in_parent_enable = child.active_in_hierarchy(); });
    child.add_component<Recorder>(log, "C");
    EXPECT_THAT(log, IsEmpty()) << "nothing is created on an inactive object";

    parent.set_active(true);
    EXPECT_THAT(log, ElementsAre("P.awake", "P.on_enable", "C.awake", "C.on_enable"));
    EXPECT_TRUE(child_active_in_parent_enable);

    log.clear();
    parent.set_active(false);
    EXPECT_THAT(log, ElementsAre("P.on_disable", "C.on_disable"));
    EXPECT_FALSE(child.active_in_hierarchy());
    EXPECT_TRUE(child.active_self());

    log.clear();
    parent.set_active(true);
    world.frames(2);
    EXPECT_THAT(log, ElementsAre("P.on_enable", "C.on_enable", "P.start", "C.start"))
        << "creation comes once; the first frame waits for the next frame";
}

TEST_F(LifecycleTest, EditorSetUpRunsOnlyWhileASceneIsBuilt) {
    world.launch({SceneEntry{
        "Main", [this](World& w, Scene&) { w.create_object("Built").add_component<Recorder>(log, "Built"); }}});
    log.clear();
    GameObject& runtime = world->create_object("Runtime");
    runtime.add_component<Recorder>(log, "Late");
    EXPECT_THAT(log, ElementsAre("Late.awake", "Late.on_enable")) << "attached at run time: no editor set-up";
    world.frames(1);
    EXPECT_THAT(calls_of(log, "Late."), ElementsAre("Late.awake", "Late.on_enable", "Late.start"));
}

TEST_F(LifecycleTest, FirstFrameComesOnlyWhileEnabledAndBeforeTheFirstStep) {
    GameObject& go = world->create_object("Go");
    Recorder& r = go.add_component<Recorder>(log, "R");
    r.record_frames = true;
    // Attaching has already run awake and on_enable, so disabling adds on_disable at once. The
    // three frames that follow must not bring a start.
    r.set_enabled(false);
    world.frames(3);
    EXPECT_THAT(log, ElementsAre("R.awake", "R.on_enable", "R.on_disable"));

    log.clear();
    r.set_enabled(true);
    world.frames(1);
    // This is the fourth frame. At 1/60 s each, the time goes from 0.05 to about 0.067 s, which
    // passes the 0.06 mark, so exactly one fixed step falls into it. With another number of frames
    // before it, the count of fixed_update entries could differ.
    EXPECT_THAT(log, ElementsAre("R.on_enable", "R.start", "R.fixed_update", "R.update", "R.late_update"));

    // Disabling stops the per-frame calls but keeps the behaviour created.
    log.clear();
    r.set_enabled(false);
    world.frames(2);
    EXPECT_THAT(log, ElementsAre("R.on_disable"));
}

TEST_F(LifecycleTest, BehaviourAddedDuringAFrameStartsInTheNextFrameBeforeItsFirstStep) {
    GameObject& spawner = world->create_object("Spawner");
    Recorder* spawned = nullptr;
    spawner.add_component<Recorder>(log, "S").on("update", [&](Recorder&) {
        // The hook runs in every update of the spawner; without this guard each frame would add
        // another object and more entries under the same label.
        if (spawned) return;
        spawned = &world->create_object("New").add_component<Recorder>(log, "N");
        // Set after add_component has returned, so awake and on_enable are already logged; the
        // flag matters for the per-frame calls that follow.
        spawned->record_frames = true;
    });
    world.frames(1);
    // N was added during update, yet has no late_update from the same frame: per-frame calls wait
    // until start has been given.
    EXPECT_THAT(calls_of(log, "N."), ElementsAre("N.awake", "N.on_enable")) << "no step before its first frame";
    world.frames(1);
    // Frame 2 is the first with a physics step (0.02 s fixed, 1/60 s frames).
    EXPECT_THAT(calls_of(log, "N."),
                ElementsAre("N.awake", "N.on_enable", "N.start", "N.fixed_update", "N.update", "N.late_update"));
}

TEST_F(LifecycleTest, DestroyRunsDisableCallsThenDestroyCallsForTheWholeSubtreeAtTheEndOfTheFrame) {
    GameObject& parent = world->create_object("Parent");
    parent.add_component<Recorder>(log, "P").on("update", [&](Recorder& r) {
        // The object lives on until the end of the frame; the pending flag keeps the hook from
        // asking again should update run once more.
        if (!r.game_object().is_pending_destroy()) world->destroy(r.game_object());
    });
    GameObject& child = world->create_object("Child", &parent.transform());
    // Runs after the parent's update has asked for the destruction, and shows that the child still
    // gets its remaining calls of that frame.
    child.add_component<Recorder>(log, "C").on("late_update", [&](Recorder&) { log.push_back("C still here"); });
    // A Ref tests false once its object is gone, so it can be checked after the destruction, when
    // the plain reference child may no longer be used.
    engine::Ref<GameObject> child_ref(child);
    world.frames(1);
    // The subtree is handled in two passes, parent before child in each: all on_disable calls
    // first, then all on_destroy calls. A destroy call can thus rely on the whole subtree having
    // been disabled.
    EXPECT_THAT(log, ElementsAre("P.awake", "P.on_enable", "C.awake", "C.on_enable", "P.start", "C.start",
                                 "C still here", "P.on_disable", "C.on_disable", "P.on_destroy", "C.on_destroy"));
    EXPECT_FALSE(child_ref) << "destroying a parent destroys its children";
    EXPECT_EQ(world->find("Child"), nullptr);
}

TEST_F(LifecycleTest, DestroyCallsGoOnlyToWhatWasCreatedAndEnabled) {
    GameObject& never_active = world->create_object("Inactive");
    never_active.set_active(false);
    never_active.add_component<Recorder>(log, "I");
    GameObject& disabled = world->create_object("Disabled");
    disabled.add_component<Recorder>(log, "D").set_enabled(false);
    log.clear();
    world->destroy(never_active);
    world->destroy(disabled);
    world.frames(1);
    // The inactive object never had its awake, so it gets no closing call either. D had its
    // on_disable when it was switched off, before the log was cleared, so only on_destroy is left.
    EXPECT_THAT(log, ElementsAre("D.on_destroy"));
}

TEST_F(LifecycleTest, DestroyAskedForDuringADestroyCallIsHonouredInTheSameFrame) {
    GameObject& a = world->create_object("A");
    GameObject& b = world->create_object("B");
    b.add_component<Recorder>(log, "B");
    a.add_component<Recorder>(log, "A").on("on_destroy", [&](Recorder& r) {
        world->destroy(b);
        world->destroy(r.game_object());  // already going: no second round of calls
    });
    engine::Ref<GameObject> b_ref(b);
    // Lets the start calls of both objects pass before the log is cleared.
    world.frames(1);
    log.clear();
    world->destroy(a);
    world.frames(1);
    // B is not mixed into A's round: A finishes both of its calls, and B then gets a full round of
    // its own in the same frame.
    EXPECT_THAT(log, ElementsAre("A.on_disable", "A.on_destroy", "B.on_disable", "B.on_destroy"));
    EXPECT_FALSE(b_ref);
}

TEST_F(LifecycleTest, WhatDestroyCallsAddToADyingObjectGoesWithIt) {
    GameObject& go = world->create_object("Dying");
    go.add_component<Recorder>(log, "D").on("on_destroy", [&](Recorder& r) {
        r.game_object().add_component<Recorder>(log, "Added").record_frames = true;
        world->create_object("Kid", &r.transform()).add_component<Recorder>(log, "Kid").record_frames = true;
    });
    world.frames(1);
    log.clear();
    world->destroy(go);
    world.frames(3);  // nothing of the dying object may be called, or even touched, again
    EXPECT_THAT(
        log, ElementsAre("D.on_disable", "D.on_destroy", "Added.awake", "Added.on_enable", "Kid.awake", "Kid.on_enable",
                         "Added.on_disable", "Kid.on_disable", "Added.on_destroy", "Kid.on_destroy"));
    EXPECT_EQ(world->find("Kid"), nullptr);
    EXPECT_EQ(world->all_objects(engine::IncludeInactive::Yes).size(), 0u);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesItsObject) {
    GameObject& go = world->create_object("Go");
    Recorder& keep = go.add_component<Recorder>(log, "Keep");
    Recorder& drop = go.add_component<Recorder>(log, "Drop");
    engine::Ref<Recorder> drop_ref(drop);
    world.frames(1);
    log.clear();
    world->destroy(drop);
    world.frames(1);
    EXPECT_THAT(log, ElementsAre("Drop.on_disable", "Drop.on_destroy"));
    EXPECT_FALSE(drop_ref);
    // Both components have the same type, so comparing addresses tells that the remaining one is
    // Keep.
    EXPECT_EQ(go.get_component<Recorder>(), &keep);
}

TEST_F(LifecycleTest, ApplicationPauseReachesEveryCreatedBehaviour) {
    world->create_object("A").add_component<Recorder>(log, "A");
    GameObject& asleep = world->create_object("Asleep");
    asleep.set_active(false);
    asleep.add_component<Recorder>(log, "Z");
    log.clear();
    world->pause_application();
    world->resume_application();
    // Z sits on an inactive object and never had its awake, so neither call reaches it. The calls
    // come at once; no frame is stepped.
    EXPECT_THAT(log, ElementsAre("A.pause", "A.resume"));
}

// A behaviour that has the update step alone; the base class's other steps do nothing.
class UpdateOnly : public engine::Behaviour {
public:
    UpdateOnly(CallLog& log, std::string label) : m_log(log), m_label(std::move(label)) {}
    void update() override { m_log.push_back(m_label + ".update"); }

private:
    CallLog& m_log;
    std::string m_label;
};

// The frame loop keeps a list per step of the behaviours that have it; whatever joins, leaves,
// switches off or turns out idle, each step reaches the rest in creation order, every frame.
TEST_F(LifecycleTest, EachStepReachesTheBehaviourThatHaveItInCreationOrderWhateverComesAndGoes) {
    GameObject& go = world->create_object("Go");
    Recorder& a = go.add_component<Recorder>(log, "A");
    world->create_object("Idle").add_component<engine::Behaviour>();
    UpdateOnly& b = world->create_object("B").add_component<UpdateOnly>(log, "B");
    Recorder& c = world->create_object("C").add_component<Recorder>(log, "C");
    world->create_object("D").add_component<UpdateOnly>(log, "D");
    for (Recorder* r : {&a, &c}) r->record_frames = true;
    world.frames(2);  // the first frames: first-frame calls, and every idle step found
    log.clear();
    world.frames(1);  // 1/60 s frames, 0.02 s physics steps: this one has a physics step
    EXPECT_THAT(log, ElementsAre("A.fixed_update", "C.fixed_update", "A.update", "B.update", "C.update", "D.update",
                                 "A.late_update", "C.late_update"));

    // In one frame's update step: A destroys B (it still has this frame), switches C off (it has
    // no more steps from then on) and adds E behind everything (its steps start next frame).
    UpdateOnly* e = nullptr;
    a.record_frames = false;
    a.on("update", [&](Recorder&) {
        if (e) return;
        log.push_back("A.update");
        world->destroy(b);
        c.set_enabled(false);
        e = &go.add_component<UpdateOnly>(log, "E");
    });
    const auto without_physics = [this] {
        CallLog out;
        for (const std::string& call : log)
            if (!call.ends_with(".fixed_update")) out.push_back(call);
        return out;
    };
    log.clear();
    world.frames(1);
    EXPECT_THAT(without_physics(), ElementsAre("A.update", "C.on_disable", "B.update", "D.update"));
    log.clear();
    world.frames(1);
    EXPECT_THAT(log, ElementsAre("D.update", "E.update"));
    // Back on, C comes in its place again: before the ones made after it.
    log.clear();
    c.set_enabled(true);
    world.frames(1);
    EXPECT_THAT(without_physics(), ElementsAre("C.on_enable", "C.update", "D.update", "E.update", "C.late_update"));
}

TEST(WorldTeardown, DestroysEveryObjectWithItsCalls) {
    // Outside the block because the recorders still write to it while the world is being torn
    // down.
    CallLog log;
    {
        TestWorld world;
        world->create_object("A").add_component<Recorder>(log, "A");
        GameObject& kept = world->create_object("Kept");
        kept.add_component<Recorder>(log, "K");
        // Protects the object from scene changes only; the end of the world still destroys it.
        world->dont_destroy_on_load(kept);
        world.frames(1);
        log.clear();
    }
    // Teardown goes object by object here: A gets both calls before K gets its first, unlike the
    // two passes within one subtree.
    EXPECT_THAT(log, ElementsAre("A.on_disable", "A.on_destroy", "K.on_disable", "K.on_destroy"));
    TestWorld next;  // a launch is over once its world is gone; the next one may start
    EXPECT_TRUE(engine::has_current_world());
}

// What a destroy call makes while the launch ends goes too, with its calls: an object made by a
// persistent object's destroy call (into the persistent scene, the only one left) and one made
// by a scene object's destroy call (into that scene, while it unloads).
TEST(WorldTeardown, WhatDestroyCallsMakeAtTheEndGoesWithItsCalls) {
    CallLog log;
    {
        TestWorld world;
        world.launch({SceneEntry{"Main", [&log](World& w, Scene&) {
                                     w.create_object("A").add_component<Recorder>(log, "A").on(
                                         "on_destroy", [&log](Recorder& r) {
                                             r.world().create_object("FromA").add_component<Recorder>(log, "a");
                                         });
                                 }}});
        GameObject& kept = world->create_object("Kept");
        world->dont_destroy_on_load(kept);
        kept.add_component<Recorder>(log, "K").on(
            "on_destroy", [&log](Recorder& r) { r.world().create_object("FromK").add_component<Recorder>(log, "k"); });
        world.frames(1);
        log.clear();
    }
    EXPECT_THAT(calls_of(log, "a."), ElementsAre("a.awake", "a.on_enable", "a.on_disable", "a.on_destroy"));
    EXPECT_THAT(calls_of(log, "k."), ElementsAre("k.awake", "k.on_enable", "k.on_disable", "k.on_destroy"));
}

}  // namespace
