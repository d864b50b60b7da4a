// The ad network layer's objects of the first scene of every flavour, built with the framework's:
// the persistent ones (the dispatcher, with the ad utilities and the placement helper on its
// object so they survive scene loads with it; the main-menu ad manager; the audience network,
// Chartboost and engine maker's network controllers) and the start scene's AdsStart with its
// label. docs/ad-layer-scenes.md says which scene carries what, and why.

#include "engine/ui/widget_builder.h"
#include "game/ad_networks/ad_calling.h"
#include "game/ad_networks/ads_main_manager_controller.h"
#include "game/ad_networks/ads_manager_main_menu.h"
#include "game/ad_networks/ads_start.h"
#include "game/ad_networks/ads_utils.h"
#include "game/ad_networks/audience_controllers.h"
#include "game/ad_networks/other_controllers.h"
#include "game/build/scenes/scene_builders.h"
#include "game/channel_ads/ad_load_warning.h"
#include "game/channel_ads/framework_builders.h"

namespace game {

namespace {

ad_networks::AdsUtils::BannerPosition banner_position(const nlohmann::json& settings, const engine::JsonPlace& place) {
    const std::string position = engine::json_field(settings, "banner_position", std::string("BOTTOM"), place);
    if (position == "BOTTOM") return ad_networks::AdsUtils::BannerPosition::BOTTOM;
    if (position == "TOP") return ad_networks::AdsUtils::BannerPosition::TOP;
    const engine::JsonPlace at = place.at("banner_position");
    throw engine::DataFileError(at.file + ": " + at.describe() + " is \"" + position + "\", not \"TOP\" or \"BOTTOM\"");
}

}  // namespace

const nlohmann::json& ad_layer_settings(const Content& content) {
    static const nlohmann::json none = nlohmann::json::object();
    const nlohmann::json* section = engine::json_object_field(content.json, "ad_networks", {content.file, ""});
    return section ? *section : none;
}

void build_ad_layer_objects(engine::World& world, const Content& content) {
    const nlohmann::json& settings = ad_layer_settings(content);
    const engine::JsonPlace place{content.file, "ad_networks"};
    engine::GameObject& dispatcher = world.create_object(ad_networks::AdsMainManagerController::ObjectName);
    dispatcher.add_component<ad_networks::AdsMainManagerController>();
    dispatcher.add_component<ad_networks::AdsUtils>().GameBannerPositionObj = banner_position(settings, place);
    dispatcher.add_component<ad_networks::AdCallingHelper>();

    world.create_object(ad_networks::AdsManagerMainMenu::ObjectName).add_component<ad_networks::AdsManagerMainMenu>();

    // The network controllers that survive scene loads; each starts loading at its first frame.
    world.create_object(ad_networks::AdsFBInterstitialController::ObjectName)
        .add_component<ad_networks::AdsFBInterstitialController>()
        .interID = engine::json_field(settings, "audience_interstitial_placement_id", std::string(), place);
    world.create_object(ad_networks::AdsFB_RewardVideoController::ObjectName)
        .add_component<ad_networks::AdsFB_RewardVideoController>()
        .interID = engine::json_field(settings, "audience_rewarded_placement_id", std::string(), place);
    world.create_object(ad_networks::AdsFB_BannerController::ObjectName)
        .add_component<ad_networks::AdsFB_BannerController>();
    world.create_object(ad_networks::AdsChartboostController::ObjectName)
        .add_component<ad_networks::AdsChartboostController>();
    world.create_object(ad_networks::AdsVantaAdsController::ObjectName)
        .add_component<ad_networks::AdsVantaAdsController>();

    // The build's constants, fixed for the launch.
    ad_networks::AGameUtils::PRODUCT_NAME = engine::json_field(settings, "product_name", std::string(), place);
    ad_networks::AGameUtils::PACKAGE_NAME =
        engine::json_field(settings, "application_identifier", std::string(), place);
    ad_networks::AGameUtils::MORE_APPS_DN = engine::json_field(settings, "more_apps_developer", std::string(), place);

    // The start scene's label and button operations; it goes with the first scene.
    engine::GameObject& canvas = channel_ads::build_framework_canvas(world, "AdsStartCanvas");
    engine::Text& label = engine::make_text(world, "AdsStartText", canvas.transform(), "");
    label.game_object().rect_transform()->set_size(600, 60);
    canvas.add_component<ad_networks::AdsStart>().maintext = label;

    // The scene placements reach the ad-loading warning through the ad layer's entry.
    channel_ads::AdLoadWarning::install_entry();
}

}  // namespace game
