/*
 * Registers the ad layer's behaviours with the scene data under text names, so that scenes can
 * refer to them by name. Each entry ties a class name to a type, and some also tie field names to
 * members that the data may fill. Members left out here, such as retry flags and loaded states,
 * keep the defaults from their class. The compiler checks the member pointers but not the texts,
 * so a renamed class or field needs its text kept in step with the scene data.
 */
#include "game/ad_networks/scene_classes.h"

#include "game/ad_networks/ad_calling.h"
#include "game/ad_networks/ads_main_manager_controller.h"
#include "game/ad_networks/ads_manager_main_menu.h"
#include "game/ad_networks/ads_start.h"
#include "game/ad_networks/ads_utils.h"
#include "game/ad_networks/applovin_main_menu.h"
#include "game/ad_networks/audience_controllers.h"
#include "game/ad_networks/other_controllers.h"
#include "game/ad_networks/reward_prompts.h"
#include "game/ad_networks/scene_placements.h"
#include "standins/daily_reward/daily_reward.h"

namespace ad_networks {

void register_scene_classes(shared::scene_data::SceneClasses& classes) {
    classes.add<AdsMainManagerController>("AdsMainManagerController");
    // The position is written in the data as a word and mapped to the enum, so "TOP" gives
    // BannerPosition::TOP. A new position needs its own pair here.
    classes.add<AdsUtils>("AdsUtils")
        .choice("GameBannerPositionObj", &AdsUtils::GameBannerPositionObj,
                {{"BOTTOM", AdsUtils::BannerPosition::BOTTOM}, {"TOP", AdsUtils::BannerPosition::TOP}});
    classes.add<AdCallingHelper>("AdCallingHelper");
    classes.add<AdsManagerMainMenu>("AdsManagerMainMenu");
    // The placement id is the only member of this controller open to the data.
    classes.add<AdsFBInterstitialController>("AdsFBInterstitialController")
        .field("interID", &AdsFBInterstitialController::interID);
    classes.add<AdsFB_RewardVideoController>("AdsFB_RewardVideoController")
        .field("interID", &AdsFB_RewardVideoController::interID);
    // The banner view is not a field here, so scene data cannot supply it; code has to set adView.
    classes.add<AdsFB_BannerController>("AdsFB_BannerController");
    classes.add<AdsChartboostController>("AdsChartboostController");
    classes.add<AdsVantaAdsController>("AdsVantaAdsController");
    classes.add<IronSourceStart>("IronSourceStart");
    // Banners has no behaviour of its own, but its entry lets a scene that names it find a class.
    classes.add<Banners>("Banners");
    classes.add<AdsStart>("AdsStart").field("maintext", &AdsStart::maintext);
    classes.add<ApplovinMainMenu>("ApplovinMainMenu")
        .field("RewardedVideoButtonTitle", &ApplovinMainMenu::RewardedVideoButtonTitle)
        .field("StatusText", &ApplovinMainMenu::StatusText);
    classes.add<MainMenuPrefab>("MainMenuPrefab");
    classes.add<LevelPlayerPrefab>("LevelPlayerPrefab");
    classes.add<GameplayPrefab>("GameplayPrefab");
    classes.add<WatchVideoCaller>("WatchVideoCaller").field("cointext", &WatchVideoCaller::cointext);
    // The four object references may be left unset, because the prompts skip an empty one when
    // showing it.
    classes.add<WelcomeReward>("WelcomeReward")
        .field("Welcome", &WelcomeReward::Welcome)
        .field("Rate", &WelcomeReward::Rate)
        .field("DailyRewardButton", &WelcomeReward::DailyRewardButton)
        .field("DailyRewardPanel", &WelcomeReward::DailyRewardPanel)
        .field("cointext", &WelcomeReward::cointext);
    classes.add<DailyRewardScript>("DailyRewardScript").field("DailyReward", &DailyRewardScript::DailyReward);
    classes.add<RateMe>("RateMe").field("RatePanel", &RateMe::RatePanel);
    // The daily-reward package's panel, which the menu's prompts open.
    using standins::daily_reward::DailyRewardPanel;
    // This name is a class here, whereas in the WelcomeReward entry the same text names a field
    // that refers to a scene object.
    classes.add<DailyRewardPanel>("DailyRewardPanel")
        .field("claim_button", &DailyRewardPanel::claim_button)
        .field("status_text", &DailyRewardPanel::status_text);
}

}  // namespace ad_networks
