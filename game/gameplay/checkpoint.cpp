/*
 * Walks one trigger along the route that route() picks by Currlevel, with spawncounter as the
 * index of its present position. start() reads the stored level and places the trigger; each pass
 * of a tagged car advances the counter, wraps it at the end and moves the trigger. A pass of the
 * player's car also raises the shared CustomGameManager count, which GameManager::checkMission
 * reads.
 */
#include "game/gameplay/checkpoint.h"

#include <string>

#include "engine/core/collider.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/gameplay/countdown.h"
#include "game/gameplay/custom_game_manager.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/health_player.h"
#include "game/gameplay/level_milestones.h"
#include "game/shared/settings_keys.h"
#include "game/shared/tags.h"

namespace gameplay {

const std::vector<engine::Ref<engine::Transform>>& CHECKPOINT::route() const {
    // A lasting empty list, so that a level out of range can still be answered with a reference.
    static const std::vector<engine::Ref<engine::Transform>> none;
    if (Currlevel < 0 || Currlevel >= int(CheckPointLevelWise.size())) return none;
    return CheckPointLevelWise[std::size_t(Currlevel)].spawnpoint;
}

engine::Transform* CHECKPOINT::current_position() const {
    const auto& points = route();
    if (spawncounter < 0 || spawncounter >= int(points.size())) return nullptr;
    return points[std::size_t(spawncounter)].get();
}

void CHECKPOINT::move_to(int index) {
    const auto& points = route();
    // An index out of range or an empty entry leaves the trigger where it stands.
    if (index < 0 || index >= int(points.size()) || !points[std::size_t(index)]) return;
    const engine::Transform& at = *points[std::size_t(index)];
    transform().set_position(at.position());
    transform().set_rotation(at.rotation());
}

void CHECKPOINT::start() {
    spawncounter = 0;
    Currlevel = shared::prefs().get_int(shared::keys::Level);
    // A level without positions (one outside the scene's list) has no checkpoint to pass.
    if (route().empty()) game_object().set_active(false);
    move_to(0);
}

void CHECKPOINT::on_trigger_enter(engine::Collider& other) {
    engine::GameObject& car = other.game_object();
    const bool player = car.compare_tag(shared::tags::Player);
    // Anything without one of the two tags passes through without a sound and without moving the
    // checkpoint.
    if (!player && !car.compare_tag(shared::tags::Rival)) return;
    if (audioSource) audioSource->play();
    if (player) {
        if (countDown) countDown->timeLeft += kTimeBonus;
        CustomGameManager& counters = CustomGameManager::Instance();
        // Must come before checkMission() below, which compares this count with the mission's
        // chasepoint; counted afterwards, the level would complete one checkpoint late.
        ++counters.checkPoints;
        if (checkpoint) checkpoint->set_text(std::to_string(counters.checkPoints));
        const Mission* mission = GameManager::instance ? GameManager::instance->current_mission() : nullptr;
        milestones::checkpoint(world(), counters.checkPoints, mission ? mission->chasepoint : 0);
        if (auto* health = car.get_component<HealthPlayer>()) health->AddHealth();
        if (GameManager::instance) GameManager::instance->checkMission();
    }
    // Runs for rivals as well. With three positions the counter goes 0, 1, 2, and on reaching 3
    // returns to 0.
    ++spawncounter;
    if (spawncounter >= int(route().size())) {
        engine::log("spawncounter :" + std::to_string(spawncounter));
        spawncounter = 0;
    }
    move_to(spawncounter);
}

}  // namespace gameplay
