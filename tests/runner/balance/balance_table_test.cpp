// What a balance run reports, from rows made by hand: each level and vehicle's counts, quantiles
// and means; the economy of a new player worked through by hand; the text tables, aligned for
// wide characters.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/balance/balance_table.h"

namespace {

using namespace runner::balance;

PlayRow play(int level, int vehicle, std::uint64_t seed, LevelEnd end, double time, int coins, int price = 0) {
    PlayRow r;
    r.play = {level, vehicle, seed};
    r.level_name = "L" + std::to_string(level);
    r.vehicle_name = vehicle == 2 ? "泥地拖车" : "V" + std::to_string(vehicle);
    r.price = price;
    r.content = "0123456789abcdef";
    r.result.end = end;
    r.result.time = time;
    r.result.coins = coins;
    r.result.video_coins = 2 * coins;
    r.result.rivals = 3;
    r.result.rivals_wrecked = end == LevelEnd::WonByWrecks ? 3 : 1;
    r.result.health_full = 100;
    r.result.health_left = end == LevelEnd::Wrecked ? 0 : 50;
    return r;
}

TEST(BalanceTable, EachLevelAndVehicleIsCountedAndItsTimesTakenApart) {
    const std::vector<PlayRow> rows = {
        play(1, 1, 1, LevelEnd::WonByCheckpoints, 10, 1060), play(1, 1, 2, LevelEnd::WonByWrecks, 20, 1660),
        play(1, 1, 3, LevelEnd::Wrecked, 40, 200),           play(1, 1, 4, LevelEnd::TimeUp, 120, 60),
        play(1, 1, 5, LevelEnd::Unfinished, 3600, 0),        play(2, 1, 1, LevelEnd::Wrecked, 5, 0),
    };
    const std::vector<LevelVehicleSummary> s = summarize(rows);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].plays, 5);
    EXPECT_EQ(s[0].wins, 2);
    EXPECT_DOUBLE_EQ(s[0].win_rate(), 0.4);
    EXPECT_EQ(s[0].by_checkpoints, 1);
    EXPECT_EQ(s[0].by_wrecks, 1);
    EXPECT_EQ(s[0].wrecked, 1);
    EXPECT_EQ(s[0].time_up, 1);
    EXPECT_EQ(s[0].unfinished, 1);
    EXPECT_DOUBLE_EQ(s[0].median_time, 40);
    EXPECT_DOUBLE_EQ(s[0].time_p25, 20);
    EXPECT_DOUBLE_EQ(s[0].time_p75, 120);
    EXPECT_DOUBLE_EQ(s[0].mean_coins, (1060 + 1660 + 200 + 60 + 0) / 5.0);
    EXPECT_DOUBLE_EQ(s[0].mean_video_coins, 2 * s[0].mean_coins);
    EXPECT_DOUBLE_EQ(s[0].mean_rivals_wrecked, (1 + 3 + 1 + 1 + 1) / 5.0);
    EXPECT_DOUBLE_EQ(s[0].median_health_share, 0.5);
    EXPECT_EQ(s[1].level, 2);
    EXPECT_EQ(s[1].plays, 1);
    EXPECT_DOUBLE_EQ(s[1].median_time, 5);
}

// Two levels, three vehicles (free, 1,000 and 2,500). Vehicle 1 earns 400 a play (60 s) on level
// 1, which it wins every other time, and 600 (120 s) on level 2; vehicle 2 earns 800 there.
std::vector<PlayRow> economy_rows() {
    std::vector<PlayRow> rows;
    for (std::uint64_t seed = 1; seed <= 2; ++seed) {
        const LevelEnd half = seed == 1 ? LevelEnd::WonByCheckpoints : LevelEnd::Wrecked;
        rows.push_back(play(1, 1, seed, half, 60, 400));
        rows.push_back(play(1, 2, seed, half, 60, 400, 1000));
        rows.push_back(play(1, 3, seed, half, 60, 400, 2500));
        rows.push_back(play(2, 1, seed, LevelEnd::WonByWrecks, 120, 600));
        rows.push_back(play(2, 2, seed, LevelEnd::WonByWrecks, 120, 800, 1000));
        rows.push_back(play(2, 3, seed, LevelEnd::WonByWrecks, 120, 800, 2500));
    }
    return rows;
}

TEST(BalanceEconomy, ANewPlayerPlaysOnWithTheBestVehicleTheyOwnAndBuysTheNextAsSoonAsTheyCan) {
    const std::vector<PlayRow> rows = economy_rows();
    const Economy e = economy(rows, summarize(rows)).value();
    ASSERT_EQ(e.vehicles.size(), 3u);
    EXPECT_EQ(e.start_level, 1);
    EXPECT_EQ(e.vehicles[0].plays, 0);
    // Without videos: play 1 (level 1, 400, half a win), play 2 (level 1, 800: progress 1 moves
    // them to level 2), play 3 (level 2 with vehicle 1: 1,400, vehicle 2 bought, 400 left), then
    // 800 a play with vehicle 2: 1,200 after play 4, 2,000 after 5, 2,800 after 6: vehicle 3.
    EXPECT_EQ(e.vehicles[1].plays, 3);
    EXPECT_DOUBLE_EQ(*e.vehicles[1].minutes, 1 + 1 + 2);
    EXPECT_EQ(e.vehicles[2].plays, 6);
    EXPECT_DOUBLE_EQ(*e.vehicles[2].minutes, 4 + 2 + 2 + 2);
    // With videos every play pays three times as much: 1,200 after play 1 (vehicle 2, 200 left),
    // 1,400 after play 2 (level 2 now), 3,800 after play 3 (vehicle 3).
    EXPECT_EQ(e.vehicles[1].video_plays, 1);
    EXPECT_EQ(e.vehicles[2].video_plays, 3);
    EXPECT_DOUBLE_EQ(*e.vehicles[2].video_minutes, 4);
}

TEST(BalanceEconomy, AVehicleNoPlayCanPayForIsNever) {
    std::vector<PlayRow> rows = {play(1, 1, 1, LevelEnd::Wrecked, 30, 0), play(1, 2, 1, LevelEnd::Wrecked, 30, 0, 10)};
    Economy e = economy(rows, summarize(rows)).value();
    EXPECT_FALSE(e.vehicles[1].plays);
    EXPECT_FALSE(e.vehicles[1].video_minutes);
    // A price that takes more plays than the economy follows.
    rows = {play(1, 1, 1, LevelEnd::Wrecked, 30, 1), play(1, 2, 1, LevelEnd::Wrecked, 30, 1, 1000000000)};
    e = economy(rows, summarize(rows)).value();
    EXPECT_FALSE(e.vehicles[1].plays);
    const std::string text = text_report(rows);
    EXPECT_NE(text.find("never"), std::string::npos) << text;
}

// A shard's plays may lack a level with a vehicle (here level 2 with vehicle 1): they have no
// economy of their own, and their tables say that it comes with the merge.
TEST(BalanceEconomy, RowsThatLackALevelWithAVehicleHaveNone) {
    std::vector<PlayRow> rows;
    for (const PlayRow& row : economy_rows())
        if (row.play.seed == 1 && !(row.play.level == 2 && row.play.vehicle == 1)) rows.push_back(row);
    EXPECT_FALSE(economy(rows, summarize(rows)));
    const BalanceTables whole = balance_tables(rows, false);
    EXPECT_FALSE(whole.economy);
    EXPECT_EQ(whole.summaries.size(), 5u);
    EXPECT_NE(
        text_report(rows, whole).find("\neconomy: the plays lack a level of the sweep with one of its vehicles\n"),
        std::string::npos)
        << text_report(rows, whole);
    const BalanceTables shard = balance_tables(economy_rows(), true);
    EXPECT_FALSE(shard.economy);
    const std::string text = text_report(economy_rows(), shard);
    EXPECT_NE(text.find("\neconomy: balance --merge of every shard's --csv file gives it\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("2 泥地拖车"), std::string::npos) << "the shard's own table is there";
}

TEST(BalanceText, TheTablesLineUpWideCharactersAndSayTheSweep) {
    EXPECT_EQ(display_width("泥地拖车"), 8u);
    EXPECT_EQ(display_width("V1 é"), 4u);
    const std::string text = text_report(economy_rows());
    EXPECT_EQ(text.rfind("balance: 2 levels × 3 vehicles × 2 runs = 12 plays, autopilot goal both, content "
                         "0123456789abcdef\n",
                         0),
              0u)
        << text;
    // Every row of the first table is as wide as its title line, in terminal columns.
    const std::size_t begin = text.find("level  vehicle");
    const std::size_t title_end = text.find('\n', begin);
    std::size_t at = title_end + 1;
    const std::string title = text.substr(begin, title_end - begin);
    for (int row = 0; row < 6; ++row) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        EXPECT_EQ(display_width(line), display_width(title)) << line;
        at = end + 1;
    }
    EXPECT_NE(text.find("2 泥地拖车"), std::string::npos);
    EXPECT_EQ(text_report(economy_rows()), text) << "the same rows give the same bytes";
}

}  // namespace
