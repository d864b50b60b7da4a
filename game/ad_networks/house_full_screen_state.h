#pragma once
// The house full screen's scene flag, kept in the ad layer because both the full-screen
// controller (cross-promotion) and the main menu's scene placement (ad layer) reach it, and the
// ad layer is the lower library of the two. The promotion code reads and sets it here.
//
// `isLoadingScene`: the full-screen scene is being opened through the popup view's cross route,
// which makes the image open shrunk. Set by the popup view, cleared by the full-screen controller
// and by the main-menu placement. Process-wide: it belongs to the launch.

#include "engine/core/launch_local.h"

namespace ad_networks {

struct HouseFullScreenState {
    static engine::LaunchLocal<bool> isLoadingScene;
};

}  // namespace ad_networks
