// The consent screen: the unticked picture on a first launch, tick and untick, the OK button, the
// answer remembered by the next launch, withdrawing it in the menu, and the pictures' names and
// failures.

#include <gtest/gtest.h>

#include "consent_fixture.h"
#include "game/consent/streaming_picture.h"

namespace consent_test {
namespace {

using consent::AdsConsentFirstController;
namespace names = consent::widget_names;

class ConsentFlow : public ConsentFixture {
protected:
    void SetUp() override {
        ConsentFixture::SetUp();
        ship_all_pictures();
        ship_text();
    }
    AdsConsentFirstController& controller() { return component<AdsConsentFirstController>(names::ConsentCanvas); }
};

TEST_F(ConsentFlow, AFirstLaunchShowsTheUntickedPanelWithPicture1OnceItHasArrived) {
    launch();
    frames(1);
    EXPECT_EQ(active_scene(), "Consent");
    // Asked for at the first frame; the panel waits for its picture.
    EXPECT_FALSE(shown(names::UntickPanel));
    settle();
    EXPECT_EQ(active_scene(), "Consent");
    EXPECT_TRUE(shown(names::UntickPanel));
    EXPECT_FALSE(shown(names::TickPanel));
    expect_shows_picture(names::UntickPanel, "ConsentS1.jpg");
    expect_shows_picture(names::TickPanel, "ConsentS2.jpg");
    EXPECT_EQ(count_logged("filenotfound"), 0);
    // No answer has been written.
    EXPECT_EQ(consent_answer(), -1);

    press(names::TickButton);
    EXPECT_TRUE(shown(names::TickPanel));
    EXPECT_FALSE(shown(names::UntickPanel));
    press(names::UntickButton);
    EXPECT_FALSE(shown(names::TickPanel));
    EXPECT_TRUE(shown(names::UntickPanel));
}

TEST_F(ConsentFlow, TheGameIdIsGluedToThePictureNames) {
    struct Case {
        engine::PlatformKind platform;
        std::string game_id;
        std::string picture1;  // the location after the streaming-assets path
        std::string picture2;
    };
    const std::vector<Case> cases = {
        {engine::PlatformKind::Desktop, "abc", "/abcConsentS1.jpg", "/abcConsentS2.jpg"},
        {engine::PlatformKind::Android, "abc", "/abcConsentS1.jpg", "/abcConsentS2.jpg"},
        {engine::PlatformKind::Desktop, "", "/ConsentS1.jpg", "/ConsentS2.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("game id \"" + c.game_id + "\" on " + engine::platform_kind_name(c.platform));
        platform = c.platform;
        game_id = c.game_id;
        ship_all_pictures();
        launch();
        settle();
        const std::string folder = streaming().string();
        const std::string prefix = c.platform == engine::PlatformKind::Android ? folder : "file:///" + folder;
        EXPECT_EQ(controller().imagePath1, prefix + c.picture1);
        EXPECT_EQ(controller().imagePath2, prefix + c.picture2);
        // The files under those names are what the panels show.
        expect_shows_picture(names::UntickPanel, "ConsentS1.jpg");
        expect_shows_picture(names::TickPanel, "ConsentS2.jpg");
        EXPECT_TRUE(shown(names::UntickPanel));
    }
}

TEST_F(ConsentFlow, OkStoresConsentUntickedOrTickedAndLoadsScene1) {
    for (const char* ok : {names::OkButton, names::OkTickedButton}) {
        SCOPED_TRACE(ok);
        launch();
        answer_before_first_frame(0);
        settle();
        if (std::string(ok) == names::OkTickedButton) press(names::TickButton);
        press(ok);
        EXPECT_EQ(consent_answer(), 1);
        EXPECT_EQ(active_scene(), "MainMenu");
    }
}

TEST_F(ConsentFlow, ConsentIsRememberedAndTheNextLaunchGoesStraightToScene1) {
    launch();
    settle();
    press(names::OkButton);
    ASSERT_EQ(consent_answer(), 1);

    launch();
    // The first frame asks for scene 1; it comes at the end of that frame, without waiting for
    // the pictures, whose requests the consent screen still started.
    frames(1);
    EXPECT_EQ(active_scene(), "MainMenu");
    EXPECT_EQ(count_logged("filenotfound"), 0);
}

TEST_F(ConsentFlow, WithdrawnInTheMenuTheNextLaunchStaysOnTheConsentScreen) {
    launch();
    settle();
    press(names::OkButton);
    frames(1);
    ASSERT_EQ(active_scene(), "MainMenu");
    press(names::WithdrawButton);
    EXPECT_EQ(consent_answer(), 0);

    launch();
    settle();
    frames(10);
    EXPECT_EQ(active_scene(), "Consent");
    EXPECT_TRUE(shown(names::UntickPanel));
    expect_shows_picture(names::UntickPanel, "ConsentS1.jpg");
}

TEST_F(ConsentFlow, TheMenusButtonsStoreTheAnswerAndThenReportIt) {
    launch();
    answer_before_first_frame(1);
    settle();
    ASSERT_EQ(active_scene(), "MainMenu");
    // The answer is written, then the event goes to the app events and to Flurry, in that order.
    auto effects = [&] {
        std::vector<std::string> out;
        for (const engine::TraceEvent& e : tw->trace()) {
            if (e.kind == engine::TraceKind::SettingsWrite && e.name == "ConsentAd")
                out.push_back("ConsentAd=" + e.args.at(1));
            if (e.kind == engine::TraceKind::Analytics) out.push_back(e.args.at(0) + ":" + e.name);
        }
        return out;
    };
    tw->clear_trace();
    press(names::WithdrawButton);
    EXPECT_EQ(consent_answer(), 0);
    press(names::ConsentButton);
    EXPECT_EQ(consent_answer(), 1);
    EXPECT_EQ(effects(), (std::vector<std::string>{
                             "ConsentAd=0", "facebook:Main Menu Consent UnCheck", "flurry:Main Menu Consent UnCheck",
                             "ConsentAd=1", "facebook:Main Menu Consent Check", "flurry:Main Menu Consent Check"}));

    // The consent screen's own OK button reports nothing.
    launch();
    answer_before_first_frame(0);
    settle();
    tw->clear_trace();
    press(names::OkButton);
    EXPECT_EQ(effects(), std::vector<std::string>{"ConsentAd=1"});
}

TEST_F(ConsentFlow, OnlyTheFirstConsentScreenOfALaunchSkipsAhead) {
    launch();
    answer_before_first_frame(1);
    frames(1);
    ASSERT_EQ(active_scene(), "MainMenu");
    EXPECT_EQ(*AdsConsentFirstController::firstcount, 1);
    // The menu's own controller is a later screen of the launch, and so is the consent screen
    // opened again: neither skips, both only load their pictures.
    world().load_scene(0);
    frames(1);
    settle();
    EXPECT_EQ(active_scene(), "Consent");
    expect_shows_picture(names::UntickPanel, "ConsentS1.jpg");
    // Consent is given, so the routine does not show the unticked panel.
    EXPECT_FALSE(shown(names::UntickPanel));
}

TEST_F(ConsentFlow, AMissingOrUnreadablePictureLogsFilenotfoundWithTheErrorAndLeavesItsPanel) {
    const std::string not_a_picture = "this is no picture";
    engine::Texture2D probe(1, 1);
    ASSERT_FALSE(probe.load_image(std::vector<std::uint8_t>(not_a_picture.begin(), not_a_picture.end())));
    const std::string decode_error = probe.load_error();

    struct Case {
        const char* name;
        const char* file;     // the picture taken away or spoilt
        bool missing;         // else: not a picture
        bool unticked_shown;  // the unticked panel ends up shown
    };
    const std::vector<Case> cases = {
        {"picture 1 missing", "ConsentS1.jpg", true, false},
        {"picture 2 missing", "ConsentS2.jpg", true, true},
        {"picture 1 is no picture", "ConsentS1.jpg", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ship_all_pictures();
        const fs::path file = streaming() / (game_id + c.file);
        if (c.missing)
            fs::remove(file);
        else
            ship(c.file, not_a_picture);
        launch();
        settle();
        const std::vector<std::string> errors = log_lines("error");
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        if (c.missing) {
            EXPECT_TRUE(errors[0].starts_with("filenotfoundcannot open file")) << errors[0];
            EXPECT_NE(errors[0].find(game_id + c.file), std::string::npos) << errors[0];
        } else {
            EXPECT_EQ(errors[0], "filenotfound" + decode_error);
        }
        const char* spoilt_panel = std::string(c.file) == "ConsentS1.jpg" ? names::UntickPanel : names::TickPanel;
        const char* good_panel = spoilt_panel == names::UntickPanel ? names::TickPanel : names::UntickPanel;
        // The spoilt panel keeps what the scene gave it; the other gets its picture.
        EXPECT_FALSE(image(spoilt_panel).sprite());
        expect_shows_picture(good_panel, good_panel == names::UntickPanel ? "ConsentS1.jpg" : "ConsentS2.jpg");
        EXPECT_EQ(shown(names::UntickPanel), c.unticked_shown);
        EXPECT_EQ(active_scene(), "Consent");
    }
}

TEST_F(ConsentFlow, APanelWithoutAnImageIsLeftUntouchedAndNotShown) {
    build_consent = [this](engine::World& w) {
        w.create_object("GameId").add_component<shared::GameId>().gameid = game_id;
        engine::GameObject& canvas = wf_test::scene_object(w, "Consent", "/ConsentCanvas", nullptr, "store");
        // An unticked panel of the scene that carries no image of its own.
        engine::GameObject& bare = w.create_ui_object("BarePanel", &canvas.transform());
        bare.set_active(false);
        canvas.get_component<consent::AdsConsentFirstController>()->consentad_untickpanel = bare;
    };
    launch();
    settle();
    EXPECT_FALSE(shown("BarePanel"));
    EXPECT_FALSE(shown(names::UntickPanel));
    expect_shows_picture(names::TickPanel, "ConsentS2.jpg");
    EXPECT_EQ(count_logged("filenotfound"), 0);
}

}  // namespace
}  // namespace consent_test
