/*
 * Reads the player's progress from the stored settings when the level screen wakes, opens the
 * buttons up to that level and then handles the presses. Control passes from LoadLevel, which
 * stores the choice and brings up the play button, to play, which shows the loading panel and
 * schedules PlayOnDelay for the scene change. unlockLevelNum, set in awake, is the bound that both
 * the button loop and LoadLevel go by.
 */
#include "game/frontend/level_selection.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "game/channel_ads/host_call.h"
#include "game/channel_ads/zelk_ad_manager.h"
#include "game/frontend/bubble_effect.h"
#include "game/frontend/scene_fields.h"
#include "game/shared/scene_names.h"
#include "game/shared/settings_keys.h"

namespace frontend {

namespace keys = shared::keys;

engine::Ref<LevelSelection> LevelSelection::instance;

namespace {

constexpr const char* Owner = "LevelSelection";

void set_child_shown(engine::GameObject& go, int child, bool shown) {
    if (engine::Transform* t = go.transform().get_child(child)) t->game_object().set_active(shown);
}

}  // namespace

void LevelSelection::awake() {
    world().screen().set_sleep_timeout(engine::Screen::kNeverSleep);
    instance = this;
    engine::SettingsStore& prefs = shared::prefs();
    if (prefs.get_int(keys::UnlockedLevel, 0) >= keys::LevelCount)
        prefs.set_int(keys::UnlockedLevel, keys::LevelCount - 1);
    // A negative value would index no button; it reads as the first level and is left as stored.
    unlockLevelNum = std::max(0, prefs.get_int(keys::UnlockedLevel, 0));

    // The bound is inclusive because unlockLevelNum is an index: a stored 3 opens buttons 0 to 3.
    // Children 0 and 1 are picked by position, so this relies on the order in which the scene adds
    // them.
    for (int i = 0; i <= unlockLevelNum; ++i) {
        engine::log("DESC");
        engine::GameObject* button = element(levelsHolder, i);
        if (!button) continue;
        set_child_shown(*button, 0, true);
        set_child_shown(*button, 1, false);
        if (engine::Button* b = button->get_component<engine::Button>()) b->set_interactable(true);
    }
    show_description(unlockLevelNum);
    if (engine::GameObject* newest = element(levelsHolder, unlockLevelNum))
        if (bubbleEffect* pulse = newest->get_component<bubbleEffect>()) pulse->set_enabled(true);

    if (engine::Text* text = field(TotalEarning, Owner, "TotalEarning"))
        text->set_text(std::to_string(prefs.get_int(keys::TotalEarning, 0)));
    // Hidden until a level is pressed, so that play follows a choice made on this visit and not a
    // "Level" left from an earlier one.
    set_shown(PlayButton, Owner, "PlayButton", false);
}

// PlayDelay counts scaled time, so a scale of 0 carried over from another scene would hold
// PlayOnDelay back.
void LevelSelection::start() { world().set_time_scale(1); }

void LevelSelection::show_description(int level) {
    for (const auto& ref : levelDescription)
        if (engine::GameObject* go = ref.get()) go->set_active(false);
    if (engine::GameObject* go = element(levelDescription, level)) go->set_active(true);
}

void LevelSelection::LoadLevel(int levelNum) {
    // A refused level leaves the stored choice, the description and the play button as they were.
    if (levelNum > unlockLevelNum || levelNum < 0) return;
    shared::prefs().set_int(keys::Level, levelNum);
    show_description(levelNum);
    set_shown(PlayButton, Owner, "PlayButton", true);
}

void LevelSelection::play() {
    channel_ads::ZelkADManager::ShowADOnStart();
    set_shown(loading, Owner, "loading", true);
    invoke("PlayOnDelay", PlayDelay);
}

void LevelSelection::PlayOnDelay() {
    if (engine::AudioSource* sound = field(soundsource, Owner, "soundsource")) sound->set_volume(0);
    world().load_scene(shared::scenes::GamePlay);
}

void LevelSelection::Bact_To_VS() {
    channel_ads::host_call("ShowAD");
    world().load_scene(shared::scenes::vehicleSelection);
}

const engine::MethodTable& LevelSelection::methods() const {
    static const auto table = engine::MethodTable::of<LevelSelection>({
        {"LoadLevel", &LevelSelection::LoadLevel},
        {"play", &LevelSelection::play},
        {"PlayOnDelay", &LevelSelection::PlayOnDelay},
        {"Bact_To_VS", &LevelSelection::Bact_To_VS},
    });
    return table;
}

}  // namespace frontend
