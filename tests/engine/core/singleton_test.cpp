// The singleton set-up: the first copy becomes the instance and survives scene loads when asked
// to; a later copy goes at the end of its frame, and its creation call still runs to its end.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/singleton.h"
#include "test_world.h"

namespace {

using engine::Ref;
using engine::Survives;
using wf_test::TestWorld;

class Manager : public engine::Behaviour {
public:
    // Shared by all tests in the process. It is a Ref, so it empties when its object is destroyed,
    // and the end of one test's world leaves the place free for the next test's first copy.
    static Ref<Manager> instance;
    explicit Manager(Survives survives = Survives::SceneLoads) : survives(survives) {}
    Survives survives;
    // ran_on is set after the claim has returned, so it proves that a refused copy still finishes
    // its awake.
    bool claimed = false, ran_on = false;
    void awake() override {
        claimed = engine::claim_singleton(instance, *this, survives);
        ran_on = true;
    }
};
Ref<Manager> Manager::instance;

TEST(Singleton, TheFirstCopyIsTheInstanceAndALaterOneGoesAtTheEndOfItsFrame) {
    TestWorld world({}, wf_test::DataFolder::None);
    world.launch(
        {{"Menu", [](engine::World& w, engine::Scene&) { w.create_object("Manager").add_component<Manager>(); }}});
    Manager& first = *world->find("Manager")->get_component<Manager>();
    EXPECT_TRUE(first.claimed);
    EXPECT_EQ(Manager::instance, &first);
    EXPECT_TRUE(first.game_object().scene()->is_persistent());

    // Outside a scene build add_component calls awake at once, so claimed can be read right here.
    // The plain reference is good only until the frame ends; the Ref takes over for the check
    // after it.
    Manager& second = world->create_object("Manager").add_component<Manager>();
    Ref<Manager> second_ref(second);
    EXPECT_FALSE(second.claimed);
    EXPECT_TRUE(second.ran_on) << "the caller's code after the call runs";
    EXPECT_TRUE(second_ref) << "gone at the end of the frame, not before";
    world.frames(1);
    EXPECT_FALSE(second_ref);
    EXPECT_EQ(Manager::instance, &first);
}

TEST(Singleton, AnInstanceThatStaysWithItsSceneGoesWithIt) {
    TestWorld world({}, wf_test::DataFolder::None);
    world.launch(
        {{"Menu", [](engine::World& w,
                     engine::Scene&) { w.create_object("Manager").add_component<Manager>(Survives::WithItsScene); }},
         {"Other", [](engine::World&, engine::Scene&) {}}});
    ASSERT_TRUE(Manager::instance);
    EXPECT_FALSE(Manager::instance->game_object().scene()->is_persistent());
    world->load_scene("Other");
    world.frames(1);
    EXPECT_FALSE(Manager::instance) << "it went with its scene";
}

}  // namespace
