/*
 * Gives builders, behaviours and tests one spelling for each object name, so a search by name
 * finds what was created under it. The strings are compared as text, so a change here must be
 * matched wherever the same name is written out, odd capitals included.
 */
#pragma once
// The names the scene files give the promotion's objects, which the promotion's behaviours and the
// tests look for.

namespace promotion::object_names {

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
// The object that carries the GifView component is called "PromotionGif", not "GifView". The
// nested namespace keeps this constant apart from the class promotion::GifView.
inline constexpr const char* GifView = "PromotionGif";
inline constexpr const char* GifExitButton = "GifExitButton";
inline constexpr const char* GifDisplayButton = "GifDisplayButton";
inline constexpr const char* FullScreenCanvas = "HouseFullScreenCanvas";
inline constexpr const char* FullScreenImage = "FullInsterImage";
inline constexpr const char* FullScreenCloseButton = "FullInsterCloseButton";

}  // namespace promotion::object_names
