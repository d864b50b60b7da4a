/*
 * Runs the level's panels and its exits, with the world's time scale as the shared switch between
 * frozen and driving. Start freezes the level behind the mission panel; GamePlay, ResumeFun and No
 * thaw it through unfreeze, which yields to a result dialog, while restart and home use
 * unfreeze_to_leave, which does not. Exits either load a scene at once or fade first and load by a
 * delayed call. The end of a level takes two steps: a flag is set, and GameCalculation later turns
 * it into a stored result and a scene change.
 */
#include "game/gameplay/ui_manager.h"

#include <string>

#include "engine/core/world.h"
#include "engine/media/audio_listener.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "game/channel_ads/host_call.h"
#include "game/channel_ads/zelk_ad_manager.h"
#include "game/gameplay/ad_requests.h"
#include "game/gameplay/custom_game_manager.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/game_settings_manager.h"
#include "game/gameplay/result_dialogs.h"
#include "game/shared/scene_names.h"
#include "game/shared/settings_keys.h"
#include "game/shared/ui_trace.h"
#include "kit/tween/tween.h"
#include "kit/vehicle/vehicle_kit.h"

namespace gameplay {

engine::Ref<UIManager> UIManager::instance;

// A null screen is accepted, so callers pass LoadingScreen without checking it. The object is
// activated before the fade begins, as it may be inactive in the scene.
void fade_in_loading_screen(engine::Image* screen, double seconds) {
    if (!screen) return;
    screen->game_object().set_active(true);
    kit::tween::fade(*screen, 1, seconds);
}

// Sets instance here rather than in start, so that other objects can reach the manager by the time
// their own start runs.
void UIManager::awake() {
    instance = this;
    shared::trace_panel(missionstatementpannel.get(), "mission");
    shared::trace_panel(pauseMenu.get(), "level_pause");
    if (world().application().is_mobile()) {
        kit::vehicle::VehicleKit& kit = kit::vehicle::VehicleKit::of(world());
        kit.set_controller_type(kit::vehicle::ControllerType::Mobile);
        // The kit keeps no choice of its own between launches: the stored one drives this level.
        apply_control_option(shared::prefs().get_int(shared::keys::Controls));
    }
}

// The stored level counts from 0 and the label from 1: a stored 0 is shown as "1".
void UIManager::start() {
    isPause = true;
    if (missionstatementpannel) missionstatementpannel->set_active(true);
    world().set_time_scale(0);
    // Both counters, so that a level left by home, back or restart passes nothing on to this one.
    CustomGameManager::Instance().zero_counters();
    world().screen().set_sleep_timeout(engine::Screen::kNeverSleep);
    const int level = shared::prefs().get_int(shared::keys::Level);
    // Widening before the addition keeps the largest int from overflowing.
    if (lEVEL) lEVEL->set_text(std::to_string(static_cast<long long>(level) + 1));
    if (TotalCheckPoint) {
        const GameManager* manager = GameManager::instance.get();
        // The level is checked against the mission list before it is used as an index. With 10
        // missions, 0 to 9 are looked up; -1, 10 or a null manager gives the text "0".
        const bool known = manager && level >= 0 && level < int(manager->missiondata.size());
        TotalCheckPoint->set_text(known ? std::to_string(manager->missiondata[std::size_t(level)].chasepoint) : "0");
    }
}

void UIManager::unfreeze() {
    if (!result_dialog_holds_level(world())) world().set_time_scale(1);
}

void UIManager::unfreeze_to_leave() {
    release_result_dialogs(world());
    world().set_time_scale(1);
}

// Leaves the time scale alone, since the dialog that takes over decides when the level moves
// again. isPause therefore means that no panel of this class is open, not that time is running,
// once it is false.
void UIManager::close_panels() {
    if (pauseMenu) pauseMenu->set_active(false);
    if (missionstatementpannel) missionstatementpannel->set_active(false);
    isPause = false;
}

void UIManager::GamePlay() {
    isPause = false;
    if (missionstatementpannel) missionstatementpannel->set_active(false);
    unfreeze();
}

void UIManager::pauseFunction() {
    // Beside a result dialog the level is already frozen, and the dialog is the way on.
    if (result_dialog_holds_level(world())) return;
    channel_ads::ZelkADManager::ShowADOnPause();
    channel_ads::host_call("ShowAD");
    isPause = true;
    if (pauseMenu) pauseMenu->set_active(true);
    world().set_time_scale(0);
}

// With a dialog holding the level, the menu still closes and isPause still clears; just the time
// scale stays at 0.
void UIManager::ResumeFun() {
    unfreeze();
    if (pauseMenu) pauseMenu->set_active(false);
    engine::AudioListener::set_volume(1);
    isPause = false;
}

// The load is delayed by 1.1 s against a fade of 1.0 s, leaving 0.1 s of fully covered screen
// before the scene changes. Keep the delay the longer of the two. The name given to invoke is one
// of those listed in methods().
void UIManager::ReStart() {
    unfreeze_to_leave();
    CustomGameManager::Instance().zero_counters();
    fade_in_loading_screen(LoadingScreen.get(), kFadeSeconds);
    invoke("RestartGame", kSceneChangeDelay);
}

void UIManager::RestartGame() {
    if (engine::Scene* scene = world().active_scene()) world().load_scene(scene->name());
}

// The immediate restart: no fade and no delay, and the scene is found by build index where
// RestartGame uses its name. Without an active scene neither of them loads anything.
void UIManager::RestartFun() {
    hide_big_banner();
    unfreeze_to_leave();
    if (engine::Scene* scene = world().active_scene()) world().load_scene(scene->build_index());
}

void UIManager::MenuFun() {
    unfreeze_to_leave();
    fade_in_loading_screen(LoadingScreen.get(), kFadeSeconds);
    invoke("LoadMainMenu", kSceneChangeDelay);
}

void UIManager::LoadMainMenu() { world().load_scene(shared::scenes::MainMenu); }

void UIManager::BackButton() {
    channel_ads::host_call("ShowAD");
    if (loading) loading->set_active(true);
    world().load_scene(shared::scenes::MainMenu);
}

void UIManager::Yes() { world().load_scene(shared::scenes::MainMenu); }

void UIManager::No() { unfreeze(); }

// Records the outcome and leaves the scene as it is; GameCalculation has to be called afterwards
// for the flag to take effect. Wait sets the same flag without asking for an ad.
void UIManager::FailedFunction() {
    channel_ads::host_call("ShowAD");
    gameOver = true;
}

void UIManager::CompleteFunction() {
    channel_ads::host_call("ShowAD");
    endPosition = true;
}

void UIManager::Wait() { gameOver = true; }

// A crash wins when both flags are set. It also resets the stored earning to 0, whereas completion
// leaves that value untouched for the next scene. The result is stored before the load, so the new
// scene can read it. With neither flag set the call does nothing.
void UIManager::GameCalculation() {
    engine::SettingsStore& prefs = shared::prefs();
    if (gameOver) {
        prefs.set_int(shared::keys::Earning, 0);
        prefs.set_string(shared::keys::GameOver, "Crash");
        world().load_scene(shared::scenes::GameOver);
    } else if (endPosition) {
        prefs.set_string(shared::keys::GameOver, "LevelComplete");
        world().load_scene(shared::scenes::GameOver);
    }
}

void UIManager::RewardedVideo() { shared::prefs().set_int(shared::keys::UnlockWeapon, 1); }

void UIManager::shop() {}
void UIManager::WatchVideoNo() {}

// Built on the first call and shared by all instances. A method that is started by name, such as
// RestartGame or LoadMainMenu, needs its entry here, under the same string.
const engine::MethodTable& UIManager::methods() const {
    static const auto table = engine::MethodTable::of<UIManager>({
        {"GamePlay", &UIManager::GamePlay},
        {"pauseFunction", &UIManager::pauseFunction},
        {"ResumeFun", &UIManager::ResumeFun},
        {"ReStart", &UIManager::ReStart},
        {"RestartGame", &UIManager::RestartGame},
        {"RestartFun", &UIManager::RestartFun},
        {"MenuFun", &UIManager::MenuFun},
        {"LoadMainMenu", &UIManager::LoadMainMenu},
        {"BackButton", &UIManager::BackButton},
        {"Yes", &UIManager::Yes},
        {"No", &UIManager::No},
        {"FailedFunction", &UIManager::FailedFunction},
        {"CompleteFunction", &UIManager::CompleteFunction},
        {"Wait", &UIManager::Wait},
        {"GameCalculation", &UIManager::GameCalculation},
        {"RewardedVideo", &UIManager::RewardedVideo},
        {"shop", &UIManager::shop},
        {"WatchVideoNo", &UIManager::WatchVideoNo},
    });
    return table;
}

}  // namespace gameplay
