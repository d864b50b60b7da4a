#pragma once
// The ad layer's way to the ad-loading warning of the channel framework, which sits above it in
// the library graph: the level player's placement asks for a GP placement through this entry, and
// the warning's side fills it (channel_ads::AdLoadWarning::install_entry, which the game build
// runs at launch and every warning runs when it is made). The entry belongs to the launch.
//
//     ad_networks::request_ad_warning(ad_networks::AdType::GP);  // overlay shown, AdCalling::showAd(GP)

#include <functional>

#include "engine/core/launch_local.h"
#include "game/ad_networks/ads_main_manager_controller.h"

namespace ad_networks {

struct AdWarningEntry {
    static engine::LaunchLocal<std::function<void(AdType)>> request;
};

// Asks the warning for a placement; an error line when no warning side filled the entry.
void request_ad_warning(AdType type);

}  // namespace ad_networks
