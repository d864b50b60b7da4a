/*
 * Keeps the health of one car, the player's or a rival's, until it is wrecked. Enabling the
 * component refills the health and, if it has no bar, takes the one of the interface; hits then
 * lower the health, change the flames and move the bar, and checkpoints can give some back. At 0
 * the wreck is reported to the level manager and the object destroyed, and on_destroy puts the
 * wrecked car in its place only when isToDestroy says that damage was the cause, so unloading a
 * scene leaves no wrecks.
 */
#include "game/gameplay/health_player.h"

#include <charconv>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/gameplay/custom_game_manager.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/level_milestones.h"
#include "game/gameplay/ui_manager.h"
#include "game/shared/tags.h"

namespace gameplay {

engine::Ref<HealthPlayer> HealthPlayer::Instance;

std::string float_text(float value) {
    char buffer[32];
    // Writes the shortest digits that read back as the same float, so 12.5 gives "12.5" and 3
    // gives "3". No terminating zero is written, hence the string is built up to result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void HealthPlayer::awake() { Instance = this; }

void HealthPlayer::on_enable() {
    CurrentHealth = StartingHealth;
    // True means that this car's wreck has not been counted yet; the first fatal hit on a rival
    // clears it, so further hits in that frame do not lower RemainingCars again.
    IsDestroyed = true;
    if (!PlayerHealthBar && UIManager::instance && UIManager::instance->PlayerHP) {
        PlayerHealthBar = UIManager::instance->PlayerHP;
        PlayerHealthBar->set_max_value(float(CurrentHealth));
    }
}

void HealthPlayer::ApplyDamagPlayer(float damage) {
    engine::log(game_object().name() + "    Damage   " + float_text(damage));
    // The fraction is dropped before adding: a hit of 12.7 with an ExtraDamage of 3 takes 15.
    const int total = ExtraDamage + int(damage);
    CurrentHealth -= total;
    if (CurrentHealth <= 0) {
        if (game_object().compare_tag(shared::tags::Rival) && IsDestroyed) {
            const int wrecked = ++CustomGameManager::Instance().destroyedCars;
            GameManager* manager = GameManager::instance.get();
            const Mission* mission = manager ? manager->current_mission() : nullptr;
            milestones::rival_wrecked(world(), game_object().name(), wrecked, mission ? mission->Enemy : 0);
            if (manager) {
                --manager->RemainingCars;
                manager->show_remaining_cars();
                manager->checkMission();
            }
            IsDestroyed = false;
        } else if (game_object().compare_tag(shared::tags::Player)) {
            // A second hit in the frame of the wreck fails the level again but is no new milestone.
            if (!isToDestroy) milestones::player_wrecked(world(), game_object().name());
            if (GameManager::instance) GameManager::instance->EnableFailedDialog();
        }
        CurrentHealth = 0;
        // Must be set before destroy, because on_destroy reads it to decide whether to leave a
        // wreck.
        isToDestroy = true;
        world().destroy(game_object());
    } else if (CurrentHealth >= 16) {
        // Small flames start between 16 and 29, and large ones replace them at 9 or less; from 10
        // to 15 nothing changes. The flag makes each switch happen once.
        if (CurrentHealth <= 29 && !smallFireFlag) {
            if (smallFire) smallFire->set_active(true);
            smallFireFlag = true;
        }
    } else if (CurrentHealth <= 9 && smallFireFlag) {
        if (smallFire) smallFire->set_active(false);
        if (largeFire) largeFire->set_active(true);
        smallFireFlag = false;
    }
    engine::log("PlayerDamage :" + std::to_string(total));
    if (PlayerHealthBar) PlayerHealthBar->set_value(PlayerHealthBar->value() + float(total));
}

void HealthPlayer::AddHealth() {
    if (CurrentHealth > 0 && CurrentHealth < StartingHealth) {
        CurrentHealth += kCheckpointHealth;
        if (PlayerHealthBar) PlayerHealthBar->set_value(PlayerHealthBar->value() - float(kCheckpointHealth));
    }
    if (CurrentHealth >= StartingHealth) {
        CurrentHealth = StartingHealth;
        if (PlayerHealthBar) PlayerHealthBar->set_max_value(float(StartingHealth));
    }
    if (CurrentHealth > 50) {
        if (smallFire) smallFire->set_active(false);
        if (largeFire) largeFire->set_active(false);
        smallFireFlag = false;
    }
}

void HealthPlayer::on_destroy() {
    if (!isToDestroy) return;
    isToDestroy = false;
    if (!destroyedCar.empty()) world().instantiate(destroyedCar, transform().position(), transform().rotation());
}

const engine::MethodTable& HealthPlayer::methods() const {
    static const auto table = engine::MethodTable::of<HealthPlayer>({
        {"ApplyDamagPlayer", &HealthPlayer::ApplyDamagPlayer},
        {"AddHealth", &HealthPlayer::AddHealth},
    });
    return table;
}

}  // namespace gameplay
