#include <fstream>

#include "channel_ads/zelk_ad_manager.h"
#include "engine/core/log.h"
#include "frontend/game_id.h"
#include "game/launch.h"
#include "game/scene_list.h"

namespace game {

Content load_content(const std::filesystem::path& assets_folder) {
    Content content;
    std::ifstream in(assets_folder / "game.json");
    if (!in) {
        engine::log_error("game.json is missing from " + assets_folder.string() + "; the build's defaults apply");
        return content;
    }
    content.json = nlohmann::json::parse(in, nullptr, false);
    if (content.json.is_discarded()) {
        engine::log_error("game.json in " + assets_folder.string() + " is not valid JSON; the build's defaults apply");
        content.json = nlohmann::json::object();
    }
    content.game_id = content.json.value("game_id", content.game_id);
    return content;
}

namespace {

// The entry scene of the channel build: the framework objects that survive every load.
void build_entry(engine::World& world, engine::Scene&, const Content& content) {
    engine::GameObject& id = world.create_object("GameId");
    id.add_component<frontend::GameId>().gameid = content.game_id;
    world.create_object("Zelk_ADManager").add_component<channel_ads::ZelkADManager>();
}

void build_main_menu(engine::World&, engine::Scene&, const Content&) {}

// Build indices 2 and 3 belong to the promotion scenes; they are empty in this build.
void build_empty(engine::World&, engine::Scene&, const Content&) {}

engine::SceneEntry entry(const char* name, void (*build)(engine::World&, engine::Scene&, const Content&),
                         const Content& content) {
    return {name, [build, content](engine::World& w, engine::Scene& s) { build(w, s, content); }};
}

}  // namespace

std::vector<engine::SceneEntry> build_scene_list(Flavor flavor, const Content& content) {
    std::vector<engine::SceneEntry> list;
    if (flavor == Flavor::Channel)
        list.push_back(entry(scenes::Entry, build_entry, content));
    else
        list.push_back(entry(scenes::Consent, build_entry, content));
    list.push_back(entry(scenes::MainMenu, build_main_menu, content));
    list.push_back(entry(scenes::PromotionGif, build_empty, content));
    list.push_back(entry(scenes::HouseFullScreen, build_empty, content));
    return list;
}

}  // namespace game
