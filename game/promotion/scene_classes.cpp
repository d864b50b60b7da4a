/*
 * Makes the promotion's components available to scene files and fills the three feeds from the
 * promotion settings. register_scene_classes ties each class name to its fields; for a feed,
 * promotion_section adds one raw field that checks the JSON, turns it into a PromotionConfig,
 * applies the launch's server and calls the matching configure_feed. The configure_feed overloads
 * hold the same address rules as the scene builders, so a change to those rules must be made in
 * both places.
 */
#include "game/promotion/scene_classes.h"

#include "engine/io/files.h"
#include "game/promotion/full_screen_controller.h"
#include "game/promotion/full_screen_feed.h"
#include "game/promotion/full_screen_saver.h"
#include "game/promotion/gif_feed.h"
#include "game/promotion/gif_handler.h"
#include "game/promotion/gif_view.h"
#include "game/promotion/icon_feed.h"
#include "game/promotion/mini_ad_icon.h"
#include "game/promotion/muni_gif.h"
#include "game/promotion/popup_view.h"
#include "game/promotion/promotion_server.h"

namespace promotion {

namespace {

using shared::scene_data::ApplyContext;
using shared::scene_data::CheckContext;
using shared::scene_data::FieldSpec;

// The promotion settings as the build hands them to scene files (game/build/scene_files.cpp).
PromotionConfig from_scene_content(const nlohmann::json& v) {
    // This shape is flatter than game.json: "icons" is the list itself, with "rotate_icons" and
    // "rotation_period" beside it. Missing keys fall back to the values given here, and no product
    // is derived from an address.
    PromotionConfig config;
    const auto image = [](const nlohmann::json& i) {
        return PromotedImage{i.value("url", std::string()), i.value("product", std::string())};
    };
    config.server = v.value("server", std::string());
    config.rotate_icons = v.value("rotate_icons", true);
    config.rotation_period = v.value("rotation_period", 8.0f);
    if (v.contains("icons"))
        for (const auto& i : v["icons"]) config.icons.push_back(image(i));
    if (v.contains("gifs"))
        for (const auto& g : v["gifs"]) config.gifs.push_back(g.get<std::string>());
    if (v.contains("full_screen")) config.full_screen = image(v["full_screen"]);
    return config;
}

// The "promotion" section as the launch uses it: its server, or the one the launch names.
template <typename T>
FieldSpec promotion_section(void (*fill)(T&, const PromotionConfig&, engine::World&)) {
    // Builds the field description for one feed class. T appears only in the fill function and in
    // the cast inside apply, so the checking is the same for every feed.
    FieldSpec desc;
    desc.name = "promotion";
    desc.expected = "the promotion section of the content";
    // An empty string means the value is accepted; other text is the complaint. Only the three
    // keys are required, so a section without a server or a rotation setting passes and gets the
    // defaults.
    desc.check = [](const nlohmann::json& v, const CheckContext&) -> std::string {
        return v.is_object() && v.contains("icons") && v.contains("gifs") && v.contains("full_screen")
                   ? ""
                   : "is not the promotion section ({\"content\": \"promotion\"})";
    };
    // The lambda copies the function pointer, so it stays valid after promotion_section returns.
    // The cast is unchecked, so the description must be registered with the same class T it was
    // made for. The launch's server is put in before fill runs, because fill already builds
    // complete addresses from it.
    desc.apply = [fill](engine::Component& c, const nlohmann::json& v, ApplyContext& context) {
        fill(static_cast<T&>(c), launch_promotion_config(context.world(), from_scene_content(v)), context.world());
    };
    return desc;
}

std::string complete(engine::World& world, const PromotionConfig& config, const std::string& path) {
    return config.address(path, world.data_folders().streaming_assets_url());
}

}  // namespace

// Copies the period and the images but not rotate_icons, since that switch belongs to the icon
// component, where scene files set it as switchadicon.
void configure_feed(PromotionIconFeed& feed, const PromotionConfig& config, engine::World& world) {
    feed.rotation_period = config.rotation_period;
    // Clearing first makes a second call replace the list instead of doubling it.
    feed.icons.clear();
    for (const PromotedImage& image : config.icons)
        feed.icons.push_back({complete(world, config, image.url), image.product});
}

// The world goes unused because relative GIF paths are kept when there is no server; the parameter
// keeps the signature in line with the other overloads.
void configure_feed(PromotionGifFeed& feed, const PromotionConfig& config, engine::World&) {
    feed.addresses.clear();
    for (const std::string& path : config.gifs)
        feed.addresses.push_back(config.server.empty() || has_scheme(path) ? path : join_address(config.server, path));
}

void configure_feed(PromotionFullScreenFeed& feed, const PromotionConfig& config, engine::World& world) {
    // With no full-screen image the feed is left as it was, not cleared. Going on would turn the
    // empty path into a bare folder address.
    if (config.full_screen.url.empty()) return;
    feed.url = complete(world, config, config.full_screen.url);
    feed.product = config.full_screen.product;
}

// The strings are the names scene files use for classes, fields and choices, so renaming one also
// means changing the files that use it.
void register_scene_classes(shared::scene_data::SceneClasses& classes) {
    classes.add<MiniADdIcon_script>("MiniADdIcon_script")
        .field("switchadicon", &MiniADdIcon_script::switchadicon)
        .field("speed", &MiniADdIcon_script::speed);
    // Passed as a raw field because one JSON value fills several members of the feed. The lambda
    // captures nothing, which lets it convert to the plain function pointer that promotion_section
    // takes.
    classes.add<PromotionIconFeed>("PromotionIconFeed")
        .raw(promotion_section<PromotionIconFeed>([](PromotionIconFeed& feed, const PromotionConfig& config,
                                                     engine::World& world) { configure_feed(feed, config, world); }));
    classes.add<PopupView>("PopupView");
    classes.add<OpenPromotionGifScene>("OpenPromotionGifScene");
    classes.add<MUni_Gif>("MUni_Gif")
        .field("gifView", &MUni_Gif::gifView)
        .field("switchAdicon", &MUni_Gif::switchAdicon);
    classes.add<GifView>("GifView");
    // The choice maps the words "No" and "Yes" to the enum, so a scene file writes the word and
    // not a number.
    classes.add<GifTestPanel>("GifTestPanel")
        .field("view", &GifTestPanel::view)
        .choice("display_at_start", &GifTestPanel::display_at_start,
                {{"No", DisplayAtStart::No}, {"Yes", DisplayAtStart::Yes}});
    classes.add<FullInster_ImageController>("FullInster_ImageController");
    classes.add<HouseFullScreenFeed>("HouseFullScreenFeed");
    classes.add<MyGifHandler>("MyGifHandler");
    classes.add<PromotionGifFeed>("PromotionGifFeed")
        .raw(promotion_section<PromotionGifFeed>([](PromotionGifFeed& feed, const PromotionConfig& config,
                                                    engine::World& world) { configure_feed(feed, config, world); }));
    classes.add<FuLLInster_ImageSaver>("FuLLInster_ImageSaver");
    classes.add<PromotionFullScreenFeed>("PromotionFullScreenFeed")
        .raw(promotion_section<PromotionFullScreenFeed>(
            [](PromotionFullScreenFeed& feed, const PromotionConfig& config, engine::World& world) {
                configure_feed(feed, config, world);
            }));
}

}  // namespace promotion
