#pragma once
// Every key the game keeps in the settings store, in one place: its name and what an absent key
// reads as. No other file spells a key. Flags are integers (1 yes, 0 or absent no); integer reads
// of an absent key return the default given here; absent strings read as "".

#include <string>

#include "engine/core/world.h"
#include "engine/io/settings_store.h"

namespace shared {

namespace keys {
// Game state.
inline constexpr const char* TotalEarning = "TotalEarning";    // int, money balance
inline constexpr const char* Level = "Level";                  // int, chosen level 0-9
inline constexpr const char* UnlockedLevel = "UnlockedLevel";  // int, highest unlocked level 0-9
inline constexpr const char* Earning = "Earning";              // int, money of the last game-over screen
inline constexpr const char* GameOver = "GameOver";            // string, "LevelComplete" or "Crash"
inline constexpr const char* Mode = "Mode";                    // string, "SandStorm", "Frozen" or "MUD"
inline constexpr const char* UnlockWeapon = "UnlockWeapon";    // int, 1 after the in-level video
inline constexpr const char* Sound = "Sound";                  // int, 0 on, 1 off
inline constexpr const char* Music = "Music";                  // int, 0 on, 1 off
inline constexpr const char* Controls = "Controls";            // int, driving control method 0-3
inline constexpr const char* Graphics = "Graphics";            // int, written only, never read
// Services around the game.
inline constexpr const char* ConsentAd = "ConsentAd";              // int, 1 consent given
inline constexpr const char* GameId = "GameId";                    // string, prefix of shipped file names
inline constexpr const char* WellcomeReward = "WellcomeReward";    // int, 1 after the welcome panel
inline constexpr const char* RatePanal = "RatePanal";              // int, written only, never read
inline constexpr const char* BGM_TYPE = "BGM_TYPE";                // int, 1 music on (the default), 0 off
inline constexpr const char* BGM_VOLUME_TYPE = "BGM_VOLUME_TYPE";  // int, 0-10, default 6

inline constexpr int BGM_TYPE_default = 1;
inline constexpr int BGM_VOLUME_TYPE_default = 6;

// The vehicles of the selection screen have one unlock flag each, "Vehicle1" ... "Vehicle8",
// named after the vehicle's one-based number. The screen's vehicles, with their prices, are in
// assets/game.json; there are never more of them than keys here.
inline constexpr int VehicleCount = 8;
// Whether a zero-based vehicle index has an unlock key; any other index counts as locked.
inline constexpr bool has_vehicle_key(int zero_based_index) {
    return zero_based_index >= 0 && zero_based_index < VehicleCount;
}
// The unlock key of the vehicle with this zero-based index (0-7; see has_vehicle_key).
inline std::string vehicle_key(int zero_based_index) { return "Vehicle" + std::to_string(zero_based_index + 1); }

// The levels "Level" and "UnlockedLevel" count, zero-based: 0 to LevelCount - 1.
inline constexpr int LevelCount = 10;
}  // namespace keys

// The settings store of the running launch.
inline engine::SettingsStore& prefs() { return engine::current_world().settings(); }

}  // namespace shared
