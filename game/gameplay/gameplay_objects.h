#pragma once
// The names the gameplay and game-over scenes give their objects, for scripts, tests and anything
// that draws a level. A level's geometry hangs under its root "Level<n>" (n = level + 1) below
// "Levels", reachable from the level manager's missions (Mission::LevelNo) as well:
//   ArenaWalls        the walls (an ArenaWallCollider with the loop's corners)
//   WayPointContainer the rivals' route, its waypoints as children
//   AISpawnPoints     the rivals' spawn points as children
//   PlayerSpawnPoint  where the player's car starts
//   CheckpointRoute   the checkpoint's positions in driving order, as children

#include <string>

namespace gameplay::objects {

inline constexpr const char* Levels = "Levels";
inline std::string level_root(int level) { return "Level" + std::to_string(level + 1); }
inline constexpr const char* ArenaWalls = "ArenaWalls";
inline constexpr const char* WayPointContainer = "WayPointContainer";
inline constexpr const char* AISpawnPoints = "AISpawnPoints";
inline constexpr const char* PlayerSpawnPoint = "PlayerSpawnPoint";
inline constexpr const char* CheckpointRoute = "CheckpointRoute";

inline constexpr const char* GameManager = "GameManager";
inline constexpr const char* CarSelection = "CarSelection";
inline constexpr const char* CarHolder = "carHolder";
inline constexpr const char* Checkpoint = "CHECKPOINT";
inline constexpr const char* MainCamera = "Main Camera";

// The in-level interface.
inline constexpr const char* Canvas = "GamePlayCanvas";
inline constexpr const char* MissionPanel = "MissionPanel";
inline constexpr const char* MissionLevelText = "MissionLevelText";
inline constexpr const char* MissionCheckpointsText = "MissionCheckpointsText";
inline constexpr const char* MissionStartButton = "MissionStartButton";
inline constexpr const char* PauseButton = "PauseButton";
inline constexpr const char* PauseMenu = "PauseMenu";
inline constexpr const char* ResumeButton = "ResumeButton";
inline constexpr const char* PauseRestartButton = "PauseRestartButton";
inline constexpr const char* PauseHomeButton = "PauseHomeButton";
inline constexpr const char* PauseBackButton = "PauseBackButton";
inline constexpr const char* PlayerHealthBar = "PlayerHealthBar";
inline constexpr const char* Loading = "Loading";
inline constexpr const char* LoadingScreen = "LoadingScreen";
inline constexpr const char* Hud = "HudCanvas";
inline constexpr const char* TimerText = "TimerText";
inline constexpr const char* RemainingCarsText = "RemainingCarsText";
inline constexpr const char* CheckpointCountText = "CheckpointCountText";

// The result dialogs; each of their widgets is the dialog's prefix ("Complete", "Failed") + a part.
inline constexpr const char* LevelCompleteDialog = "LevelCompleteDialog";
inline constexpr const char* LevelFailedDialog = "LevelFailedDialog";
inline constexpr const char* CheckPointsText = "CheckPointsText";
inline constexpr const char* DestroyedCarsText = "DestroyedCarsText";
inline constexpr const char* RewardText = "RewardText";
inline constexpr const char* TotalEarningText = "TotalEarningText";
inline constexpr const char* AnotherRewardPanel = "AnotherRewardPanel";
inline constexpr const char* AnotherRewardText = "AnotherRewardText";
inline constexpr const char* VideoButton = "VideoButton";
inline constexpr const char* RestartButton = "RestartButton";
inline constexpr const char* HomeButton = "HomeButton";
inline constexpr const char* NextButton = "NextButton";

// Audio.
inline constexpr const char* SoundSource = "GamePlaySound";
inline constexpr const char* MusicSource = "GamePlayMusic";

// The game-over scene.
inline constexpr const char* GameOverCanvas = "GameOverCanvas";
inline constexpr const char* CrashPanel = "CrashPanel";
inline constexpr const char* LevelCompletePanel = "LevelCompletePanel";
inline constexpr const char* GameOverLoading = "GameOverLoading";
inline constexpr const char* GameOverNextButton = "GameOverNextButton";
inline constexpr const char* GameOverRestartButton = "GameOverRestartButton";
inline constexpr const char* GameOverHomeButton = "GameOverHomeButton";
inline constexpr const char* EarningText = "EarningText";

// The settings panel (in the main menu).
inline constexpr const char* SettingsPanel = "SettingsPanel";
inline constexpr const char* SettingsCancelButton = "SettingsCancelButton";
inline constexpr const char* SettingsSound = "SettingsSound";
inline constexpr const char* SettingsMusic = "SettingsMusic";
// "SoundOnButton", "SoundOffButton", "SoundGlow0" (on), "SoundGlow1" (off); the same for "Music";
// "ControlsButton0" ... "ControlsButton3" and "ControlsGlow0" ... "ControlsGlow3".
inline std::string switch_button(const char* what, bool on) {
    return std::string(what) + (on ? "OnButton" : "OffButton");
}
inline std::string glow(const char* what, int index) { return std::string(what) + "Glow" + std::to_string(index); }
inline std::string controls_button(int option) { return "ControlsButton" + std::to_string(option); }

}  // namespace gameplay::objects
