#pragma once
// EnemyHealth is a simpler health for targets that show the damage they take as a text. Nothing
// of the game deals damage to it; a scene may.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace gameplay {

class EnemyHealth : public engine::Behaviour {
public:
    static engine::Ref<EnemyHealth> Instance;  // the most recent one

    int StartingHealth = 100;
    int CurrentHealth = 0;
    engine::Ref<engine::Slider> EnemyHealthBar;
    engine::Ref<engine::Text> Speed;  // the damage read-out

    void awake() override;
    void start() override;
    void ApplyDamageEnemy(float damage);

    const engine::MethodTable& methods() const override;
};

}  // namespace gameplay
