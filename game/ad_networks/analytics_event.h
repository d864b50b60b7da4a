#pragma once
// The analytics event of the ad layer and the consent screens: one name reported to both analytics
// services. First to the social network SDK's app events, with a value to sum of 1.0 and no
// parameters, but only when that SDK reports itself initialised; then to Flurry's shared instance,
// whether or not the first one took it.
//
//     ad_networks::raise_analytics_event("Main Menu Consent Check");

#include <string>

namespace ad_networks {

void raise_analytics_event(const std::string& name);

}  // namespace ad_networks
