#pragma once
// GameManager is the level manager of the gameplay scene, which holds all ten levels at once. At
// the scene's creation it shows the chosen level's environment, places the player's spawn point
// and spawns the level's rivals; it keeps the count of rivals left on screen and decides when the
// mission is complete: every rival destroyed, or every checkpoint reached, tested for equality
// whenever a checkpoint is reached or a rival is destroyed. Completion and failure each show
// their result dialog one second later, and only one of them is ever shown: a level that fails
// while its completion dialog is pending (or the other way round) keeps the first result.
// The level set up is its `started` milestone in the trace (level_milestones.h).

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "game/gameplay/mission.h"

namespace gameplay {

class GameManager : public engine::Behaviour {
public:
    static constexpr int kLevelCount = 10;
    // Seconds of game time between the mission's end and its result dialog.
    static constexpr double kResultDialogDelay = 1;

    static engine::Ref<GameManager> instance;

    engine::Ref<engine::GameObject> CarSelection;  // carries the PlayerCarSpawner
    std::vector<std::string> EnemyCars;            // rival car templates
    engine::Ref<engine::GameObject> levelCompletedDialog;
    engine::Ref<engine::GameObject> levelFailedDialog;
    engine::Ref<engine::Transform> carHolder;  // parent of every car of the level
    engine::Ref<engine::Text> RemainingCarsText;
    int RemainingCars = 0;
    std::vector<engine::Ref<engine::Transform>> PlayerSpawnPoint;  // per level
    std::vector<Mission> missiondata;                              // index = level
    int kill = 0;
    int level = 0;

    void awake() override;
    void start() override;

    void ActivateSelectedLevel();
    void SetPlayerPosition();
    void CreateAICAR();
    void checkMission();
    void EnableCompleteDialog();
    void EnableFailedDialog();
    void CompleteDialog();
    void FailedDialog();
    void KillEnemy();
    void PlayerKill();

    // The mission of the level being played, or nullptr outside 0-9 (or past the scene's list).
    const Mission* current_mission() const;
    // Shows the rivals left in RemainingCarsText.
    void show_remaining_cars();

    const engine::MethodTable& methods() const override;
};

// Extra damage per hit that the rivals of a level take: 10 on levels 0 and 1, 5 on 2 and 3, 2 on
// 4, none from 5 on.
int rival_extra_damage(int level);

}  // namespace gameplay
