#include "game/build/scene_list.h"

#include "game/ad_networks/ad_layer_builders.h"
#include "game/build/launch.h"
#include "game/channel_ads/ad_load_warning.h"
#include "game/channel_ads/entry_canvas_builder.h"
#include "game/channel_ads/framework_builders.h"
#include "game/consent/consent_builders.h"
#include "game/frontend/frontend_scenes.h"
#include "game/gameplay/gameplay_scenes.h"
#include "game/promotion/promotion_builders.h"
#include "game/shared/scene_data/scene_builder.h"

namespace game {

namespace {

namespace names = shared::scenes;

// The objects the first scene of every flavour carries, each surviving scene loads: the channel
// framework's (game id, ad manager, reminder canvas, music manager), the ad network layer's, and
// the promotion's services.
void build_first_scene_objects(engine::World& world, const Content& content) {
    channel_ads::build_framework_objects(world, content.game_id, content.framework);
    ad_networks::build_ad_layer_objects(world, content.ad_layer);
    promotion::build_promotion_services(world, content.promotion);
}

// What the first scene of every flavour sets up besides its objects: the ad layer's constants
// and the way from its placements to the ad-loading warning.
void first_scene_wiring(const Content& content) {
    channel_ads::AdLoadWarning::install_entry();
    ad_networks::set_build_constants(content.ad_layer);
}

// ---- one registration per scene: what builds it, in the order its objects are made ----------

// Build index 0 of the channel flavour: the entry canvas with its start button, then the
// first scene's objects.
void entry_scene(engine::World& world, engine::Scene& scene, const Content& content) {
    shared::scene_data::build_scene(world, scene, content.scenes, names::Entry, {"channel"});
    first_scene_wiring(content);
}

// Build index 0 of the store flavour: the first scene's objects (the game id among them, stored
// before the consent screen's first frame reads it), then the consent screen.
void consent_scene(engine::World& world, engine::Scene&, const Content& content) {
    build_first_scene_objects(world, content);
    consent::build_consent_scene(world);
}

// The main menu: the front end's menu, then the parts other subsystems put into it, then the
// menu's panels above all of them.
void main_menu_scene(engine::World& world, engine::Scene&, const Content& content) {
    frontend::MainMenuLayout menu = frontend::build_main_menu(world);
    promotion::build_main_menu_promotion(world, menu.canvas.transform(), content.promotion);
    ad_networks::build_main_menu_ads(world, {menu.canvas, menu.watch_video, frontend::watch_video_offer_closer(menu)});
    consent::build_main_menu_consent(world, menu.canvas.transform());
    gameplay::build_main_menu_settings(world, menu);
    frontend::raise_main_menu_panels(menu);
}

// Build index 2: the cross-promotion GIF scene.
void promotion_gif_scene(engine::World& world, engine::Scene&, const Content&) {
    promotion::build_promotion_gif_canvas(world);
}

// Build index 3: the house full-screen interstitial, loaded additively over the current scene.
void house_full_screen_scene(engine::World& world, engine::Scene&, const Content&) {
    promotion::build_house_full_screen(world);
}

void vehicle_selection_scene(engine::World& world, engine::Scene&, const Content& content) {
    frontend::build_vehicle_selection_scene(world, content.frontend);
}

void level_selection_scene(engine::World& world, engine::Scene&, const Content& content) {
    frontend::build_level_selection_scene(world, content.frontend);
}

// The level: the ad layer's placements first, whose first frames unpause the game before the
// mission panel freezes it, then the level scene.
void gameplay_scene(engine::World& world, engine::Scene&, const Content& content) {
    ad_networks::build_gameplay_ads(world);
    gameplay::build_gameplay_scene(world, content.gameplay);
}

void game_over_scene(engine::World& world, engine::Scene&, const Content&) { gameplay::build_game_over_scene(world); }

using Registration = void (*)(engine::World&, engine::Scene&, const Content&);

// The entry holds the launch's content by pointer, so every scene of the list shares one copy.
engine::SceneEntry entry(const char* name, Registration build, const std::shared_ptr<const Content>& content) {
    return {name, [build, content](engine::World& w, engine::Scene& s) { build(w, s, *content); }};
}

}  // namespace

std::vector<engine::SceneEntry> build_scene_list(Flavor flavor, std::shared_ptr<const Content> content) {
    std::vector<engine::SceneEntry> list;
    if (flavor == Flavor::Channel)
        list.push_back(entry(names::Entry, entry_scene, content));
    else
        list.push_back(entry(names::Consent, consent_scene, content));
    list.push_back(entry(names::MainMenu, main_menu_scene, content));
    list.push_back(entry(names::PromotionGif, promotion_gif_scene, content));
    list.push_back(entry(names::HouseFullScreen, house_full_screen_scene, content));
    // The game's screens and its level, loaded by name.
    list.push_back(entry(names::vehicleSelection, vehicle_selection_scene, content));
    list.push_back(entry(names::LevelSelection, level_selection_scene, content));
    list.push_back(entry(names::GamePlay, gameplay_scene, content));
    list.push_back(entry(names::GameOver, game_over_scene, content));
    return list;
}

}  // namespace game
