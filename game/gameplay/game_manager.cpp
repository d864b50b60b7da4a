/*
 * Sets up the selected level and decides when it ends. awake() reads the stored level, switches on
 * its scene object, gives the player's spawn point to the spawner and creates the rivals; start()
 * then resets the kill count and the display. During play checkMission compares the shared
 * CustomGameManager counters with the mission's targets, and the result dialogs open by name after
 * a delay. Most steps go through current_mission(), which gives nullptr for a level without
 * mission data.
 */
#include "game/gameplay/game_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "game/gameplay/custom_game_manager.h"
#include "game/gameplay/health_player.h"
#include "game/gameplay/level_milestones.h"
#include "game/gameplay/player_car_spawner.h"
#include "game/gameplay/ui_manager.h"
#include "game/shared/settings_keys.h"
#include "kit/vehicle/ai_car_controller.h"

namespace gameplay {

engine::Ref<GameManager> GameManager::instance;

// The extra falls as the zero-based level rises: levels 0 and 1 give 10, level 4 gives 2, and any
// number not listed gives 0. CreateAICAR stores it in each rival's ExtraDamage.
int rival_extra_damage(int level) {
    switch (level) {
        case 0:
        case 1: return 10;
        case 2:
        case 3: return 5;
        case 4: return 2;
        default: return 0;
    }
}

const Mission* GameManager::current_mission() const {
    // Both upper limits are tested because the scene's list may be shorter or longer than
    // kLevelCount.
    if (level < 0 || level >= kLevelCount || level >= int(missiondata.size())) return nullptr;
    return &missiondata[std::size_t(level)];
}

void GameManager::awake() {
    instance = this;
    level = shared::prefs().get_int(shared::keys::Level);
    engine::log("Level no  " + std::to_string(level));
    ActivateSelectedLevel();
    SetPlayerPosition();
    CreateAICAR();
    const Mission* mission = current_mission();
    // Reported last because CreateAICAR sets missionTime; any earlier, the trace would show the
    // time stored before. The level is written counting from 1, so 0 appears as 1, and is widened
    // first so that adding 1 cannot overflow an int.
    milestones::started(world(), static_cast<long long>(level) + 1, mission ? mission->Enemy : 0,
                        mission ? mission->chasepoint : 0, CustomGameManager::Instance().missionTime);
}

void GameManager::start() {
    instance = this;
    kill = 0;
    world().application().set_target_frame_rate(60);
    const Mission* mission = current_mission();
    RemainingCars = mission ? mission->Enemy : 0;
    show_remaining_cars();
}

void GameManager::show_remaining_cars() {
    if (RemainingCarsText) RemainingCarsText->set_text(std::to_string(RemainingCars));
}

void GameManager::ActivateSelectedLevel() {
    // All are switched off first, so a level object left active in the scene does not stay on
    // beside the chosen one.
    for (Mission& m : missiondata)
        if (m.LevelNo) m.LevelNo->set_active(false);
    if (const Mission* mission = current_mission(); mission && mission->LevelNo) mission->LevelNo->set_active(true);
}

void GameManager::SetPlayerPosition() {
    if (!CarSelection) return;
    auto* spawner = CarSelection->get_component<PlayerCarSpawner>();
    if (!spawner || level < 0 || level >= int(PlayerSpawnPoint.size())) return;
    // Only hands over the position; no car is made here. When a check above fails, the spawner
    // keeps the position it has.
    spawner->spawnPosition = PlayerSpawnPoint[std::size_t(level)];
}

void GameManager::CreateAICAR() {
    const Mission* mission = current_mission();
    if (!mission) return;
    const int extra = rival_extra_damage(level);
    int count = mission->Enemy;
    if (count > int(mission->AISpawnPoints.size())) {
        engine::log_error("Level " + std::to_string(level) + " asks for " + std::to_string(count) + " rivals but has " +
                          std::to_string(mission->AISpawnPoints.size()) + " spawn points; only those get a rival");
        count = int(mission->AISpawnPoints.size());
    }
    // Without car templates there is nothing to pick from, and the loop below would index an empty
    // list.
    if (EnemyCars.empty()) count = 0;
    for (int c = 0; c < count; ++c) {
        // Drawn anew for each rival, so the same car can appear more than once.
        const std::string& car = EnemyCars[std::size_t(world().random().range(0, int(EnemyCars.size())))];
        const engine::Transform* at = mission->AISpawnPoints[std::size_t(c)].get();
        // An empty spawn point costs only its own rival; the loop goes on with the rest.
        if (!at) continue;
        engine::Ref<engine::GameObject> rival = world().instantiate(car, at->position(), at->rotation());
        if (!rival) continue;
        if (auto* ai = rival->get_component<kit::vehicle::AiCarController>())
            ai->set_waypoint_container(mission->WayPointContainer.get());
        rival->transform().set_parent(carHolder.get());
        if (auto* health = rival->get_component<HealthPlayer>()) health->ExtraDamage = extra;
    }
    // Countdown starts from this value when it is enabled, so it has to be stored by then. A level
    // without a mission returns earlier and keeps the time already there.
    CustomGameManager::Instance().missionTime = mission->matchtime;
}

void GameManager::checkMission() {
    const Mission* mission = current_mission();
    if (!mission) return;
    const CustomGameManager& counters = CustomGameManager::Instance();
    // Either target is enough: with Enemy 5 and chasepoint 8, the fifth rival destroyed or the
    // eighth checkpoint completes the level. The test is for equality, so a count already past its
    // target no longer matches.
    if (counters.destroyedCars == mission->Enemy || counters.checkPoints == mission->chasepoint) EnableCompleteDialog();
}

// The string must stay the same as the entry in methods(), as the call is made by name once the
// delay is over.
void GameManager::EnableCompleteDialog() { invoke("CompleteDialog", kResultDialogDelay); }
void GameManager::EnableFailedDialog() { invoke("FailedDialog", kResultDialogDelay); }

namespace {
bool showing(const engine::Ref<engine::GameObject>& dialog) { return dialog && dialog->active_self(); }
}  // namespace

// A level has one result: the dialog that comes second stays hidden.
void GameManager::CompleteDialog() {
    // Tested when the delay has run out, not when the dialog is requested, because both results
    // can be pending at once.
    if (levelCompletedDialog && !showing(levelFailedDialog)) levelCompletedDialog->set_active(true);
}

void GameManager::FailedDialog() {
    if (levelFailedDialog && !showing(levelCompletedDialog)) levelFailedDialog->set_active(true);
}

// kill is a tally of its own; checkMission looks at CustomGameManager's destroyedCars instead.
void GameManager::KillEnemy() {
    ++kill;
    engine::log("kill :" + std::to_string(kill));
    if (UIManager::instance) UIManager::instance->CompleteFunction();
}

void GameManager::PlayerKill() {
    engine::log("PlayerDead");
    if (UIManager::instance) UIManager::instance->FailedFunction();
}

const engine::MethodTable& GameManager::methods() const {
    static const auto table = engine::MethodTable::of<GameManager>({
        {"ActivateSelectedLevel", &GameManager::ActivateSelectedLevel},
        {"SetPlayerPosition", &GameManager::SetPlayerPosition},
        {"CreateAICAR", &GameManager::CreateAICAR},
        {"checkMission", &GameManager::checkMission},
        {"EnableCompleteDialog", &GameManager::EnableCompleteDialog},
        {"EnableFailedDialog", &GameManager::EnableFailedDialog},
        {"CompleteDialog", &GameManager::CompleteDialog},
        {"FailedDialog", &GameManager::FailedDialog},
        {"KillEnemy", &GameManager::KillEnemy},
        {"PlayerKill", &GameManager::PlayerKill},
    });
    return table;
}

}  // namespace gameplay
