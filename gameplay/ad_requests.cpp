#include "gameplay/ad_requests.h"

namespace gameplay {

// FIXME: AdLoadWarning.CallAdWarning with AdType GP, once the ad warning is in the build.
void request_gameplay_placement() {}

// FIXME: AdCallingHelper.HideBigBanner on the current helper, once the placements are in the build.
void hide_big_banner() {}

}  // namespace gameplay
