#include "game/build/scene_list.h"

#include "game/build/launch.h"
#include "game/build/scenes/scene_builders.h"

namespace game {

namespace {

using Builder = void (*)(engine::World&, engine::Scene&, const Content&);

// The entry holds the launch's content by pointer, so every scene of the list shares one copy.
engine::SceneEntry entry(const char* name, Builder build, const std::shared_ptr<const Content>& content) {
    return {name, [build, content](engine::World& w, engine::Scene& s) { build(w, s, *content); }};
}

}  // namespace

std::vector<engine::SceneEntry> build_scene_list(Flavor flavor, std::shared_ptr<const Content> content) {
    namespace names = shared::scenes;
    std::vector<engine::SceneEntry> list;
    if (flavor == Flavor::Channel)
        list.push_back(entry(names::Entry, build_entry_scene, content));
    else
        list.push_back(entry(names::Consent, build_consent_scene, content));
    list.push_back(entry(names::MainMenu, build_main_menu_scene, content));
    list.push_back(entry(names::PromotionGif, build_promotion_gif_scene, content));
    list.push_back(entry(names::HouseFullScreen, build_house_full_screen_scene, content));
    // The game's screens and its level, loaded by name.
    list.push_back(entry(names::vehicleSelection, build_vehicle_selection_scene, content));
    list.push_back(entry(names::LevelSelection, build_level_selection_scene, content));
    list.push_back(entry(names::GamePlay, build_gameplay_scene, content));
    list.push_back(entry(names::GameOver, build_game_over_scene, content));
    return list;
}

}  // namespace game
