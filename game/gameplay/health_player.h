#pragma once
// HealthPlayer is the health of a car, the player's and every rival's. A hit takes its damage
// (truncated to whole points) plus the car's extra damage per hit; low health shows a small fire,
// then a large one; at zero the car is destroyed and a wreck takes its place. A destroyed rival
// counts towards the mission once, a destroyed player's car fails the level. A checkpoint gives a
// little health back. The bar shows the damage taken; a car without a bar of its own drives the
// player's bar of the in-level interface. A rival counted and the player's car wrecked are the
// `rival_wrecked` and `player_wrecked` milestones in the trace, once per car.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/slider.h"

namespace gameplay {

class HealthPlayer : public engine::Behaviour {
public:
    static constexpr int kCheckpointHealth = 7;

    static engine::Ref<HealthPlayer> Instance;  // the most recently created

    int StartingHealth = 100;
    int CurrentHealth = 0;
    engine::Ref<engine::Slider> PlayerHealthBar;
    engine::Ref<engine::GameObject> smallFire;
    engine::Ref<engine::GameObject> largeFire;
    std::string destroyedCar;  // the wreck's template
    bool IsDestroyed = false;  // true while a destroyed rival has not been counted yet
    bool isToDestroy = false;  // destroyed by damage: the wreck is due
    int ExtraDamage = 0;
    bool smallFireFlag = false;

    void awake() override;
    void on_enable() override;
    void on_destroy() override;

    void ApplyDamagPlayer(float damage);
    void AddHealth();

    const engine::MethodTable& methods() const override;
};

// A float as the game's log lines print it: the shortest text that reads back as the same value.
std::string float_text(float value);

}  // namespace gameplay
