#pragma once
// The two result dialogs of the gameplay scene, shown by the level manager a second after the
// mission is complete or failed. Each time one is shown it asks for the finish placement, pays the
// level's reward into the balance, shows the counts, stops the player's car, zeroes the mission
// counters, asks the ad layer for the gameplay placement and freezes the game. A rewarded video
// (AdditionalRewards) pays twice the reward once more; a second video in the same dialog pays
// nothing. A completion also unlocks the next level when the level just played was the highest
// one unlocked, and offers Next, to the level selection.
//   completion: checkpoints × 20 + rivals destroyed × 200 + the mission reward
//   failure:    checkpoints × 20 + rivals destroyed × 200
//
// A dialog holds the level frozen from the moment it shows until one of its buttons leaves the
// level (restart, home, next; the video button does not): whatever else raises the time scale
// meanwhile (a control beside the dialog, a framework panel that restores the scale it saw before
// the dialog came) is set back to 0 in the same frame, before any scaled time passes. When it opens
// it closes the in-level interface's pause menu and mission panel, and the interface's own
// controls keep still while it holds (see UIManager).
//
// In the trace each showing is the `ui` panel level_complete or level_failed, shown and then
// hidden when the dialog goes (with its scene, mostly), and the level's `result` milestone with
// the reward it paid.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/shared/ui_trace.h"

namespace gameplay {

inline constexpr int kRewardPerCheckpoint = 20;
inline constexpr int kRewardPerRival = 200;

// What both dialogs share; the two below differ in their reward and their texts.
class ResultDialog : public engine::Behaviour {
public:
    engine::Ref<engine::Text> checkPointsText;
    engine::Ref<engine::Text> destroyedCarsText;
    engine::Ref<engine::Text> rewardText;
    engine::Ref<engine::Image> LoadingScreen;
    int DoubleReward = 0;
    engine::Ref<engine::GameObject> AnotherRewardPanel;
    engine::Ref<engine::Text> AnotherRewardText;
    engine::Ref<engine::Text> TotalEarning;

    void on_enable() override;
    void on_disable() override;
    void late_update() override;

    // Shown, and no button of the dialog has left the level yet.
    bool holds_level() const { return m_holding; }
    // The level is being left (by a button of the dialog, or by the in-level interface's restart
    // or home): the time scale may rise again.
    void release_level() { m_holding = false; }

    void AdditionalRewards();
    void ReStart();
    void GoHome();
    void RestartGame();
    void LoadMainMenu();

    const engine::MethodTable& methods() const override;

protected:
    enum class Outcome { Completed, Failed };
    explicit ResultDialog(Outcome outcome) : m_outcome(outcome) {}
    // The reward of this result for the counters as they are when the dialog opens.
    virtual int base_reward() const = 0;
    // The level's total after the extra reward, for the extra reward panel.
    virtual std::string total_text() const = 0;
    // Zeroes the counters before the scene reloads (the completion dialog does, the failure one not).
    virtual void before_reload() {}
    // Keeps the base reward of this showing (the failure dialog does).
    virtual void remember_base(int) {}

private:
    void pay_extra_reward();
    Outcome m_outcome;
    bool m_holding = false;
    shared::UiShowing m_showing;
};

// Whether a result dialog shown in the world holds the level frozen.
bool result_dialog_holds_level(engine::World& world);
// Lets every shown result dialog's level go, for an exit that does not pass through the dialog.
void release_result_dialogs(engine::World& world);

class LevelCompleteDialog : public ResultDialog {
public:
    LevelCompleteDialog() : ResultDialog(Outcome::Completed) {}

    void Next();

    const engine::MethodTable& methods() const override;

protected:
    int base_reward() const override;
    std::string total_text() const override;
    void before_reload() override;
};

class LevelFailedDialog : public ResultDialog {
public:
    LevelFailedDialog() : ResultDialog(Outcome::Failed) {}

    int ThisReward = 0;  // the base reward of this result

    void Next() {}

    const engine::MethodTable& methods() const override;

protected:
    int base_reward() const override;
    std::string total_text() const override;
    void remember_base(int base) override { ThisReward = base; }
};

// "UnlockedLevel" + 1 when it equals "Level" (the level just completed was the highest one
// unlocked), then the log line " unlocklevel :" with it.
void unlock_next_level();

}  // namespace gameplay
