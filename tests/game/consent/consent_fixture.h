#pragma once
// A phone for the consent and privacy tests: a data folder that outlives its launches (so a
// relaunch finds what the last one stored), a build's assets folder whose streaming assets each
// test ships, the privacy passphrase of the tests, and a small build list:
//   0 "Consent"   the GameId object and the consent screen;
//   1 "MainMenu"  the menu's consent, withdraw and privacy controls;
//   2 "Garage"    one more screen with a privacy text field.
// Each launch is a new world on the same data folder, as a new process on the phone would be.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/files.h"
#include "engine/media/sprite.h"
#include "engine/media/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_input.h"
#include "game/consent/ads_consent_first_controller.h"
#include "game/consent/loading_splash_start.h"
#include "game/consent/privacy_cipher.h"
#include "game/consent/privacy_policy_ui_text.h"
#include "game/consent/privacy_text.h"
#include "game/consent/privacy_text_getter.h"
#include "game/consent/widget_names.h"
#include "game/shared/game_id.h"
#include "privacy_test_files.h"
#include "scene_files.h"
#include "scene_objects.h"
#include "test_world.h"

namespace consent_test {

namespace fs = std::filesystem;

inline constexpr const char* kPassphrase = "Rk3vT9qWm2Zx7LpA";
inline constexpr const char* kOtherPassphrase = "Rk3vT9qWm2Zx7LpB";
inline constexpr const char* kPolicy = "隐私政策：游戏只在设备上保存进度。👍 Privacy: progress stays on the device.";

// The file of the build's pictures that stands for each shipped picture (any real JPEG will do).
inline fs::path build_picture(const std::string& name) {
    return privacy_test::assets() / "StreamingAssets" / ("wreckfield" + name);
}

// The enciphered file of `text` with `passphrase`.
inline std::string enciphered(const std::string& text, const char* passphrase = kPassphrase) {
    consent::PrivacyCipherResult file = consent::encipher_privacy_text(text, privacy_test::passphrase(passphrase));
    if (!file.ok()) throw std::runtime_error(file.error_text());
    return file.text;
}

class ConsentFixture : public ::testing::Test {
protected:
    engine::PlatformKind platform = engine::PlatformKind::Desktop;
    std::string game_id = "abc";
    // The launch's passphrase: this text, or the shipped fixtures' one, or none at all.
    enum class Passphrase { Tests, Fixtures, None } passphrase = Passphrase::Tests;

    fs::path streaming() const { return assets.path() / "StreamingAssets"; }

    // Puts a file into the streaming assets under the game id.
    void ship(const std::string& name, const std::string& bytes) {
        engine::files::write_all_text(streaming() / (game_id + name), bytes);
    }
    void ship_picture(const std::string& name) { ship(name, engine::files::read_all_text(build_picture(name))); }
    void ship_all_pictures() {
        for (const char* name :
             {"ConsentS1.jpg", "ConsentS2.jpg", "PrivacyPanel.jpg", "WithDrawpanel.jpg", "UserSplash.jpg"})
            ship_picture(name);
    }
    void ship_text(const std::string& text = kPolicy) { ship("UserContent.txt", enciphered(text)); }

    // A new launch on the phone: the last one ends first.
    void launch() {
        tw.reset();
        engine::WorldConfig config;
        config.data_folder = data->path();
        config.assets_folder = assets.path();
        config.platform = platform;
        tw = std::make_unique<wf_test::TestWorld>(config, wf_test::DataFolder::AsGiven);
        consent::PassphraseResult pass;
        if (passphrase == Passphrase::Tests)
            pass.passphrase = privacy_test::passphrase(kPassphrase);
        else if (passphrase == Passphrase::Fixtures)
            pass.passphrase = privacy_test::fixture_passphrase();
        else
            pass.error = "no passphrase in this test";
        consent::set_launch_privacy_passphrase(world(), std::move(pass));
        tw->launch(scenes());
    }

    engine::World& world() { return tw->world(); }
    void frames(int n) { tw->frames(n); }
    // Runs frames until the launch has no web request left (every picture has arrived or failed).
    void settle() {
        frames(1);
        ASSERT_TRUE(tw->run_until([&] { return world().web().active_count() == 0; }, 600));
        frames(1);
    }

    engine::GameObject* find(const std::string& name) { return wf_test::find_named(world(), name); }
    engine::GameObject& object(const std::string& name) {
        if (engine::GameObject* go = find(name)) return *go;
        throw std::runtime_error("no object named " + name);
    }
    bool shown(const std::string& name) { return object(name).active_in_hierarchy(); }
    engine::Image& image(const std::string& name) { return *object(name).get_component<engine::Image>(); }
    std::string text(const std::string& name) { return object(name).get_component<engine::Text>()->text(); }
    template <typename T>
    T& component(const std::string& name) {
        return *object(name).get_component<T>();
    }

    void press(const std::string& name) { wf_test::press_in_next_frame(world(), object(name)); }

    int consent_answer() { return world().settings().get_int("ConsentAd", -1); }
    // Sets the stored answer of a launch before its first frame, as an earlier launch left it.
    void answer_before_first_frame(int consent) { world().settings().set_int("ConsentAd", consent); }
    std::string active_scene() { return world().active_scene() ? world().active_scene()->name() : ""; }

    std::vector<std::string> log_lines(std::string_view level = {}) const { return tw->log_lines(level); }
    int count_logged(std::string_view text) const {
        int n = 0;
        for (const std::string& line : tw->log_lines())
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }

    // The sprite `name` shows is exactly the shipped picture `file` decodes to, made the way the
    // picture routine makes it.
    void expect_shows_picture(const std::string& name, const std::string& file) {
        SCOPED_TRACE(name + " shows " + file);
        engine::Image& shown_image = image(name);
        EXPECT_TRUE(shown_image.enabled());
        const std::shared_ptr<engine::Sprite>& sprite = shown_image.sprite();
        ASSERT_TRUE(sprite);
        engine::Texture2D expected(1, 1);
        const std::vector<std::uint8_t> bytes = engine::files::read_all_bytes(streaming() / (game_id + file));
        ASSERT_TRUE(expected.load_image(bytes));
        const engine::Texture2D& texture = *sprite->texture();
        ASSERT_EQ(texture.width(), expected.width());
        ASSERT_EQ(texture.height(), expected.height());
        EXPECT_TRUE(std::equal(texture.pixels().begin(), texture.pixels().end(), expected.pixels().begin()));
        EXPECT_EQ(sprite->rect().x, 0);
        EXPECT_EQ(sprite->rect().y, 0);
        EXPECT_EQ(sprite->rect().width, float(expected.width()));
        EXPECT_EQ(sprite->rect().height, float(expected.height()));
        EXPECT_EQ(sprite->pivot().x, 0.5f);
        EXPECT_EQ(sprite->pivot().y, 0.5f);
        EXPECT_EQ(sprite->pixels_per_unit(), 128.0f);
    }

    // Scene builders; a test may replace one before it launches.
    std::function<void(engine::World&)> build_consent = [this](engine::World& w) {
        w.create_object("GameId").add_component<shared::GameId>().gameid = game_id;
        engine::GameObject& canvas = wf_test::scene_object(w, "Consent", "/ConsentCanvas", nullptr, "store");
        // The tests start the loading screen's work themselves.
        canvas.get_component_in_children<consent::LoadingSplashStart>(engine::IncludeInactive::Yes)->set_enabled(false);
    };
    std::function<void(engine::World&)> build_menu = [](engine::World& w) {
        engine::GameObject& canvas = w.create_ui_object("MenuCanvas");
        wf_test::scene_object(w, "MainMenu", "/MainMenuCanvas/MenuConsent", &canvas.transform(), "store");
    };
    std::function<void(engine::World&)> build_garage = [](engine::World& w) {
        engine::Text& field = w.create_ui_object("GaragePrivacyText").add_component<engine::Text>();
        field.set_text("garage scene text");
        w.create_object("GaragePrivacy").add_component<consent::Privacy_PolicyUIText>().privacyUI.push_back(field);
    };

    // A phone with nothing stored yet, for the next launch.
    void new_phone() {
        tw.reset();
        data = std::make_unique<wf_test::TemporaryFolder>();
    }

    std::unique_ptr<wf_test::TemporaryFolder> data = std::make_unique<wf_test::TemporaryFolder>();
    wf_test::TemporaryFolder assets;
    std::unique_ptr<wf_test::TestWorld> tw;

    void SetUp() override { engine::files::create_folders(streaming()); }
    void TearDown() override { tw.reset(); }

private:
    std::vector<engine::SceneEntry> scenes() {
        auto entry = [](const char* name, std::function<void(engine::World&)> build) {
            return engine::SceneEntry{name, [build](engine::World& w, engine::Scene&) { build(w); }};
        };
        return {entry("Consent", build_consent), entry("MainMenu", build_menu), entry("Garage", build_garage)};
    }
};

}  // namespace consent_test
