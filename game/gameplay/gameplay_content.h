#pragma once
// The gameplay content, the "gameplay" section of assets/game.json, read once per launch: the
// eight player cars (vehicles 0 to 7, in the vehicle screen's order), the rival cars the levels
// draw from, and the ten levels, each an arena on the ground plane with the player's spawn point,
// the rivals' spawn points, the route they drive, the checkpoint's route and the mission's
// numbers. Points are (x, z) on the ground plane, yaws in degrees (0 faces +z, 90 faces +x). A
// value of the wrong type, or one the physics cannot take (a size, mass, force, speed or time that
// is not above 0, a negative count, more levels than shared::keys::LevelCount), stops the launch
// with an error naming the file and the key; an absent section gives no cars and no levels. The
// rules that tie values together are checked before a launch (gameplay_content_rules.h).

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "kit/vehicle/ai_car_controller.h"
#include "kit/vehicle/car_controller.h"

namespace gameplay {

struct GroundPose {
    engine::Vector2 at;  // (x, z)
    float yaw = 0;
};

struct CarSpec {
    std::string name;  // the template's name
    kit::vehicle::CarSettings settings;
    kit::vehicle::CarBody body;
    int health = 100;
    float minimum_collision_force = 5;
    // Rivals only: how their AI drives.
    kit::vehicle::AiType ai = kit::vehicle::AiType::FollowWaypoints;
    kit::vehicle::AiSettings ai_settings;
};

struct LevelSpec {
    int Enemy = 0;
    int chasepoint = 0;
    float matchtime = 90;
    std::vector<engine::Vector2> arena;  // the walls' corners
    GroundPose player_spawn;
    std::vector<GroundPose> rival_spawns;
    std::vector<engine::Vector2> waypoints;
    std::vector<GroundPose> checkpoints;
};

struct GameplayContent {
    std::vector<CarSpec> player_cars;
    std::vector<CarSpec> rival_cars;
    std::vector<LevelSpec> levels;
    engine::Vector3 checkpoint_size{14, 3, 2};  // the trigger box: across the road, height, along it
};

// Reads the "gameplay" section of the whole file `document`, read from `file`; throws
// engine::DataFileError.
GameplayContent read_gameplay_content(const nlohmann::json& document, const std::string& file);

}  // namespace gameplay
