// The entry canvas: the start button loads build index 1 behind the loading bar, the bar stays up
// for at least two seconds of real time (the game frozen meanwhile), then the pause panel shows
// "进入游戏" and the paired ads are requested. The canvas survives; a second copy destroys itself.

#include <string>
#include <vector>

#include "channel_fixture.h"
#include "engine/ui/canvas.h"
#include "game/channel_ads/show_ad_manager.h"
#include "game/channel_ads/zelk_canvas_controller.h"
#include "scene_files.h"

namespace {

using channel_ads::Zelk_CanvasController;
using Strings = std::vector<std::string>;

engine::WorldConfig config_with_load_frames(int frames) {
    engine::WorldConfig config;
    config.async_load_frames = frames;
    return config;
}

std::vector<engine::SceneEntry> entry_and_menu() {
    return {{"Entry", [](engine::World& w, engine::Scene&) { wf_test::scene_object(w, "Entry", "/Zelk_Canvas"); }},
            {"MainMenu", [](engine::World& w, engine::Scene&) { w.create_object("MainMenuMarker"); }}};
}

class EntryCanvasTest : public channel_test::ChannelFixture {
protected:
    explicit EntryCanvasTest(engine::WorldConfig config = config_with_load_frames(0)) : ChannelFixture(config) {}

    void SetUp() override {
        tw.launch(entry_and_menu());
        tw.frames(1);  // the canvas's first frame
        canvas = Zelk_CanvasController::instance.get();
        ASSERT_NE(canvas, nullptr);
    }

    bool shown(const engine::Ref<engine::GameObject>& panel) const { return panel->active_self(); }
    double time_scale() { return world().time().time_scale(); }

    Zelk_CanvasController* canvas = nullptr;
};

TEST_F(EntryCanvasTest, FirstFrameShowsTheHomePanelOnly) {
    EXPECT_TRUE(shown(canvas->HomePanel));
    EXPECT_FALSE(shown(canvas->LoadingPanel));
    EXPECT_FALSE(shown(canvas->PausePanel));
    EXPECT_FALSE(canvas->LoadingSlider->interactable());
    EXPECT_TRUE(canvas->game_object().scene()->is_persistent());
    EXPECT_EQ(Zelk_CanvasController::ALL_Zelk_Panel_Close.subscriber_count(), 1u);
    EXPECT_EQ(Zelk_CanvasController::ShowPausePanel.subscriber_count(), 1u);
    EXPECT_TRUE(host_calls().empty());
}

TEST_F(EntryCanvasTest, EditorSetUpNamesTheCanvasAndPutsItOnTop) {
    EXPECT_EQ(canvas->game_object().name(), "Zelk_Canvas");
    // The set-up puts a canvas it is attached to on top of every other...
    engine::GameObject& bare = world().create_ui_object("AnyCanvas");
    bare.add_component<Zelk_CanvasController>().editor_setup();
    EXPECT_EQ(bare.name(), "Zelk_Canvas");
    EXPECT_EQ(bare.get_component<engine::Canvas>()->sorting_order(), 32767);
    // ...and the entry scene's file puts the entry canvas under the reminder canvas, which
    // must show over it: two canvases that can meet never share an order.
    const int entry = canvas->game_object().get_component<engine::Canvas>()->sorting_order();
    EXPECT_LT(entry, 32767);
    EXPECT_GT(entry, 30000);  // over the house full screen
}

TEST_F(EntryCanvasTest, AQuickLoadStillKeepsTheLoadingPanelUpForTwoRealSeconds) {
    const double pressed_at = world().time().realtime_since_startup() + world().time().frame_step();
    press("StartButton");
    EXPECT_FALSE(shown(canvas->HomePanel));
    EXPECT_TRUE(shown(canvas->LoadingPanel));

    // The load finishes in the next frame; the game freezes behind the loading bar.
    tw.frames(1);
    ASSERT_NE(canvas->async, nullptr);
    EXPECT_TRUE(canvas->async->is_done());
    EXPECT_NE(world().find("MainMenuMarker"), nullptr);
    EXPECT_EQ(world().active_scene()->name(), "MainMenu");
    EXPECT_EQ(time_scale(), 0);
    const double frozen_game_time = world().time().time();

    // Game time stands still at 0, so only a real-time wait can end.
    tw.seconds(1.9);
    EXPECT_EQ(time_scale(), 0);
    EXPECT_TRUE(shown(canvas->LoadingPanel));
    EXPECT_TRUE(host_calls().empty());

    tw.seconds(0.2);
    EXPECT_EQ(time_scale(), 1);
    EXPECT_FALSE(shown(canvas->HomePanel));
    EXPECT_FALSE(shown(canvas->LoadingPanel));
    EXPECT_TRUE(shown(canvas->PausePanel));
    EXPECT_EQ(canvas->_infoText->text(), "进入游戏");
    EXPECT_EQ(host_calls(), (Strings{"ShowOPPO", "ShowVIVO"}));

    const auto calls = host_call_events();
    EXPECT_GE(calls[0].real_time - pressed_at, 2.0 - 1e-9);
    EXPECT_NEAR(calls[0].game_time, frozen_game_time, 1e-9);
    std::vector<std::string> scales;
    for (const auto& e : tw.events(engine::TraceKind::TimeScale)) scales.push_back(e.name);
    EXPECT_EQ(scales, (Strings{"0", "1"}));
    // The canvas lives on in the new scene.
    EXPECT_EQ(Zelk_CanvasController::instance.get(), canvas);
}

TEST_F(EntryCanvasTest, ASecondCanvasDestroysItselfButStillClosesThePanels) {
    press("StartButton");
    tw.seconds(2.5);
    ASSERT_TRUE(shown(canvas->PausePanel));
    tw.clear_trace();

    // The entry scene again: its canvas meets a live instance in its first frame.
    world().load_scene("Entry");
    tw.frames(1);  // the load happens at the end of this frame
    std::vector<Zelk_CanvasController*> canvases =
        world().find_objects_of_type<Zelk_CanvasController>(engine::IncludeInactive::Yes);
    ASSERT_EQ(canvases.size(), 2u);
    tw.frames(1);  // the copy's first frame

    EXPECT_FALSE(shown(canvas->PausePanel));
    EXPECT_EQ(world().find_objects_of_type<Zelk_CanvasController>(engine::IncludeInactive::Yes).size(), 1u);
    EXPECT_EQ(Zelk_CanvasController::instance.get(), canvas);
    EXPECT_EQ(Zelk_CanvasController::ALL_Zelk_Panel_Close.subscriber_count(), 1u);
    EXPECT_EQ(Zelk_CanvasController::ShowPausePanel.subscriber_count(), 1u);

    // Only the survivor answers the event now.
    Zelk_CanvasController::ShowPausePanel.raise("继续游戏");
    EXPECT_EQ(host_calls(), (Strings{"ShowOPPO", "ShowVIVO"}));
    EXPECT_TRUE(shown(canvas->PausePanel));
    EXPECT_EQ(canvas->_infoText->text(), "继续游戏");
}

class SlowLoadTest : public EntryCanvasTest {
protected:
    SlowLoadTest() : EntryCanvasTest(config_with_load_frames(3)) {}
    std::vector<float> slider_per_frame(int frames) {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            out.push_back(canvas->LoadingSlider->value());
            tw.frames(1);
        }
        return out;
    }
};

TEST_F(SlowLoadTest, TheSliderFollowsTheLoadProgress) {
    press("StartButton");
    const std::vector<float> values = slider_per_frame(4);
    ASSERT_EQ(values.size(), 4u);
    EXPECT_FLOAT_EQ(values[0], 0.0f);
    EXPECT_FLOAT_EQ(values[1], 0.225f);
    EXPECT_FLOAT_EQ(values[2], 0.45f);
    EXPECT_FLOAT_EQ(values[3], 0.675f);
    EXPECT_TRUE(canvas->async->is_done());
    EXPECT_EQ(time_scale(), 0);
}

TEST_F(SlowLoadTest, ProgressOfNinetyPercentShowsAsAFullBar) {
    press("StartButton");
    // Hold the activation back: the load stops at 0.9.
    canvas->async->allow_scene_activation = false;
    tw.frames(5);
    EXPECT_FLOAT_EQ(canvas->async->progress(), 0.9f);
    EXPECT_FLOAT_EQ(canvas->progressValue, 1.0f);
    EXPECT_FLOAT_EQ(canvas->LoadingSlider->value(), 1.0f);
    EXPECT_FALSE(canvas->async->is_done());

    canvas->async->allow_scene_activation = true;
    tw.frames(1);
    EXPECT_TRUE(canvas->async->is_done());
    tw.seconds(2.1);
    EXPECT_TRUE(shown(canvas->PausePanel));
    EXPECT_EQ(host_calls(), (Strings{"ShowOPPO", "ShowVIVO"}));
}

TEST_F(SlowLoadTest, ALoadLongerThanTheMinimumDoesNotFreezeTheGame) {
    canvas->MINI_LOADING_TIME = 0.01f;
    press("StartButton");
    tw.frames(5);
    EXPECT_TRUE(shown(canvas->PausePanel));
    EXPECT_TRUE(tw.events(engine::TraceKind::TimeScale).empty());
    EXPECT_EQ(host_calls(), (Strings{"ShowOPPO", "ShowVIVO"}));
}

// A canvas whose scene did not set its panels and widgets names what is missing and still runs
// its flow: the first frame, the events and the load.
class BareCanvasTest : public channel_test::ChannelFixture {
protected:
    BareCanvasTest() : ChannelFixture(config_with_load_frames(0)) {}
};

TEST_F(BareCanvasTest, MissingSceneFieldsAreLoggedNotCrashedOn) {
    std::vector<engine::SceneEntry> scenes = entry_and_menu();
    scenes[0].build = [](engine::World& w, engine::Scene&) {
        w.create_ui_object("Canvas").add_component<Zelk_CanvasController>();
    };
    tw.launch(scenes);
    tw.frames(1);
    Zelk_CanvasController* canvas = Zelk_CanvasController::instance.get();
    ASSERT_NE(canvas, nullptr);
    for (const char* field : {"LoadingSlider", "StartButton", "HomePanel", "LoadingPanel", "PausePanel"})
        EXPECT_TRUE(tw.logged(std::string("Zelk_CanvasController: ") + field + " is not set")) << field;

    Zelk_CanvasController::ShowPausePanel.raise("继续游戏");
    EXPECT_TRUE(tw.logged("Zelk_CanvasController: _infoText is not set"));
    EXPECT_EQ(host_calls(), (Strings{"ShowOPPO", "ShowVIVO"}));

    tw.clear_trace();
    canvas->StartGame();
    tw.seconds(2.5);
    EXPECT_EQ(world().active_scene()->name(), "MainMenu");
    EXPECT_EQ(host_calls(), (Strings{"ShowOPPO", "ShowVIVO"}));
}

// With the shipped button list and the detector in the entry scene, the start button is a no-ad
// button: the whole start flow makes only the paired requests.
class EntryWithDetectorTest : public channel_test::ChannelFixture {
protected:
    static engine::WorldConfig shipped_assets() {
        engine::WorldConfig config = config_with_load_frames(0);
        config.assets_folder = WF_SOURCE_DIR "/assets";
        return config;
    }
    EntryWithDetectorTest() : ChannelFixture(shipped_assets()) {}
};

TEST_F(EntryWithDetectorTest, TheStartFlowMakesOnlyThePairedRequests) {
    std::vector<engine::SceneEntry> scenes = entry_and_menu();
    scenes[0].build = [](engine::World& w, engine::Scene&) {
        wf_test::scene_object(w, "Entry", "/Zelk_Canvas");
        w.create_object("Zelk_ADManager").add_component<channel_ads::ShowADManager>();
    };
    tw.launch(scenes);
    tw.frames(1);
    press("StartButton");
    tw.seconds(2.5);
    EXPECT_EQ(host_calls(), (Strings{"ShowOPPO", "ShowVIVO"}));
    EXPECT_TRUE(Zelk_CanvasController::instance->PausePanel->active_self());

    // The pause panel's own button is in no list: it asks for the anywhere placement, once,
    // although the canvas survived the load and was seen by the wiring of both scenes.
    tw.clear_trace();
    press("PauseCloseButton");
    EXPECT_FALSE(Zelk_CanvasController::instance->PausePanel->active_self());
    EXPECT_EQ(host_calls(), (Strings{"ShowADOnAnyWhere"}));
}

}  // namespace
