// The channel service controls and the log-out button: their host calls with object, method and
// value, the host's answers ("-1" hides), the failure logs when the host lacks a method, and the
// video icon switched through its static event.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channel_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/outline.h"
#include "engine/ui/text.h"
#include "game/channel_ads/clean_package_data.h"
#include "game/channel_ads/email_manager.h"
#include "game/channel_ads/more_game_manager.h"
#include "game/channel_ads/play_video_icon.h"
#include "game/channel_ads/policy_manager.h"
#include "game/channel_ads/widget_names.h"
#include "scene_files.h"

namespace {

using channel_ads::EmailManager;
using Strings = std::vector<std::string>;

// The controls are created in the order e-mail, policy, more games, log-out, icon. The order of
// the set-up log and of the host queries checked below follows from it, so moving a control here
// changes those expectations.
class ServiceControlsTest : public channel_test::ChannelFixture {
protected:
    // Runs no frame of its own. The controls query the host during the launch, so a test must set
    // answers or remove methods first, and must then run frames itself before it looks at the
    // effect of an answer.
    void launch() {
        tw.launch({{"Menu", [this](engine::World& w, engine::Scene&) {
                        engine::GameObject& canvas = wf_test::screen_canvas(w, "MenuCanvas");
                        // Takes a control from the menu's scene file by its path and hangs it
                        // under the test canvas. The lambda holds references to the builder's
                        // locals, so it must not be kept after the builder returns.
                        const auto part = [&](const char* name) -> engine::GameObject& {
                            return wf_test::scene_object(w, "MainMenu", std::string("/MainMenuCanvas/") + name,
                                                         &canvas.transform());
                        };
                        // The e-mail label as a designer first attaches it, so its set-up shows as
                        // the set-up leaves it (the menu's file restyles it afterwards).
                        engine::GameObject& label = w.create_ui_object(EmailManager::ObjectName, &canvas.transform());
                        // The size and the Text child come before EmailManager is added, so its
                        // set-up has a label to style and a rectangle to place.
                        label.rect_transform()->set_size(400, 30);
                        w.create_ui_object("Text", &label.transform()).add_component<engine::Text>();
                        email = &label.add_component<EmailManager>();
                        part("Zelk_PolicyManager");
                        part("Zelk_MoreGameManager");
                        part("Zelk_LogOutButton");
                        icon = part("Zelk_PlayVideoIconManager").get_component<channel_ads::PlayVideoIcon>();
                    }}});
    }
    std::string email_text() { return email->EmailNum->text(); }
    // Reads the object's own active flag, which is what a control changes when it hides itself;
    // the state of its parents plays no part.
    bool visible(const std::string& name) { return object(name).active_self(); }

    // Both pointers are filled in by the scene builder, so they are null before launch() and valid
    // only while the "Menu" scene lives.
    EmailManager* email = nullptr;
    channel_ads::PlayVideoIcon* icon = nullptr;
};

TEST_F(ServiceControlsTest, EditorSetUpsNameTheControlsAndSetTheirTexts) {
    launch();
    // The whole log since launch is compared. The e-mail label was created under its expected
    // name, so there is no renaming line for it here; the next test shows that line.
    EXPECT_EQ(log_lines(), (Strings{"邮箱检测器已就绪", "隐私政策检测器已就绪", "隐私政策管理器名字已重置",
                                    "隐私政策按钮文案已重置为“隐私政策”", "更多精彩检测器已就绪",
                                    "更多精彩管理器名字已重置", "更多精彩按钮文案已重置为“更多精彩”"}));
    EXPECT_EQ(object("Zelk_PolicyManager").get_component_in_children<engine::Text>()->text(), "隐私政策");
    EXPECT_EQ(object("Zelk_MoreGameManager").get_component_in_children<engine::Text>()->text(), "更多精彩");
    EXPECT_EQ(object("Zelk_LogOutButton").get_component_in_children<engine::Text>()->text(), "注销账号");
    EXPECT_EQ(icon->game_object().name(), "Zelk_PlayVideoIconManager");

    engine::Text& label = *email->EmailNum;
    EXPECT_EQ(label.text(), "客服邮箱：1234567890@163.com");
    EXPECT_EQ(label.font_size(), 20);
    EXPECT_EQ(label.font_style(), engine::FontStyle::Bold);
    EXPECT_EQ(label.alignment(), engine::TextAnchor::UpperLeft);
    const auto* outline = label.game_object().get_component<engine::Outline>();
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->effect_color(), engine::Color::white());
    EXPECT_EQ(outline->effect_distance(), (engine::Vector2{2, 2}));
    const engine::RectTransform& rect = *email->game_object().rect_transform();
    // The lower anchor is the top-left corner, (0, 1). The left edge then lies 5 units to the
    // right of it, and since y grows upwards, -5 puts the top edge 5 units below it.
    EXPECT_EQ(rect.anchor_min(), (engine::Vector2{0, 1}));
    EXPECT_EQ(rect.offset_min().x, 5);
    EXPECT_EQ(rect.offset_max().y, -5);
}

TEST_F(ServiceControlsTest, EmailLabelRenamedWhenNamedOtherwise) {
    tw.launch({{"Menu", [](engine::World& w, engine::Scene&) {
                    engine::GameObject& go = w.create_ui_object("KefuLabel");
                    // No Text child is provided here, so the set-up also has to cope with an
                    // object that has nothing but the component.
                    go.add_component<EmailManager>();
                }}});
    EXPECT_EQ(log_lines(), (Strings{"邮箱检测器已就绪", "邮箱管理器名字已重置"}));
    // object() throws when no object has the name, so a call that returns is proof of the
    // renaming.
    EXPECT_NO_THROW(object("Zelk_EmailManager"));
}

TEST_F(ServiceControlsTest, EachControlQueriesTheHostWhenShown) {
    launch();
    const auto calls = host_call_events();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "SetEmail");
    // The arguments are the object that will receive the answer, the method to call on it, and the
    // value sent. The host can only answer if the first two match the control's real name and
    // handler.
    EXPECT_EQ(calls[0].args, (Strings{"Zelk_EmailManager", "setEmail", "1234567890"}));
    EXPECT_EQ(calls[1].name, "SetPolicy");
    EXPECT_EQ(calls[1].args, (Strings{"Zelk_PolicyManager", "setPolicy", "1"}));
    EXPECT_EQ(calls[2].name, "SetMoreGame");
    EXPECT_EQ(calls[2].args, (Strings{"Zelk_MoreGameManager", "setMoreGame", "1"}));
    // Holds both when the label has no Button and when it has a disabled one. The null check comes
    // first, so enabled() is not called on a missing component.
    EXPECT_FALSE(object("Zelk_EmailManager").get_component<engine::Button>() &&
                 object("Zelk_EmailManager").get_component<engine::Button>()->enabled());

    // Hidden and shown again: a new query.
    tw.clear_trace();
    object("Zelk_PolicyManager").set_active(false);
    // Showing the control is what sends the query; hiding it sends nothing, so the pair of calls
    // gives a single SetPolicy.
    object("Zelk_PolicyManager").set_active(true);
    EXPECT_EQ(host_calls(), (Strings{"SetPolicy"}));
}

TEST_F(ServiceControlsTest, EmailAnswerIsShownAsTheMailboxName) {
    // Set before launch, because the query goes out as soon as the label is first shown. The
    // answer replaces just the part before the @; the caption and the domain stay.
    host.set_answer("SetEmail", "kefu");
    launch();
    tw.frames(2);
    EXPECT_EQ(email_text(), "客服邮箱：kefu@163.com");
    EXPECT_TRUE(visible("Zelk_EmailManager"));
}

TEST_F(ServiceControlsTest, MinusOneHidesEachControl) {
    // The same answer goes to three controls, each of which must compare it with "-1" itself, hide
    // its own object and log that once.
    for (const char* method : {"SetEmail", "SetPolicy", "SetMoreGame"}) host.set_answer(method, "-1");
    launch();
    tw.frames(2);
    for (const char* name : {"Zelk_EmailManager", "Zelk_PolicyManager", "Zelk_MoreGameManager"}) {
        EXPECT_FALSE(visible(name)) << name;
        EXPECT_EQ(count_log(std::string("隐藏") + name), 1) << name;
    }
}

TEST_F(ServiceControlsTest, OtherAnswersLeaveThePolicyAndMoreGamesButtonsAsTheyAre) {
    // Unlike the e-mail label, these two buttons do not display the answer: "0" or a text neither
    // hides them nor changes their caption.
    host.set_answer("SetPolicy", "0");
    host.set_answer("SetMoreGame", "https://example.com");
    launch();
    tw.frames(2);
    EXPECT_TRUE(visible("Zelk_PolicyManager"));
    EXPECT_TRUE(visible("Zelk_MoreGameManager"));
    EXPECT_EQ(object("Zelk_PolicyManager").get_component_in_children<engine::Text>()->text(), "隐私政策");
}

TEST_F(ServiceControlsTest, PressesAskTheHostForThePolicyAndMoreGames) {
    launch();
    tw.frames(2);
    // Drops the queries made at launch, so that the list below holds nothing but the two presses.
    tw.clear_trace();
    press("Zelk_PolicyManager");
    press("Zelk_MoreGameManager");
    EXPECT_EQ(host_calls(), (Strings{"Policy", "MoreGame"}));
}

TEST_F(ServiceControlsTest, FailedHostCallsAreLoggedAndTheControlsStayVisible) {
    // Removed before launch so that the three queries fail as well as the two presses. That makes
    // five failures, and each must log its own line exactly once.
    for (const char* m : {"SetEmail", "SetPolicy", "SetMoreGame", "Policy", "MoreGame"}) host.remove_method(m);
    launch();
    tw.frames(2);
    press("Zelk_PolicyManager");
    press("Zelk_MoreGameManager");
    for (const char* line :
         {"接口：SetEmail()没有实现", "接口：SetPolicy(string objName,string methodName,string value)没有实现",
          "接口：SetMoreGame(string objName,string methodName,string value)没有实现", "接口：Policy()没有实现",
          "接口：MoreGame()没有实现"})
        EXPECT_EQ(count_log(line), 1) << line;
    // The text written by the set-up stays when no answer comes, so the label still shows a usable
    // mailbox.
    EXPECT_EQ(email_text(), "客服邮箱：1234567890@163.com");
    for (const char* name : {"Zelk_EmailManager", "Zelk_PolicyManager", "Zelk_MoreGameManager"})
        EXPECT_TRUE(visible(name)) << name;
}

TEST_F(ServiceControlsTest, LogOutPressAsksTheHostToClearAndTakesItsAnswer) {
    launch();
    tw.frames(2);
    tw.clear_trace();
    press("Zelk_LogOutButton");
    const auto calls = host_call_events();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "CleanPackageData");
    EXPECT_TRUE(calls[0].args.empty());
    // The answer comes back as an object message on a later frame, not inside the press, so a
    // frame has to run before the messages are read.
    tw.frames(1);
    const auto messages = tw.events(engine::TraceKind::ObjectMessage);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].name, "CleanPackageCallBack");
    EXPECT_EQ(messages[0].args, (Strings{"Zelk_LogOutButton", ""}));
    EXPECT_TRUE(messages[0].ok) << "the button lists the answer in its name table";
    EXPECT_TRUE(log_lines().empty());
}

TEST_F(ServiceControlsTest, LogOutFailureLogsTheIntegratorHint) {
    host.remove_method("CleanPackageData");
    launch();
    tw.frames(2);
    tw.clear_trace();
    press("Zelk_LogOutButton");
    // This is one log entry with a line break inside it; the two adjacent literals are joined by
    // the compiler. Splitting it into two entries would fail the comparison.
    EXPECT_EQ(log_lines(),
              (Strings{"CleanPackageData\n如果游戏内有需要因此清理的游戏数据，请回调(\"Zelk_LogOutButton\","
                       "\"CleanPackageCallBack\",\"\")"}));
}

TEST_F(ServiceControlsTest, VideoIconStartsHiddenAndFollowsTheEventWhileEnabled) {
    launch();
    tw.frames(1);
    // The icon object is a child held by the component, so hiding it leaves the component enabled
    // and able to hear the next event.
    engine::GameObject& chi = *icon->_chi;
    EXPECT_EQ(chi.name(), "Zelk_PlayVideoIcon");
    EXPECT_FALSE(chi.active_self());
    channel_ads::PlayVideoIcon::ShowVideoIcon(true);
    EXPECT_TRUE(chi.active_self());
    channel_ads::PlayVideoIcon::ShowVideoIcon(false);
    EXPECT_FALSE(chi.active_self());

    // Disabling the component must take it off the static event. The icon was hidden just before,
    // so a "true" that still got through would show it and fail the test.
    icon->set_enabled(false);
    channel_ads::PlayVideoIcon::ShowVideoIcon(true);
    EXPECT_FALSE(chi.active_self());
}

}  // namespace
