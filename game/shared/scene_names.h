#pragma once
// The names of the build's scenes, shared by the scene list that gives them their build indices
// and by every screen that loads one by name. No other file spells a scene name. The build list
// decides which names exist in a flavour and in which order; loading a name it lacks is logged
// by the scene manager and loads nothing.

namespace shared::scenes {

// The first scene of each flavour: the channel build's entry canvas, the store build's consent.
inline constexpr const char* Entry = "Entry";
inline constexpr const char* Consent = "Consent";
// The game's screens, in the order a player meets them.
inline constexpr const char* MainMenu = "MainMenu";
inline constexpr const char* vehicleSelection = "vehicleSelection";
inline constexpr const char* LevelSelection = "LevelSelection";
inline constexpr const char* GamePlay = "GamePlay";
inline constexpr const char* GameOver = "GameOver";
// Build indices 2 and 3: the promotion GIF scene and the house full screen (loaded additively).
inline constexpr const char* PromotionGif = "PromotionGif";
inline constexpr const char* HouseFullScreen = "HouseFullScreen";

}  // namespace shared::scenes
