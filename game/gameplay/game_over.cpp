/*
 * Turns the outcome stored under keys::GameOver into what the scene shows, pays and offers, all of
 * it once in start(). An outcome other than "LevelComplete" or "Crash" opens no panel and leaves
 * the total as it was. The button handlers raise the loading object first and then change scene,
 * and the one thing they hand on is the level number, which travels through the settings store.
 */
#include "game/gameplay/game_over.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/ui/selectable.h"
#include "game/gameplay/bubble_fast.h"
#include "game/gameplay/result_dialogs.h"
#include "game/shared/scene_names.h"
#include "game/shared/settings_keys.h"
#include "kit/tween/typewriter.h"

namespace gameplay {

namespace keys = shared::keys;

namespace {

// The animation and the ability to be pressed are switched together, so a button that is not
// offered neither pulses nor reacts. Either component may be absent; the other is still set.
void pulse(const engine::Ref<engine::GameObject>& button, bool on) {
    if (!button) return;
    if (auto* bubble = button->get_component<BubbleFast>()) bubble->set_enabled(on);
    if (auto* selectable = button->get_component<engine::Selectable>()) selectable->set_interactable(on);
}

// The click is taken from an AudioSource on the text's own object; without one the caption is
// typed with no sound set.
void type_earning(engine::Text* text, const std::string& caption, double delay) {
    if (!text) return;
    kit::tween::TypewriterOptions options;
    options.delay(delay);
    if (auto* click = text->game_object().get_component<engine::AudioSource>()) options.sound(click);
    kit::tween::type_text(*text, caption, options);
}

}  // namespace

void GameOver::start() {
    engine::SettingsStore& prefs = shared::prefs();
    const int amount = world().random().range(3000, 4000);
    prefs.set_int(keys::Earning, amount);
    world().screen().set_sleep_timeout(engine::Screen::kNeverSleep);

    const std::string outcome = prefs.get_string(keys::GameOver);
    if (outcome == "LevelComplete") {
        unlock_next_level();
        if (levelComplete) levelComplete->set_active(true);
        // The last level has no next one to offer.
        pulse(nextButton, prefs.get_int(keys::Level) < kLastLevel);
        type_earning(EarningText.get(), ":  $" + std::to_string(amount), 1);
        // Clamped rather than plain addition, because the total grows with each completed level
        // and signed overflow is undefined in C++. With 12000 stored and 3500 earned, 15500 is
        // written back.
        totalEarning = engine::add_clamped(prefs.get_int(keys::TotalEarning), amount);
        prefs.set_int(keys::TotalEarning, totalEarning);
        if (musicSource) musicSource->set_enabled(true);
    } else if (outcome == "Crash") {
        if (crash) crash->set_active(true);
        pulse(restart, true);
        type_earning(EarningText.get(), ":  $0", 0);
        if (source) source->set_enabled(true);
    }
    engine::log("TotalearningGameover :" + std::to_string(prefs.get_int(keys::TotalEarning)));
}

void GameOver::update() {
    // The phone's back button.
    if (world().input().get_key_down("Escape")) world().load_scene(shared::scenes::GamePlay);
}

void GameOver::NextBtnFun() {
    if (loading) loading->set_active(true);
    engine::SettingsStore& prefs = shared::prefs();
    // Stored before the load, so that the gameplay scene finds the new level when it starts.
    // Nothing here compares with kLastLevel: start() keeps this button off on level 9.
    prefs.set_int(keys::Level, engine::add_clamped(prefs.get_int(keys::Level), 1));
    world().load_scene(shared::scenes::GamePlay);
}

void GameOver::RestartBtnFun() {
    if (loading) loading->set_active(true);
    world().load_scene_async(shared::scenes::GamePlay);
}

void GameOver::HomeBtnFun() {
    if (loading) loading->set_active(true);
    world().load_scene(shared::scenes::MainMenu);
}

void GameOver::RateUs(std::string url) { world().application().open_url(url); }

const engine::MethodTable& GameOver::methods() const {
    static const auto table = engine::MethodTable::of<GameOver>({
        {"NextBtnFun", &GameOver::NextBtnFun},
        {"RestartBtnFun", &GameOver::RestartBtnFun},
        {"HomeBtnFun", &GameOver::HomeBtnFun},
        {"RateUs", &GameOver::RateUs},
    });
    return table;
}

}  // namespace gameplay
