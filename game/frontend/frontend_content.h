#pragma once
// The front end's content, the "frontend" section of assets/game.json, read once per launch: the
// vehicles of the selection screen in vehicle order (name, price, paint colour "#rrggbb" and four
// ratings from 0 to 10) and the ten levels' names and descriptions. There are at most as many
// vehicles as unlock keys (shared::keys::VehicleCount) and exactly shared::keys::LevelCount
// levels. A section that is there must be right: a value of the wrong type or out of its range, a
// missing field, or a wrong count throws engine::DataFileError naming the file and the key. A file
// without the section is logged as an error and gives no vehicles and empty level texts, so the
// screens still build.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "game/shared/settings_keys.h"

namespace frontend {

struct VehicleContent {
    std::string name;
    int price = 0;
    engine::Color paint = engine::Color::white();
    int speed = 0;
    int acceleration = 0;
    int handling = 0;
    int armour = 0;
};

struct LevelContent {
    std::string name;
    std::string description;
};

struct FrontendContent {
    std::vector<VehicleContent> vehicles;
    std::vector<LevelContent> levels = std::vector<LevelContent>(shared::keys::LevelCount);
};

// Reads the "frontend" section of the whole file `document` (an object), read from `file`.
FrontendContent read_frontend_content(const nlohmann::json& document, const std::string& file);

}  // namespace frontend
