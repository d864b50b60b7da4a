// Handles: a Ref stays true until the end of the frame in which its object was destroyed, then
// turns false (a destroyed instance counts as absent); a dead handle is never dereferenced.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "test_world.h"

namespace {

using engine::GameObject;
using engine::Ref;
using wf_test::CallLog;
using wf_test::Recorder;
using wf_test::TestWorld;

class HandleTest : public testing::Test {
protected:
    CallLog log;
    TestWorld world{{}, wf_test::DataFolder::None};
};

TEST_F(HandleTest, HandleTurnsFalseAtTheEndOfTheFrameOfItsDestruction) {
    GameObject& go = world->create_object("Target");
    Recorder& r = go.add_component<Recorder>(log, "T");
    Ref<GameObject> object_ref(go);
    Ref<Recorder> component_ref(r);
    Ref<engine::Behaviour> base_ref = component_ref;
    bool alive_later_in_frame = false;
    GameObject& killer = world->create_object("Killer");
    killer.add_component<Recorder>(log, "K")
        .on("update", [&](Recorder&) { world->destroy(go); })
        .on("late_update",
            [&](Recorder&) { alive_later_in_frame = bool(object_ref) && object_ref->is_pending_destroy(); });
    world.frames(1);
    EXPECT_TRUE(alive_later_in_frame) << "still usable for the rest of the frame";
    EXPECT_FALSE(object_ref);
    EXPECT_FALSE(component_ref) << "its components go with it";
    EXPECT_FALSE(base_ref) << "a converted handle shares the liveness";
    EXPECT_EQ(object_ref.get(), nullptr);
    EXPECT_TRUE(object_ref == nullptr) << "a destroyed instance counts as absent";
}

TEST_F(HandleTest, DelayedDestroyFollowsScaledTime) {
    GameObject& go = world->create_object("Target");
    Ref<GameObject> ref(go);
    world->destroy(go, 0.5);
    world.frames(29);
    EXPECT_TRUE(ref);
    world.frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(HandleTest, CastKeepsTheLivenessAndFailsToNull) {
    GameObject& go = world->create_object("Target");
    Ref<engine::Component> as_component(go.add_component<Recorder>(log, "T"));
    Ref<Recorder> back = as_component.as<Recorder>();
    EXPECT_TRUE(back);
    EXPECT_FALSE(as_component.as<engine::Transform>());
    world->destroy(go);
    world.frames(1);
    EXPECT_FALSE(back);
}

TEST_F(HandleTest, TransformCannotBeDestroyedOnItsOwn) {
    GameObject& go = world->create_object("Target");
    Ref<engine::Transform> t(go.transform());
    world->destroy(static_cast<engine::Object&>(go.transform()));
    world.frames(1);
    EXPECT_TRUE(t);
    EXPECT_TRUE(world.logged("Destroying the transform component is not permitted"));
}

// A handle compares by its object's id. Objects are destroyed and made again until the allocator
// hands an old address to a new object (it does at once without a sanitizer, which holds freed
// memory back); at every round the dead handle differs from the live one.
TEST_F(HandleTest, ADeadHandleNeverEqualsALiveOneEvenAtTheSameAddress) {
    bool address_reused = false;
    for (int round = 0; round < 32 && !address_reused; ++round) {
        GameObject& old_object = world->create_object("Car");
        Ref<GameObject> dead(old_object);
        const Ref<GameObject> dead_copy = dead;
        const void* old_address = &old_object;
        world->destroy(old_object);
        world.frames(1);
        GameObject& fresh = world->create_object("Car");
        Ref<GameObject> live(fresh);
        address_reused = static_cast<const void*>(&fresh) == old_address;
        EXPECT_FALSE(dead == live) << "round " << round;
        EXPECT_FALSE(live == dead);
        EXPECT_FALSE(dead == &fresh);
        EXPECT_NE(dead.id(), live.id());
        EXPECT_TRUE(dead == dead_copy) << "two handles to one object stay equal after its end";
        EXPECT_TRUE(dead == nullptr);
        EXPECT_TRUE(live == &fresh);
        world->destroy(fresh);
        world.frames(1);
    }
    RecordProperty("address_reused", address_reused ? "yes" : "no");
}

// A handle converted to a base class names the same object, whether it was converted while the
// object lived or after its end: it keeps the object's id and equals every other handle to it.
TEST_F(HandleTest, ABaseHandleOfADeadObjectKeepsItsIdentity) {
    GameObject& go = world->create_object("Target");
    const Ref<Recorder> derived(go.add_component<Recorder>(log, "T"));
    const Ref<engine::Behaviour> made_alive = derived;
    world->destroy(go);
    world.frames(1);
    const Ref<engine::Behaviour> made_dead = derived;
    const Ref<engine::Object> made_dead_twice = made_dead;
    EXPECT_FALSE(made_dead);
    EXPECT_EQ(made_dead.get(), nullptr);
    EXPECT_EQ(made_dead.id(), derived.id());
    EXPECT_EQ(made_dead_twice.id(), derived.id());
    EXPECT_TRUE(made_dead == made_alive);
    EXPECT_TRUE(made_alive == derived) << "a base and a derived handle compare by id too";
    EXPECT_TRUE(made_dead == derived);
    EXPECT_FALSE(made_dead == Ref<engine::Behaviour>()) << "a dead handle is not an empty one";
    EXPECT_TRUE(made_dead == nullptr) << "yet it counts as absent";
}

// destroy() takes what a lookup gives: a missed find, an empty or a dead handle destroy nothing.
TEST_F(HandleTest, DestroyTakesWhatALookupGives) {
    world->destroy(world->find("Nobody"));
    world->destroy(Ref<GameObject>());
    GameObject& go = world->create_object("Target");
    Ref<GameObject> ref(go);
    world->destroy(ref);
    world.frames(1);
    EXPECT_FALSE(ref);
    world->destroy(ref);
    world.frames(1);
    EXPECT_TRUE(world.log_lines().empty());
}

using HandleDeathTest = HandleTest;

TEST_F(HandleDeathTest, DereferencingADeadHandleAbortsWithAMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GameObject& go = world->create_object("Target");
    Ref<GameObject> ref(go);
    world->destroy(go);
    world.frames(1);
    EXPECT_DEATH((void)ref->name(), "a handle to a destroyed or missing .* was dereferenced");
}

}  // namespace
