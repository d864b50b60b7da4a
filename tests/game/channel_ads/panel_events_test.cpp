// The channel framework's panels in the trace: the reminder canvas's tip and pause panels, the
// entry canvas's pause panel, the menu's timed reminder and the ad-loading overlay each show and
// hide once per showing, with what the showing carries, and a tip that replaces another shows as
// the one hidden and the other shown.

#include <string>
#include <vector>

#include "channel_fixture.h"
#include "game/ad_networks/ad_calling.h"
#include "game/ad_networks/ads_main_manager_controller.h"
#include "game/channel_ads/ad_load_warning.h"
#include "game/channel_ads/tip_timer.h"
#include "game/channel_ads/widget_names.h"
#include "game/channel_ads/zelk_canvas_controller.h"
#include "game/channel_ads/zelk_pause_panel_controller.h"
#include "game/channel_ads/zelk_pause_panel_manager.h"
#include "scene_files.h"
#include "trace_lines.h"

namespace {

using Strings = std::vector<std::string>;
namespace names = channel_ads::widget_names;

// The trace quotes the reminder's full text, so a change to the wording shown in the game must be
// made here too.
const std::string kReminder = "健康游戏提醒：请合理安排游戏时间。";

class PanelEventsTest : public channel_test::ChannelFixture {
protected:
    explicit PanelEventsTest(engine::WorldConfig config = {}) : ChannelFixture(config) {}
    // Keeps only the Ui lines of the whole trace. The tests do not clear it in between, so each
    // later expectation repeats the earlier lines and adds the new ones.
    Strings ui() const { return wf_test::trace_lines(tw.trace(), engine::TraceKind::Ui); }
};

class ReminderCanvasEvents : public PanelEventsTest {
protected:
    void SetUp() override {
        tw.launch({{"Main", [this](engine::World& w, engine::Scene&) {
                        // The component belongs to the world; the pointer is filled in while the
                        // scene is built, so tests may use it once SetUp has launched.
                        manager = &wf_test::scene_component<channel_ads::Zelk_PausePanelManager>(
                            w, "Entry", "/Zelk_PausePanelManager");
                        manager->定时提示 = true;
                    }}});
        tw.frames(1);
    }
    channel_ads::Zelk_PausePanelManager* manager = nullptr;
};

TEST_F(ReminderCanvasEvents, TheTimedReminderThenItsPausePanelEachShowAndHideOnce) {
    EXPECT_EQ(ui(), Strings{}) << "both panels start hidden, and their hiding at the start is no event";
    // The first reminder is due at 45 s and the next at 75 s, so 46 s holds exactly one.
    tw.seconds(46);
    EXPECT_EQ(ui(), Strings{"reminder shown \"" + kReminder + "\""});
    press(names::TipConfirmButton);
    // The continue button ignores presses until its lock has run out; without this wait the press
    // would do nothing and "pause hidden" would be missing.
    tw.seconds(channel_ads::Zelk_PausePanelController::kButtonLockSeconds + 0.1);
    press(names::PauseContinueButton);
    EXPECT_EQ(ui(),
              (Strings{"reminder shown \"" + kReminder + "\"", "reminder hidden", "pause shown", "pause hidden"}));
}

TEST_F(ReminderCanvasEvents, ATipThatReplacesAnotherHidesItAndTheSameTipAgainIsNoEvent) {
    // The first call shows the tip, the second has the same text and adds no line, and the third
    // gives a hidden and shown pair. The reminder then replaces the tip in the same way, which
    // makes five lines.
    manager->ShowTip(std::string("第一"));
    manager->ShowTip(std::string("第一"));
    manager->ShowTip(std::string("第二"));
    tw.seconds(46);  // the timed reminder comes over the tip
    EXPECT_EQ(ui(), (Strings{"tip shown \"第一\"", "tip hidden", "tip shown \"第二\"", "tip hidden",
                             "reminder shown \"" + kReminder + "\""}));
}

TEST_F(ReminderCanvasEvents, ATipWithCallbackIsATipWithItsText) {
    engine::GameObject& waiting = world().create_object("Waiting");
    // The waiting object has no component with an OnTipDone method; that does not matter, as the
    // tip is not confirmed here and only its showing is checked.
    manager->ShowTip(waiting, "OnTipDone", "1", "等一下");
    EXPECT_EQ(ui(), Strings{"tip shown \"等一下\""});
}

TEST_F(PanelEventsTest, TheEntryCanvasPausePanelShowsItsLineAndHidesByItsButton) {
    tw.launch({{"Entry", [](engine::World& w, engine::Scene&) { wf_test::scene_object(w, "Entry", "/Zelk_Canvas"); }},
               {"MainMenu", [](engine::World& w, engine::Scene&) { w.create_object("MainMenuMarker"); }}});
    tw.frames(1);
    press("StartButton");
    tw.seconds(2.2);
    // The line carries the text the panel was shown with, so the replacement below can be told
    // from the first showing.
    EXPECT_EQ(ui(), Strings{"pause_info shown \"进入游戏\""});
    // Another line while it is up replaces the first.
    channel_ads::Zelk_CanvasController::ShowPausePanel.raise("继续游戏");
    // Pressed with no wait: unlike the reminder canvas's continue button, this one is expected to
    // hide its panel at once.
    press("PauseCloseButton");
    EXPECT_EQ(ui(), (Strings{"pause_info shown \"进入游戏\"", "pause_info hidden", "pause_info shown \"继续游戏\"",
                             "pause_info hidden"}));
}

TEST_F(PanelEventsTest, TheMenusTimedReminderShowsOnceUntilConfirmed) {
    channel_ads::TipTimer* timer = nullptr;
    tw.launch({{"Main", [&timer](engine::World& w, engine::Scene&) {
                    engine::GameObject& canvas = wf_test::screen_canvas(w, "TipCanvas");
                    timer = &wf_test::scene_component<channel_ads::TipTimer>(
                        w, "MainMenu", "/MainMenuCanvas/Zelk_TipTimer", &canvas.transform());
                }}});
    tw.frames(1);
    tw.seconds(112);  // the tips of 60 s and 108 s, neither confirmed: up all along
    // Two tips fell due but there is one line, since the panel did not go down between them and
    // the second tip changed nothing on screen.
    EXPECT_EQ(ui(), Strings{"menu_reminder shown"});
    press(names::TipTimerConfirmButton);
    EXPECT_EQ(ui(), (Strings{"menu_reminder shown", "menu_reminder hidden"}));
}

engine::WorldConfig shipped_assets() {
    engine::WorldConfig config;
    // The two string literals are joined at compile time, so WF_SOURCE_DIR has to be a quoted
    // literal.
    config.assets_folder = WF_SOURCE_DIR "/assets";
    return config;
}

class AdLoadingEvents : public PanelEventsTest {
protected:
    // The assets folder goes in through the constructor because the fixture takes its world
    // configuration there, before SetUp runs.
    AdLoadingEvents() : PanelEventsTest(shipped_assets()) {}
    void SetUp() override {
        tw.launch({{"Menu",
                    [](engine::World& w, engine::Scene&) {
                        engine::GameObject& go = w.create_object(ad_networks::AdsMainManagerController::ObjectName);
                        go.add_component<ad_networks::AdsMainManagerController>();
                        go.add_component<ad_networks::AdCallingHelper>();
                    }},
                   {"Other", [](engine::World&, engine::Scene&) {}}});
        tw.frames(1);
    }
};

TEST_F(AdLoadingEvents, TheOverlayShowsWithItsPlacementAndHidesWhenItsTimeIsUp) {
    channel_ads::AdLoadWarning* warning = channel_ads::AdLoadWarning::Instance();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(ui(), Strings{}) << "made, but not yet shown by a request";
    // Asked twice for the same kind while the overlay is up: the second request must not add
    // another shown line.
    warning->CallAdWarning(ad_networks::AdType::EXIT);
    warning->CallAdWarning(ad_networks::AdType::EXIT);
    // Long enough for the overlay's own time to run out, so it hides without any further call.
    tw.seconds(1.6);
    EXPECT_EQ(ui(), (Strings{"ad_loading shown \"EXIT\"", "ad_loading hidden"}));
}

TEST_F(AdLoadingEvents, ARequestOfAnotherKindShowsItAgainAndTheSceneChangeHidesIt) {
    channel_ads::AdLoadWarning* warning = channel_ads::AdLoadWarning::Instance();
    ASSERT_NE(warning, nullptr);
    // GP follows SELECTION while the overlay is still up, so the trace has to show a hide between
    // the two placements.
    warning->CallAdWarning(ad_networks::AdType::SELECTION);
    warning->CallAdWarning(ad_networks::AdType::GP);
    world().load_scene("Other");
    // Only two frames pass, far fewer than the 1.6 s the previous test waits, so the last hidden
    // line is put down to the scene change and not to the overlay's time.
    tw.frames(2);
    EXPECT_EQ(ui(), (Strings{"ad_loading shown \"SELECTION\"", "ad_loading hidden", "ad_loading shown \"GP\"",
                             "ad_loading hidden"}));
}

}  // namespace
