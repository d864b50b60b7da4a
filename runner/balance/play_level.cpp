/*
 * Launches the game for one play, enters the chosen level and vehicle directly, lets the autopilot
 * drive, and steps the world until a result dialog shows. The counters are copied before each
 * frame, and the last copy together with the dialog's type decides how the level ended. The order
 * of the setup matters: settings and vehicle come before the scene load, and the mission and the
 * car are looked up after it.
 */
#include "runner/balance/play_level.h"

#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/build/launch.h"
#include "game/frontend/vehicle_selection.h"
#include "game/gameplay/countdown.h"
#include "game/gameplay/custom_game_manager.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/health_player.h"
#include "game/gameplay/result_dialogs.h"
#include "game/gameplay/ui_manager.h"
#include "game/shared/scene_names.h"
#include "game/shared/settings_keys.h"
#include "game/shared/tags.h"

namespace runner::balance {

namespace {

namespace keys = shared::keys;

// A play whose game stops moving without a result (the game frozen behind a panel the autopilot
// does not close) ends as unfinished after this many frames.
constexpr int kFrozenFrames = 600;

// The level manager's result dialog that is showing, if one is.
const gameplay::ResultDialog* shown_dialog(const gameplay::GameManager& manager) {
    // A dialog counts only when both its object and its behaviour are active. The pointer returned
    // belongs to the world and must not outlive it.
    for (const engine::Ref<engine::GameObject>& dialog : {manager.levelCompletedDialog, manager.levelFailedDialog})
        if (dialog && dialog->active_in_hierarchy())
            if (const auto* behaviour = dialog->get_component<gameplay::ResultDialog>();
                behaviour && behaviour->is_active_and_enabled())
                return behaviour;
    return nullptr;
}

gameplay::HealthPlayer* player_health(engine::World& world) {
    // Null both when no object carries the tag and when that object has no health component;
    // play_level reports either as a missing car.
    engine::GameObject* player = world.find_with_tag(shared::tags::Player);
    return player ? player->get_component<gameplay::HealthPlayer>() : nullptr;
}

}  // namespace

const char* level_end_name(LevelEnd end) {
    switch (end) {
        case LevelEnd::TimeUp: return "time_up";
        case LevelEnd::Wrecked: return "wrecked";
        case LevelEnd::WonByCheckpoints: return "checkpoints";
        case LevelEnd::WonByWrecks: return "wrecks";
        case LevelEnd::Unfinished: return "unfinished";
    }
    // Reached only by a value outside the enum, since the switch covers each named one.
    return "unfinished";
}

std::optional<LevelEnd> level_end_named(std::string_view name) {
    // Compares against level_end_name, so the spellings live in one place, but a new ending must
    // be added to this list to be found by name.
    for (LevelEnd end :
         {LevelEnd::TimeUp, LevelEnd::Wrecked, LevelEnd::WonByCheckpoints, LevelEnd::WonByWrecks, LevelEnd::Unfinished})
        if (name == level_end_name(end)) return end;
    return std::nullopt;
}

bool is_win(LevelEnd end) { return end == LevelEnd::WonByCheckpoints || end == LevelEnd::WonByWrecks; }

PlayResult play_level(const PlaySpec& desc) {
    game::LaunchOptions options;
    options.data_folder = desc.phone_folder;
    options.assets_folder = desc.assets_folder;
    options.seed = desc.seed;
    game::Launch launch = game::launch(options);
    engine::World& world = *launch.world;
    world.step_frame();

    // The new player has chosen the level and the vehicle on their screens.
    engine::SettingsStore& prefs = world.settings();
    // Written before the scene loads, so the level starts with them in place.
    prefs.set_int(keys::Level, desc.level);
    prefs.set_int(keys::UnlockedLevel, desc.level);
    // A static member outlives a play, so it is set anew for each one.
    frontend::VehicleSelection::activeObjectIdx = desc.vehicle;
    world.load_scene(shared::scenes::GamePlay);
    world.run_frames(2);

    gameplay::GameManager* manager = gameplay::GameManager::instance.get();
    const gameplay::Mission* mission = manager ? manager->current_mission() : nullptr;
    gameplay::HealthPlayer* health = player_health(world);
    // A missing mission takes precedence in the message. The numbers shown are one-based, so
    // desc.level 0 reads as "level 1".
    if (!mission || !health || !gameplay::UIManager::instance)
        throw std::runtime_error("level " + std::to_string(desc.level + 1) + " with vehicle " +
                                 std::to_string(desc.vehicle + 1) + " cannot be played: the content has " +
                                 (!mission ? "no such level" : "no car for the vehicle"));
    PlayResult result;
    result.rivals = mission->Enemy;
    result.checkpoints_needed = mission->chasepoint;
    result.health_full = health->StartingHealth;

    // The mission panel closed, as its start button does, and the autopilot at the wheel.
    gameplay::UIManager::instance->GamePlay();
    runner::engage_autopilot(world, desc.goal);
    // Taken after the panel closes, so the setup frames do not count towards the play's time.
    const double start = world.time().time();

    const gameplay::CustomGameManager& counters = gameplay::CustomGameManager::Instance();
    // Tested again on each pass, since a frame can take these objects away: without the player,
    // health counts as 0, and without the manager the loop ends.
    const engine::Ref<gameplay::GameManager> level_manager = manager;
    const engine::Ref<gameplay::HealthPlayer> player = health;
    const engine::Ref<gameplay::Countdown> timer = gameplay::Countdown::instance;
    int frozen = 0;
    bool time_up = false;
    const gameplay::ResultDialog* dialog = nullptr;
    while (level_manager && !(dialog = shown_dialog(*level_manager))) {
        // What the dialog pays for: the counters as they stand before it opens (it zeroes them).
        result.rivals_wrecked = counters.destroyedCars;
        result.checkpoints = counters.checkPoints;
        result.health_left = player ? std::max(0, player->CurrentHealth) : 0;
        // Latched, so the ending can still be told after the loop.
        if (timer && timer->timeLeft < 0) time_up = true;
        // The time limit alone cannot end a play whose clock stands still, hence the frame count.
        // This return leaves the coins at 0.
        if (world.time().time() - start > kPlayLimitSeconds || frozen > kFrozenFrames) {
            result.end = LevelEnd::Unfinished;
            result.time = world.time().time() - start;
            return result;
        }
        const double before = world.time().time();
        world.step_frame();
        // Counts frames in a row without clock movement; one that moves resets it.
        frozen = world.time().time() > before ? 0 : frozen + 1;
    }
    if (!dialog) throw std::runtime_error("the level's manager went before the level had a result");
    // The dialog opens some time after the mission ends. With a delay of 3 seconds, say, a dialog
    // seen 63 seconds after the start gives 60.
    result.time = std::max(0.0, world.time().time() - start - gameplay::GameManager::kResultDialogDelay);
    // Reaching the required checkpoints takes precedence over wrecks, and a level that asks for
    // none can only be won by wrecks. A loss is TimeUp only if the car still had health; time
    // running out at health 0 counts as Wrecked.
    if (dynamic_cast<const gameplay::LevelCompleteDialog*>(dialog))
        result.end = result.checkpoints >= result.checkpoints_needed && result.checkpoints_needed > 0
                         ? LevelEnd::WonByCheckpoints
                         : LevelEnd::WonByWrecks;
    else
        result.end = time_up && result.health_left > 0 ? LevelEnd::TimeUp : LevelEnd::Wrecked;
    // This is the whole balance, which equals the level's pay only because the phone folder starts
    // out empty.
    result.coins = prefs.get_int(keys::TotalEarning);
    result.video_coins = dialog->DoubleReward;
    return result;
}

}  // namespace runner::balance
