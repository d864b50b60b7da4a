#pragma once
// What a balance run tells a designer, computed from its rows alone (so the rows of a merge give
// the very same numbers as one run): per level and vehicle, the win rate, how the level ended,
// the median and spread of the finish time, and the coins, rival wrecks and health left; and the
// economy: how many level plays, and minutes of play, a new player needs to afford each vehicle,
// without and with the result dialog's rewarded video.
//
// The economy follows a new player: no coins, the first vehicle of the sweep, the first level of
// the sweep. Each play they drive the best vehicle they own (the highest numbered) on the level
// they are on, and earn that level and vehicle's mean coins (with videos also the mean the video
// pays) in its mean finish time; its win rate carries them on (each play adds it to their
// progress, and each whole one moves them to the next level of the sweep, the last one keeps
// them). They buy the next vehicle of the sweep, in the shop's order, as soon as they can pay it.
// Every figure is an expectation over the sweep's seeds; nothing is drawn at random. The economy
// needs every level of the sweep with every vehicle, so a shard's plays have none of their own:
// it comes with the merge of every shard.

#include <optional>
#include <string>
#include <vector>

#include "runner/balance/sweep.h"

namespace runner::balance {

struct LevelVehicleSummary {
    int level = 0;
    int vehicle = 0;
    std::string level_name, vehicle_name;
    int plays = 0;
    int wins = 0;
    int time_up = 0, wrecked = 0, by_checkpoints = 0, by_wrecks = 0, unfinished = 0;
    double median_time = 0, time_p25 = 0, time_p75 = 0;  // seconds
    double mean_time = 0;
    double mean_coins = 0, mean_video_coins = 0;
    double mean_rivals_wrecked = 0;
    int rivals = 0;
    double median_health_share = 0;  // of the car's full health, 0..1

    double win_rate() const { return plays ? double(wins) / plays : 0; }
};

// One summary per level and vehicle, in level and vehicle order. `rows` sorted by play.
std::vector<LevelVehicleSummary> summarize(const std::vector<PlayRow>& rows);

struct Affordance {
    int vehicle = 0;
    std::string name;
    int price = 0;
    // Plays and minutes until it is bought; nullopt when the new player never gets there (their
    // plays pay nothing, or it takes more than kMostPlays).
    std::optional<int> plays, video_plays;
    std::optional<double> minutes, video_minutes;
};

inline constexpr int kMostPlays = 100000;

struct Economy {
    std::vector<Affordance> vehicles;  // every vehicle of the sweep, the first one owned from the start
    int start_level = 0;
};

// The economy of the rows' sweep; nullopt when they lack a level of it with a vehicle of it.
std::optional<Economy> economy(const std::vector<PlayRow>& rows, const std::vector<LevelVehicleSummary>& summaries);

// What the tables and charts of a run show, worked out once from its rows.
struct BalanceTables {
    SweepShape shape;
    std::vector<LevelVehicleSummary> summaries;
    std::optional<Economy> economy;
    std::string no_economy;  // why there is none, when there is none
};
// `shard`: the rows are one shard's of a sweep, whose economy comes with the merge.
BalanceTables balance_tables(const std::vector<PlayRow>& rows, bool shard);

// The run's tables as the terminal shows them (the same bytes for the same rows).
std::string text_report(const std::vector<PlayRow>& rows, const BalanceTables& tables);
std::string text_report(const std::vector<PlayRow>& rows);  // of a whole run

// `v` with `decimals` decimals, as the tables write numbers.
std::string fixed(double v, int decimals);

// The number of terminal columns `text` takes (a wide character of East Asian scripts takes two).
std::size_t display_width(const std::string& text);

}  // namespace runner::balance
