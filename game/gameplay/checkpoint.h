#pragma once
// CHECKPOINT is the one checkpoint of the gameplay scene: a trigger that hops along the current
// level's list of positions. The player's car driving through gains ten seconds on the mission
// timer, a checkpoint counted, a little health, and a completion test; a rival driving through
// only pushes it on, so rivals can take checkpoints away from the player. After the last position
// the route starts over. A level without positions has no checkpoint. Each pass of the player's
// car is a `checkpoint` milestone in the trace, before the completion test.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/media/audio_source.h"
#include "engine/ui/text.h"

namespace gameplay {

class Countdown;

class CHECKPOINT : public engine::Behaviour {
public:
    static constexpr float kTimeBonus = 10;

    // The positions of the checkpoint in one level, in driving order.
    struct Checkpoints {
        std::vector<engine::Ref<engine::Transform>> spawnpoint;
    };

    std::vector<Checkpoints> CheckPointLevelWise;  // index = level
    int spawncounter = 0;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<Countdown> countDown;
    engine::Ref<engine::Text> checkpoint;  // checkpoints reached
    int Currlevel = 0;

    void start() override;
    void on_trigger_enter(engine::Collider& other) override;

    // The current level's positions; empty outside the scene's list.
    const std::vector<engine::Ref<engine::Transform>>& route() const;
    // The position the checkpoint stands at now, or nullptr when the level has none.
    engine::Transform* current_position() const;

private:
    void move_to(int index);
};

}  // namespace gameplay
