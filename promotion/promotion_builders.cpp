/*
 * Builds the promotion objects from a PromotionConfig: a tappable icon, a GIF service and a
 * full-screen image saver. Each builder puts the working component and its feed on the same new
 * object, copies the configured addresses into the feed, and returns a reference to the working
 * component. The objects are created through the world, so the caller gets no ownership.
 */
#include "promotion/promotion_builders.h"

#include "engine/core/transform.h"
#include "engine/io/files.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "promotion/full_screen_feed.h"
#include "promotion/full_screen_saver.h"
#include "promotion/gif_feed.h"
#include "promotion/gif_handler.h"
#include "promotion/icon_feed.h"
#include "promotion/mini_ad_icon.h"

namespace promotion {

namespace {

std::string complete(engine::World& world, const PromotionConfig& config, const std::string& path) {
    return config.address(path, world.data_folders().streaming_assets_url());
}

// One point serves as both anchors and the pivot, so the square sits inside the parent with its
// matching corner on the parent's: {0, 1} is top left, {1, 1} top right.
engine::GameObject& corner_object(engine::World& world, const char* name, engine::Transform& parent, float size,
                                  engine::Vector2 anchor) {
    engine::GameObject& go = world.create_ui_object(name, &parent);
    engine::RectTransform& rect = *go.rect_transform();
    rect.set_anchor_min(anchor);
    rect.set_anchor_max(anchor);
    rect.set_pivot(anchor);
    rect.set_size(size, size);
    return go;
}

}  // namespace

MiniADdIcon_script& build_promotion_icon(engine::World& world, engine::Transform& parent, const PromotionConfig& config) {
    constexpr float side = 150;
    engine::GameObject& go = corner_object(world, object_names::Icon, parent, side, {0, 1});
    // From the parent's top left corner, 24 units right and 24 down, as y grows upwards.
    go.rect_transform()->set_anchored_position({24, -24});
    go.add_component<engine::Image>();
    engine::Button& tap = go.add_component<engine::Button>();

    // The first child carries the next icon during a slide, right beside the element.
    engine::GameObject& next = corner_object(world, object_names::IconNext, go.transform(), side, {0, 1});
    next.rect_transform()->set_anchored_position({side, 0});
    // The same place as the anchored position: the icon's pivot is its top left corner, where this
    // child is anchored, so both offsets start from one point.
    next.transform().set_local_position({side, 0, 0});
    next.add_component<engine::Image>();

    // Created after the next icon, which has to stay the first child.
    engine::GameObject& close = corner_object(world, object_names::IconClose, go.transform(), 36, {1, 1});
    close.add_component<engine::Image>();
    engine::Button& close_button = close.add_component<engine::Button>();

    MiniADdIcon_script& icon = go.add_component<MiniADdIcon_script>();
    icon.switchadicon = config.rotate_icons;
    tap.onClick.add_listener(&icon, &MiniADdIcon_script::OnMiniaddicon);
    close_button.onClick.add_listener(&icon, &MiniADdIcon_script::OnCrossbtn);

    PromotionIconFeed& feed = go.add_component<PromotionIconFeed>();
    feed.rotation_period = config.rotation_period;
    // Address and product are stored as a pair, in the config's order; with no icons configured
    // the feed's list gets no entries.
    for (const PromotedImage& image : config.icons) feed.icons.push_back({complete(world, config, image.url), image.product});
    return icon;
}

MyGifHandler& build_gif_service(engine::World& world, const PromotionConfig& config) {
    engine::GameObject& go = world.create_object(object_names::GifHandler);
    MyGifHandler& handler = go.add_component<MyGifHandler>();
    PromotionGifFeed& feed = go.add_component<PromotionGifFeed>();
    // Unlike the icons, GIF paths never get the streaming assets address: a path with a scheme, or
    // any path when no server is set, goes in unchanged, and the rest are joined to the server.
    for (const std::string& path : config.gifs)
        feed.addresses.push_back(config.server.empty() || has_scheme(path) ? path : join_address(config.server, path));
    return handler;
}

FuLLInster_ImageSaver& build_full_screen_saver(engine::World& world, const PromotionConfig& config) {
    engine::GameObject& go = world.create_object(object_names::ImageSaver);
    FuLLInster_ImageSaver& saver = go.add_component<FuLLInster_ImageSaver>();
    PromotionFullScreenFeed& feed = go.add_component<PromotionFullScreenFeed>();
    // Without an image address the product is skipped too, so the feed keeps its defaults for
    // both.
    if (!config.full_screen.url.empty()) {
        feed.url = complete(world, config, config.full_screen.url);
        feed.product = config.full_screen.product;
    }
    return saver;
}

}  // namespace promotion
