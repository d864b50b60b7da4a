// The store build on the build's own assets: a first launch opens on the consent screen with the
// shipped pictures and privacy text, consent takes the next launch straight to the menu, and a
// withdrawal in the menu brings the consent screen back. The privacy passphrase comes from the
// build's setting or a file named at launch, and never shows in the trace. The consent screen and
// the menu's privacy view are held to golden images.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/files.h"
#include "engine/media/sprite.h"
#include "engine/media/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/screenshot.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_input.h"
#include "game/build/content.h"
#include "game/build/launch.h"
#include "game/consent/privacy_policy_ui_text.h"
#include "game/consent/widget_names.h"
#include "game/shared/scene_names.h"
#include "golden_image.h"
#include "scene_objects.h"
#include "test_world.h"

namespace {

namespace fs = std::filesystem;
namespace names = consent::widget_names;

fs::path streaming_assets() { return fs::path(WF_SOURCE_DIR) / "assets/StreamingAssets"; }
std::string shipped_policy() {
    return engine::files::read_all_text(fs::path(WF_SOURCE_DIR) / "assets/privacy/privacy_policy.txt");
}

class StoreFlavour : public ::testing::Test {
protected:
    game::LaunchOptions options;
    std::shared_ptr<engine::MemoryTraceSink> trace;

    StoreFlavour() {
        options.flavor = game::Flavor::Store;
        options.platform = engine::PlatformKind::Desktop;
        options.data_folder = phone.path();
    }
    ~StoreFlavour() override { current.world.reset(); }

    // A new launch on the same phone; the last one ends first.
    void launch() {
        current.world.reset();
        trace = std::make_shared<engine::MemoryTraceSink>();
        current = game::launch(options,
                               [this](engine::World& w, standins::host::HostStandIn&) { w.trace().add_sink(trace); });
    }
    engine::World& world() { return *current.world; }
    void frames(int n) { world().run_frames(n); }
    // Frames until every picture has arrived.
    void settle() {
        frames(1);
        for (int i = 0; i < 600 && world().web().active_count() > 0; ++i) frames(1);
        frames(1);
    }
    std::string scene() { return world().active_scene()->name(); }
    engine::GameObject& object(const std::string& name) { return wf_test::object_named(world(), name); }
    bool exists(const std::string& name) { return wf_test::find_named(world(), name) != nullptr; }
    bool shown(const std::string& name) { return object(name).active_in_hierarchy(); }
    std::string text(const std::string& name) { return object(name).get_component<engine::Text>()->text(); }
    void press(const std::string& name) { wf_test::press_in_next_frame(world(), object(name)); }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const engine::TraceEvent& e : trace->events())
            if (e.kind == engine::TraceKind::Log && e.detail == "error") out.push_back(e.name);
        return out;
    }
    // The panel shows the shipped picture, pixel for pixel.
    void expect_picture(const std::string& panel, const std::string& file) {
        SCOPED_TRACE(panel + " shows " + file);
        const std::shared_ptr<engine::Sprite>& sprite = object(panel).get_component<engine::Image>()->sprite();
        ASSERT_TRUE(sprite);
        engine::Texture2D expected(1, 1);
        ASSERT_TRUE(expected.load_image(engine::files::read_all_bytes(streaming_assets() / file)));
        ASSERT_EQ(sprite->texture()->width(), expected.width());
        ASSERT_EQ(sprite->texture()->height(), expected.height());
        EXPECT_TRUE(
            std::equal(expected.pixels().begin(), expected.pixels().end(), sprite->texture()->pixels().begin()));
    }
    engine::Raster shot() {
        static engine::ScreenRenderer renderer;
        world().screen().set_size(640, 360);
        return renderer.render(world());
    }

    wf_test::TemporaryFolder phone;
    game::Launch current;
};

TEST_F(StoreFlavour, AFirstLaunchOpensOnTheConsentScreenWithTheBuildsPicturesAndText) {
    for (engine::PlatformKind platform : {engine::PlatformKind::Desktop, engine::PlatformKind::Android}) {
        SCOPED_TRACE(engine::platform_kind_name(platform));
        options.platform = platform;
        wf_test::TemporaryFolder fresh;
        options.data_folder = fresh.path();
        launch();
        EXPECT_EQ(scene(), shared::scenes::Consent);
        settle();
        EXPECT_EQ(scene(), shared::scenes::Consent);
        EXPECT_TRUE(shown(names::UntickPanel));
        EXPECT_FALSE(shown(names::TickPanel));
        expect_picture(names::UntickPanel, "wreckfieldConsentS1.jpg");
        expect_picture(names::TickPanel, "wreckfieldConsentS2.jpg");
        expect_picture(names::LoadingSplash, "wreckfieldUserSplash.jpg");
        EXPECT_EQ(text(names::PrivacyText), shipped_policy());
        EXPECT_EQ(errors(), std::vector<std::string>{});
        current.world.reset();
    }
}

TEST_F(StoreFlavour, ConsentTakesTheNextLaunchToTheMenuAndAWithdrawalBringsTheScreenBack) {
    launch();
    settle();
    press(names::TickButton);
    press(names::OkTickedButton);
    frames(1);
    ASSERT_EQ(scene(), shared::scenes::MainMenu);
    // The consent screen had read the text; the menu fills its field from memory.
    EXPECT_EQ(text(names::MenuPrivacyText), shipped_policy());

    launch();
    frames(1);
    EXPECT_EQ(scene(), shared::scenes::MainMenu);
    frames(1);
    // This launch's consent screen skipped the text; the menu read it.
    EXPECT_EQ(text(names::MenuPrivacyText), shipped_policy());
    press(names::WithdrawButton);
    EXPECT_EQ(world().settings().get_int("ConsentAd"), 0);

    launch();
    settle();
    frames(30);
    EXPECT_EQ(scene(), shared::scenes::Consent);
    EXPECT_TRUE(shown(names::UntickPanel));
}

// Each control the menu shows says what it does once: the store build's consent controls sit
// beside the framework's privacy-policy button, and once both were captioned "隐私政策".
TEST_F(StoreFlavour, NoTwoButtonsTheMenuShowsShareACaption) {
    for (const game::Flavor flavor : {game::Flavor::Store, game::Flavor::Channel}) {
        SCOPED_TRACE(flavor == game::Flavor::Store ? "store" : "channel");
        options.flavor = flavor;
        launch();
        world().load_scene(shared::scenes::MainMenu);
        frames(2);
        ASSERT_EQ(scene(), shared::scenes::MainMenu);
        std::map<std::string, std::string> captions;  // caption -> the button that has it
        for (engine::GameObject* go : world().all_objects(engine::IncludeInactive::No)) {
            if (!go->get_component<engine::Button>()) continue;
            // The entry canvas's own screen, which the start button puts away in play.
            if (go->transform().root().game_object().name() == "Zelk_Canvas") continue;
            const engine::Text* caption = go->get_component_in_children<engine::Text>();
            if (!caption || caption->text().empty()) continue;
            const auto [at, fresh] = captions.emplace(caption->text(), go->name());
            EXPECT_TRUE(fresh) << go->name() << " and " << at->second << " both say " << caption->text();
        }
        EXPECT_EQ(captions.count("隐私政策"), 1u);
        current.world.reset();
    }
}

// The consent screen and the store menu, like every screen of the channel build
// (scene_behaviours_test.cpp), give each canvas that can be up a sorting order of its own.
TEST_F(StoreFlavour, TheCanvasesOfTheConsentScreenAndTheMenuHaveOrdersOfTheirOwn) {
    launch();
    settle();
    for (const char* scene : {shared::scenes::Consent, shared::scenes::MainMenu}) {
        SCOPED_TRACE(scene);
        if (scene != std::string(shared::scenes::Consent)) world().load_scene(scene);
        frames(2);
        ASSERT_EQ(this->scene(), scene);
        std::map<int, std::string> orders;
        for (engine::GameObject* go : world().all_objects(engine::IncludeInactive::Yes)) {
            const auto* canvas = go->get_component<engine::Canvas>();
            if (!canvas || !canvas->is_root_canvas()) continue;
            const auto [at, fresh] = orders.emplace(canvas->sorting_order(), go->name());
            EXPECT_TRUE(fresh) << go->name() << " shares sorting order " << canvas->sorting_order() << " with "
                               << at->second;
        }
        EXPECT_GE(orders.size(), 2u);
    }
}

TEST_F(StoreFlavour, TheChannelBuildsMenuHasNoConsentControls) {
    options.flavor = game::Flavor::Channel;
    launch();
    world().load_scene(shared::scenes::MainMenu);
    frames(2);
    ASSERT_EQ(scene(), shared::scenes::MainMenu);
    EXPECT_FALSE(exists(names::MenuConsent));
    EXPECT_FALSE(exists(names::ConsentButton));
}

TEST_F(StoreFlavour, APassphraseFileReplacesTheSettingAndThePassphraseNeverShowsInTheTrace) {
    const std::string setting =
        game::load_content(fs::path(WF_SOURCE_DIR) / "assets")->json.at("privacy").at("passphrase").get<std::string>();
    ASSERT_EQ(setting.size(), 16u);
    wf_test::TemporaryFolder files;
    const fs::path right = files.path() / "right.txt";
    const fs::path wrong = files.path() / "wrong.txt";
    engine::files::write_all_text(right, setting + "\n");
    engine::files::write_all_text(wrong, "Zz9Zz9Zz9Zz9Zz9Z\n");

    struct Case {
        const char* name;
        fs::path file;
        bool deciphers;
    };
    for (const Case& c : {Case{"the setting", {}, true}, Case{"a file with the same passphrase", right, true},
                          Case{"a file with another passphrase", wrong, false},
                          Case{"a file that is missing", files.path() / "absent.txt", false}}) {
        SCOPED_TRACE(c.name);
        options.privacy_passphrase_file = c.file;
        launch();
        settle();
        EXPECT_EQ(text(names::PrivacyText) == shipped_policy(), c.deciphers);
        if (!c.deciphers) {
            EXPECT_EQ(text(names::PrivacyText), "隐私政策");
            EXPECT_FALSE(errors().empty());
        }
        for (const engine::TraceEvent& e : trace->events()) {
            std::string all = e.name + e.detail;
            for (const std::string& a : e.args) all += a;
            EXPECT_EQ(all.find(setting), std::string::npos) << e.name;
        }
        current.world.reset();
    }
}

TEST_F(StoreFlavour, TheConsentScreenMatchesItsGolden) {
    launch();
    settle();
    wf_test::expect_matches_golden(shot(), "store_consent_unticked");
}

TEST_F(StoreFlavour, TheMenusPrivacyViewMatchesItsGolden) {
    launch();
    world().settings().set_int("ConsentAd", 1);
    settle();
    ASSERT_EQ(scene(), shared::scenes::MainMenu);
    press(names::PrivacyButton);
    wf_test::expect_matches_golden(shot(), "store_menu_privacy_view");
}

}  // namespace
