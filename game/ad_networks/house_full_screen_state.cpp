/*
 * Defines the scene flag, which is false until code sets it.
 */
#include "game/ad_networks/house_full_screen_state.h"

namespace ad_networks {

engine::LaunchLocal<bool> HouseFullScreenState::isLoadingScene{false};

}  // namespace ad_networks
