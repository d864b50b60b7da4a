/*
 * Reads game.json into a Content and lists the scenes that can be built from it. Making the list
 * builds nothing: build_scene_list wraps a build function and a copy of the content into each
 * entry, and the function runs when the entry is called with a world and a scene. The first scene
 * of either flavour calls build_framework, and the later scenes rely on those objects surviving
 * instead of creating them again. Framework settings are looked up in the content while a scene is
 * built, with a default beside each lookup.
 */
#include <fstream>

#include "channel_ads/entry_canvas_builder.h"
#include "channel_ads/framework_builders.h"
#include "channel_ads/show_ad_manager.h"
#include "channel_ads/zelk_canvas_controller.h"
#include "channel_ads/zelk_pause_panel_manager.h"
#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/io/json_fields.h"
#include "frontend/game_id.h"
#include "game/launch.h"
#include "game/scene_list.h"

namespace game {

Content load_content(const std::filesystem::path& assets_folder) {
    Content content;
    content.file = (assets_folder / "game.json").string();
    std::ifstream in(assets_folder / "game.json");
    if (!in) {
        engine::log_error("game.json is missing from " + assets_folder.string() + "; the build's defaults apply");
        return content;
    }
    // The false makes a syntax error come back as a discarded value instead of an exception; the
    // next test catches it.
    content.json = nlohmann::json::parse(in, nullptr, false);
    if (content.json.is_discarded()) {
        engine::log_error("game.json in " + assets_folder.string() + " is not valid JSON; the build's defaults apply");
        // An empty object replaces the discarded value, so later lookups find no keys and fall
        // back to their defaults.
        content.json = nlohmann::json::object();
    }
    content.game_id = engine::json_field(content.json, "game_id", content.game_id, {content.file, ""});
    engine::json_object_field(content.json, "framework", {content.file, ""});
    return content;
}

namespace {

const nlohmann::json& framework(const Content& content) {
    // Static, because the function returns a reference that must outlive the call. When the
    // section exists, the reference points into content.json instead, so content must outlive its
    // use.
    static const nlohmann::json none = nlohmann::json::object();
    const nlohmann::json* tunables = engine::json_object_field(content.json, "framework", {content.file, ""});
    return tunables ? *tunables : none;
}

engine::JsonPlace framework_place(const Content& content) { return {content.file, "framework"}; }

// The objects of the channel framework that every build's first scene carries; each marks
// itself to survive scene loads.
void build_framework(engine::World& world, const Content& content) {
    const nlohmann::json& tunables = framework(content);
    const engine::JsonPlace place = framework_place(content);
    world.create_object("GameId").add_component<frontend::GameId>().gameid = content.game_id;
    world.create_object("Zelk_ADManager").add_component<channel_ads::ShowADManager>();
    channel_ads::Zelk_PausePanelManager& reminder =
        channel_ads::build_pause_panel_manager(world, engine::json_field(tunables, "timed_reminder", true, place));
    // The manager's present value is the fallback, so an absent key changes nothing.
    reminder.TipDelay = engine::json_field(tunables, "reminder_interval", reminder.TipDelay, place);
    reminder.跨场景展示 = engine::json_field(tunables, "reminder_survives_loads", reminder.跨场景展示, place);
    channel_ads::build_bgm_manager(world);
}

// The entry scene of the channel build: the entry canvas with its start button, and the
// framework objects.
void build_entry(engine::World& world, engine::Scene&, const Content& content) {
    engine::GameObject& canvas = channel_ads::build_entry_canvas(world);
    // This counts on build_entry_canvas having put a Zelk_CanvasController on the canvas it
    // returns.
    canvas.get_component<channel_ads::Zelk_CanvasController>()->MINI_LOADING_TIME =
        engine::json_field(framework(content), "min_loading_time", 2.0f, framework_place(content));
    build_framework(world, content);
}

// Loads build index 1 at its first frame: the store build's way into the game until its consent
// screen takes index 0 over.
class LoadMainMenuAtStart : public engine::Behaviour {
public:
    // Index 1 is the main menu because build_scene_list puts one entry ahead of it; adding another
    // in front would change the target.
    void start() override { world().load_scene(1); }
};

void build_store_boot(engine::World& world, engine::Scene&, const Content& content) {
    build_framework(world, content);
    // The jump is left to a behaviour's start, since the scene is still being built while this
    // function runs.
    world.create_object("StoreBoot").add_component<LoadMainMenuAtStart>();
}

// The main menu. Until the menu itself is built, it carries the framework's own controls.
void build_main_menu(engine::World& world, engine::Scene&, const Content&) {
    engine::GameObject& canvas = channel_ads::build_framework_canvas(world, "MainMenuCanvas");
    engine::Transform& root = canvas.transform();
    channel_ads::build_music_setting(world, root);
    channel_ads::build_email_label(world, root);
    channel_ads::build_policy_button(world, root);
    channel_ads::build_more_game_button(world, root);
    channel_ads::build_log_out_button(world, root);
    channel_ads::build_video_icon(world, root);
    channel_ads::build_tip_timer(world, root);
}

// Build indices 2 and 3 belong to the promotion scenes; they are empty in this build.
void build_empty(engine::World&, engine::Scene&, const Content&) {}

engine::SceneEntry entry(const char* name, void (*build)(engine::World&, engine::Scene&, const Content&),
                         const Content& content) {
    // content is a reference parameter, but the capture copies the object, so the entry stays
    // usable after the caller's Content is gone.
    return {name, [build, content](engine::World& w, engine::Scene& s) { build(w, s, content); }};
}

}  // namespace

// Position in the list is the build index, so the order of the pushes matters: index 0 depends on
// the flavour, while 1 to 3 are the same for both.
std::vector<engine::SceneEntry> build_scene_list(Flavor flavor, const Content& content) {
    std::vector<engine::SceneEntry> list;
    if (flavor == Flavor::Channel)
        list.push_back(entry(scenes::Entry, build_entry, content));
    else
        list.push_back(entry(scenes::Consent, build_store_boot, content));
    list.push_back(entry(scenes::MainMenu, build_main_menu, content));
    list.push_back(entry(scenes::PromotionGif, build_empty, content));
    list.push_back(entry(scenes::HouseFullScreen, build_empty, content));
    return list;
}

}  // namespace game
