/*
 * Settles a finished level when a dialog is enabled, then holds the game frozen until it is left.
 * on_enable pays the reward, zeroes the counters and sets m_holding, and late_update keeps the
 * time scale at 0 while that flag is set. The leaving methods therefore release the flag before
 * they raise the scale, and restart and home load their scene by a delayed call made by name. The
 * two subclasses supply the base reward and the total text through virtual methods.
 */
#include "game/gameplay/result_dialogs.h"

#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "game/channel_ads/zelk_ad_manager.h"
#include "game/gameplay/ad_requests.h"
#include "game/gameplay/custom_game_manager.h"
#include "game/gameplay/level_milestones.h"
#include "game/gameplay/ui_manager.h"
#include "game/shared/scene_names.h"
#include "game/shared/settings_keys.h"
#include "game/shared/tags.h"
#include "kit/vehicle/car_controller.h"

namespace gameplay {

namespace keys = shared::keys;

// With Level and UnlockedLevel both 3, UnlockedLevel becomes 4. A repeated call then compares 4
// with 3 and changes nothing, as does replaying an earlier level.
void unlock_next_level() {
    engine::SettingsStore& prefs = shared::prefs();
    if (prefs.get_int(keys::UnlockedLevel) == prefs.get_int(keys::Level))
        prefs.set_int(keys::UnlockedLevel, engine::add_clamped(prefs.get_int(keys::UnlockedLevel), 1));
    engine::log(" unlocklevel :" + std::to_string(prefs.get_int(keys::UnlockedLevel)));
}

namespace {

// Three checkpoints and two rivals give 3 × 20 + 2 × 200 = 460.
int counters_reward() {
    const CustomGameManager& counters = CustomGameManager::Instance();
    return counters.checkPoints * kRewardPerCheckpoint + counters.destroyedCars * kRewardPerRival;
}

}  // namespace

void ResultDialog::on_enable() {
    const bool won = m_outcome == Outcome::Completed;
    m_showing.show(world(), won ? "level_complete" : "level_failed");
    channel_ads::ZelkADManager::ShowADOnFinish();
    if (AnotherRewardPanel) AnotherRewardPanel->set_active(false);
    if (m_outcome == Outcome::Completed) unlock_next_level();

    CustomGameManager& counters = CustomGameManager::Instance();
    if (checkPointsText) checkPointsText->set_text("检查点 : " + std::to_string(counters.checkPoints));
    if (destroyedCarsText) destroyedCarsText->set_text("摧毁 : " + std::to_string(counters.destroyedCars));
    // The reward is taken once, here, and reused for the trace, the text and the balance. It has
    // to be computed before zero_counters below, which clears what it is counted from.
    const int base = base_reward();
    milestones::result(world(), won, base);
    if (rewardText) rewardText->set_text("报酬 : $" + std::to_string(base));
    // Set anew at each showing, which makes the video reward available again: a base of 460 offers
    // 920 more.
    DoubleReward = 2 * base;
    remember_base(base);

    engine::SettingsStore& prefs = shared::prefs();
    const int total = engine::add_clamped(prefs.get_int(keys::TotalEarning), base);
    prefs.set_int(keys::TotalEarning, total);
    if (m_outcome == Outcome::Completed)
        engine::log("获得金币：" + std::to_string(base) + "。" + "，总资产：" + std::to_string(total) + "。");

    if (engine::GameObject* player = world().find_with_tag(shared::tags::Player))
        if (auto* car = player->get_component<kit::vehicle::CarController>())
            car->set_driving_control(kit::vehicle::DrivingControl::Off);
    counters.zero_counters();
    request_gameplay_placement();
    world().set_time_scale(0);
    // Set before the panels close, so that if closing one raises the time scale, late_update puts
    // it back to 0.
    m_holding = true;
    if (UIManager* ui = UIManager::instance.get()) ui->close_panels();
}

void ResultDialog::on_disable() {
    m_holding = false;
    m_showing.hide(world());
}

void ResultDialog::late_update() {
    // The last word of the frame on the time scale: the next frame's time step reads it.
    if (m_holding && world().time().time_scale() != 0) world().set_time_scale(0);
}

bool result_dialog_holds_level(engine::World& world) {
    for (const ResultDialog* dialog : world.find_objects_of_type<ResultDialog>())
        if (dialog->is_active_and_enabled() && dialog->holds_level()) return true;
    return false;
}

void release_result_dialogs(engine::World& world) {
    for (ResultDialog* dialog : world.find_objects_of_type<ResultDialog>()) dialog->release_level();
}

// The video's callback may come after the dialog has gone with its scene. The Ref then tests false
// and nothing is paid, where a captured raw pointer would dangle.
void ResultDialog::AdditionalRewards() {
    engine::Ref<ResultDialog> self = this;
    channel_ads::ZelkADManager::ShowVideo([self] {
        if (self) self->pay_extra_reward();
    });
}

void ResultDialog::pay_extra_reward() {
    engine::SettingsStore& prefs = shared::prefs();
    engine::log("额外获得金币：" + std::to_string(DoubleReward) + "，总资产：" +
                std::to_string(prefs.get_int(keys::TotalEarning)) + "。");
    if (AnotherRewardPanel) AnotherRewardPanel->set_active(true);
    // total_text is worked out from DoubleReward, so it must be read before that is zeroed at the
    // end. The zero is what makes a second video add nothing to the balance.
    if (AnotherRewardText) AnotherRewardText->set_text("获得奖励：" + total_text() + "!");
    const int total = engine::add_clamped(prefs.get_int(keys::TotalEarning), DoubleReward);
    prefs.set_int(keys::TotalEarning, total);
    if (TotalEarning) TotalEarning->set_text("全部金币：" + std::to_string(total));
    DoubleReward = 0;
}

// The hold goes first, or late_update would set the time scale back to 0 in the same frame. The
// reload waits for kSceneChangeDelay while the loading screen fades in.
void ResultDialog::ReStart() {
    release_level();
    world().set_time_scale(1);
    CustomGameManager::Instance().zero_counters();
    fade_in_loading_screen(LoadingScreen.get(), UIManager::kFadeSeconds);
    invoke("RestartGame", UIManager::kSceneChangeDelay);
}

// Takes the same steps as ReStart, in the same order, but ends in the main menu.
void ResultDialog::GoHome() {
    release_level();
    world().set_time_scale(1);
    CustomGameManager::Instance().zero_counters();
    fade_in_loading_screen(LoadingScreen.get(), UIManager::kFadeSeconds);
    invoke("LoadMainMenu", UIManager::kSceneChangeDelay);
}

// before_reload runs while the old scene is still current. With no active scene nothing is loaded.
void ResultDialog::RestartGame() {
    before_reload();
    if (engine::Scene* scene = world().active_scene()) world().load_scene(scene->name());
}

void ResultDialog::LoadMainMenu() { world().load_scene(shared::scenes::MainMenu); }

const engine::MethodTable& ResultDialog::methods() const {
    static const auto table = engine::MethodTable::of<ResultDialog>({
        {"AdditionalRewards", &ResultDialog::AdditionalRewards},
        {"ReStart", &ResultDialog::ReStart},
        {"GoHome", &ResultDialog::GoHome},
        {"RestartGame", &ResultDialog::RestartGame},
        {"LoadMainMenu", &ResultDialog::LoadMainMenu},
    });
    return table;
}

int LevelCompleteDialog::base_reward() const { return counters_reward() + CustomGameManager::Instance().missionReward; }

// DoubleReward is twice the base, so 1.5 times it is the base plus the extra: for a base of 460,
// 1.5 × 920 = 1380 = 460 + 920. The format prints no decimals.
std::string LevelCompleteDialog::total_text() const {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", 1.5 * double(DoubleReward));
    return buffer;
}

void LevelCompleteDialog::before_reload() { CustomGameManager::Instance().zero_counters(); }

// Loads the level selection at once, without the fade and delay of the other exits.
void LevelCompleteDialog::Next() {
    release_level();
    world().set_time_scale(1);
    CustomGameManager::Instance().zero_counters();
    world().load_scene(shared::scenes::LevelSelection);
}

const engine::MethodTable& LevelCompleteDialog::methods() const {
    // The base table is passed as the parent, so the shared buttons' names resolve here too. The
    // qualified call is needed: a plain methods() would call this override again while its static
    // is being initialised.
    static const auto table =
        engine::MethodTable::of<LevelCompleteDialog>({{"Next", &LevelCompleteDialog::Next}}, &ResultDialog::methods());
    return table;
}

int LevelFailedDialog::base_reward() const { return counters_reward(); }

// ThisReward was stored by remember_base when the dialog opened, so the sum still holds after the
// counters are zeroed: 460 + 920 = 1380.
std::string LevelFailedDialog::total_text() const { return std::to_string(ThisReward + DoubleReward); }

const engine::MethodTable& LevelFailedDialog::methods() const {
    static const auto table =
        engine::MethodTable::of<LevelFailedDialog>({{"Next", &LevelFailedDialog::Next}}, &ResultDialog::methods());
    return table;
}

}  // namespace gameplay
