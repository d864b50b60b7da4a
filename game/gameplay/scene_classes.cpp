/*
 * Ties the class and field names written in scene files to C++ types and their members. One
 * function walks through the gameplay classes first and the vehicle kit's components after them.
 * Each add opens an entry for one class, and the calls chained to it describe what a scene may
 * configure on it. Nothing is created here and no scene is read: the function just fills the table
 * passed in, so it has to run before that table is used to build a scene.
 */
#include "game/gameplay/scene_classes.h"

#include "game/gameplay/bubble_fast.h"
#include "game/gameplay/check_quality_settings_on_gameplay.h"
#include "game/gameplay/checkpoint.h"
#include "game/gameplay/countdown.h"
#include "game/gameplay/enemy_health.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/game_over.h"
#include "game/gameplay/game_settings_manager.h"
#include "game/gameplay/health_player.h"
#include "game/gameplay/player_car_spawner.h"
#include "game/gameplay/result_dialogs.h"
#include "game/gameplay/ui_manager.h"
#include "kit/vehicle/car_camera.h"
#include "kit/vehicle/rigidbody.h"
#include "kit/vehicle/waypoint_container.h"

namespace gameplay {

// The strings are the scene-file side and the member pointers the C++ side. The compiler checks
// that a member exists, but nothing checks the string, so renaming a member while keeping its
// string leaves existing scenes valid, whereas changing the string cuts them off from the field.
void register_scene_classes(shared::scene_data::SceneClasses& classes) {
    // Strings repeat the members' spelling letter for letter, odd ones such as
    // "missionstatementpannel" and "lEVEL" included. The run-time flags isPause, gameOver and
    // endPosition are left out, so a scene cannot set them and they begin at the false given in
    // the class.
    classes.add<UIManager>("UIManager")
        .field("pauseMenu", &UIManager::pauseMenu)
        .field("loading", &UIManager::loading)
        .field("missionstatementpannel", &UIManager::missionstatementpannel)
        .field("lEVEL", &UIManager::lEVEL)
        .field("TotalCheckPoint", &UIManager::TotalCheckPoint)
        .field("PlayerHP", &UIManager::PlayerHP)
        .field("LoadingScreen", &UIManager::LoadingScreen);
    // Both result dialogs carry the same seven fields, so one generic lambda registers either. D
    // can be any type that has members with these names; a dialog lacking one fails to compile. A
    // field added here is added to both dialogs.
    const auto dialog = [&classes]<typename D>(const char* name) {
        classes.add<D>(name)
            .field("checkPointsText", &D::checkPointsText)
            .field("destroyedCarsText", &D::destroyedCarsText)
            .field("rewardText", &D::rewardText)
            .field("LoadingScreen", &D::LoadingScreen)
            .field("AnotherRewardPanel", &D::AnotherRewardPanel)
            .field("AnotherRewardText", &D::AnotherRewardText)
            .field("TotalEarning", &D::TotalEarning);
    };
    // D appears in no parameter of the lambda, so it cannot be deduced and has to be given through
    // an explicit operator() call.
    dialog.operator()<LevelCompleteDialog>("LevelCompleteDialog");
    dialog.operator()<LevelFailedDialog>("LevelFailedDialog");
    // UIManager::start reads missiondata from the manager, but it is not among these fields, so
    // mission data does not arrive by this route. carHolder does: its children are the cars from
    // which UpdateTargetTag picks a rival's next target, and with no holder set the rival keeps
    // the target it has.
    classes.add<GameManager>("GameManager")
        .field("CarSelection", &GameManager::CarSelection)
        .field("EnemyCars", &GameManager::EnemyCars)
        .field("levelCompletedDialog", &GameManager::levelCompletedDialog)
        .field("levelFailedDialog", &GameManager::levelFailedDialog)
        .field("carHolder", &GameManager::carHolder)
        .field("RemainingCarsText", &GameManager::RemainingCarsText);
    classes.add<PlayerCarSpawner>("PlayerCarSpawner")
        .field("spawnableVehicles", &PlayerCarSpawner::spawnableVehicles)
        .field("selectedIndex", &PlayerCarSpawner::selectedIndex)
        .field("carCamera", &PlayerCarSpawner::carCamera);
    // The field "countDown" and the class "Countdown" registered next differ in case and are
    // separate names.
    classes.add<CHECKPOINT>("CHECKPOINT")
        .field("audioSource", &CHECKPOINT::audioSource)
        .field("countDown", &CHECKPOINT::countDown)
        .field("checkpoint", &CHECKPOINT::checkpoint);
    classes.add<Countdown>("Countdown").field("timeLeft", &Countdown::timeLeft).field("text", &Countdown::text);
    classes.add<CheckQualitySettingsOnGamePlay>("CheckQualitySettingsOnGamePlay")
        .field("soundSource", &CheckQualitySettingsOnGamePlay::soundSource)
        .field("musicSource", &CheckQualitySettingsOnGamePlay::musicSource);
    classes.add<HealthPlayer>("HealthPlayer")
        .field("StartingHealth", &HealthPlayer::StartingHealth)
        .field("PlayerHealthBar", &HealthPlayer::PlayerHealthBar)
        .field("smallFire", &HealthPlayer::smallFire)
        .field("largeFire", &HealthPlayer::largeFire)
        .field("destroyedCar", &HealthPlayer::destroyedCar);
    classes.add<EnemyHealth>("EnemyHealth")
        .field("StartingHealth", &EnemyHealth::StartingHealth)
        .field("EnemyHealthBar", &EnemyHealth::EnemyHealthBar)
        .field("Speed", &EnemyHealth::Speed);
    classes.add<GameOver>("GameOver")
        .field("crash", &GameOver::crash)
        .field("levelComplete", &GameOver::levelComplete)
        .field("loading", &GameOver::loading)
        .field("nextButton", &GameOver::nextButton)
        .field("restart", &GameOver::restart)
        .field("EarningText", &GameOver::EarningText)
        .field("source", &GameOver::source)
        .field("musicSource", &GameOver::musicSource);
    // Registered without fields: a scene can name the class but has nothing to configure on it.
    classes.add<BubbleFast>("BubbleFast");
    classes.add<GameSettingsManager>("GameSettingsManager")
        .field("controlsGlow", &GameSettingsManager::controlsGlow)
        .field("musicglow", &GameSettingsManager::musicglow)
        .field("soundsGlow", &GameSettingsManager::soundsGlow)
        .field("soundAudioSource", &GameSettingsManager::soundAudioSource)
        .field("musicAudioSource", &GameSettingsManager::musicAudioSource);

    // The vehicle kit's components a level scene carries.
    using namespace kit::vehicle;
    classes.add<CarCamera>("CarCamera")
        .field("distance", &CarCamera::distance)
        .field("height", &CarCamera::height)
        .field("look_height", &CarCamera::look_height)
        .field("follow_rate", &CarCamera::follow_rate);
    classes.add<CarSelectionOrbit>("CarSelectionOrbit")
        .field("distance", &CarSelectionOrbit::distance)
        .field("height", &CarSelectionOrbit::height)
        .field("look_height", &CarSelectionOrbit::look_height)
        .field("orbit_speed", &CarSelectionOrbit::orbit_speed);
    // Three kinds of binding meet here. The damping values are bound straight to data members,
    // while mass and body type go through setters, so whatever those setters do also happens for
    // values from a scene. The choice turns a word into an enum value first: "Kinematic" becomes
    // BodyType::Kinematic before set_body_type receives it.
    classes.add<Rigidbody>("Rigidbody")
        .choice("body_type", &Rigidbody::set_body_type,
                {{"Static", BodyType::Static}, {"Kinematic", BodyType::Kinematic}, {"Dynamic", BodyType::Dynamic}})
        .property("mass", &Rigidbody::set_mass)
        .field("linear_damping", &Rigidbody::linear_damping)
        .field("angular_damping", &Rigidbody::angular_damping);
}

}  // namespace gameplay
