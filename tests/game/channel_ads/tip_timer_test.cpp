// TipTimer: its tip comes at 60 s and then every 48 s of game time whether or not the last one was
// confirmed; the confirm button waits out a 3-2-1 countdown and then raises the entry canvas's
// pause panel with "继续游戏".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channel_fixture.h"
#include "game/channel_ads/tip_timer.h"
#include "game/channel_ads/widget_names.h"
#include "game/channel_ads/zelk_canvas_controller.h"
#include "scene_files.h"

namespace {

using channel_ads::TipTimer;
using channel_ads::Zelk_CanvasController;

constexpr double kFrame = 1.0 / 60.0;

class TipTimerTest : public channel_test::ChannelFixture {
protected:
    void SetUp() override {
        // Connected before the launch, so a text raised as early as the first frame would be
        // recorded too. The event is static while the lambda captures this, so the connection must
        // not outlive the fixture.
        pause_listener = Zelk_CanvasController::ShowPausePanel.sink().connect(
            [this](std::string text) { pause_texts.push_back(text); });
        tw.launch({{"Main", [this](engine::World& w, engine::Scene&) {
                        engine::GameObject& canvas = wf_test::screen_canvas(w, "TipCanvas");
                        timer = &wf_test::scene_component<TipTimer>(w, "MainMenu", "/MainMenuCanvas/Zelk_TipTimer",
                                                                    &canvas.transform());
                    }}});
        tw.frames(1);
    }

    double game_time() { return world().time().time(); }
    std::string confirm_text() { return timer->Confirm_Text->text(); }

    // Null until the scene builder runs inside launch(), so tests may use it only after SetUp.
    TipTimer* timer = nullptr;
    std::vector<std::string> pause_texts;
    engine::Connection pause_listener;  // ends with the test
};

TEST_F(TipTimerTest, TipComesAt60ThenEvery48SecondsConfirmedOrNot) {
    EXPECT_FALSE(timer->TipPanel->active_self());
    // Each tip restarts the countdown at "3"; none of them is confirmed.
    std::vector<double> shown;
    std::string last = confirm_text();
    // 160 s lies just past the third tip at 156 s and well before a fourth at 204 s, so exactly
    // three are expected.
    while (game_time() < 160) {
        tw.frames(1);
        // The label keeps reading "3" for about a second of frames, so only the change to "3"
        // counts as a new tip.
        if (confirm_text() == "3" && last != "3") shown.push_back(game_time());
        last = confirm_text();
    }
    ASSERT_EQ(shown.size(), 3u);
    const double expected[] = {60, 108, 156};
    // Game time moves in whole frames, so a tip may land slightly off its due time; three frames
    // allow 0.05 s.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(shown[i], expected[i], 3 * kFrame) << i;
    EXPECT_TRUE(timer->TipPanel->active_self());
}

TEST_F(TipTimerTest, ConfirmWaitsForTheCountdownThenShowsThePausePanel) {
    tw.seconds(60);
    ASSERT_TRUE(timer->TipPanel->active_self());
    EXPECT_EQ(confirm_text(), "3");
    press(channel_ads::widget_names::TipTimerConfirmButton);
    EXPECT_TRUE(pause_texts.empty()) << "the button is locked during the countdown";

    tw.seconds(1);
    EXPECT_EQ(confirm_text(), "2");
    tw.seconds(1);
    EXPECT_EQ(confirm_text(), "1");
    tw.seconds(1);
    EXPECT_EQ(confirm_text(), "确认");

    press(channel_ads::widget_names::TipTimerConfirmButton);
    EXPECT_EQ(pause_texts, (std::vector<std::string>{"继续游戏"}));
    EXPECT_FALSE(timer->TipPanel->active_self());
}

TEST_F(TipTimerTest, CountdownStandsStillWhileTheGameIsFrozen) {
    // Half a second of the "3" has passed when time stops. A countdown that ignored the time scale
    // would read "确认" after the next 5 s; here 0.5 s plus the later 3 s makes 3.5 s, just enough
    // to finish.
    tw.seconds(60.5);
    world().set_time_scale(0);
    tw.seconds(5);
    EXPECT_EQ(confirm_text(), "3");
    world().set_time_scale(1);
    tw.seconds(3);
    EXPECT_EQ(confirm_text(), "确认");
}

}  // namespace
