/*
 * Defines the shared handle to the banner configuration and gives each known banner position a
 * constant text name.
 */
#include "game/ad_networks/ads_utils.h"

namespace ad_networks {

engine::Ref<AdsUtils> AdsUtils::instance;

const char* BannerPosition_name(AdsUtils::BannerPosition position) {
    switch (position) {
        case AdsUtils::BannerPosition::BOTTOM: return "BOTTOM";
        case AdsUtils::BannerPosition::TOP: return "TOP";
    }
    return "?";
}

}  // namespace ad_networks
