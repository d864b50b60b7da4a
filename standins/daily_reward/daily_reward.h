#pragma once
// The daily-reward package behind the main menu's daily-reward panel, as the game ships it from a
// third party: a panel component with a claim button and a status text. A claim pays a random
// amount from the panel's range and sets the next reward time one interval later; a claim before
// that time is refused. The package keeps its state under keys of its own in the settings store
// ("DailyReward.NextRewardTime", seconds of the device clock, as text) and its integration adds
// every claimed amount to its own key "MY_REWARD_KEY", in the same transaction: never to the
// game's coins.
//
// Time is the device's clock (DeviceClock), not the launch's frame clock: the next reward waits for
// the phone's date. The stand-in clock starts at a fixed moment in every launch, so sessions
// replay exactly, and moves on with real time; scripts and tests move it with advance().
//
//     auto& panel = go.add_component<standins::daily_reward::DailyRewardPanel>();
//     panel.claim_button = button; panel.status_text = text;   // scene-configured
//
// Limit: the reward animation is a "+N" on the status text.

#include <cstdint>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace standins::daily_reward {

inline constexpr const char* kNextRewardTimeKey = "DailyReward.NextRewardTime";
inline constexpr const char* kRewardKey = "MY_REWARD_KEY";

// The phone's wall clock, in whole seconds since 1970-01-01 UTC.
class DeviceClock {
public:
    // 2026-01-01 00:00:00 UTC: where every launch's clock starts unless moved.
    static constexpr std::int64_t kLaunchStart = 1767225600;

    static std::int64_t now();
    // Moves the clock by `seconds` (forwards or back), as a user or the network time does.
    static void advance(std::int64_t seconds);
};

class DailyRewardPanel : public engine::Behaviour {
public:
    engine::Ref<engine::Button> claim_button;  // scene-configured
    engine::Ref<engine::Text> status_text;     // scene-configured
    int min_reward = 50;                       // inclusive
    int max_reward = 500;                      // inclusive
    std::int64_t interval_seconds = 24 * 60 * 60;

    void awake() override;
    void on_enable() override;
    void update() override;

    bool can_claim() const;
    // The device time of the next reward (0: none stored, a reward is ready).
    std::int64_t next_reward_time() const;
    // Pays a random reward when one is due; refused (false, logged) before the time.
    bool Claim();

    const engine::MethodTable& methods() const override;

private:
    void Claim_button() { Claim(); }
    void show_status();
    bool m_just_claimed = false;
};

// "12:03:09": hours (not wrapped at a day), minutes and seconds.
std::string countdown_text(std::int64_t seconds);

}  // namespace standins::daily_reward
