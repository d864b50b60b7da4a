// The promotion's scene objects as the build's scene files make them, with a launch's promotion
// settings: the menu icon reading the build's own images from the streaming assets, its tap and
// close buttons, and the services.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/io/files.h"
#include "engine/media/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_input.h"
#include "game/promotion/full_screen_feed.h"
#include "game/promotion/full_screen_saver.h"
#include "game/promotion/gif_feed.h"
#include "game/promotion/gif_handler.h"
#include "game/promotion/icon_feed.h"
#include "game/promotion/mini_ad_icon.h"
#include "game/promotion/object_names.h"
#include "game/promotion/promotion_server.h"
#include "game/promotion/scene_classes.h"
#include "promotion_fixture.h"
#include "scene_files.h"
#include "scene_objects.h"

namespace {

using promotion::PromotionConfig;

// The "promotion" section of a game.json.
PromotionConfig section(const char* json) {
    // The pair after the parsed JSON gives the file name and the key path that error messages
    // start from, so a bad "server" is reported as "promotion.server" in game.json.
    return PromotionConfig::from_json(nlohmann::json::parse(json), {"game.json", "promotion"});
}

class PromotionBuildersTest : public promotion_test::PromotionFixture {
protected:
    // The path must be relative: on POSIX systems a leading slash would make the path join drop
    // the streaming assets folder. Parent folders are created first because the icon paths are
    // nested.
    void put_streaming(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        engine::files::create_folders((streaming_assets() / path).parent_path());
        engine::files::write_all_bytes(streaming_assets() / path, bytes);
    }
    void press(const std::string& name) {
        engine::GameObject* go = world().find(name);
        // A fatal assertion in a helper leaves only the helper, so after a missing button the
        // calling test still runs its remaining checks.
        ASSERT_TRUE(go) << name;
        wf_test::press_in_next_frame(world(), *go);
    }
};

TEST_F(PromotionBuildersTest, TheMenuIconShowsTheBuildsOwnImagesWithoutAServer) {
    // The two pictures differ in size, so the texture width tells which one is shown: 4 for racer,
    // 8 for drift.
    put_streaming("promotion/icons/com.studio.racer.png", promotion_test::png_of_size(4, 4));
    put_streaming("promotion/icons/com.studio.drift.png", promotion_test::png_of_size(8, 8));
    // There is no "server" key, so both images come from the streaming assets. One url has a
    // leading slash and the other has none, and both must reach their file.
    const PromotionConfig config = section(R"({
        "icons": {"rotation_period": 1, "images": [{"url": "promotion/icons/com.studio.racer.png"},
                                                   {"url": "/promotion/icons/com.studio.drift.png"}]}})");
    engine::GameObject& canvas = world().create_ui_object("Canvas");
    promotion::MiniADdIcon_script& icon = wf_test::scene_component<promotion::MiniADdIcon_script>(
        world(), "MainMenu", "/MainMenuCanvas/MiniADdIcon", &canvas.transform());
    icon.switchadicon = config.rotate_icons;
    // The feed gets its settings before the first frame runs.
    promotion::configure_feed(*icon.game_object().get_component<promotion::PromotionIconFeed>(),
                              promotion::launch_promotion_config(world(), config), world());
    frames(3);
    auto* image = icon.game_object().get_component<engine::Image>();
    ASSERT_TRUE(image->sprite());
    // Width 4 means the first image of the list is on show.
    EXPECT_EQ(image->sprite()->texture()->width(), 4);
    EXPECT_TRUE(icon.isNicon);
    EXPECT_EQ(icon.child->name(), promotion::object_names::IconNext);
    // Images are kept in the persistent folder under their bare file name, without
    // "promotion/icons/".
    EXPECT_TRUE(cached("com.studio.racer.png"));
    EXPECT_TRUE(cached("com.studio.drift.png"));

    press(promotion::object_names::Icon);
    // The store id is the image's file name without folder and extension. Comparing the whole list
    // also proves that the tap opened exactly one address.
    EXPECT_EQ(urls_opened(), (std::vector<std::string>{"market://details?id=com.studio.racer"}));
    // With a rotation period of 1, two seconds of frames are enough for the icon's package to move
    // from racer to drift.
    seconds(2.0);
    EXPECT_EQ(icon.tempaddpackage, "com.studio.drift");

    press(promotion::object_names::IconClose);
    EXPECT_FALSE(icon.game_object().active_self());
}

TEST_F(PromotionBuildersTest, AValueOfTheWrongTypeNamesItsKey) {
    struct Case {
        const char* json;
        const char* key;
    };
    // Keys are spelled as full paths with zero-based indexes, so the bad second image is
    // images[1]. The period of -1 is a number but out of range, and it is refused in the same way.
    for (const Case& c : std::vector<Case>{
             {R"({"server": 3})", "promotion.server"},
             {R"({"icons": {"images": [{"url": "a.png"}, {"url": 5}]}})", "promotion.icons.images[1].url"},
             {R"({"icons": {"rotation_period": -1}})", "promotion.icons.rotation_period"},
             {R"({"gifs": "one.gif"})", "promotion.gifs"},
             {R"({"full_screen": []})", "promotion.full_screen"},
         }) {
        try {
            section(c.json);
            // This failure is not fatal, so the remaining cases still run.
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const engine::DataFileError& e) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. The closing quote keeps a longer key from passing as the expected one.
            EXPECT_EQ(std::string(e.what()).rfind(std::string("game.json: \"") + c.key + "\"", 0), 0u) << e.what();
        }
    }
    // A document without a "promotion" section is accepted and gives no icons.
    EXPECT_TRUE(PromotionConfig::from_document(nlohmann::json::object(), "game.json").icons.empty());
}

TEST_F(PromotionBuildersTest, AddressesGoUnderTheServerOrElseTheStreamingAssets) {
    const PromotionConfig config = section(R"({
        "server": "http://127.0.0.1:8080/",
        "gifs": ["gifs/com.studio.drift.gif", "https://cdn.example/x.gif"],
        "full_screen": {"url": "/full/com.studio.racer.jpg"}})");
    // The JSON names no product here; it is derived from the file name in the url.
    EXPECT_EQ(config.full_screen.product, "com.studio.racer");
    // The server ends in a slash and the url begins with one, yet the joined address has just one
    // between them.
    EXPECT_EQ(config.address(config.full_screen.url, "file:///assets"),
              "http://127.0.0.1:8080/full/com.studio.racer.jpg");
    EXPECT_EQ(PromotionConfig{}.address("full/a.png", "file:///assets/"), "file:///assets/full/a.png");
    // An address with its own scheme is returned unchanged, even though a server is set.
    EXPECT_EQ(config.address("file:///elsewhere/a.png", "file:///assets"), "file:///elsewhere/a.png");

    promotion::configure_feed(wf_test::scene_component<promotion::PromotionGifFeed>(world(), "Entry", "/MyGifHandler"),
                              config, world());
    promotion::configure_feed(
        wf_test::scene_component<promotion::PromotionFullScreenFeed>(world(), "Entry", "/FuLLInster_ImageSaver"),
        config, world());
    // No frame has run in this test, so both instances must be set without waiting for a first
    // frame.
    EXPECT_TRUE(promotion::MyGifHandler::instance);
    EXPECT_TRUE(promotion::FuLLInster_ImageSaver::instance);
}

}  // namespace
