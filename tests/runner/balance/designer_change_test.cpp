// A designer's change shows in the balance run as the shift one would expect, each on two content
// folders, the shipped one and a copy with the one change: a dearer vehicle takes more plays to
// afford and changes no play; a level with a second on the clock ends on time; a level with one
// rival is won by wrecking it. And the plays are the same whatever the number of jobs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/build/content_check.h"
#include "runner/balance/balance_table.h"
#include "runner/balance/run_plays.h"
#include "test_world.h"

namespace {

namespace fs = std::filesystem;
using namespace runner::balance;
using nlohmann::json;

class DesignerChange : public ::testing::Test {
protected:
    // A copy of the shipped content with `edit` made to its game.json; checked as the runner checks it.
    fs::path content(const std::string& name, const std::function<void(json&)>& edit = {}) {
        const fs::path folder = m_folder.path() / name;
        fs::copy(fs::path(WF_SOURCE_DIR) / "assets", folder, fs::copy_options::recursive);
        if (edit) {
            std::ifstream in(folder / "game.json");
            json doc = json::parse(in);
            edit(doc);
            std::ofstream(folder / "game.json", std::ios::trunc) << doc.dump(2);
        }
        EXPECT_TRUE(game::check_content(folder).empty()) << name;
        return folder;
    }

    static std::vector<PlayRow> run(const fs::path& assets, const Sweep& sweep,
                                    runner::AutopilotGoal goal = runner::AutopilotGoal::Both, unsigned jobs = 2) {
        RunOptions options;
        options.assets_folder = assets;
        options.goal = goal;
        options.jobs = jobs;
        return run_plays(plays_of(sweep), options);
    }

    wf_test::TemporaryFolder m_folder;
};

TEST_F(DesignerChange, ADearerVehicleTakesMorePlaysToAffordAndChangesNoPlay) {
    const Sweep sweep{{1, 2}, {1, 2}, 2};
    const std::vector<PlayRow> shipped = run(content("shipped"), sweep);
    const std::vector<PlayRow> dearer =
        run(content("dearer", [](json& d) { d["frontend"]["vehicles"][1]["price"] = 6000; }), sweep);
    ASSERT_EQ(shipped.size(), dearer.size());
    for (std::size_t i = 0; i < shipped.size(); ++i) {
        EXPECT_EQ(shipped[i].result.end, dearer[i].result.end);
        EXPECT_EQ(shipped[i].result.time, dearer[i].result.time);
        EXPECT_EQ(shipped[i].result.coins, dearer[i].result.coins);
        EXPECT_EQ(dearer[i].price, dearer[i].play.vehicle == 2 ? 6000 : 0);
    }
    const Economy before = economy(shipped, summarize(shipped)).value();
    const Economy after = economy(dearer, summarize(dearer)).value();
    ASSERT_TRUE(before.vehicles[1].plays && after.vehicles[1].plays);
    EXPECT_GT(*after.vehicles[1].plays, *before.vehicles[1].plays);
    EXPECT_GT(*after.vehicles[1].minutes, *before.vehicles[1].minutes);
    EXPECT_GE(*after.vehicles[1].video_plays, *before.vehicles[1].video_plays);
}

TEST_F(DesignerChange, ALevelWithASecondOnTheClockEndsOnTime) {
    const Sweep sweep{{1}, {1, 2}, 2};
    const std::vector<LevelVehicleSummary> shipped = summarize(run(content("shipped"), sweep));
    const std::vector<LevelVehicleSummary> rushed =
        summarize(run(content("rushed", [](json& d) { d["gameplay"]["levels"][0]["matchtime"] = 1; }), sweep));
    ASSERT_EQ(rushed.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(shipped[i].wins, shipped[i].plays) << "the autopilot wins level 1 on the shipped clock";
        EXPECT_EQ(rushed[i].time_up, rushed[i].plays);
        EXPECT_NEAR(rushed[i].median_time, 1.0, 0.05);
        EXPECT_LT(rushed[i].mean_coins, shipped[i].mean_coins);
    }
}

TEST_F(DesignerChange, ALevelOfOneRivalIsWonByWreckingIt) {
    const Sweep sweep{{2}, {1, 2, 3}, 3};
    const auto ram = runner::AutopilotGoal::Ram;
    const std::vector<PlayRow> shipped_rows = run(content("shipped"), sweep, ram);
    const std::vector<PlayRow> one_rows =
        run(content("one-rival", [](json& d) { d["gameplay"]["levels"][1]["Enemy"] = 1; }), sweep, ram);
    int shipped_wins = 0, one_wins = 0, one_by_wrecks = 0;
    for (const PlayRow& r : shipped_rows) {
        EXPECT_EQ(r.result.rivals, 3);
        shipped_wins += is_win(r.result.end);
    }
    for (const PlayRow& r : one_rows) {
        EXPECT_EQ(r.result.rivals, 1);
        EXPECT_LE(r.result.rivals_wrecked, 1);
        one_wins += is_win(r.result.end);
        one_by_wrecks += r.result.end == LevelEnd::WonByWrecks;
    }
    EXPECT_GT(one_wins, shipped_wins);
    EXPECT_EQ(one_by_wrecks, int(one_rows.size())) << "ramming the one rival wins every play";
}

TEST_F(DesignerChange, ThePlaysAreTheSameAtAnyNumberOfJobs) {
    const fs::path assets = content("shipped");
    const Sweep sweep{{1, 3}, {1, 4}, 2};
    std::string one, three;
    for (const PlayRow& r : run(assets, sweep, runner::AutopilotGoal::Both, 1)) one += csv_line(r);
    for (const PlayRow& r : run(assets, sweep, runner::AutopilotGoal::Both, 3)) three += csv_line(r);
    EXPECT_EQ(one, three);
    // And a play alone in its job gives what it gives among others.
    const std::vector<Play> single = {{3, 4, 2}};
    RunOptions options;
    options.assets_folder = assets;
    const std::vector<PlayRow> alone = run_plays(single, options);
    EXPECT_NE(one.find(csv_line(alone.at(0))), std::string::npos);
}

// A job's answer carries the play's numbers alone; the names come from the content, whatever
// characters they hold.
TEST_F(DesignerChange, ANameOfTwoLinesComesThroughWhole) {
    const fs::path folder = m_folder.path() / "two-lines";
    fs::copy(fs::path(WF_SOURCE_DIR) / "assets", folder, fs::copy_options::recursive);
    std::ifstream in(folder / "game.json");
    json doc = json::parse(in);
    in.close();
    doc["frontend"]["levels"][0]["name"] = "two\nlines, \"quoted\"";
    doc["frontend"]["vehicles"][0]["name"] = "car\r\n";
    std::ofstream(folder / "game.json", std::ios::trunc) << doc.dump(2);
    RunOptions options;
    options.assets_folder = folder;
    const std::vector<PlayRow> rows = run_plays({{1, 1, 1}}, options);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].level_name, "two\nlines, \"quoted\"");
    EXPECT_EQ(rows[0].vehicle_name, "car\r\n");
    EXPECT_EQ(read_csv(csv_header() + csv_line(rows[0]), "x").at(0).level_name, rows[0].level_name);
}

TEST_F(DesignerChange, APlayTheGameCannotPlayIsNamed) {
    // Content the check would refuse (a vehicle with no car), played regardless.
    const fs::path folder = m_folder.path() / "no-car";
    fs::copy(fs::path(WF_SOURCE_DIR) / "assets", folder, fs::copy_options::recursive);
    std::ifstream in(folder / "game.json");
    json doc = json::parse(in);
    in.close();
    doc["gameplay"]["player_cars"].erase(7);
    std::ofstream(folder / "game.json", std::ios::trunc) << doc.dump(2);
    RunOptions options;
    options.assets_folder = folder;
    try {
        run_plays({{1, 8, 1}}, options);
        ADD_FAILURE() << "played";
    } catch (const PlayFailure& e) {
        EXPECT_NE(std::string(e.what()).find("the play of level 1, vehicle 8, seed 1 failed"), std::string::npos)
            << e.what();
    }
    try {
        run_plays({{11, 1, 1}}, options);
        ADD_FAILURE() << "played";
    } catch (const BalanceError& e) {
        EXPECT_EQ(std::string(e.what()), "the content has no level 11");
    }
}

}  // namespace
