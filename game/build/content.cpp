/*
 * Builds the launch's shared content in two steps: game.json is parsed and split among the section
 * readers, then the scene files are read with that result. The object is filled while mutable and
 * handed out as const, so its later users share one unchanging copy.
 */
#include "game/build/content.h"

#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/io/json_document.h"
#include "engine/io/json_fields.h"
#include "game/build/scene_files.h"

namespace game {

namespace {

std::shared_ptr<Content> read_game_json(const std::filesystem::path& assets_folder) {
    auto content = std::make_shared<Content>();
    content->file = (assets_folder / "game.json").string();
    std::ifstream in(assets_folder / "game.json");
    // Returning here leaves every section as its type's member initializers made it.
    if (!in) {
        engine::log_error("game.json is missing from " + assets_folder.string() + "; the build's defaults apply");
        return content;
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        // Assigned only when parsing succeeds, so after a syntax error json is still the empty
        // object.
        content->json = engine::parse_json_document(text.str(), content->file).value;
    } catch (const engine::JsonSyntaxError& e) {
        engine::log_error(std::string(e.what()) + "; the build's defaults apply");
        return content;
    }
    if (!content->json.is_object()) {
        engine::log_error(content->file + " is not a JSON object; the build's defaults apply");
        // Replaces an array or a bare value, because the launch reads json again for the
        // passphrase.
        content->json = nlohmann::json::object();
        return content;
    }
    const nlohmann::json& document = content->json;
    const std::string& file = content->file;
    content->game_id = engine::json_field(document, "game_id", content->game_id, {file, ""});
    content->framework = channel_ads::read_framework_settings(document, file);
    content->frontend = frontend::read_frontend_content(document, file);
    content->gameplay = gameplay::read_gameplay_content(document, file);
    content->ad_layer = ad_networks::read_ad_layer_settings(document, file);
    content->promotion = promotion::PromotionConfig::from_document(document, file);
    return content;
}

}  // namespace

std::shared_ptr<const Content> load_content(const std::filesystem::path& assets_folder) {
    std::shared_ptr<Content> content = read_game_json(assets_folder);
    // Runs even when game.json fell back to defaults, and last because it takes the filled
    // content.
    content->scenes = read_scene_files(assets_folder, *content);
    return content;
}

}  // namespace game
