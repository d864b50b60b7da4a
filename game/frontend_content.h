#pragma once
// The front end's content in assets/game.json, section "frontend": the vehicles of the selection
// screen in vehicle order (name, price, paint colour and four ratings out of 10) and the levels'
// names and descriptions. The vehicle screen has at most one vehicle per unlock key
// (saved_state::keys::VehicleCount) and the level screen exactly saved_state::keys::LevelCount
// levels; parsing drops what does not fit and logs an error naming the file and the entry, so a
// broken file shows up in the trace and the screens still build.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace game {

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
    std::vector<LevelContent> levels;
};

// Reads the "frontend" section of the whole file `json` (an object).
FrontendContent parse_frontend_content(const nlohmann::json& json);

}  // namespace game
