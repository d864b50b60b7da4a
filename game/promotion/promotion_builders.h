#pragma once
// Scene builders for the promotion: the menu's promotion icon with its close button and feed, the
// popup view with its button, the two services of a launch (the GIF service and the full-screen
// image saver, each with its feed filled from the build's promotion settings), the promotion's
// part of the main menu and of every build's first scene, and the contents of the GIF scene and
// the house full-screen scene. Addresses are made complete here:
// a path of the settings goes under their server, or under the streaming-assets folder when they
// name none (GIF paths then stay relative, which the GIF service reads from that folder itself).
// Limit: call them while a scene is being built.

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/promotion/promotion_config.h"

namespace promotion {

class MiniADdIcon_script;
class MyGifHandler;
class FuLLInster_ImageSaver;
class PopupView;
class MUni_Gif;
class FullInster_ImageController;

// The build's promotion settings `settings` (the launch's one reading of them), with the server the
// launch names in place of the build's, if it names one (promotion_server.h).
PromotionConfig launch_promotion_config(engine::World& world, const PromotionConfig& settings);

// Names the builders give the promotion's objects.
namespace object_names {
inline constexpr const char* Icon = "MiniADdIcon";
inline constexpr const char* IconNext = "MiniADdIcon_Next";
inline constexpr const char* IconClose = "MiniADdIcon_Close";
inline constexpr const char* GifHandler = "MyGifHandler";
inline constexpr const char* ImageSaver = "FuLLInster_ImageSaver";
inline constexpr const char* Popup = "PopupView";
inline constexpr const char* HomeAdButton = "HomeAdButton";
inline constexpr const char* GifSceneOpener = "PromotionGifOpener";
inline constexpr const char* GifSceneButton = "PromotionGifButton";
inline constexpr const char* GifCanvas = "PromotionGifCanvas";
inline constexpr const char* GifButton = "MUni_Gif";
inline constexpr const char* GifPanel = "GifPanel";
inline constexpr const char* GifView = "PromotionGif";
inline constexpr const char* GifExitButton = "GifExitButton";
inline constexpr const char* GifDisplayButton = "GifDisplayButton";
inline constexpr const char* FullScreenCanvas = "HouseFullScreenCanvas";
inline constexpr const char* FullScreenImage = "FullInsterImage";
inline constexpr const char* FullScreenCloseButton = "FullInsterCloseButton";
}  // namespace object_names

// A 150 × 150 icon at the bottom-left corner of `parent`, its next icon to its right, a close button
// at its top-right corner; it rotates through `config.icons` when it may.
MiniADdIcon_script& build_promotion_icon(engine::World& world, engine::Transform& parent,
                                         const PromotionConfig& config);

// The popup view, with a button at the top-right corner of `parent` that opens the house full
// screen (HomeAd).
PopupView& build_popup_view(engine::World& world, engine::Transform& parent);

// The button below it that opens the GIF scene over the menu.
engine::Button& build_gif_scene_button(engine::World& world, engine::Transform& parent);

// The GIF scene: the GIF button (which gives its place to the GIF panel as soon as it is
// enabled), the panel with the GIF view (a tap opens the promoted app's page), the exit button and
// the display button, and a GIF on show at once when one is loaded.
MUni_Gif& build_promotion_gif_canvas(engine::World& world);

// The house full-screen scene: a canvas above every other, the image over the whole screen (a tap
// resumes and closes) showing the saver's image, and the close button at the top-right corner
// beside it, so the full screen can be closed even when its image failed and switched off.
FullInster_ImageController& build_house_full_screen(engine::World& world);

// The GIF service with its feed and the full-screen saver with its feed, both surviving scene
// loads. Call once per launch, in its first scene.
MyGifHandler& build_gif_service(engine::World& world, const PromotionConfig& config);
FuLLInster_ImageSaver& build_full_screen_saver(engine::World& world, const PromotionConfig& config);

// The promotion's services in the first scene of every build: the GIF service and the full-screen
// saver above, with the launch's server. They fetch the promoted GIFs and the house full-screen
// image at the start of a launch, so the GIF scene and the full screen show them at once.
void build_promotion_services(engine::World& world, const PromotionConfig& settings);

// The main menu's promotion under its canvas `root`: another app's icon in the bottom-left corner,
// rotating through the promoted apps (it switches itself off on Android), the popup view with its
// button that opens the house full screen, and the button that opens the GIF scene; the buttons
// in the menu's look.
void build_main_menu_promotion(engine::World& world, engine::Transform& root, const PromotionConfig& settings);

}  // namespace promotion
