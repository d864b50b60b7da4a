/*
 * Copies three text settings into the static fields of AGameUtils, replacing whatever those fields
 * held before the call.
 */
#include "game/ad_networks/build_constants.h"

#include "game/ad_networks/ads_start.h"

namespace ad_networks {

void set_build_constants(const AdLayerSettings& settings) {
    AGameUtils::PRODUCT_NAME = settings.product_name;
    AGameUtils::PACKAGE_NAME = settings.application_identifier;
    AGameUtils::MORE_APPS_DN = settings.more_apps_developer;
}

}  // namespace ad_networks
