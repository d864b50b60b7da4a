#pragma once
// The names the scene files give the channel framework's buttons, toggles and sliders, which the
// button list asset, session scripts and the tests use.

namespace channel_ads {

namespace widget_names {
inline constexpr const char* TipConfirmButton = "Zelk_TipConfirmButton";        // "好的" of the tip panel
inline constexpr const char* PauseContinueButton = "Zelk_PauseContinueButton";  // "继续游戏"
inline constexpr const char* MusicToggle = "Zelk_MusicToggle";
inline constexpr const char* MusicVolumeSlider = "Zelk_MusicVolumeSlider";
inline constexpr const char* MusicVolumeLabel = "Zelk_MusicVolumeLabel";
inline constexpr const char* TipTimerConfirmButton = "Zelk_TipTimerConfirmButton";
}  // namespace widget_names

}  // namespace channel_ads
