// The reminder canvas: its timed reminder in game time, the tip and pause panels, and tips with a
// callback to a waiting object, including a waiting object that is gone when the callback is due.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channel_fixture.h"
#include "engine/media/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/channel_ads/widget_names.h"
#include "game/channel_ads/zelk_pause_panel_controller.h"
#include "game/channel_ads/zelk_pause_panel_manager.h"
#include "scene_files.h"

namespace {

using channel_ads::Zelk_PausePanelManager;
namespace names = channel_ads::widget_names;

// The reminder canvas as every first scene carries it, its timed reminder on or off.
Zelk_PausePanelManager& pause_panel_manager(engine::World& world, bool timed_reminder = false) {
    Zelk_PausePanelManager& manager =
        wf_test::scene_component<Zelk_PausePanelManager>(world, "Entry", "/Zelk_PausePanelManager");
    // Written for both values, so the flag stored in the scene file has no say in these tests.
    manager.定时提示 = timed_reminder;
    return manager;
}

// A scene object that asked for a tip with callback and counts the answers it gets.
class TipRequester final : public engine::Behaviour {
public:
    struct Answer {
        std::string value;
        // Taken during the call, because the object carries a temporary name while it waits and
        // gets its own back after delivery; reading the name later would miss that.
        std::string name_at_delivery;
    };
    std::vector<Answer> answers;

    void OnTipDone(std::string value) { answers.push_back({value, game_object().name()}); }

    const engine::MethodTable& methods() const override {
        // The callback is asked for by the string "OnTipDone", and this table ties that string to
        // the member function. It is built once and shared by all instances.
        static const auto table = engine::MethodTable::of<TipRequester>({{"OnTipDone", &TipRequester::OnTipDone}});
        return table;
    }
};

class PausePanelTest : public channel_test::ChannelFixture {
protected:
    void launch(bool timed_reminder, bool with_requester = true) {
        tw.launch({{"Main", [this, timed_reminder, with_requester](engine::World& w, engine::Scene&) {
                        // Both pointers are set while the scene is built and refer to components
                        // the world owns, so the helpers below may be used only after launch().
                        manager = &pause_panel_manager(w, timed_reminder);
                        if (with_requester) requester = &w.create_object("Player").add_component<TipRequester>();
                    }}});
        tw.frames(1);
    }

    engine::GameObject& tip_panel() { return *manager->TipPanel; }
    engine::GameObject& pause_panel() { return *manager->PausePanel; }
    std::string tip_text() { return manager->TipPanelText->text(); }
    // Game time stands still at time scale 0 while real time runs on; the tests compare the two
    // clocks to tell which one a delay follows.
    double game_time() { return world().time().time(); }
    double real_time() { return world().time().realtime_since_startup(); }

    // Runs frames until the game time reaches `until`; each time the tip panel comes up it notes
    // the game and real time and closes it again, as a player dismissing it would.
    struct Appearance {
        double game_time, real_time;
        std::string text;
    };
    // The time scale must be above 0 when this is called: with the game frozen, game_time() would
    // not reach `until` and the loop would not end.
    std::vector<Appearance> watch_tips_until(double until) {
        std::vector<Appearance> seen;
        while (game_time() < until) {
            tw.frames(1);
            // Looked at after every frame, so a tip is noted in the frame it comes up, and closing
            // it lets the next one be seen as new.
            if (tip_panel().active_self()) {
                seen.push_back({game_time(), real_time(), tip_text()});
                // Hidden directly and not by the confirm button, so no pause panel follows, the
                // game is not frozen and the reminders keep their times.
                tip_panel().set_active(false);
            }
        }
        return seen;
    }

    // Confirms the tip, waits out the pause panel's lock and presses "继续游戏".
    void confirm_and_continue() {
        press(names::TipConfirmButton);
        // The lock counts real seconds. The pause panel holds game time at 0, so a wait in game
        // time would not finish.
        tw.seconds(channel_ads::Zelk_PausePanelController::kButtonLockSeconds + 0.1);
        press(names::PauseContinueButton);
    }

    Zelk_PausePanelManager* manager = nullptr;
    TipRequester* requester = nullptr;
};

// Length of one frame at 60 frames a second. Times are compared within a few frames because a tip
// can only appear on a frame: 3 * kFrame is 0.05 s.
constexpr double kFrame = 1.0 / 60.0;

TEST_F(PausePanelTest, TimedReminderComesAt45ThenEvery30SecondsOfGameTime) {
    launch(/*timed_reminder=*/true);
    // 110 lies between the third reminder at 105 and a fourth at 135, so exactly three are
    // expected.
    const auto seen = watch_tips_until(110);
    ASSERT_EQ(seen.size(), 3u);
    const double expected[] = {45, 75, 105};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(seen[i].game_time, expected[i], 3 * kFrame) << i;
        EXPECT_EQ(seen[i].text, "健康游戏提醒：请合理安排游戏时间。");
    }
}

TEST_F(PausePanelTest, NoReminderWhileTheGameIsFrozen) {
    launch(/*timed_reminder=*/true);
    // Stops after the reminder at 45 and with 25 s of game time left before the one at 75.
    auto seen = watch_tips_until(50);
    // Frozen for 40 real seconds: the later reminders come 40 real seconds late, on game time.
    world().set_time_scale(0);
    // Game time stays at about 50 while real time goes from 50 to 90, so the reminder due at game
    // time 75 appears at real time 115.
    tw.seconds(40);
    EXPECT_FALSE(tip_panel().active_self());
    world().set_time_scale(1);
    const auto later = watch_tips_until(110);
    seen.insert(seen.end(), later.begin(), later.end());

    ASSERT_EQ(seen.size(), 3u);
    const double game[] = {45, 75, 105};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(seen[i].game_time, game[i], 3 * kFrame) << i;
        // Only the reminder at 45 came before the freeze; the other two carry its 40 s.
        const double shift = i == 0 ? 0 : 40;
        EXPECT_NEAR(seen[i].real_time, game[i] + shift, 3 * kFrame) << i;
    }
}

TEST_F(PausePanelTest, ReminderDueWhileACallbackWaitsIsSkippedAndTheNextStillComes) {
    launch(/*timed_reminder=*/true);
    // Ends 5 s before the first reminder, so the callback tip is already waiting when that
    // reminder falls due.
    watch_tips_until(40);
    manager->ShowTip(requester->game_object(), "OnTipDone", "1", "等一下");
    // Hiding the panel does not answer the callback. With the panel down, a reminder shown at 45 s
    // would be noticed by the watch that follows.
    tip_panel().set_active(false);  // the player leaves the tip up behind something; still pending

    const auto during = watch_tips_until(60);
    EXPECT_TRUE(during.empty()) << "the 45 s reminder shows while a callback waits";

    // Brought back so that its confirm button can be pressed and the callback completed.
    tip_panel().set_active(true);
    confirm_and_continue();
    // Ten frames are about 0.17 s, enough to pass the callback's delay.
    tw.frames(10);  // the callback runs 0.1 s later
    ASSERT_EQ(requester->answers.size(), 1u);

    // The skipped reminder does not shift the schedule: the next is still due at 75, not 30 s
    // after the callback ended. Stopping at 80 leaves out the one at 105.
    const auto after = watch_tips_until(80);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NEAR(after[0].game_time, 75, 3 * kFrame);
    EXPECT_EQ(after[0].text, "健康游戏提醒：请合理安排游戏时间。");
}

TEST_F(PausePanelTest, ConfirmShowsThePausePanelFrozenWithAnImageAndRequestsThePairedAds) {
    tw.launch({{"Main", [this](engine::World& w, engine::Scene&) {
                    manager = &pause_panel_manager(w);
                    auto texture = std::make_shared<engine::Texture2D>(4, 4);
                    // Two separate sprites over one texture, so the check at the end compares
                    // sprite objects and not their pictures.
                    manager->宣传图 = {engine::Sprite::of_whole(texture, {0.5f, 0.5f}, 100),
                                       engine::Sprite::of_whole(texture, {0.5f, 0.5f}, 100)};
                }}});
    tw.frames(1);
    manager->ShowTip(std::string("提示"));
    EXPECT_TRUE(tip_panel().active_self());
    EXPECT_EQ(tip_text(), "提示");
    // Leaves in the trace only the host calls that the confirm press makes.
    tw.clear_trace();

    press(names::TipConfirmButton);
    EXPECT_FALSE(tip_panel().active_self());
    EXPECT_TRUE(pause_panel().active_self());
    EXPECT_EQ(world().time().time_scale(), 0);
    EXPECT_EQ(host_calls(), (std::vector<std::string>{"ShowOPPO", "ShowVIVO"}));
    const auto& sprite = pause_panel().get_component<engine::Image>()->sprite();
    // Either picture may be chosen, so the test accepts both but nothing else, such as an empty
    // image.
    EXPECT_TRUE(sprite == manager->宣传图[0] || sprite == manager->宣传图[1]);
}

TEST_F(PausePanelTest, PauseButtonIgnoresPressesForItsFirstTwoRealSeconds) {
    launch(false);
    manager->ShowTip(std::string("提示"));
    press(names::TipConfirmButton);
    // Real time, since confirming has just frozen game time.
    const double shown_at = real_time();

    // 1.8 s is still inside the two-second lock; the further 0.3 s below brings the total to 2.1
    // s, just past it.
    tw.seconds(1.8);
    press(names::PauseContinueButton);
    EXPECT_TRUE(pause_panel().active_self()) << "pressed " << real_time() - shown_at << " s after it appeared";

    tw.seconds(0.3);
    press(names::PauseContinueButton);
    EXPECT_FALSE(pause_panel().active_self());
    // Continuing also has to restart game time, or the game would stay frozen behind a closed
    // panel.
    EXPECT_EQ(world().time().time_scale(), 1);
}

TEST_F(PausePanelTest, CallbackRenamesTheWaitingObjectAndDeliversItsMessageOnce) {
    launch(false);
    engine::GameObject& player = requester->game_object();
    tw.clear_trace();
    manager->ShowTip(player, "OnTipDone", "42", "领取奖励");

    // The suffix is added as soon as the tip is requested and stays until the answer is delivered.
    EXPECT_EQ(player.name(), "Player_QRTB");
    // The log line gives the old name, then the new name in brackets, then the method, the value
    // and the text.
    EXPECT_EQ(
        log_lines(),
        (std::vector<std::string>{"Player(Player_QRTB)的 OnTipDone 方法调用了弹窗.\n值为：42 ,提示信息为： 领取奖励"}));
    EXPECT_EQ(tip_text(), "领取奖励");

    // Plain tips stay silent while the callback waits.
    manager->ShowTip(std::string("别的提示"));
    EXPECT_EQ(tip_text(), "领取奖励");

    confirm_and_continue();
    // Continue has set the time scale back to 1, but no frame has run since, so the delay has not
    // begun to pass.
    EXPECT_TRUE(requester->answers.empty()) << "the callback waits 0.1 s of game time";
    tw.seconds(0.5);

    ASSERT_EQ(requester->answers.size(), 1u);
    EXPECT_EQ(requester->answers[0].value, "42");
    // Delivery comes first and the name is restored after it, so the receiver still sees the
    // suffix during the call.
    EXPECT_EQ(requester->answers[0].name_at_delivery, "Player_QRTB");
    EXPECT_EQ(player.name(), "Player");
    EXPECT_EQ(count_log("CallBack"), 1);
    // Method, value and original name are joined without separators: "OnTipDone", "42" and
    // "Player".
    EXPECT_EQ(count_log("CallBack：OnTipDone42Player"), 1);
    EXPECT_FALSE(Zelk_PausePanelManager::callback_pending());

    tw.seconds(5);
    // The extra 5 s would bring out a second delivery if the pending callback were not cleared
    // after the first.
    EXPECT_EQ(requester->answers.size(), 1u);
    manager->ShowTip(std::string("之后"));
    EXPECT_EQ(tip_text(), "之后");
}

// Two ways for the waiting object to be out of reach when the callback is due: gone altogether, or
// still there but inactive.
enum class Loss { Destroyed, Deactivated };

class LostCallbackTest : public PausePanelTest, public ::testing::WithParamInterface<Loss> {};

TEST_P(LostCallbackTest, IsLoggedAndDroppedSoLaterTipsStillShow) {
    launch(false);
    engine::GameObject& player = requester->game_object();
    // The reference `player` must not be used after the destroy, so the later check goes through
    // this handle, and only in the case where the object still exists.
    engine::Ref<engine::GameObject> player_ref = player;
    manager->ShowTip(player, "OnTipDone", "7", "领取奖励");
    if (GetParam() == Loss::Destroyed)
        world().destroy(player);
    else
        player.set_active(false);
    tw.frames(1);

    confirm_and_continue();
    tw.seconds(0.5);

    // The object is reported under its suffixed name, the one it had while waiting.
    EXPECT_EQ(count_log("CallBack：找不到等待回调的对象 Player_QRTB"), 1);
    EXPECT_FALSE(Zelk_PausePanelManager::callback_pending());
    // These fields are static, so they are shared by every manager. A value left in them would
    // keep plain tips silent, which the last lines of this test check.
    EXPECT_TRUE(Zelk_PausePanelManager::MethodName->empty());
    EXPECT_TRUE(Zelk_PausePanelManager::CallBackValue->empty());
    EXPECT_FALSE(*Zelk_PausePanelManager::CallBackObject);
    // A lost callback must not leave the game frozen; continue restores the time scale whether or
    // not there is anyone to answer.
    EXPECT_EQ(world().time().time_scale(), 1);
    if (GetParam() == Loss::Deactivated) {
        EXPECT_TRUE(requester->answers.empty());
        EXPECT_EQ(player_ref->name(), "Player_QRTB") << "nothing but the callback fields is restored";
    }

    manager->ShowTip(std::string("之后"));
    EXPECT_TRUE(tip_panel().active_self());
    EXPECT_EQ(tip_text(), "之后");
}

// The last argument names the two runs after their loss instead of by index, so a failure shows
// which case it was.
INSTANTIATE_TEST_SUITE_P(WaitingObject, LostCallbackTest, ::testing::Values(Loss::Destroyed, Loss::Deactivated),
                         [](const auto& info) { return info.param == Loss::Destroyed ? "Destroyed" : "Deactivated"; });

TEST_F(PausePanelTest, DelayedTipCountsItsButtonDownInRealSeconds) {
    launch(false);
    world().set_time_scale(0);  // the countdown must not need game time
    // The tip panel is still hidden at this point, so the search has to include inactive objects
    // to find the button and its caption.
    engine::Button& button = *tip_panel().get_component_in_children<engine::Button>(engine::IncludeInactive::Yes);
    engine::Text& caption = *button.game_object().get_component_in_children<engine::Text>(engine::IncludeInactive::Yes);

    const double t0 = real_time();
    // With a number as second argument the tip holds its button back for that many seconds.
    manager->ShowTip("稍等", 3);
    EXPECT_EQ(tip_text(), "稍等");

    struct Change {
        std::string caption;
        double at;
        bool interactable;
    };
    // The first entry is taken before any frame runs, so the caption must already read "好的(3)" and
    // the button be off when ShowTip returns.
    std::vector<Change> changes{{caption.text(), 0, button.interactable()}};
    // Runs one second past the three-second count, which leaves room for an unwanted fifth caption
    // to turn up and fail the size check.
    while (real_time() < t0 + 4) {
        tw.frames(1);
        if (caption.text() != changes.back().caption)
            changes.push_back({caption.text(), real_time() - t0, button.interactable()});
    }
    ASSERT_EQ(changes.size(), 4u);
    const char* expected[] = {"好的(3)", "好的(2)", "好的(1)", "好的"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(changes[i].caption, expected[i]);
        // Entry i is due i seconds after the call: "好的(2)" at 1 s, "好的(1)" at 2 s and the plain
        // "好的" at 3 s, when the button also becomes usable.
        EXPECT_NEAR(changes[i].at, double(i), 2 * kFrame) << expected[i];
        EXPECT_EQ(changes[i].interactable, i == 3) << expected[i];
    }
}

TEST_F(PausePanelTest, TipMessageByNameShowsItsValueAndStartsNoReminder) {
    launch(/*timed_reminder=*/false);
    // An empty value is a text like any other, not the timed reminder.
    for (const char* value : {"来自主机的提示", ""}) {
        // Addressed by object name and method name, the way a message from outside the scene
        // reaches the manager.
        world().send_message("Zelk_PausePanelManager", "ShowTip", value);
        tw.frames(1);
        EXPECT_TRUE(tip_panel().active_self()) << '"' << value << '"';
        EXPECT_EQ(tip_text(), value);
        // Closed after each value, so the next message has to open the panel itself.
        tip_panel().set_active(false);
    }
    // Reminders would be due at 45 and 75 s, so a timer started by either message would be caught
    // here.
    EXPECT_TRUE(watch_tips_until(100).empty()) << "a message started the timed reminder";
}

TEST_F(PausePanelTest, CallbackReachesAnObjectWithoutAName) {
    launch(false);
    engine::GameObject& player = requester->game_object();
    player.set_name("");
    manager->ShowTip(player, "OnTipDone", "5", "领取奖励");
    // An empty name plus the suffix. The saved original name is then empty too, so an empty saved
    // name cannot be taken to mean that no callback waits.
    EXPECT_EQ(player.name(), "_QRTB");
    EXPECT_TRUE(Zelk_PausePanelManager::callback_pending());
    manager->ShowTip(std::string("别的提示"));
    EXPECT_EQ(tip_text(), "领取奖励") << "plain tips stay silent while it waits";

    confirm_and_continue();
    tw.seconds(0.5);
    ASSERT_EQ(requester->answers.size(), 1u);
    EXPECT_EQ(requester->answers[0].value, "5");
    // The empty name is put back like any other, without the suffix.
    EXPECT_EQ(player.name(), "");
    EXPECT_FALSE(Zelk_PausePanelManager::callback_pending());
}

// Tests run launches one after another in one process; a callback still waiting when a launch
// ends must not silence the tips of the next one.
TEST(PausePanelLaunches, CallbackLeftByAnEndedLaunchDoesNotCarryOver) {
    // Set again by each launch. The first world's manager goes with its world, so this must not be
    // used until the second launch has filled it in.
    Zelk_PausePanelManager* manager = nullptr;
    auto build = [&manager](engine::World& w, engine::Scene&) {
        manager = &pause_panel_manager(w);
        w.create_object("Player").add_component<TipRequester>();
    };
    {
        // Destroyed at the end of this block with its callback unanswered, before the second world
        // is made; the static fields are what could carry over.
        wf_test::TestWorld first;
        first.launch({{"Main", build}});
        first.frames(1);
        manager->ShowTip(*first->find("Player"), "OnTipDone", "1", "领取奖励");
        ASSERT_TRUE(Zelk_PausePanelManager::callback_pending());
    }

    wf_test::TestWorld second;
    second.launch({{"Main", build}});
    second.frames(1);
    EXPECT_FALSE(Zelk_PausePanelManager::callback_pending());
    EXPECT_TRUE(Zelk_PausePanelManager::preCallBackObjectName->empty());
    EXPECT_TRUE(Zelk_PausePanelManager::MethodName->empty());
    // Checks the effect as well as the fields: a plain tip shows only when no callback is pending.
    manager->ShowTip(std::string("新的一局"));
    EXPECT_TRUE(manager->TipPanel->active_self());
    EXPECT_EQ(manager->TipPanelText->text(), "新的一局");
}

TEST(PausePanelBuilding, EditorSetUpBuildsBothPanelsWithTheBlockGeometry) {
    wf_test::TestWorld tw;
    Zelk_PausePanelManager* manager = nullptr;
    tw.launch({{"Main", [&](engine::World& w, engine::Scene&) {
                    engine::GameObject& go = w.create_ui_object("Canvas");
                    go.add_component<engine::Canvas>();
                    // Adding the component to a bare canvas is enough: it renames the object from
                    // "Canvas" and builds both panels, with no scene file involved.
                    manager = &go.add_component<Zelk_PausePanelManager>();
                }}});
    engine::GameObject& root = manager->game_object();
    EXPECT_EQ(root.name(), "Zelk_PausePanelManager");
    EXPECT_EQ(root.get_component<engine::Canvas>()->sorting_order(), 32767);
    const auto* scaler = root.get_component<engine::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->ui_scale_mode(), engine::ScaleMode::ScaleWithScreenSize);
    // The sizes and positions checked below are in units of this reference resolution, not screen
    // pixels.
    EXPECT_EQ(scaler->reference_resolution(), (engine::Vector2{1280, 720}));

    engine::GameObject& tip = *manager->TipPanel;
    EXPECT_EQ(tip.name(), "TipPanel");
    EXPECT_EQ(tip.rect_transform()->size_delta(), (engine::Vector2{800, 600}));
    engine::Text& text = *manager->TipPanelText;
    EXPECT_EQ(text.game_object().name(), "Text");
    // Filler text from the set-up; ShowTip puts the real text in its place.
    EXPECT_EQ(text.text(), "记得修改一下这个的尺寸");
    EXPECT_EQ(text.font_size(), 45);
    EXPECT_EQ(text.color(), engine::Color::black());
    EXPECT_EQ(text.alignment(), engine::TextAnchor::MiddleCenter);
    EXPECT_EQ(text.vertical_overflow(), engine::VerticalWrapMode::Overflow);
    EXPECT_EQ(text.horizontal_overflow(), engine::HorizontalWrapMode::Wrap);
    EXPECT_EQ(text.game_object().rect_transform()->anchored_position(), (engine::Vector2{0, 50}));
    EXPECT_EQ(text.game_object().rect_transform()->size_delta(), (engine::Vector2{600, 300}));

    engine::Transform* ok = tip.transform().find("Button");
    ASSERT_NE(ok, nullptr);
    const engine::RectTransform& ok_rect = *ok->game_object().rect_transform();
    EXPECT_EQ(ok_rect.size_delta(), (engine::Vector2{225, 75}));
    // Both vertical anchors at 0 tie the button to the panel's bottom edge, so its position is
    // measured up from there. Half its height of 75 is added to the gap: 63 + 37.5 = 100.5.
    EXPECT_EQ(ok_rect.anchor_min().y, 0);
    EXPECT_EQ(ok_rect.anchor_max().y, 0);
    EXPECT_FLOAT_EQ(ok_rect.anchored_position().y, 63 + 75 * 0.5f);  // bottom edge 63 above the panel's
    EXPECT_EQ(ok->game_object().get_component_in_children<engine::Text>(engine::IncludeInactive::Yes)->text(), "好的");

    engine::GameObject& pause = *manager->PausePanel;
    EXPECT_EQ(pause.name(), "Zelk_PausePanel");
    // The pause panel is built hidden; confirming a tip is what brings it up.
    EXPECT_FALSE(pause.active_self());
    EXPECT_NE(pause.get_component<channel_ads::Zelk_PausePanelController>(), nullptr);
    // Anchors at opposite corners make the panel stretch with its parent, where the tip panel has
    // a fixed size.
    EXPECT_EQ(pause.rect_transform()->anchor_min(), (engine::Vector2{0, 0}));
    EXPECT_EQ(pause.rect_transform()->anchor_max(), (engine::Vector2{1, 1}));
    engine::Transform* go_on = pause.transform().find("Button");
    ASSERT_NE(go_on, nullptr);
    EXPECT_EQ(go_on->game_object().rect_transform()->anchored_position(), (engine::Vector2{0, 350}));
    // The button sits under the hidden pause panel, so its caption is found only when inactive
    // objects are included.
    EXPECT_EQ(go_on->game_object().get_component_in_children<engine::Text>(engine::IncludeInactive::Yes)->text(),
              "继续游戏");
}

}  // namespace
