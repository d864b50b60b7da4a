/*
 * Forwards the gameplay screens' two ad requests to the ad code; the placement request does
 * nothing while there is no AdLoadWarning instance.
 */
#include "game/gameplay/ad_requests.h"

#include "game/ad_networks/ad_calling.h"
#include "game/channel_ads/ad_load_warning.h"

namespace gameplay {

void request_gameplay_placement() {
    if (channel_ads::AdLoadWarning* warning = channel_ads::AdLoadWarning::Instance())
        warning->CallAdWarning(ad_networks::AdType::GP);
}

void hide_big_banner() { ad_networks::hide_big_banner(); }

}  // namespace gameplay
