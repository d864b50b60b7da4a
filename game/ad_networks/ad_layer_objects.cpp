// The ad network layer's objects of the first scene of every flavour, and its part of "GamePlay".

#include "engine/ui/widget_builder.h"
#include "game/ad_networks/ad_calling.h"
#include "game/ad_networks/ad_layer_builders.h"
#include "game/ad_networks/ads_main_manager_controller.h"
#include "game/ad_networks/ads_manager_main_menu.h"
#include "game/ad_networks/ads_start.h"
#include "game/ad_networks/ads_utils.h"
#include "game/ad_networks/audience_controllers.h"
#include "game/ad_networks/other_controllers.h"
#include "game/ad_networks/scene_placements.h"
#include "game/shared/screen_style.h"

namespace ad_networks {

void build_ad_layer_objects(engine::World& world, const AdLayerSettings& settings) {
    engine::GameObject& dispatcher = world.create_object(AdsMainManagerController::ObjectName);
    dispatcher.add_component<AdsMainManagerController>();
    dispatcher.add_component<AdsUtils>().GameBannerPositionObj = settings.banner_position;
    dispatcher.add_component<AdCallingHelper>();

    world.create_object(AdsManagerMainMenu::ObjectName).add_component<AdsManagerMainMenu>();

    // The network controllers that survive scene loads; each starts loading at its first frame.
    world.create_object(AdsFBInterstitialController::ObjectName).add_component<AdsFBInterstitialController>().interID =
        settings.audience_interstitial_placement_id;
    world.create_object(AdsFB_RewardVideoController::ObjectName).add_component<AdsFB_RewardVideoController>().interID =
        settings.audience_rewarded_placement_id;
    world.create_object(AdsFB_BannerController::ObjectName).add_component<AdsFB_BannerController>();
    world.create_object(AdsChartboostController::ObjectName).add_component<AdsChartboostController>();
    world.create_object(AdsVantaAdsController::ObjectName).add_component<AdsVantaAdsController>();

    set_build_constants(settings);

    // The start scene's label and button operations; it goes with the first scene.
    engine::GameObject& canvas = shared::style::screen_canvas(world, "AdsStartCanvas");
    engine::Text& label = engine::make_text(world, "AdsStartText", canvas.transform(), "");
    label.game_object().rect_transform()->set_size(600, 60);
    canvas.add_component<AdsStart>().maintext = label;
}

void set_build_constants(const AdLayerSettings& settings) {
    AGameUtils::PRODUCT_NAME = settings.product_name;
    AGameUtils::PACKAGE_NAME = settings.application_identifier;
    AGameUtils::MORE_APPS_DN = settings.more_apps_developer;
}

void build_gameplay_ads(engine::World& world) {
    // The level player's placement comes first, as the level's player object comes before the
    // scene's own.
    world.create_object(LevelPlayerPrefab::ObjectName).add_component<LevelPlayerPrefab>();
    world.create_object(GameplayPrefab::ObjectName).add_component<GameplayPrefab>();
}

}  // namespace ad_networks
