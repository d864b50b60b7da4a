/*
 * Assembles the promotion's objects in code: it creates them, adds their components, sets the
 * references between those components and connects button clicks to their handlers. The private
 * helpers cover the repeated layouts, and each public builder returns the component or button its
 * caller goes on to use. build_promotion_services and build_main_menu_promotion first settle the
 * launch's server and then pass the finished settings down, because the builders below them use
 * the config exactly as given. The services and the scenes are built separately and share no
 * references here.
 */
#include "game/promotion/promotion_builders.h"

#include "engine/core/transform.h"
#include "engine/io/files.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/widget_builder.h"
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
#include "game/shared/screen_style.h"

namespace promotion {

namespace {

// Uses the streaming-assets address as the fallback server: a path that names a scheme stays as
// written, and any other goes under the configured server or, without one, under that folder.
std::string complete(engine::World& world, const PromotionConfig& config, const std::string& path) {
    return config.address(path, world.data_folders().streaming_assets_url());
}

// Uses one point as both anchors and as pivot, so the object's own corner sits on the same corner
// of its parent and grows inwards. With {1, 1} and size 36, a close button fills the 36 by 36
// square inside the parent's top-right corner.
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

engine::GameObject& canvas_object(engine::World& world, const char* name, int sorting_order) {
    engine::GameObject& go = world.create_ui_object(name);
    go.add_component<engine::Canvas>().set_sorting_order(sorting_order);
    engine::CanvasScaler& scaler = go.add_component<engine::CanvasScaler>();
    scaler.set_ui_scale_mode(engine::ScaleMode::ScaleWithScreenSize);
    // Sizes in these builders are units of a 1280 by 720 screen. On a 2560 by 1440 screen the
    // scale is 2, so a button 160 units wide covers 320 pixels.
    scaler.set_reference_resolution({1280, 720});
    return go;
}

// Spreads the anchors over the whole parent. The size then only adds to that area, so zero makes
// the object exactly as large as its parent, and buttons anchored to its corners land on the
// parent's corners.
void stretch(engine::GameObject& go) {
    engine::RectTransform& rect = *go.rect_transform();
    rect.set_anchor_min({0, 0});
    rect.set_anchor_max({1, 1});
    rect.set_size(0, 0);
}

// Places a 160 by 64 button by one corner, with the offset measured from the parent's matching
// corner. Offsets from a right or top edge must be negative to stay inside: {1, 1} with {-24, -24}
// leaves a margin of 24 units on both sides.
engine::Button& small_button(engine::World& world, const char* name, engine::Transform& parent, const char* caption,
                             engine::Vector2 corner, engine::Vector2 offset) {
    engine::Button& button = engine::make_button(world, name, parent, caption);
    engine::RectTransform& rect = *button.game_object().rect_transform();
    rect.set_anchor_min(corner);
    rect.set_anchor_max(corner);
    rect.set_pivot(corner);
    rect.set_size(160, 64);
    rect.set_anchored_position(offset);
    return button;
}

}  // namespace

PromotionConfig launch_promotion_config(engine::World& world, const PromotionConfig& settings) {
    PromotionConfig config = settings;
    if (const auto* server = world.services().find<PromotionServerOverride>()) config.server = server->url;
    return config;
}

// The tap and close buttons both report to the icon component, while the feed on the same object
// holds the list of images and the period. An empty config.icons leaves the feed's list empty but
// still builds the objects.
MiniADdIcon_script& build_promotion_icon(engine::World& world, engine::Transform& parent,
                                         const PromotionConfig& config) {
    constexpr float side = 150;
    engine::GameObject& go = corner_object(world, object_names::Icon, parent, side, {0, 0});
    go.rect_transform()->set_anchored_position({24, 24});
    go.add_component<engine::Image>();
    engine::Button& tap = go.add_component<engine::Button>();

    // The first child carries the next icon during a slide, right beside the element.
    engine::GameObject& next = corner_object(world, object_names::IconNext, go.transform(), side, {0, 1});
    next.rect_transform()->set_anchored_position({side, 0});
    next.transform().set_local_position({side, 0, 0});
    next.add_component<engine::Image>().set_enabled(false);  // shown by the feed while sliding

    // Created after the next icon, so that one remains the first child, which is the place the
    // slide expects it in.
    engine::GameObject& close = corner_object(world, object_names::IconClose, go.transform(), 36, {1, 1});
    close.add_component<engine::Image>();
    engine::Button& close_button = close.add_component<engine::Button>();

    MiniADdIcon_script& icon = go.add_component<MiniADdIcon_script>();
    icon.switchadicon = config.rotate_icons;
    tap.onClick.add_listener(&icon, &MiniADdIcon_script::OnMiniaddicon);
    close_button.onClick.add_listener(&icon, &MiniADdIcon_script::OnCrossbtn);

    PromotionIconFeed& feed = go.add_component<PromotionIconFeed>();
    feed.rotation_period = config.rotation_period;
    // Addresses are completed here, so the feed receives them ready to load; the product is passed
    // on as the settings have it.
    for (const PromotedImage& image : config.icons)
        feed.icons.push_back({complete(world, config, image.url), image.product});
    return icon;
}

// The view's object covers the whole parent, which lets its button be placed against the parent's
// top-right corner.
PopupView& build_popup_view(engine::World& world, engine::Transform& parent) {
    engine::GameObject& go = world.create_ui_object(object_names::Popup, &parent);
    stretch(go);
    PopupView& view = go.add_component<PopupView>();
    engine::Button& home =
        small_button(world, object_names::HomeAdButton, go.transform(), "精品推荐", {1, 1}, {-24, -24});
    home.onClick.add_listener(&view, &PopupView::HomeAd);
    return view;
}

// The offset puts this button under the popup view's one: that button starts 24 units below the
// top and is 64 high, so it ends at 88, and a start at 104 leaves a gap of 16.
engine::Button& build_gif_scene_button(engine::World& world, engine::Transform& parent) {
    engine::GameObject& holder = world.create_ui_object(object_names::GifSceneOpener, &parent);
    stretch(holder);
    engine::Button& button =
        small_button(world, object_names::GifSceneButton, holder.transform(), "动图推荐", {1, 1}, {-24, -104});
    OpenPromotionGifScene& open = holder.add_component<OpenPromotionGifScene>();
    button.onClick.add_listener(&open, &OpenPromotionGifScene::Open);
    return button;
}

// Builds the panel first and the GIF button second, because the button needs references to both
// the view and the panel. The panel starts switched off and the button starts on; enabling the
// button exchanges the two.
MUni_Gif& build_promotion_gif_canvas(engine::World& world) {
    engine::GameObject& canvas = canvas_object(world, object_names::GifCanvas, 100);

    engine::GameObject& panel = world.create_ui_object(object_names::GifPanel, &canvas.transform());
    stretch(panel);
    engine::GameObject& view_object = world.create_ui_object(object_names::GifView, &panel.transform());
    view_object.rect_transform()->set_size(384, 256);
    view_object.add_component<engine::Image>();
    engine::Button& tap = view_object.add_component<engine::Button>();
    GifView& view = view_object.add_component<GifView>();
    engine::Button& exit =
        small_button(world, object_names::GifExitButton, panel.transform(), "关闭", {1, 1}, {-24, -24});
    engine::Button& display =
        small_button(world, object_names::GifDisplayButton, panel.transform(), "换一个", {0.5f, 0}, {0, 24});
    GifTestPanel& test_panel = panel.add_component<GifTestPanel>();
    test_panel.view = &view;
    test_panel.display_at_start = DisplayAtStart::Yes;
    display.onClick.add_listener(&test_panel, &GifTestPanel::OnDisplayButton);
    // Switched on by the GIF button.
    panel.set_active(false);

    engine::GameObject& button_object = world.create_ui_object(object_names::GifButton, &canvas.transform());
    MUni_Gif& button = button_object.add_component<MUni_Gif>();
    // Both references must be set before the button is enabled, since that is when it switches the
    // panel on in its own place.
    button.gifView = &view;
    button.switchAdicon = &panel;
    // The tap and exit buttons sit under the panel, but their handlers belong to the GIF button,
    // whose own object is off by then. The listeners hold that component directly, so the clicks
    // still reach it.
    tap.onClick.add_listener(&button, &MUni_Gif::OnGifaddicon);
    exit.onClick.add_listener(&button, &MUni_Gif::OnSceneExitbtn);
    return button;
}

// Takes no settings, because the picture comes from the full-screen saver of the launch and not
// from an address. The sorting order of 30000 puts this canvas above the GIF canvas with its 100.
FullInster_ImageController& build_house_full_screen(engine::World& world) {
    engine::GameObject& canvas = canvas_object(world, object_names::FullScreenCanvas, 30000);
    engine::GameObject& image_object = world.create_ui_object(object_names::FullScreenImage, &canvas.transform());
    stretch(image_object);
    engine::Image& image = image_object.add_component<engine::Image>();
    image.set_enabled(false);  // until the image has loaded
    engine::Button& tap = image_object.add_component<engine::Button>();
    FullInster_ImageController& controller = image_object.add_component<FullInster_ImageController>();
    image_object.add_component<HouseFullScreenFeed>();
    // Beside the image, not on it: an image that fails to load switches its object off, and the
    // paused game must still be closable.
    engine::Button& close =
        small_button(world, object_names::FullScreenCloseButton, canvas.transform(), "关闭", {1, 1}, {-24, -24});
    tap.onClick.add_listener(&controller, &FullInster_ImageController::on_ClickAdButton);
    close.onClick.add_listener(&controller, &FullInster_ImageController::on_CloseButton);
    return controller;
}

MyGifHandler& build_gif_service(engine::World& world, const PromotionConfig& config) {
    engine::GameObject& go = world.create_object(object_names::GifHandler);
    MyGifHandler& handler = go.add_component<MyGifHandler>();
    PromotionGifFeed& feed = go.add_component<PromotionGifFeed>();
    for (const std::string& path : config.gifs)
        feed.addresses.push_back(config.server.empty() || has_scheme(path) ? path : join_address(config.server, path));
    return handler;
}

FuLLInster_ImageSaver& build_full_screen_saver(engine::World& world, const PromotionConfig& config) {
    engine::GameObject& go = world.create_object(object_names::ImageSaver);
    FuLLInster_ImageSaver& saver = go.add_component<FuLLInster_ImageSaver>();
    PromotionFullScreenFeed& feed = go.add_component<PromotionFullScreenFeed>();
    // The test must come before the address is completed: joining an empty path still gives the
    // base and a slash, which would no longer look like "no full screen". Without a URL the feed
    // keeps its initial values.
    if (!config.full_screen.url.empty()) {
        feed.url = complete(world, config, config.full_screen.url);
        feed.product = config.full_screen.product;
    }
    return saver;
}

// The launch's server is applied once and the result goes to both services, so their images come
// from the same place.
void build_promotion_services(engine::World& world, const PromotionConfig& settings) {
    const PromotionConfig config = launch_promotion_config(world, settings);
    build_gif_service(world, config);
    build_full_screen_saver(world, config);
}

void build_main_menu_promotion(engine::World& world, engine::Transform& root, const PromotionConfig& settings) {
    namespace style = shared::style;
    const PromotionConfig config = launch_promotion_config(world, settings);
    MiniADdIcon_script& icon = build_promotion_icon(world, root, config);
    // The icon builder returns only the icon, so its close button is looked up by name among the
    // children; if it is not found, only the styling is skipped.
    if (engine::Transform* close = icon.transform().find(object_names::IconClose))
        style::dress(close->game_object(), style::palette::Muted, 20);
    PopupView& popup = build_popup_view(world, root);
    if (engine::Transform* home = popup.transform().find(object_names::HomeAdButton))
        style::dress(home->game_object(), style::palette::Secondary, 26);
    // This builder returns the button itself, so no lookup is needed.
    style::dress(build_gif_scene_button(world, root).game_object(), style::palette::Secondary, 26);
}

}  // namespace promotion
