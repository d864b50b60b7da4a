#include "game/build/scene_list.h"

#include "game/ad_networks/build_constants.h"
#include "game/build/launch.h"
#include "game/channel_ads/ad_load_warning.h"
#include "game/gameplay/car_templates.h"
#include "game/gameplay/level_objects.h"
#include "game/shared/scene_data/scene_builder.h"

namespace game {

namespace {

namespace names = shared::scenes;

// What a registration builds a scene with: the launch's content, with its scene files, and the
// flavour whose scene list it is.
struct SceneBuild {
    const Content& content;
    Flavor flavor;

    // The scene `name` of the content's scene files, into `scene`.
    void from_file(engine::World& world, engine::Scene& scene, const char* name,
                   std::map<std::string, shared::scene_data::Generator, std::less<>> generators = {}) const {
        shared::scene_data::build_scene(world, scene, content.scenes, name,
                                        {flavor_name(flavor), std::move(generators)});
    }
};

// What the first scene of every flavour sets up besides its objects: the ad layer's constants
// and the way from its placements to the ad-loading warning.
void first_scene_wiring(const Content& content) {
    channel_ads::AdLoadWarning::install_entry();
    ad_networks::set_build_constants(content.ad_layer);
}

// ---- one registration per scene: what builds it, in the order its objects are made ----------

// Build index 0 of the channel flavour: the entry canvas with its start button, then the
// objects of every first scene (assets/scenes/parts/FirstSceneObjects.json).
void entry_scene(engine::World& world, engine::Scene& scene, const SceneBuild& build) {
    build.from_file(world, scene, names::Entry);
    first_scene_wiring(build.content);
}

// Build index 0 of the store flavour: the first scene's objects (the game id among them, stored
// before the consent screen's first frame reads it), then the consent screen.
void consent_scene(engine::World& world, engine::Scene& scene, const SceneBuild& build) {
    build.from_file(world, scene, names::Consent);
    first_scene_wiring(build.content);
}

// The main menu, with the parts of the promotion, the ad layer, the consent (store build only)
// and the game settings, its panels above all of them.
void main_menu_scene(engine::World& world, engine::Scene& scene, const SceneBuild& build) {
    build.from_file(world, scene, names::MainMenu);
}

// Build index 2: the cross-promotion GIF scene.
void promotion_gif_scene(engine::World& world, engine::Scene& scene, const SceneBuild& build) {
    build.from_file(world, scene, names::PromotionGif);
}

// Build index 3: the house full-screen interstitial, loaded additively over the current scene.
void house_full_screen_scene(engine::World& world, engine::Scene& scene, const SceneBuild& build) {
    build.from_file(world, scene, names::HouseFullScreen);
}

void vehicle_selection_scene(engine::World& world, engine::Scene& scene, const SceneBuild& build) {
    build.from_file(world, scene, names::vehicleSelection);
}

void level_selection_scene(engine::World& world, engine::Scene& scene, const SceneBuild& build) {
    build.from_file(world, scene, names::LevelSelection);
}

// The level: the cars of the content as templates, then the scene, whose "Levels" holds the ten
// levels made from the content, which its level manager and checkpoint are then given.
void gameplay_scene(engine::World& world, engine::Scene& scene, const SceneBuild& build) {
    gameplay::register_car_templates(world, build.content.gameplay,
                                     [scenes = build.content.scenes, flavor = build.flavor](
                                         engine::World& w, engine::GameObject& car, const char* part) {
                                         shared::scene_data::fill_from_template(w, scenes, names::GamePlay, part, car,
                                                                                {flavor_name(flavor)});
                                     });
    auto levels = std::make_shared<gameplay::LevelObjects>(build.content.gameplay);
    build.from_file(world, scene, names::GamePlay,
                    {{"levels", [levels](engine::World& w, engine::GameObject& root) { levels->build(w, root); }}});
    levels->wire(scene);
}

void game_over_scene(engine::World& world, engine::Scene& scene, const SceneBuild& build) {
    build.from_file(world, scene, names::GameOver);
}

using Registration = void (*)(engine::World&, engine::Scene&, const SceneBuild&);

// The entry holds the launch's content by pointer, so every scene of the list shares one copy.
engine::SceneEntry entry(const char* name, Registration build, const std::shared_ptr<const Content>& content,
                         Flavor flavor) {
    return {name, [build, content, flavor](engine::World& w, engine::Scene& s) { build(w, s, {*content, flavor}); }};
}

}  // namespace

std::vector<engine::SceneEntry> build_scene_list(Flavor flavor, std::shared_ptr<const Content> content) {
    std::vector<engine::SceneEntry> list;
    if (flavor == Flavor::Channel)
        list.push_back(entry(names::Entry, entry_scene, content, flavor));
    else
        list.push_back(entry(names::Consent, consent_scene, content, flavor));
    list.push_back(entry(names::MainMenu, main_menu_scene, content, flavor));
    list.push_back(entry(names::PromotionGif, promotion_gif_scene, content, flavor));
    list.push_back(entry(names::HouseFullScreen, house_full_screen_scene, content, flavor));
    // The game's screens and its level, loaded by name.
    list.push_back(entry(names::vehicleSelection, vehicle_selection_scene, content, flavor));
    list.push_back(entry(names::LevelSelection, level_selection_scene, content, flavor));
    list.push_back(entry(names::GamePlay, gameplay_scene, content, flavor));
    list.push_back(entry(names::GameOver, game_over_scene, content, flavor));
    return list;
}

}  // namespace game
