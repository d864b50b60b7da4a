#pragma once
// The levels of the gameplay content as objects of the level scene: under the scene's "Levels",
// one root "Level<n>" per level with its arena walls, the rivals' route, their spawn points, the
// player's spawn point and the checkpoint's route (gameplay_objects.h names them). They are made
// from game.json, not laid out in the scene file, which says where they go ("generate":
// "levels"); the level manager and the checkpoint are then given what they need of each level.

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "game/gameplay/checkpoint.h"
#include "game/gameplay/gameplay_content.h"
#include "game/gameplay/mission.h"

namespace gameplay {

class LevelObjects {
public:
    explicit LevelObjects(const GameplayContent& content) : m_content(content) {}

    // Makes every level under `levels`.
    void build(engine::World& world, engine::GameObject& levels);
    // Gives the scene's level manager its missions and spawn points and its checkpoint the
    // checkpoints' routes, level by level.
    void wire(const engine::Scene& scene) const;

private:
    struct Level {
        Mission mission;
        engine::Ref<engine::Transform> player_spawn;
        CHECKPOINT::Checkpoints checkpoints;
    };
    const GameplayContent& m_content;
    std::vector<Level> m_levels;
};

}  // namespace gameplay
