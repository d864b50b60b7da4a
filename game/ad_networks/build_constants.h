#pragma once
// The ad layer's constants of a build, fixed for the launch: the product's name, the package and
// the developer page of the store (AGameUtils), from the "ad_networks" section of game.json.

#include "game/ad_networks/ad_layer_settings.h"

namespace ad_networks {

void set_build_constants(const AdLayerSettings& settings);

}  // namespace ad_networks
