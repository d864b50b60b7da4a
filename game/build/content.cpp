#include "game/build/content.h"

#include <fstream>

#include "engine/core/log.h"
#include "engine/io/json_fields.h"
#include "game/build/scene_files.h"

namespace game {

namespace {

std::shared_ptr<Content> read_game_json(const std::filesystem::path& assets_folder) {
    auto content = std::make_shared<Content>();
    content->file = (assets_folder / "game.json").string();
    std::ifstream in(assets_folder / "game.json");
    if (!in) {
        engine::log_error("game.json is missing from " + assets_folder.string() + "; the build's defaults apply");
        return content;
    }
    content->json = nlohmann::json::parse(in, nullptr, false);
    if (content->json.is_discarded() || !content->json.is_object()) {
        engine::log_error("game.json in " + assets_folder.string() + " is not valid JSON; the build's defaults apply");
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
    content->scenes = read_scene_files(assets_folder, *content);
    return content;
}

}  // namespace game
