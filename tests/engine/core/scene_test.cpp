// Scenes and scene loads: synchronous loads at the end of the frame, single and additive loads,
// the persistent scene, asynchronous loads and unloads, the active scene, the scene-loaded
// event, and the lookups that span the loaded scenes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "test_world.h"

namespace {

using engine::AsyncOperation;
using engine::GameObject;
using engine::LoadSceneMode;
using engine::Ref;
using engine::Scene;
using engine::SceneEntry;
using engine::TraceKind;
using engine::World;
using testing::ElementsAre;
using testing::IsEmpty;
using wf_test::CallLog;
using wf_test::calls_of;
using wf_test::Recorder;
using wf_test::TestWorld;

// Three scenes, each one object "<Scene>Object" with a recorder labelled with the scene name.
class SceneTest : public testing::Test {
protected:
    // The builder copies name instead of holding a reference: it runs when the world builds the
    // scene, and for Second and Third that is long after this call has returned and its argument
    // is gone. It also captures this, so every scene writes to the fixture's one log and the order
    // of calls across scenes can be checked.
    SceneEntry simple_scene(const std::string& name) {
        return SceneEntry{name, [this, name](World& w, Scene&) {
                              // With the scene name as label an entry reads "First.awake", which
                              // lets calls_of(log, "First.") pick out one scene's calls.
                              w.create_object(name + "Object").add_component<Recorder>(log, name);
                          }};
    }
    // The position in this list is the build index: First is 0, Second 1 and Third 2. Tests that
    // load by number rely on it, such as load_scene(2) for Third.
    void launch() { world.launch({simple_scene("First"), simple_scene("Second"), simple_scene("Third")}); }
    // Names are copied out as strings, so a result holds no pointer to a scene that a later frame
    // may unload.
    std::vector<std::string> loaded_names() {
        std::vector<std::string> out;
        for (Scene* s : world->loaded_scenes()) out.push_back(s->name());
        return out;
    }
    // Filters the trace down to scene events, in the order they happened. A load event carries the
    // build index as its first argument and the mode as its second, so args.at(1) turns the launch
    // into "load First single". An unload adds only the scene's name.
    std::vector<std::string> scene_trace() {
        std::vector<std::string> out;
        for (const auto& e : world.trace())
            if (e.kind == TraceKind::SceneLoad)
                out.push_back("load " + e.name + " " + e.args.at(1));
            else if (e.kind == TraceKind::SceneUnload)
                out.push_back("unload " + e.name);
        return out;
    }

    // Keep log above world. Members are destroyed in reverse order, so the world goes first, and
    // recorders that still write on_destroy while it ends find the log alive.
    CallLog log;
    TestWorld world;
};

TEST_F(SceneTest, LaunchLoadsBuildIndexZeroAtOnce) {
    launch();
    // No frame has run since launch(), so the first scene must have been loaded inside the call
    // itself. The assertion ends the test here on null, before the lines below dereference the
    // pointer.
    ASSERT_NE(world->active_scene(), nullptr);
    EXPECT_EQ(world->active_scene()->name(), "First");
    EXPECT_EQ(world->active_scene()->build_index(), 0);
    EXPECT_EQ(world->scene_count_in_build_settings(), 3);
    EXPECT_THAT(scene_trace(), ElementsAre("load First single"));
}

TEST_F(SceneTest, SynchronousLoadTakesEffectAtTheEndOfTheFrame) {
    launch();
    std::string active_later_in_frame;
    GameObject* first_object = world->find("FirstObject");
    // The raw pointer is good only until the frame ends. The Ref turns empty when the object is
    // destroyed, so it can still be asked afterwards.
    Ref<GameObject> first_ref(first_object);
    // The load is asked for in update and the active scene is read in late_update of the same
    // frame. Had the load taken effect at once, the second hook would see "Second" or not run at
    // all.
    first_object->get_component<Recorder>()
        ->on("update", [&](Recorder&) { world->load_scene("Second"); })
        .on("late_update", [&](Recorder&) { active_later_in_frame = world->active_scene()->name(); });
    // Drops what launch() logged for First (editor_setup, awake, on_enable), so the list below
    // begins with the start call of the coming frame.
    log.clear();
    world.frames(1);
    EXPECT_EQ(active_later_in_frame, "First") << "the rest of the frame still runs in the old scene";
    EXPECT_EQ(world->active_scene()->name(), "Second");
    EXPECT_FALSE(first_ref);
    // First is torn down completely before Second is set up. Second.start is absent because the
    // new scene arrives after this frame's start calls; the next frame brings it.
    EXPECT_THAT(log, ElementsAre("First.start", "First.on_disable", "First.on_destroy", "Second.editor_setup",
                                 "Second.awake", "Second.on_enable"));
    EXPECT_THAT(scene_trace(), ElementsAre("load First single", "unload First", "load Second single"));
    world.frames(1);
    EXPECT_THAT(calls_of(log, "Second."),
                ElementsAre("Second.editor_setup", "Second.awake", "Second.on_enable", "Second.start"));
}

TEST_F(SceneTest, PersistentObjectSurvivesASingleLoadWhileTheRestGo) {
    world.launch({SceneEntry{"First",
                             [this](World& w, Scene&) {
                                 // Hooking "awake" after add_component works only because a scene
                                 // under construction holds its awake calls back until the builder
                                 // has returned. Outside a build the component would already have
                                 // been woken by then.
                                 w.create_object("Manager").add_component<Recorder>(log, "M").on(
                                     "awake", [&w](Recorder& r) { w.dont_destroy_on_load(r.game_object()); });
                                 w.create_object("Local").add_component<Recorder>(log, "L");
                             }},
                  simple_scene("Second")});
    // Both handles are taken before the load, one for the object that must survive and one for its
    // neighbour that must go. Without the second, a load that destroyed nothing would pass
    // unnoticed.
    Ref<GameObject> manager(world->find("Manager"));
    Ref<GameObject> local(world->find("Local"));
    ASSERT_TRUE(manager);
    EXPECT_TRUE(manager->scene()->is_persistent());
    EXPECT_EQ(manager->scene()->name(), "DontDestroyOnLoad");
    // This frame gets the start calls out of the way. Otherwise M.start would be logged after the
    // clear, and the check that the manager's log stays empty would fail.
    world.frames(1);
    log.clear();

    world->load_scene("Second");
    world.frames(1);
    EXPECT_TRUE(manager);
    EXPECT_FALSE(local);
    EXPECT_THAT(calls_of(log, "M."), IsEmpty()) << "the survivor is neither destroyed nor created again";
    EXPECT_THAT(loaded_names(), ElementsAre("Second")) << "the persistent scene is not a loaded scene";
    // Every object known to the engine, the persistent one included.
    std::vector<std::string> all;
    // ElementsAre checks order as well as content: the persistent object is listed ahead of the
    // loaded scene's.
    for (GameObject* go : world->all_objects(engine::IncludeInactive::Yes)) all.push_back(go->name());
    EXPECT_THAT(all, ElementsAre("Manager", "SecondObject"));
}

TEST_F(SceneTest, DontDestroyOnLoadRefusesAChildObject) {
    launch();
    // Hanging the object under FirstObject makes it a non-root, the case being refused. The
    // refusal is a log line and no exception, and the child stays in the scene it was in.
    GameObject& child = world->create_object("Child", &world->find("FirstObject")->transform());
    world->dont_destroy_on_load(child);
    EXPECT_FALSE(child.scene()->is_persistent());
    EXPECT_TRUE(world.logged("DontDestroyOnLoad only works for root GameObjects"));
}

TEST_F(SceneTest, AdditiveLoadKeepsTheLoadedScenesAndTheActiveScene) {
    launch();
    world->load_scene("Second", LoadSceneMode::Additive);
    world.frames(1);
    // An additive load adds to the end of the list and leaves the active scene alone, while a
    // single load makes the new scene the active one, as the last part of this test shows.
    EXPECT_THAT(loaded_names(), ElementsAre("First", "Second"));
    EXPECT_EQ(world->active_scene()->name(), "First");
    EXPECT_NE(world->find("FirstObject"), nullptr);
    EXPECT_NE(world->find("SecondObject"), nullptr);
    EXPECT_EQ(world->find("SecondObject")->scene()->name(), "Second");

    // New objects go into the active scene.
    Scene* second = world->get_scene_by_name("Second");
    // The result tells whether the scene was accepted. It is asserted because the next check
    // depends on it: create_object without a parent puts its object into whichever scene is
    // active.
    ASSERT_TRUE(world->set_active_scene(second));
    EXPECT_EQ(world->create_object("Spawned").scene(), second);
    // The persistent scene and null are both refused with false.
    EXPECT_FALSE(world->set_active_scene(&world->persistent_scene()));
    EXPECT_FALSE(world->set_active_scene(nullptr));
    EXPECT_EQ(world->get_scene_by_build_index(1), second);

    // A single load replaces all of them.
    world->load_scene(2);
    world.frames(1);
    EXPECT_THAT(loaded_names(), ElementsAre("Third"));
    EXPECT_EQ(world->active_scene()->name(), "Third");
    EXPECT_THAT(scene_trace(), ElementsAre("load First single", "load Second additive", "unload First", "unload Second",
                                           "load Third single"));
}

TEST_F(SceneTest, SceneLoadedEventComesAfterTheSceneIsAliveAndBeforeItsFirstFrames) {
    launch();
    // The listener is connected as an object pointer plus a member function, so it has to outlive
    // the connection. Declaring it first ensures that, since locals are destroyed in reverse
    // order.
    struct Listener {
        CallLog* log;
        void on_loaded(Scene& scene, LoadSceneMode mode) {
            log->push_back("loaded " + scene.name() + (mode == LoadSceneMode::Single ? " single" : " additive"));
        }
    } listener{&log};
    engine::Connection connection = world->scene_loaded().connect(&listener, &Listener::on_loaded);
    world.frames(1);
    log.clear();
    world->load_scene("Second", LoadSceneMode::Additive);
    // Two frames are needed: the load happens at the end of the first, together with the event,
    // and Second.start comes in the next. That places the event between on_enable and start.
    world.frames(2);
    EXPECT_THAT(log, ElementsAre("Second.editor_setup", "Second.awake", "Second.on_enable", "loaded Second additive",
                                 "Second.start"));
}

TEST_F(SceneTest, AsynchronousLoadReportsProgressAndFinishes) {
    launch();
    world.frames(1);
    std::shared_ptr<AsyncOperation> op = world->load_scene_async("Second");
    ASSERT_TRUE(op);
    int completed = 0;
    engine::Connection connection = op->completed().connect([&completed](AsyncOperation&) { ++completed; });
    std::vector<float> progress;
    // The cap of 20 samples keeps a load that never finishes from hanging the test; the assertion
    // after the loop then reports it. Progress is read after each frame, so the last sample
    // belongs to the frame that finished the load.
    while (!op->is_done() && progress.size() < 20) {
        world.frames(1);
        progress.push_back(op->progress());
        if (!op->is_done()) {
            EXPECT_EQ(world->active_scene()->name(), "First") << "not loaded before it is done";
        }
    }
    ASSERT_TRUE(op->is_done());
    const int frames = world->config().async_load_frames;
    // The load takes async_load_frames frames of waiting and one more to finish. With a setting of
    // 3 there would be four samples: three rising values below 0.9, then 1.0. It is an assertion
    // because the loop below indexes progress up to that count.
    ASSERT_EQ(progress.size(), std::size_t(frames + 1));
    for (int i = 0; i < frames; ++i) {
        EXPECT_LT(progress[i], 0.9f);
        // The first sample has no earlier one to compare with.
        if (i > 0) {
            EXPECT_GT(progress[i], progress[i - 1]);
        }
    }
    EXPECT_EQ(progress.back(), 1.0f);
    // The callback must have fired exactly once, not once per frame.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(world->active_scene()->name(), "Second");
    // An asynchronous load takes effect at the start of a frame: its first frames run in that frame.
    EXPECT_THAT(calls_of(log, "Second."),
                ElementsAre("Second.editor_setup", "Second.awake", "Second.on_enable", "Second.start"));
}

TEST_F(SceneTest, AsynchronousLoadHeldBackStopsAtNinetyPercent) {
    launch();
    std::shared_ptr<AsyncOperation> op = world->load_scene_async(1, LoadSceneMode::Additive);
    // Set before any frame runs, so the load has no chance to activate first.
    op->allow_scene_activation = false;
    world.frames(10);
    EXPECT_FALSE(op->is_done());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    // While held back the scene cannot be looked up by name at all; it is not present in some
    // half-loaded state.
    EXPECT_EQ(world->get_scene_by_name("Second"), nullptr);
    op->allow_scene_activation = true;
    // Once released, a single frame is enough, since the progress before activation was already
    // complete.
    world.frames(1);
    EXPECT_TRUE(op->is_done());
    EXPECT_THAT(loaded_names(), ElementsAre("First", "Second"));
}

TEST_F(SceneTest, AsynchronousUnloadDestroysTheScenesObjects) {
    launch();
    world->load_scene("Second", LoadSceneMode::Additive);
    // The first frame loads Second at its end and the second frame runs its start call. After the
    // clear, only the calls made by the unload can appear in the log.
    world.frames(2);
    Ref<GameObject> second_object(world->find("SecondObject"));
    log.clear();
    std::shared_ptr<AsyncOperation> op = world->unload_scene_async("Second");
    ASSERT_TRUE(op);
    // The call itself destroys nothing; the work is done by the next frame, and only then is the
    // operation done.
    EXPECT_FALSE(op->is_done());
    world.frames(1);
    EXPECT_TRUE(op->is_done());
    EXPECT_FALSE(second_object);
    EXPECT_THAT(log, ElementsAre("Second.on_disable", "Second.on_destroy"));
    EXPECT_THAT(loaded_names(), ElementsAre("First"));
    EXPECT_EQ(world.events(TraceKind::SceneUnload).back().name, "Second");
}

TEST_F(SceneTest, UnknownScenesAreLoggedAndNothingLoads) {
    launch();
    world->load_scene("Nowhere");
    // The valid indices are 0 to 2, so 7 lies past the end, and -1 below is under the start. The
    // synchronous calls report only through the log, while the asynchronous ones also return null
    // in place of an operation.
    world->load_scene(7);
    EXPECT_EQ(world->load_scene_async("Nowhere"), nullptr);
    EXPECT_EQ(world->load_scene_async(-1), nullptr);
    // Second is in the build settings but not loaded, so this is a different failure from an
    // unknown name, with its own log line.
    EXPECT_EQ(world->unload_scene_async("Second"), nullptr) << "not loaded";
    // Gives any load queued by mistake the time to show up in the list of loaded scenes.
    world.frames(2);
    EXPECT_THAT(loaded_names(), ElementsAre("First"));
    EXPECT_TRUE(world.logged("Scene 'Nowhere' couldn't be loaded because it has not been added to the build settings"));
    EXPECT_TRUE(world.logged("Scene with build index 7 couldn't be loaded"));
    EXPECT_TRUE(world.logged("Scene to unload is invalid: Second"));
}

TEST_F(SceneTest, ObjectsMadeByDestroyCallsDuringAnUnloadGoWithTheScene) {
    world.launch(
        {SceneEntry{"First",
                    [this](World& w, Scene&) {
                        // Debris is created while First is already being unloaded. If it were put
                        // into the next scene or left without one, it would outlive the car it
                        // came from.
                        w.create_object("Car").add_component<Recorder>(log, "Car").on("on_destroy", [&w](Recorder&) {
                            w.create_object("Debris");
                        });
                    }},
         simple_scene("Second")});
    world->load_scene("Second");
    world.frames(1);
    // Both lookups are needed: the enumeration includes inactive objects, while find sees only
    // active ones.
    for (GameObject* go : world->all_objects(engine::IncludeInactive::Yes)) EXPECT_NE(go->name(), "Debris");
    EXPECT_EQ(world->find("Debris"), nullptr);
}

TEST_F(SceneTest, TemplateCopiedDuringABuildComesToLifeWithItsScene) {
    // Registered before launch because the scene's builder already instantiates it.
    world->register_template("Crate", [this](World&, GameObject& go) { go.add_component<Recorder>(log, "Crate"); });
    bool crate_found_later = false;
    // Capturing the test's locals by reference is fine here because this builder and the awake
    // hook both run inside launch(), while those locals are alive.
    world.launch({SceneEntry{"First", [&](World& w, Scene&) {
                                 Ref<GameObject> crate = w.instantiate("Crate", {1, 2, 3});
                                 ASSERT_NE(crate, nullptr);
                                 crate->get_component<Recorder>()->on(
                                     "awake", [&](Recorder&) { crate_found_later = w.find("Later") != nullptr; });
                                 // Created after the crate on purpose. The crate's awake can find
                                 // it only if every object of the build exists before the first
                                 // awake runs.
                                 w.create_object("Later").add_component<Recorder>(log, "Later");
                             }}});
    // Shows the two phases of a build: editor_setup comes as each component is added, then awake
    // and on_enable run object by object in creation order.
    EXPECT_THAT(log, ElementsAre("Crate.editor_setup", "Later.editor_setup", "Crate.awake", "Crate.on_enable",
                                 "Later.awake", "Later.on_enable"));
    EXPECT_TRUE(crate_found_later);
    GameObject* crate = world->find("Crate(Clone)");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->scene()->name(), "First");
    // The extra parentheses keep the commas inside the braces from being read as separators of the
    // macro's arguments.
    EXPECT_EQ(crate->transform().position(), (engine::Vector3{1, 2, 3}));
}

TEST_F(SceneTest, InstantiateAtRunTimeCreatesTheCopyAtOnce) {
    launch();
    world->register_template("Crate", [this](World& w, GameObject& go) {
        go.add_component<Recorder>(log, "Crate");
        // The lid is made by the template's own builder as a child of the copy, so each instance
        // gets its own.
        w.create_object("Lid", &go.transform()).add_component<Recorder>(log, "Lid");
    });
    log.clear();
    Ref<GameObject> crate = world->instantiate("Crate");
    ASSERT_NE(crate, nullptr);
    // Even at run time the whole copy is built before any of it wakes: both editor_setup calls
    // come first, then the parent's awake and on_enable, then the child's.
    EXPECT_THAT(log, ElementsAre("Crate.editor_setup", "Lid.editor_setup", "Crate.awake", "Crate.on_enable",
                                 "Lid.awake", "Lid.on_enable"));
    EXPECT_FALSE(world->instantiate("Missing")) << "an empty handle";
    EXPECT_TRUE(world.logged("no template named 'Missing'"));
}

TEST_F(SceneTest, BuilderMayHangObjectsUnderAPersistentOne) {
    world.launch(
        {SceneEntry{"First",
                    [](World& w, Scene&) {
                        // Keeper has no recorder, so the log compared at the end holds the calls
                        // of Attached alone.
                        GameObject& keeper = w.create_object("Keeper");
                        w.dont_destroy_on_load(keeper);
                    }},
         SceneEntry{
             "Second", [this](World& w, Scene&) {
                 // By the time this builder runs, First has been unloaded, so find must also
                 // search the persistent scene. Attached ends up under a parent outside the scene
                 // being built, and must still be woken and started like any root of that scene.
                 w.create_object("Attached", &w.find("Keeper")->transform()).add_component<Recorder>(log, "Attached");
             }}});
    world->load_scene("Second");
    world.frames(2);
    GameObject* attached = world->find("Keeper/Attached");
    ASSERT_NE(attached, nullptr);
    EXPECT_TRUE(attached->active_in_hierarchy());
    EXPECT_THAT(log, ElementsAre("Attached.editor_setup", "Attached.awake", "Attached.on_enable", "Attached.start"));
}

TEST_F(SceneTest, FindSeesOnlyActiveObjectsWhileEnumerationMaySeeAll) {
    launch();
    GameObject& parent = world->create_object("Parent");
    GameObject& child = world->create_object("Child", &parent.transform());
    child.set_tag("Rival");
    GameObject& hidden = world->create_object("Hidden");
    // Hidden is switched off itself, whereas Child will disappear later through its parent. Both
    // ways of being inactive are covered.
    hidden.set_active(false);
    EXPECT_EQ(world->find("Child"), &child);
    EXPECT_EQ(world->find("Parent/Child"), &child);
    EXPECT_EQ(world->find_with_tag("Rival"), &child);
    EXPECT_EQ(world->find("Hidden"), nullptr);

    // Child's own flag is not touched; switching off the parent is enough to hide it from lookups
    // by name and by tag.
    parent.set_active(false);
    EXPECT_EQ(world->find("Child"), nullptr) << "inactive in hierarchy";
    EXPECT_EQ(world->find_with_tag("Rival"), nullptr);

    auto names = [&](engine::IncludeInactive inactive) {
        std::vector<std::string> out;
        for (GameObject* go : world->all_objects(inactive)) out.push_back(go->name());
        return out;
    };
    EXPECT_THAT(names(engine::IncludeInactive::No), ElementsAre("FirstObject"));
    // Inactive objects keep their place in the list, with a child right after its parent.
    EXPECT_THAT(names(engine::IncludeInactive::Yes), ElementsAre("FirstObject", "Parent", "Child", "Hidden"));
    EXPECT_EQ(world->find_object_of_type<Recorder>(), world->find("FirstObject")->get_component<Recorder>());
}

// destroy() queues an object for the end of the frame; when something frees it earlier in that
// frame (a single load unloading its scene, a destroy call during an unload), the end-of-frame
// flush must not touch it again, and the scene loaded in its place keeps every object.
TEST_F(SceneTest, ObjectQueuedForDestructionAndUnloadedByASingleLoadGoesOnce) {
    launch();
    // The object is now in the destroy queue but still alive, and the load queued next will unload
    // its scene in the same frame.
    world->destroy(*world->find("FirstObject"));
    world->load_scene("Second");
    world.frames(1);
    // One on_disable and one on_destroy, although two causes met. There is no First.start either:
    // the object was queued before its first frame.
    EXPECT_THAT(calls_of(log, "First."), ElementsAre("First.editor_setup", "First.awake", "First.on_enable",
                                                     "First.on_disable", "First.on_destroy"));
    EXPECT_NE(world->find("SecondObject"), nullptr) << "the new scene lost its object";
    EXPECT_THAT(calls_of(log, "Second."), ElementsAre("Second.editor_setup", "Second.awake", "Second.on_enable"));
    // Runs one more end-of-frame flush, which would expose a leftover queue entry hitting the new
    // scene's object.
    world.frames(1);
    EXPECT_NE(world->find("SecondObject"), nullptr);
}

TEST_F(SceneTest, DestroyAskedForDuringAnUnloadIsDoneOnce) {
    world.launch(
        {SceneEntry{"First",
                    [this](World& w, Scene&) {
                        // The car goes first in the unload and asks for the wreck, which
                        // the unload frees right after.
                        w.create_object("Car").add_component<Recorder>(log, "Car").on("on_destroy", [&w](Recorder&) {
                            // The result of find is dereferenced, so the wreck has to be still
                            // findable while the car before it is being destroyed.
                            w.destroy(*w.find("Wreck"));
                        });
                        w.create_object("Wreck").add_component<Recorder>(log, "Wreck");
                    }},
         simple_scene("Second")});
    world.frames(1);
    log.clear();
    world->load_scene("Second");
    world.frames(1);
    EXPECT_THAT(calls_of(log, "Wreck."), ElementsAre("Wreck.on_disable", "Wreck.on_destroy"));
    EXPECT_NE(world->find("SecondObject"), nullptr);
}

TEST(SceneTeardown, TheWorldsEndRightAfterADestroyDestroysOnce) {
    CallLog log;
    {
        // The world lives in its own block so that it ends before the log is checked. No scene is
        // launched; objects can be created without one.
        TestWorld world({}, wf_test::DataFolder::None);
        world->create_object("Car").add_component<Recorder>(log, "Car");
        world.frames(1);
        // Queued with no frame left to carry it out, so the destruction falls to the end of the
        // world at the closing brace, which must not destroy the car once for the queue and again
        // for the scene.
        world->destroy(*world->find("Car"));
    }
    // There is no editor_setup here, because the component was added at run time and not by a
    // scene builder or a template.
    EXPECT_THAT(calls_of(log, "Car."),
                ElementsAre("Car.awake", "Car.on_enable", "Car.start", "Car.on_disable", "Car.on_destroy"));
}

// Destruction takes effect at the end of the frame, for every kind of lookup alike.
TEST_F(SceneTest, LookupsSeeADestroyedObjectUntilTheEndOfItsFrame) {
    launch();
    GameObject& car = world->create_object("Car");
    car.set_tag("Rival");
    world->destroy(car);
    EXPECT_EQ(world->find("Car"), &car);
    EXPECT_EQ(world->find_with_tag("Rival"), &car);
    // The lookup of all tagged objects is included, so the queued car counts there too, and
    // exactly once.
    EXPECT_EQ(world->find_all_with_tag("Rival").size(), 1u);
    world.frames(1);
    EXPECT_EQ(world->find("Car"), nullptr);
    EXPECT_EQ(world->find_with_tag("Rival"), nullptr);
}

}  // namespace
