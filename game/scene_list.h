#pragma once
// The build: the scene list with build indices and names for each flavour, and the content the
// scene builders read from assets/game.json.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "saved_state/scene_names.h"

namespace game {

enum class Flavor;

// Tunables of the build, read from assets/game.json.
struct Content {
    nlohmann::json json;
    std::string game_id = "wreckfield";
};

Content load_content(const std::filesystem::path& assets_folder);

namespace scenes = saved_state::scenes;

std::vector<engine::SceneEntry> build_scene_list(Flavor flavor, const Content& content);

}  // namespace game
