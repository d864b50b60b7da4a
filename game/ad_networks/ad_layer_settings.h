#pragma once
// The ad network layer's settings, the "ad_networks" section of assets/game.json, read once per
// launch: where the banner sits, the audience network's two placement ids, and the build's
// constants the layer reports (product name, application identifier, the developer name of the
// more-apps page). An absent key keeps its default (the banner at the bottom, empty texts); a
// value of the wrong type, a banner position other than "TOP" or "BOTTOM", or a section that is
// not an object throws engine::DataFileError naming the file and the key.

#include <string>

#include <nlohmann/json.hpp>

#include "game/ad_networks/ads_utils.h"

namespace ad_networks {

struct AdLayerSettings {
    AdsUtils::BannerPosition banner_position = AdsUtils::BannerPosition::BOTTOM;
    std::string audience_interstitial_placement_id;
    std::string audience_rewarded_placement_id;
    std::string product_name;
    std::string application_identifier;
    std::string more_apps_developer;
};

// Reads the "ad_networks" section of the whole file `document`, read from `file`.
AdLayerSettings read_ad_layer_settings(const nlohmann::json& document, const std::string& file);

}  // namespace ad_networks
