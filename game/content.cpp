/*
 * Reads game.json into one shared Content, falling back to default values instead of failing.
 * load_content() returns a usable object on each path, so callers need no null check.
 */
#include "game/content.h"

#include <fstream>

#include "engine/core/log.h"

namespace game {

const nlohmann::json& Content::framework() const {
    // Static because a reference to it is returned and must outlive the call.
    static const nlohmann::json none = nlohmann::json::object();
    auto it = json.find("framework");
    return it != json.end() && it->is_object() ? *it : none;
}

std::shared_ptr<const Content> load_content(const std::filesystem::path& assets_folder) {
    auto content = std::make_shared<Content>();
    std::ifstream in(assets_folder / "game.json");
    if (!in) {
        engine::log_error("game.json is missing from " + assets_folder.string() + "; the build's defaults apply");
        return content;
    }
    // The false turns exceptions off: bad syntax gives a discarded value, tested next.
    content->json = nlohmann::json::parse(in, nullptr, false);
    if (content->json.is_discarded() || !content->json.is_object()) {
        engine::log_error("game.json in " + assets_folder.string() + " is not valid JSON; the build's defaults apply");
        // Restores an empty object, so that later lookups by key still work.
        content->json = nlohmann::json::object();
        return content;
    }
    // Without the key, the id keeps its default "wreckfield".
    content->game_id = content->json.value("game_id", content->game_id);
    content->frontend = parse_frontend_content(content->json);
    return content;
}

}  // namespace game
