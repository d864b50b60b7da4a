#pragma once
// A mission is what one level asks of the player: the rivals to wreck, the checkpoints to reach
// and the time to do it in, with the level's own objects (its environment, the route its rivals
// drive and the places they start from). One per level, set up by the scene.

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "kit/vehicle/waypoint_container.h"

namespace gameplay {

struct Mission {
    int Enemy = 0;                            // rivals spawned, and the number to destroy for completion
    int chasepoint = 0;                       // checkpoints to reach for completion
    float matchtime = 90;                     // time limit, seconds
    engine::Ref<engine::GameObject> LevelNo;  // root of the level's environment
    engine::Ref<kit::vehicle::WaypointContainer> WayPointContainer;  // the route the rivals follow
    std::vector<engine::Ref<engine::Transform>> AISpawnPoints;       // one per rival
};

}  // namespace gameplay
