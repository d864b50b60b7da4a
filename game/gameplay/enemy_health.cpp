/*
 * Keeps a health number that stops at 0 beside a bar that fills with the damage taken. start()
 * sets both up from StartingHealth, and each hit then updates the number, the bar and the text
 * together.
 */
#include "game/gameplay/enemy_health.h"

#include <string>

#include "engine/core/log.h"

namespace gameplay {

engine::Ref<EnemyHealth> EnemyHealth::Instance;

void EnemyHealth::awake() { Instance = this; }

void EnemyHealth::start() {
    CurrentHealth = StartingHealth;
    if (EnemyHealthBar) EnemyHealthBar->set_max_value(float(StartingHealth));
}

void EnemyHealth::ApplyDamageEnemy(float damage) {
    // The fraction is dropped, so 7.9 counts as 7.
    const int d = int(damage);
    // With 30 left, a hit of 50 leaves 0, not -20.
    CurrentHealth = d < CurrentHealth ? CurrentHealth - d : 0;
    engine::log("EnemyDamage :" + std::to_string(d));
    if (EnemyHealthBar) EnemyHealthBar->set_value(EnemyHealthBar->value() + float(d));
    if (Speed) Speed->set_text("Damage :" + std::to_string(d));
}

const engine::MethodTable& EnemyHealth::methods() const {
    static const auto table = engine::MethodTable::of<EnemyHealth>({
        {"ApplyDamageEnemy", &EnemyHealth::ApplyDamageEnemy},
    });
    return table;
}

}  // namespace gameplay
