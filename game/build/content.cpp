#include "game/build/content.h"

#include <fstream>

#include "engine/core/log.h"

namespace game {

const nlohmann::json& Content::framework() const {
    static const nlohmann::json none = nlohmann::json::object();
    const nlohmann::json* tunables = engine::json_object_field(json, "framework", {file, ""});
    return tunables ? *tunables : none;
}

std::shared_ptr<const Content> load_content(const std::filesystem::path& assets_folder) {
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
    content->game_id = engine::json_field(content->json, "game_id", content->game_id, {content->file, ""});
    engine::json_object_field(content->json, "framework", {content->file, ""});
    content->frontend = parse_frontend_content(content->json, content->file);
    content->gameplay = read_gameplay(content->json, {content->file, ""});
    return content;
}

}  // namespace game
