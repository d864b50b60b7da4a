/*
 * Turns the "ad_networks" section of an already parsed document into an AdLayerSettings, passing
 * the file and section along as a JsonPlace so that errors can say where a value came from.
 */
#include "game/ad_networks/ad_layer_settings.h"

#include "engine/io/json_fields.h"

namespace ad_networks {

namespace {

AdsUtils::BannerPosition banner_position(const nlohmann::json& settings, const engine::JsonPlace& place) {
    const std::string position = engine::json_field(settings, "banner_position", std::string("BOTTOM"), place);
    // The match is exact: "TOP" is accepted, while "top" falls through to the throw.
    if (position == "BOTTOM") return AdsUtils::BannerPosition::BOTTOM;
    if (position == "TOP") return AdsUtils::BannerPosition::TOP;
    const engine::JsonPlace at = place.at("banner_position");
    throw engine::DataFileError(at.file + ": " + at.describe() + " is \"" + position + "\", not \"TOP\" or \"BOTTOM\"");
}

}  // namespace

AdLayerSettings read_ad_layer_settings(const nlohmann::json& document, const std::string& file) {
    AdLayerSettings settings;
    const nlohmann::json* section = engine::json_object_field(document, "ad_networks", {file, ""});
    // Without the section the struct's own initialisers stand: banner at the bottom, every text
    // empty.
    if (!section) return settings;
    const engine::JsonPlace place{file, "ad_networks"};
    // The std::string() default makes an absent key read as empty text, the same value the struct
    // starts with.
    const auto text = [&](const char* key) { return engine::json_field(*section, key, std::string(), place); };
    settings.banner_position = banner_position(*section, place);
    settings.audience_interstitial_placement_id = text("audience_interstitial_placement_id");
    settings.audience_rewarded_placement_id = text("audience_rewarded_placement_id");
    settings.product_name = text("product_name");
    settings.application_identifier = text("application_identifier");
    settings.more_apps_developer = text("more_apps_developer");
    return settings;
}

}  // namespace ad_networks
