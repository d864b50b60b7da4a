// The small behaviours where the build's scenes place them: the showroom car turns on the vehicle
// screen, and a wreck spawns an explosion that removes itself five seconds later; and the canvases
// of every screen, each with a sorting order of its own.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "game/build/launch.h"
#include "game/shared/scene_names.h"
#include "scene_objects.h"
#include "test_world.h"

namespace {

class SceneBehaviours : public ::testing::Test {
protected:
    SceneBehaviours() {
        game::LaunchOptions options;
        options.data_folder = folder.path();
        launch = game::launch(options);
        world().step_frame();
    }
    engine::World& world() { return *launch.world; }
    int count_named(const std::string& name) {
        int n = 0;
        for (engine::GameObject* go : world().all_objects(engine::IncludeInactive::Yes)) n += go->name() == name;
        return n;
    }

    wf_test::TemporaryFolder folder;
    game::Launch launch;
};

TEST_F(SceneBehaviours, TheShowroomCarTurnsThirtyDegreesASecond) {
    world().load_scene(shared::scenes::vehicleSelection);
    world().step_frame();
    engine::GameObject& chassis =
        wf_test::object_named(world(), "VehicleModel1").transform().find("Chassis")->game_object();
    const float before = chassis.transform().local_euler_angles().y;
    world().run_seconds(1.0);
    float turned = chassis.transform().local_euler_angles().y - before;
    if (turned < 0) turned += 360;
    EXPECT_NEAR(turned, 30.0f, 1.0f);
}

TEST_F(SceneBehaviours, AWreckSpawnsAnExplosionThatGoesFiveSecondsLater) {
    world().load_scene(shared::scenes::GamePlay);
    world().step_frame();
    // The level starts frozen behind its mission panel; the wreck burns in a level being played.
    wf_test::press_in_next_frame(world(), wf_test::object_named(world(), "MissionStartButton"));
    ASSERT_EQ(world().time().time_scale(), 1);
    engine::Ref<engine::GameObject> wreck = world().instantiate("RivalBruiserWreck", {4, 0, 9});
    ASSERT_TRUE(wreck);
    world().step_frame();  // the blast's first frame
    engine::GameObject* blast = wf_test::find_named(world(), "WreckExplosion(Clone)");
    ASSERT_NE(blast, nullptr);
    EXPECT_NEAR(blast->transform().position().x, 4, 1e-4);
    EXPECT_NEAR(blast->transform().position().z, 9, 1e-4);
    EXPECT_EQ(blast->transform().parent(), nullptr);
    world().run_seconds(4.5);
    EXPECT_EQ(count_named("WreckExplosion(Clone)"), 1);
    world().run_seconds(1.0);
    EXPECT_EQ(count_named("WreckExplosion(Clone)"), 0);
    EXPECT_TRUE(wreck) << "the wreck stays";
}

}  // namespace

namespace {

// On every screen each canvas that can be up at once has a sorting order of its own, so which one
// is on top is never left to the order they were made in: in a level the interface over the
// counters, the ad-loading band over both; the entry canvas and the reminder over everything;
// the promotion's GIF scene and house full screen over the menu they are loaded onto.
TEST_F(SceneBehaviours, TheCanvasesOfEveryScreenHaveOrdersOfTheirOwn) {
    struct Screen {
        const char* scene;
        std::vector<const char*> additive;  // scenes loaded over it
        std::vector<const char*> canvases;  // some that must be among them
    };
    const std::vector<Screen> screens = {
        {shared::scenes::Entry, {}, {"Zelk_Canvas", "Zelk_PausePanelManager"}},
        {shared::scenes::MainMenu,
         {shared::scenes::PromotionGif, shared::scenes::HouseFullScreen},
         {"MainMenuCanvas", "Zelk_PausePanelManager"}},
        {shared::scenes::vehicleSelection, {}, {"VehicleSelectionCanvas"}},
        {shared::scenes::LevelSelection, {}, {}},
        {shared::scenes::GamePlay,
         {},
         {"GamePlayCanvas", "HudCanvas", "AdLoadingCanvas", "Zelk_Canvas", "Zelk_PausePanelManager"}},
        {shared::scenes::GameOver, {}, {"GameOverCanvas"}},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.scene);
        if (screen.scene != std::string(shared::scenes::Entry)) world().load_scene(screen.scene);  // launched in it
        world().step_frame();
        for (const char* over : screen.additive) world().load_scene(over, engine::LoadSceneMode::Additive);
        world().step_frame();
        world().step_frame();  // a level's ad placement shows the ad-loading band
        std::map<int, std::string> orders;
        for (engine::GameObject* go : world().all_objects(engine::IncludeInactive::Yes)) {
            const auto* canvas = go->get_component<engine::Canvas>();
            if (!canvas || !canvas->is_root_canvas()) continue;
            const auto [at, fresh] = orders.emplace(canvas->sorting_order(), go->name());
            EXPECT_TRUE(fresh) << go->name() << " shares sorting order " << canvas->sorting_order() << " with "
                               << at->second;
        }
        for (const char* name : screen.canvases) {
            bool found = false;
            for (const auto& [order, canvas] : orders) found = found || canvas == name;
            EXPECT_TRUE(found) << name;
        }
    }
}

}  // namespace
