#pragma once
// The build: the scene list with build indices and names for each flavour, and the content the
// scene builders read from assets/game.json.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"

namespace game {

enum class Flavor;

// Tunables of the build, read from assets/game.json.
struct Content {
    nlohmann::json json;
    std::string file = "game.json";  // the file, as messages name it
    std::string game_id = "wreckfield";
};

// A missing or unparsable game.json is logged and the build's defaults apply; a value of the
// wrong type, here or when a scene builder reads it, throws engine::DataFileError naming the file
// and the key.
Content load_content(const std::filesystem::path& assets_folder);

// Scene names of the build list.
namespace scenes {
inline constexpr const char* Entry = "Entry";
inline constexpr const char* Consent = "Consent";
inline constexpr const char* MainMenu = "MainMenu";
inline constexpr const char* PromotionGif = "PromotionGif";
inline constexpr const char* HouseFullScreen = "HouseFullScreen";
}  // namespace scenes

std::vector<engine::SceneEntry> build_scene_list(Flavor flavor, const Content& content);

}  // namespace game
