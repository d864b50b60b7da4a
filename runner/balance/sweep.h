#pragma once
// What a balance run plays: a sweep of levels × vehicles × runs (seeds 1..runs), in that order,
// each play named by its level, vehicle and seed; and the rows it gives, one per play, with what
// the content said of the level and the vehicle, as the CSV files of a run carry them.
//
// CSV (RFC 4180, UTF-8, a header line, one row per play, sorted by level, vehicle and seed):
//   level,level_name,vehicle,vehicle_name,price,seed,goal,end,time,coins,video_coins,
//   rivals_wrecked,rivals,checkpoints,checkpoints_needed,health_left,health_full,content
// level and vehicle count from 1; time is seconds with three decimals (read back exactly);
// end is time_up, wrecked, checkpoints, wrecks or unfinished; content is the fingerprint of the
// game.json played, so rows of other content are never merged with these.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runner/autopilot/autopilot.h"
#include "runner/balance/play_level.h"

namespace runner::balance {

// A CSV file or a number list that cannot be read, a merge that does not add up.
class BalanceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// A play that crashed the process it ran in, or that the game could not play.
class PlayFailure : public BalanceError {
public:
    using BalanceError::BalanceError;
};

struct Play {
    int level = 1;  // from 1
    int vehicle = 1;
    std::uint64_t seed = 1;

    friend bool operator==(const Play&, const Play&) = default;
    friend auto operator<=>(const Play&, const Play&) = default;
};

struct Sweep {
    std::vector<int> levels;    // from 1, ascending, each once
    std::vector<int> vehicles;  // from 1, ascending, each once
    int runs = 20;              // seeds 1..runs
};

// Every play of the sweep, level by level, vehicle by vehicle, seed by seed.
std::vector<Play> plays_of(const Sweep& sweep);
// The plays of shard `index` of `count` (index from 1): every count-th play of the list from the
// index-th on, so each shard gets a like share of every level.
std::vector<Play> shard_plays(const std::vector<Play>& plays, unsigned index, unsigned count);

// "1-10", "2,4,6", "1-3,8": the numbers from 1 to `highest` it names, ascending, each once.
// Throws BalanceError saying what is wrong, in terms of `what` ("levels").
std::vector<int> parse_number_list(std::string_view text, int highest, const std::string& what);

const char* goal_name(AutopilotGoal goal);  // "checkpoints", "ram", "both"
std::optional<AutopilotGoal> goal_named(std::string_view name);

struct PlayRow {
    Play play;
    std::string level_name;
    std::string vehicle_name;
    int price = 0;
    AutopilotGoal goal = AutopilotGoal::Both;
    std::string content;  // the fingerprint of the game.json played
    PlayResult result;    // its time rounded to milliseconds, as the CSV keeps it
};

// The sweep that rows make up: every level and vehicle they name, ascending, and seeds 1 to the
// highest seed among them.
struct SweepShape {
    std::vector<int> levels, vehicles;
    std::uint64_t runs = 0;

    std::size_t plays() const { return levels.size() * vehicles.size() * std::size_t(runs); }
};
SweepShape shape_of(const std::vector<PlayRow>& rows);

// The fingerprint of a game.json's bytes: 16 hexadecimal digits.
std::string content_fingerprint(std::string_view bytes);

std::string csv_header();
std::string csv_line(const PlayRow& row);  // with its line break
// Every row of a CSV text named `file` in messages. Throws BalanceError ("FILE:LINE: ...") for a
// header that is not this format's, a row that is not one, or a value out of its range.
std::vector<PlayRow> read_csv(std::string_view text, const std::string& file);

// The rows of several files as one run: sorted by play; throws BalanceError when a play is there
// twice, when the files hold other content or another goal than each other, or when plays of
// the sweep they make up are missing (a shard not given).
std::vector<PlayRow> merge_rows(std::vector<std::vector<PlayRow>> files, const std::vector<std::string>& names);

}  // namespace runner::balance
