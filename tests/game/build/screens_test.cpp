// The game build's screens as the player sees them, each against a golden image: the entry canvas
// at launch, its loading bar half filled, the pause panel over the main menu once it has loaded,
// the main menu and its settings panel, the vehicle screen on a locked vehicle, the level screen
// with a level chosen, the level's loading bar when its spark shows, and a level being driven: the
// phone's screen, the level seen from above under the interface. These screens change whenever their scenes are rebuilt;
// after an intended
// change regenerate the goldens with
//     WF_UPDATE_GOLDENS=1 ctest --test-dir build -R 'Golden$'
// and look at tests/fixtures/screens/game_*.png before committing them.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/settings_store.h"
#include "engine/ui/screenshot.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_input.h"
#include "game/build/launch.h"
#include "game/build/scene_list.h"
#include "game/channel_ads/zelk_canvas_controller.h"
#include "game/shared/scene_names.h"
#include "golden_image.h"
#include "kit/vehicle/car_controller.h"
#include "kit/vehicle/player_car.h"
#include "runner/pictures/top_down_view.h"
#include "scene_objects.h"
#include "test_world.h"

namespace {

class GameScreens : public ::testing::Test {
protected:
    GameScreens() {
        game::LaunchOptions options;
        options.data_folder = folder.path();
        launch = game::launch(options);
        // A small phone screen keeps the goldens small; the canvases scale to it.
        world().screen().set_size(640, 360);
        world().step_frame();
    }

    engine::World& world() { return *launch.world; }

    engine::GameObject& object(const std::string& name) { return wf_test::object_named(world(), name); }

    void press(const std::string& name) { wf_test::press_in_next_frame(world(), object(name)); }

    void step() { world().step_frame(); }

    // From the entry canvas into the main menu, with the entry animation over.
    void enter_menu() {
        press("StartButton");
        run_until([&] { return object("InfoText").get_component<engine::Text>()->text() == "进入游戏"; });
        press("PauseCloseButton");
        ASSERT_FALSE(object("PausePanel").active_in_hierarchy());
        for (int frame = 0; frame < 2 * 60; ++frame) step();
    }

    // Runs frames until `done` holds, at most a minute of the launch's time.
    void run_until(const std::function<bool()>& done) { ASSERT_TRUE(wf_test::run_frames_until(world(), done, 3600)); }

    engine::Raster shot() {
        static engine::ScreenRenderer renderer;
        return renderer.render(world());
    }

    wf_test::TemporaryFolder folder;
    game::Launch launch;
};

TEST_F(GameScreens, TheEntryCanvasAtLaunchMatchesItsGolden) {
    wf_test::expect_matches_golden(shot(), "game_entry_canvas");
}

TEST_F(GameScreens, AHalfFilledLoadingBarMatchesItsGolden) {
    press("StartButton");
    ASSERT_TRUE(object("LoadingPanel").active_in_hierarchy());
    // The bar follows the load's progress; it is held at half for the picture.
    object("LoadingSlider").get_component<engine::Slider>()->set_value_without_notify(0.5f);
    wf_test::expect_matches_golden(shot(), "game_loading_half");
}

TEST_F(GameScreens, ThePausePanelOverTheMainMenuMatchesItsGolden) {
    press("StartButton");
    run_until([&] { return object("InfoText").get_component<engine::Text>()->text() == "进入游戏"; });
    ASSERT_EQ(world().active_scene()->name(), shared::scenes::MainMenu);
    ASSERT_TRUE(object("PausePanel").active_in_hierarchy());
    wf_test::expect_matches_golden(shot(), "game_pause_over_menu");
}

TEST_F(GameScreens, TheMainMenuMatchesItsGolden) {
    enter_menu();
    wf_test::expect_matches_golden(shot(), "game_main_menu");
}

TEST_F(GameScreens, TheSettingsPanelOverTheMenuMatchesItsGolden) {
    enter_menu();
    press("SettingsButton");
    ASSERT_TRUE(object("SETTIGS").active_in_hierarchy());
    step();  // the music controls read the stored volume at their first frame
    wf_test::expect_matches_golden(shot(), "game_menu_settings");
}

TEST_F(GameScreens, TheVehicleScreenOnALockedVehicleMatchesItsGolden) {
    enter_menu();
    press("PlayButton");
    step();
    press("NextVehicleButton");
    step();
    ASSERT_TRUE(object("BuyButton").active_in_hierarchy());
    wf_test::expect_matches_golden(shot(), "game_vehicle_locked");
}

TEST_F(GameScreens, TheLevelScreenWithTheFirstLevelChosenMatchesItsGolden) {
    enter_menu();
    press("PlayButton");
    step();
    press("VehiclePlayButton");
    step();
    // The first page has slid in: 2 s of delay, five buttons 0.01 s apart, 0.5 s each.
    for (int frame = 0; frame < 3 * 60; ++frame) step();
    press("Level1");
    ASSERT_TRUE(object("LevelPlayButton").active_in_hierarchy());
    wf_test::expect_matches_golden(shot(), "game_level_selection");
}

TEST_F(GameScreens, TheLevelLoadingBarAtItsSparkMatchesItsGolden) {
    enter_menu();
    press("PlayButton");
    step();
    press("VehiclePlayButton");
    step();
    press("Level1");
    press("LevelPlayButton");
    run_until([&] { return object("Spark").active_in_hierarchy(); });
    for (int frame = 0; frame < 5; ++frame) step();
    wf_test::expect_matches_golden(shot(), "game_level_loading");
}

TEST_F(GameScreens, ALevelBeingDrivenWithItsTopDownViewMatchesItsGolden) {
    world().settings().set_int("Level", 0);
    // Straight into the level, the entry canvas's panels closed as its start would close them.
    channel_ads::Zelk_CanvasController::ALL_Zelk_Panel_Close.raise();
    world().load_scene(shared::scenes::GamePlay);
    step();
    step();
    press("MissionStartButton");
    // Two seconds at full throttle from the start: the car has left its spawn point.
    ASSERT_TRUE(runner::level_running(world()));
    kit::vehicle::player_car(world())->hold_input({.throttle = 1});
    for (int frame = 0; frame < 2 * 60; ++frame) step();
    static engine::ScreenRenderer renderer;
    wf_test::expect_matches_golden(runner::screen_with_level(world(), renderer), "game_level_with_view");
}

}  // namespace
