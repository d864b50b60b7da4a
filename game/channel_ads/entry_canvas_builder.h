#pragma once
// Builds the entry canvas for a scene builder: the "Zelk_Canvas" root with its controller, the
// home panel with "StartButton", the loading panel with "LoadingSlider" and the pause panel with
// "InfoText" and "PauseCloseButton". Every widget has its own object name, so the button list
// asset can name it. Limit: call it while a scene is being built; there is no artwork.

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/channel_ads/framework_settings.h"

namespace channel_ads {

engine::GameObject& build_entry_canvas(engine::World& world, engine::Transform* parent = nullptr);

// The entry scene's own part (the first scene of the channel build): the entry canvas, its loading
// bar up for at least the settings' minimum loading time.
engine::GameObject& build_entry_scene(engine::World& world, const FrameworkSettings& settings);

}  // namespace channel_ads
