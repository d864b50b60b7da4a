// The privacy side: the text read once per launch and filled from memory by later screens, left
// unread on the consent screen of a consented player, never shown when it cannot be deciphered;
// the loading screen's copy of the text and its splash; the privacy and withdraw pictures; the
// privacy scroll view.

#include <gtest/gtest.h>

#include "consent_fixture.h"
#include "game/consent/initialize_panels.h"
#include "game/consent/privacypolicy.h"
#include "game/consent/streaming_picture.h"

namespace consent_test {
namespace {

using consent::Privacy_PolicyUIText;
using consent::PrivacyTextGetter;
namespace names = consent::widget_names;

constexpr const char* kSceneText = "隐私政策";  // what the builders put in every privacy field

class PrivacyPanels : public ConsentFixture {
protected:
    void SetUp() override {
        ConsentFixture::SetUp();
        ship_all_pictures();
        ship_text();
    }
    // From a fresh consent screen into the menu with the OK button.
    void consent_into_menu() {
        settle();
        press(names::OkButton);
        frames(1);
        ASSERT_EQ(active_scene(), "MainMenu");
    }
    std::string text_path() const { return streaming().string() + "/" + game_id + "UserContent.txt"; }
};

TEST_F(PrivacyPanels, TheTextIsReadOncePerLaunchAndLaterScreensAreFilledFromMemory) {
    for (engine::PlatformKind kind : {engine::PlatformKind::Desktop, engine::PlatformKind::Android}) {
        SCOPED_TRACE(engine::platform_kind_name(kind));
        platform = kind;
        ship_text(kPolicy);
        launch();
        frames(1);
        if (kind == engine::PlatformKind::Desktop) {
            // Read and deciphered at once, in the first frame.
            EXPECT_EQ(text(names::PrivacyText), kPolicy);
        } else {
            // Requested in the first frame, arriving in a later one.
            EXPECT_EQ(text(names::PrivacyText), kSceneText);
            settle();
        }
        // Every field of the array gets it.
        EXPECT_EQ(text(names::PrivacyText), kPolicy);
        EXPECT_EQ(text(names::PrivacyTextTicked), kPolicy);
        EXPECT_EQ(*Privacy_PolicyUIText::result, kPolicy);

        // A file changed now is not read again by this launch.
        ship_text("a later policy");
        consent_into_menu();
        EXPECT_EQ(text(names::MenuPrivacyText), kPolicy);
        world().load_scene("Garage");
        frames(2);
        EXPECT_EQ(text("GaragePrivacyText"), kPolicy);
        EXPECT_EQ(count_logged(consent::PrivacyTextRefused), 0);

        // The next launch reads the file again: a launch is a process.
        launch();
        EXPECT_FALSE(*Privacy_PolicyUIText::check);
        settle();
        EXPECT_EQ(text(names::MenuPrivacyText), "a later policy");
        new_phone();
    }
}

TEST_F(PrivacyPanels, AConsentedPlayersConsentScreenLeavesItsFieldsAndTheMenuLoadsTheText) {
    launch();
    answer_before_first_frame(1);
    frames(1);
    // The consent screen went at the end of its first frame without asking for the text.
    EXPECT_FALSE(*Privacy_PolicyUIText::check);
    EXPECT_EQ(*Privacy_PolicyUIText::result, "");
    ASSERT_EQ(active_scene(), "MainMenu");
    frames(1);
    EXPECT_TRUE(*Privacy_PolicyUIText::check);
    EXPECT_EQ(text(names::MenuPrivacyText), kPolicy);

    // In a first scene that stays up, the fields keep their scene text for good.
    build_consent = [this](engine::World& w) {
        w.create_object("GameId").add_component<shared::GameId>().gameid = game_id;
        engine::Text& field = w.create_ui_object("FirstScenePrivacyText").add_component<engine::Text>();
        field.set_text(kSceneText);
        w.create_object("FirstScenePrivacy").add_component<Privacy_PolicyUIText>().privacyUI.push_back(field);
    };
    launch();
    settle();
    frames(5);
    EXPECT_EQ(active_scene(), "Consent");
    EXPECT_EQ(text("FirstScenePrivacyText"), kSceneText);
    EXPECT_FALSE(*Privacy_PolicyUIText::check);
}

TEST_F(PrivacyPanels, EveryCipherFailureIsLoggedAndLeavesTheFieldsWithTheirSceneText) {
    const std::string short_file = privacy_test::file_text(std::vector<unsigned char>(64 + 31, 7));
    struct Case {
        const char* name;
        std::string file;
        Passphrase passphrase;
        consent::PrivacyCipherError error;
    };
    const std::vector<Case> cases = {
        {"not Base64", "隐私政策 is not Base64!", Passphrase::Tests, consent::PrivacyCipherError::NotBase64},
        {"too short", short_file, Passphrase::Tests, consent::PrivacyCipherError::TooShort},
        // A fixed file: a fresh encipherment under a wrong passphrase leaves a valid pad about
        // once in 256 and is then refused as not UTF-8 instead.
        {"another passphrase", privacy_test::read(privacy_test::fixtures() / "mixed.enc.txt"), Passphrase::Tests,
         consent::PrivacyCipherError::WrongPassphrase},
        {"bad padding", privacy_test::read(privacy_test::fixtures() / "zero-padded.enc.txt"), Passphrase::Fixtures,
         consent::PrivacyCipherError::BadPadding},
        {"not UTF-8", privacy_test::read(privacy_test::fixtures() / "latin1.enc.txt"), Passphrase::Fixtures,
         consent::PrivacyCipherError::NotUtf8},
    };
    for (engine::PlatformKind kind : {engine::PlatformKind::Desktop, engine::PlatformKind::Android}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on " + engine::platform_kind_name(kind));
            platform = kind;
            passphrase = c.passphrase;
            ship("UserContent.txt", c.file);
            launch();
            settle();
            EXPECT_EQ(log_lines("error"),
                      std::vector<std::string>{consent::PrivacyTextRefused +
                                               std::string(consent::privacy_cipher_error_text(c.error))});
            EXPECT_EQ(text(names::PrivacyText), kSceneText);
            EXPECT_EQ(text(names::PrivacyTextTicked), kSceneText);
            // The file's own text is kept nowhere, so no later screen shows cipher text.
            EXPECT_EQ(*Privacy_PolicyUIText::result, "");
            EXPECT_TRUE(*Privacy_PolicyUIText::check);
            consent_into_menu();
            EXPECT_EQ(text(names::MenuPrivacyText), "");
            EXPECT_EQ(count_logged(consent::PrivacyTextRefused), 1) << "not tried again in this launch";
            new_phone();
        }
    }
}

TEST_F(PrivacyPanels, AMissingTextFileIsLoggedAsEachPlatformReadsIt) {
    fs::remove(text_path());
    for (engine::PlatformKind kind : {engine::PlatformKind::Desktop, engine::PlatformKind::Android}) {
        SCOPED_TRACE(engine::platform_kind_name(kind));
        platform = kind;
        launch();
        settle();
        const std::vector<std::string> errors = log_lines("error");
        ASSERT_EQ(errors.size(), 1u);
        if (kind == engine::PlatformKind::Android)
            EXPECT_EQ(errors[0], "filenotfound");  // the web request's error is not added
        else
            EXPECT_EQ(errors[0], "cannot open file '" + text_path() + "': No such file or directory");
        EXPECT_EQ(text(names::PrivacyText), kSceneText);
        EXPECT_TRUE(*Privacy_PolicyUIText::check);
        consent_into_menu();
        EXPECT_EQ(text(names::MenuPrivacyText), "");
        new_phone();
    }
}

TEST_F(PrivacyPanels, ALaunchWithoutAPassphraseSaysSoAndShowsNoText) {
    passphrase = Passphrase::None;
    launch();
    settle();
    EXPECT_EQ(log_lines("error"),
              (std::vector<std::string>{"no passphrase in this test", std::string(consent::PrivacyTextRefused) +
                                                                          "this launch has no privacy passphrase"}));
    EXPECT_EQ(text(names::PrivacyText), kSceneText);
}

TEST_F(PrivacyPanels, TheLoadingScreenKeepsTheTextAndShowsTheSplash) {
    for (engine::PlatformKind kind : {engine::PlatformKind::Desktop, engine::PlatformKind::Android}) {
        SCOPED_TRACE(engine::platform_kind_name(kind));
        platform = kind;
        launch();
        frames(1);
        PrivacyTextGetter& getter = component<PrivacyTextGetter>(names::LoadingSplash);
        getter.onloadprivacycontent();
        const std::string splash_path = streaming().string() + "/" + game_id + "UserSplash.jpg";
        EXPECT_EQ(getter.filePath, text_path());
        if (kind == engine::PlatformKind::Desktop) {
            EXPECT_EQ(*PrivacyTextGetter::privacy_Content, kPolicy) << "read at once";
            EXPECT_EQ(getter.imagePath, "file:///" + splash_path);
        } else {
            EXPECT_EQ(*PrivacyTextGetter::privacy_Content, "") << "requested, not there yet";
            EXPECT_EQ(getter.imagePath, splash_path);
        }
        settle();
        EXPECT_EQ(*PrivacyTextGetter::privacy_Content, kPolicy);
        expect_shows_picture(names::LoadingSplash, "UserSplash.jpg");
        EXPECT_EQ(getter.tempaddsprite, image(names::LoadingSplash).sprite());
        tw.reset();
    }

    // A text that does not decipher leaves the kept text as it was.
    platform = engine::PlatformKind::Desktop;
    ship("UserContent.txt", enciphered(kPolicy, kOtherPassphrase));
    launch();
    frames(1);
    component<PrivacyTextGetter>(names::LoadingSplash).onloadprivacycontent();
    settle();
    EXPECT_EQ(*PrivacyTextGetter::privacy_Content, "");
    // Refused by the consent screen's fields and by the getter, each on its own load.
    EXPECT_EQ(count_logged(consent::PrivacyTextRefused), 2);
    expect_shows_picture(names::LoadingSplash, "UserSplash.jpg");
}

TEST_F(PrivacyPanels, ThePrivacyPanelIsShownWithItsPictureAndTheWithdrawPanelOnlyReceivesOne) {
    for (engine::PlatformKind kind : {engine::PlatformKind::Desktop, engine::PlatformKind::Android}) {
        SCOPED_TRACE(engine::platform_kind_name(kind));
        platform = kind;
        launch();
        answer_before_first_frame(1);
        frames(1);
        ASSERT_EQ(active_scene(), "MainMenu");
        const std::string privacy = streaming().string() + "/" + game_id + "PrivacyPanel.jpg";
        const std::string withdraw = streaming().string() + "/" + game_id + "WithDrawpanel.jpg";
        const std::vector<std::string> expected_lines =
            kind == engine::PlatformKind::Android
                ? std::vector<std::string>{privacy, withdraw}
                : std::vector<std::string>{privacy, "file:///" + privacy, withdraw, "file:///" + withdraw};
        std::vector<std::string> location_lines;
        for (const std::string& line : log_lines("info"))
            if (line.find(streaming().string()) != std::string::npos) location_lines.push_back(line);
        EXPECT_EQ(location_lines, expected_lines);
        consent::InitializePanels& panels = component<consent::InitializePanels>(names::MenuConsent);
        EXPECT_EQ(panels.imagePath1, expected_lines[kind == engine::PlatformKind::Android ? 0 : 1]);

        settle();
        // The privacy panel sits in the closed scroll view: shown there, and seen once it opens.
        EXPECT_TRUE(object(names::PrivacyPanel).active_self());
        EXPECT_FALSE(object(names::WithdrawPanel).active_self());
        expect_shows_picture(names::PrivacyPanel, "PrivacyPanel.jpg");
        expect_shows_picture(names::WithdrawPanel, "WithDrawpanel.jpg");
        tw.reset();
    }

    // Without its picture the privacy panel is not shown.
    fs::remove(streaming() / (game_id + "PrivacyPanel.jpg"));
    launch();
    answer_before_first_frame(1);
    settle();
    EXPECT_FALSE(object(names::PrivacyPanel).active_self());
    EXPECT_FALSE(image(names::PrivacyPanel).sprite());
    EXPECT_EQ(count_logged("filenotfoundcannot open file"), 1);
}

TEST_F(PrivacyPanels, ThePrivacyButtonOpensTheScrollViewAndTheCrossButtonClosesIt) {
    launch();
    answer_before_first_frame(1);
    settle();
    EXPECT_FALSE(shown(names::PrivacyScrollView));
    EXPECT_FALSE(shown(names::PrivacyCrossButton));
    EXPECT_TRUE(shown(names::PrivacyButton));

    press(names::PrivacyButton);
    EXPECT_TRUE(shown(names::PrivacyScrollView));
    EXPECT_TRUE(shown(names::PrivacyCrossButton));
    EXPECT_FALSE(shown(names::PrivacyButton));
    EXPECT_TRUE(shown(names::PrivacyPanel));
    EXPECT_EQ(count_logged("cliked"), 1);

    press(names::PrivacyCrossButton);
    EXPECT_FALSE(shown(names::PrivacyScrollView));
    EXPECT_FALSE(shown(names::PrivacyCrossButton));
    EXPECT_TRUE(shown(names::PrivacyButton));
    EXPECT_EQ(count_logged("PrivacyEnd"), 1);
}

}  // namespace
}  // namespace consent_test
