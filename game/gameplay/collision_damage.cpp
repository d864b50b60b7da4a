/*
 * Installs two hooks that pass the hitting car's speed as damage to the HealthPlayer of the object
 * it hit. The controller's hook hurts only rivals and the AI's hook only the player's car, so the
 * two never both charge for the same hit.
 */
#include "game/gameplay/collision_damage.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/gameplay/health_player.h"
#include "game/shared/tags.h"

namespace gameplay {

void add_collision_damage(kit::vehicle::CarController& car) {
    car.set_damage_hook([](kit::vehicle::CarController& self, const engine::Collision& hit) {
        if (!hit.game_object || !hit.game_object->compare_tag(shared::tags::Rival)) return;
        const float speed = self.speed_before_step();
        if (speed <= self.minimum_collision_force()) return;
        if (auto* health = hit.game_object->get_component<HealthPlayer>()) health->ApplyDamagPlayer(speed);
    });
}

void add_rival_collision_damage(kit::vehicle::AiCarController& ai) {
    ai.set_collision_hook([](kit::vehicle::AiCarController& self, const engine::Collision& hit) {
        if (!hit.game_object || !hit.game_object->compare_tag(shared::tags::Player)) return;
        const kit::vehicle::CarController* car = self.car();
        // Falls back on the AI's own speed when it has no car controller.
        const float speed = car ? car->speed_before_step() : self.speed();
        // A speed of exactly 5 does nothing; a speed of 6 is passed on as 6 damage.
        if (speed <= kRivalDamageSpeed) return;
        engine::log("Player");
        if (auto* health = hit.game_object->get_component<HealthPlayer>()) health->ApplyDamagPlayer(speed);
    });
}

}  // namespace gameplay
