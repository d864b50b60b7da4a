#pragma once
// The build's content: the tunables in assets/game.json (game id, the channel framework's
// settings, the selection screens' vehicles, prices and level texts; later missions and level
// layouts). It is read and parsed once per launch and shared by every scene builder of that
// launch, which reads it again at each load of its scene. A missing or malformed file is logged and the build's defaults apply.

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/frontend_content.h"

namespace game {

struct Content {
    nlohmann::json json = nlohmann::json::object();  // the whole file
    std::string game_id = "wreckfield";
    // The "frontend" section: the selection screens' vehicles and level texts.
    FrontendContent frontend;

    // The "framework" section: the channel framework's tunables; an empty object when absent.
    const nlohmann::json& framework() const;
};

std::shared_ptr<const Content> load_content(const std::filesystem::path& assets_folder);

}  // namespace game
