// The ad network layer's persistent objects, which the first scene of every flavour carries with
// the framework's: the dispatcher (with the ad utilities and the placement helper on its object,
// so they survive scene loads with it) and the main-menu ad manager. docs/ad-layer-scenes.md says
// which scene carries what, and why.

#include "ad_networks/ad_calling.h"
#include "ad_networks/ads_main_manager_controller.h"
#include "ad_networks/ads_manager_main_menu.h"
#include "ad_networks/ads_utils.h"
#include "channel_ads/ad_load_warning.h"
#include "game/scenes/scene_builders.h"

namespace game {

namespace {

ad_networks::AdsUtils::BannerPosition banner_position(const nlohmann::json& settings) {
    return settings.value("banner_position", std::string("BOTTOM")) == "TOP" ? ad_networks::AdsUtils::BannerPosition::TOP
                                                                            : ad_networks::AdsUtils::BannerPosition::BOTTOM;
}

}  // namespace

const nlohmann::json& ad_layer_settings(const Content& content) {
    static const nlohmann::json none = nlohmann::json::object();
    auto it = content.json.find("ad_networks");
    return it != content.json.end() && it->is_object() ? *it : none;
}

void build_ad_layer_objects(engine::World& world, const Content& content) {
    const nlohmann::json& settings = ad_layer_settings(content);
    engine::GameObject& dispatcher = world.create_object(ad_networks::AdsMainManagerController::ObjectName);
    dispatcher.add_component<ad_networks::AdsMainManagerController>();
    dispatcher.add_component<ad_networks::AdsUtils>().GameBannerPositionObj = banner_position(settings);
    dispatcher.add_component<ad_networks::AdCallingHelper>();

    world.create_object(ad_networks::AdsManagerMainMenu::ObjectName).add_component<ad_networks::AdsManagerMainMenu>();

    // The scene placements reach the ad-loading warning through the ad layer's entry.
    channel_ads::AdLoadWarning::install_entry();
}

}  // namespace game
