#pragma once
// The build: the scene list of each flavour, with its build indices and names, each scene
// registered once (scene_list.cpp) with the builders of the subsystems that make it, from the
// launch's one copy of the content.
//
//   index  channel flavour   store flavour
//   0      Entry             Consent (the consent screen; a consented player goes on to 1)
//   1      MainMenu          MainMenu
//   2      PromotionGif      PromotionGif
//   3      HouseFullScreen   HouseFullScreen
//   4      vehicleSelection  vehicleSelection
//   5      LevelSelection    LevelSelection
//   6      GamePlay          GamePlay
//   7      GameOver          GameOver

#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "game/build/content.h"
#include "game/shared/scene_names.h"

namespace game {

enum class Flavor;

std::vector<engine::SceneEntry> build_scene_list(Flavor flavor, std::shared_ptr<const Content> content);

}  // namespace game
