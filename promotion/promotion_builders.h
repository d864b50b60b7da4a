#pragma once
// Scene-builder helpers for the promotion: the menu's promotion icon with its close button and
// feed, and the two services of a launch (the GIF service and the full-screen image saver), each
// with its feed filled from the build's promotion settings. Addresses are made complete here:
// a path of the settings goes under their server, or under the streaming-assets folder when they
// name none (GIF paths then stay relative, which the GIF service reads from that folder itself).
// Limit: call them while a scene is being built.

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "promotion/promotion_config.h"

namespace promotion {

class MiniADdIcon_script;
class MyGifHandler;
class FuLLInster_ImageSaver;

// Names the builders give the promotion's objects.
namespace object_names {
inline constexpr const char* Icon = "MiniADdIcon";
inline constexpr const char* IconNext = "MiniADdIcon_Next";
inline constexpr const char* IconClose = "MiniADdIcon_Close";
inline constexpr const char* GifHandler = "MyGifHandler";
inline constexpr const char* ImageSaver = "FuLLInster_ImageSaver";
}  // namespace object_names

// A 150 × 150 icon at the top-left corner of `parent`, its next icon to its right, a close button
// at its top-right corner; it rotates through `config.icons` when it may.
MiniADdIcon_script& build_promotion_icon(engine::World& world, engine::Transform& parent, const PromotionConfig& config);

// The GIF service with its feed and the full-screen saver with its feed, both surviving scene
// loads. Call once per launch, in its first scene.
MyGifHandler& build_gif_service(engine::World& world, const PromotionConfig& config);
FuLLInster_ImageSaver& build_full_screen_saver(engine::World& world, const PromotionConfig& config);

}  // namespace promotion
