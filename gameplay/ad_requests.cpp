/*
 * Passes two ad requests from gameplay code on to the ad layer; the placement request does nothing
 * without a warning instance.
 */
#include "gameplay/ad_requests.h"

#include "ad_networks/ad_calling.h"
#include "channel_ads/ad_load_warning.h"

namespace gameplay {

void request_gameplay_placement() {
    if (channel_ads::AdLoadWarning* warning = channel_ads::AdLoadWarning::Instance())
        warning->CallAdWarning(ad_networks::AdType::GP);
}

void hide_big_banner() { ad_networks::hide_big_banner(); }

}  // namespace gameplay
