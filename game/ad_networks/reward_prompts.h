#pragma once
// The menu's reward prompts:
//   WatchVideoCaller   arms a 100-coin reward for the next completed rewarded video: it drops
//                      every armed reward of any screen (the dispatcher's removeall_rewardevent)
//                      and subscribes its credit handler to `videocomplete`. The handler stays
//                      subscribed, also after the menu is left, so every further completed video
//                      pays again until some screen arms its own reward. Pressing the button does
//                      not request the video: another binding of the same button shows one.
//   WelcomeReward      on the very first launch shows the welcome panel; on every later launch the
//                      daily-reward button and panel at once.
//   DailyRewardScript  opens the daily-reward panel from its button.
//   RateMe             both answers of the rate prompt lead on to the daily reward; neither opens
//                      a store page.
// The daily-reward panel itself is the package in kit/daily_reward: its rewards go to its own
// key, never to "TotalEarning". The three prompts are the `ui` panels welcome, rate and
// daily_reward in the trace, however they are shown or hidden (their buttons' bindings hide them).

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace ad_networks {

class WatchVideoCaller : public engine::Behaviour {
public:
    static constexpr int kReward = 100;

    engine::Ref<engine::Text> cointext;  // scene-configured

    // Arms the video reward.
    void showvideo();
    // The credit handler: "TotalEarning" += 100.
    static void increasetext();
    // Whether the credit handler is subscribed to `videocomplete` (once or more).
    static bool armed();

    const engine::MethodTable& methods() const override;
};

class WelcomeReward : public engine::Behaviour {
public:
    static engine::Ref<WelcomeReward> Welcome_ins;

    engine::Ref<engine::GameObject> Welcome;            // scene-configured
    engine::Ref<engine::GameObject> Rate;               // scene-configured
    engine::Ref<engine::GameObject> DailyRewardButton;  // scene-configured
    engine::Ref<engine::GameObject> DailyRewardPanel;   // scene-configured
    engine::Ref<engine::Text> cointext;                 // scene-configured

    void start() override;
    // Shows the daily-reward button and panel; the argument is not used.
    void GetReward(int unused);
    void show_daily_reward();

    const engine::MethodTable& methods() const override;
};

class DailyRewardScript : public engine::Behaviour {
public:
    static engine::Ref<DailyRewardScript> DailyReward_ins;

    engine::Ref<engine::GameObject> DailyReward;  // scene-configured: the daily-reward panel

    void start() override;
    void OnDailyRewardButtonClicked();

    const engine::MethodTable& methods() const override;
};

class RateMe : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> RatePanel;  // scene-configured

    // Shows the current WelcomeReward's daily-reward button and panel.
    void RateNow();
    // Stores "RatePanal" = 0, then does what RateNow does.
    void RateLater();

    const engine::MethodTable& methods() const override;
};

}  // namespace ad_networks
