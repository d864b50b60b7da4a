#pragma once
// One play of the balance simulator: a new player's phone, a launch of the game on the content of
// an assets folder, level L with vehicle V, the autopilot at the wheel from the moment the mission
// panel is closed, and the level played at the game's frame rate until its result dialog opens.
// The play is the launch's own (its seed is the play's), headless and in this process, so its
// numbers depend on the content, the level, the vehicle, the seed and the goal and on nothing
// else: not on the plays before it in the process, nor on the machine.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "runner/autopilot/autopilot.h"

namespace runner::balance {

// How a level ended.
enum class LevelEnd {
    TimeUp,            // the timer ran out
    Wrecked,           // the player's car was wrecked
    WonByCheckpoints,  // the checkpoints asked for were reached
    WonByWrecks,       // every rival was wrecked
    Unfinished,        // no result within the simulator's limit (kPlayLimitSeconds)
};

const char* level_end_name(LevelEnd end);  // "time_up", "wrecked", "checkpoints", "wrecks", "unfinished"
std::optional<LevelEnd> level_end_named(std::string_view name);
bool is_win(LevelEnd end);

// A play gives up after this much game time without a result (a level's timer ends far sooner).
inline constexpr double kPlayLimitSeconds = 3600;

struct PlaySpec {
    std::filesystem::path assets_folder;  // its content, checked beforehand (game/build/content_check.h)
    std::filesystem::path phone_folder;   // a new, empty folder: the new player's phone
    int level = 0;                        // zero-based
    int vehicle = 0;                      // zero-based
    std::uint64_t seed = 1;
    AutopilotGoal goal = AutopilotGoal::Both;
};

struct PlayResult {
    LevelEnd end = LevelEnd::Unfinished;
    double time = 0;      // game seconds from the start of the drive to the mission's end
    int coins = 0;        // what the result dialog paid into the new player's balance
    int video_coins = 0;  // what its rewarded video would pay on top
    int rivals_wrecked = 0;
    int rivals = 0;       // the level's
    int checkpoints = 0;  // reached
    int checkpoints_needed = 0;
    int health_left = 0;  // the player's car's, at the end (0 when wrecked)
    int health_full = 0;  // the car's health at the start
};

// Plays the level. Throws std::runtime_error when the launch cannot be made or the level or
// vehicle is not in the content.
PlayResult play_level(const PlaySpec& desc);

}  // namespace runner::balance
