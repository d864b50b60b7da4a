// A balance sweep's plays and rows: the number lists of --levels and --vehicles, the plays of a
// sweep and of its shards, the CSV written and read back exactly, the CSV files that are refused,
// and a merge that refuses what does not make one run.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "runner/balance/sweep.h"

namespace {

using namespace runner::balance;

// The second argument is the greatest number taken and the third the option an error names. The
// good lists run up to that greatest number, so the upper end is part of the range.
TEST(BalanceSweep, NumberListsNameNumbersInRange) {
    EXPECT_EQ(parse_number_list("1-10", 10, "--levels"), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Numbers come back in rising order and once each, whatever the order in the list: 8, 2, 4 to
    // 5 and 2 again give 2, 4, 5, 8.
    EXPECT_EQ(parse_number_list("8,2,4-5,2", 8, "--vehicles"), (std::vector<int>{2, 4, 5, 8}));
    EXPECT_EQ(parse_number_list("3", 3, "--levels"), (std::vector<int>{3}));
    // In turn: nothing at all, a number below and one above the range, a range that runs
    // backwards, an empty item, a letter, a range without its end, one without its start, a
    // fraction, and a space where a comma belongs.
    for (const char* wrong : {"", "0", "11", "3-2", "1,,2", "a", "1-", "-3", "2.5", "1 2"}) {
        SCOPED_TRACE(wrong);
        try {
            parse_number_list(wrong, 10, "--levels");
            ADD_FAILURE() << "taken";
        } catch (const BalanceError& e) {
            // rfind from position 0 finds the text only at the very start, so the message must
            // begin this way and may go on after it.
            EXPECT_EQ(std::string(e.what()).rfind("--levels is a list such as 1-3,5 of numbers from 1 to 10", 0), 0u)
                << e.what();
        }
    }
}

TEST(BalanceSweep, ThePlaysGoLevelByVehicleBySeedAndTheShardsShareThemOut) {
    // Two levels by two vehicles by two runs make 8 plays. The runs become seeds 1 and 2, and the
    // seed changes fastest, the level slowest.
    const std::vector<Play> plays = plays_of({{2, 5}, {1, 3}, 2});
    EXPECT_EQ(plays, (std::vector<Play>{
                         {2, 1, 1}, {2, 1, 2}, {2, 3, 1}, {2, 3, 2}, {5, 1, 1}, {5, 1, 2}, {5, 3, 1}, {5, 3, 2}}));
    // The 8 plays split as 8, as 3, 3 and 2, as one each, and, with 11 shards, as eight of one
    // play and three of none. An empty shard is thus a valid answer.
    for (unsigned count : {1u, 3u, 8u, 11u}) {
        // A multiset keeps a play dealt to two shards twice, so the comparison below fails on it;
        // a set would hide it.
        std::multiset<Play> all;
        std::size_t most = 0, least = plays.size();
        for (unsigned k = 1; k <= count; ++k) {
            const std::vector<Play> mine = shard_plays(plays, k, count);
            all.insert(mine.begin(), mine.end());
            most = std::max(most, mine.size());
            least = std::min(least, mine.size());
        }
        EXPECT_EQ(all, std::multiset<Play>(plays.begin(), plays.end())) << count << " shards play each play once";
        EXPECT_LE(most - least, 1u) << count;
    }
}

// The vehicle name holds a comma, quotes and a line break, so the CSV has to quote it. The goal
// keeps its default, which the tests below count on being both, as they search for ",both," and
// expect that word in a merge error.
PlayRow row(int level, int vehicle, std::uint64_t seed) {
    PlayRow r;
    r.play = {level, vehicle, seed};
    r.level_name = "废车场";
    r.vehicle_name = "Rust, \"Bucket\"\nII";
    r.price = 1500;
    r.content = content_fingerprint("{}");
    r.result.end = LevelEnd::WonByWrecks;
    r.result.time = 61.234;
    r.result.coins = 1260;
    r.result.video_coins = 2520;
    r.result.rivals_wrecked = 2;
    r.result.rivals = 2;
    r.result.checkpoints = 3;
    r.result.checkpoints_needed = 4;
    r.result.health_left = 37;
    r.result.health_full = 120;
    return r;
}

TEST(BalanceCsv, ARowReadsBackAsItWasWritten) {
    const PlayRow written = row(3, 2, 17);
    const std::string text = csv_header() + csv_line(written);
    EXPECT_EQ(text.substr(0, csv_header().size()),
              "level,level_name,vehicle,vehicle_name,price,seed,goal,end,time,coins,video_coins,rivals_wrecked,rivals,"
              "checkpoints,checkpoints_needed,health_left,health_full,content\n");
    // A quoted field doubles the quotes inside it and keeps its line break as it is, so one row
    // may span two lines of text.
    EXPECT_NE(text.find(",\"Rust, \"\"Bucket\"\"\nII\","), std::string::npos) << text;
    const std::vector<PlayRow> read = read_csv(text, "p.csv");
    ASSERT_EQ(read.size(), 1u);
    // Writing the row again compares all columns at once. The checks after it look at the values
    // themselves, as a loss in the writer would be the same in both lines.
    EXPECT_EQ(csv_line(read[0]), csv_line(written));
    EXPECT_EQ(read[0].vehicle_name, written.vehicle_name);
    // Compared exactly, not nearly: 61.234 has no exact binary form, so the text must carry enough
    // digits to give the same double back.
    EXPECT_EQ(read[0].result.time, 61.234);
    EXPECT_EQ(read[0].result.end, LevelEnd::WonByWrecks);
    // A spreadsheet's byte order mark and line ends are taken too.
    std::string windows = "\xEF\xBB\xBF" + text;
    EXPECT_EQ(read_csv(windows, "p.csv").size(), 1u);
}

TEST(BalanceCsv, WhatIsNotItsFormatIsRefusedWithFileAndLine) {
    const std::string good = csv_line(row(1, 1, 1));
    // Swaps the first match in the good row. The text must be there, or replace throws
    // out_of_range on the position find gives. Commas around a value tie the match to a whole
    // field.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string line = good;
        line.replace(line.find(from), from.size(), to);
        return csv_header() + line;
    };
    struct Case {
        std::string text;
        const char* error;
    };
    // The number after the file name counts rows, the header being 1. The good row has a line
    // break in its vehicle name, yet the row after it is 3, not 4. For level 0 the row's first
    // character, its level 1, is exchanged for a 0.
    const Case cases[] = {
        {"", "p.csv:1: not a balance CSV file"},
        {"level,vehicle\n", "p.csv:1: not a balance CSV file"},
        {csv_header() + "1,2,3\n", "p.csv:2: a row of 3 fields, not 18"},
        {replaced(",wrecks,", ",crashed,"), "p.csv:2: end is 'crashed', not time_up, wrecked"},
        {replaced(",both,", ",drift,"), "p.csv:2: goal is 'drift', not checkpoints, ram or both"},
        {replaced("61.234", "-1"), "p.csv:2: time is '-1', not a number of seconds"},
        {replaced(",1260,", ",12x0,"), "p.csv:2: coins is '12x0', not a whole number from 0"},
        {csv_header() + "0" + good.substr(1), "p.csv:2: level is '0', not a whole number from 1 to 1000"},
        {replaced(content_fingerprint("{}"), "zz"), "p.csv:2: content is 'zz', not a fingerprint"},
        {csv_header() + good + "1,\"open", "p.csv:3: a quoted field that is not closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            read_csv(c.text, "p.csv");
            ADD_FAILURE() << "taken";
        } catch (const BalanceError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
        }
    }
}

TEST(BalanceMerge, ShardsMakeOneRunInPlayOrder) {
    // Neither file is in play order and their plays interleave, so joining the files end to end,
    // or sorting each alone, would not give the order expected.
    const std::vector<PlayRow> merged =
        merge_rows({{row(1, 2, 2), row(1, 1, 1)}, {row(1, 2, 1), row(1, 1, 2)}}, {"a.csv", "b.csv"});
    std::vector<Play> order;
    for (const PlayRow& r : merged) order.push_back(r.play);
    EXPECT_EQ(order, (std::vector<Play>{{1, 1, 1}, {1, 1, 2}, {1, 2, 1}, {1, 2, 2}}));
}

TEST(BalanceMerge, RefusesWhatDoesNotMakeOneRun) {
    // With level 1, vehicle 1, seed 1 from the first file this play completes a run of 1 × 2 × 1,
    // so the content is the one thing left to refuse; the same holds for the goal below.
    PlayRow other_content = row(1, 2, 1);
    // One space more gives another fingerprint, though both texts are the same JSON.
    other_content.content = content_fingerprint("{ }");
    PlayRow other_goal = row(1, 2, 1);
    other_goal.goal = runner::AutopilotGoal::Ram;
    struct Case {
        std::vector<std::vector<PlayRow>> files;
        const char* error;
    };
    // The size of the run is worked out from the rows: the last case names level 1, vehicles 1 and
    // 2 and seeds 1 and 2, so 1 × 2 × 2 = 4 plays, of which vehicle 2 with seed 1 is in neither
    // file.
    const Case cases[] = {
        {{{row(1, 1, 1)}, {row(1, 1, 1)}},
         "b.csv and a.csv both hold level 1, vehicle 1, seed 1: a shard given twice?"},
        {{{row(1, 1, 1)}, {other_content}}, "b.csv holds plays of other content"},
        {{{row(1, 1, 1)}, {other_goal}}, "b.csv holds plays with the goal ram, a.csv with both"},
        {{{row(1, 1, 1), row(1, 1, 2)}, {row(1, 2, 2)}},
         "the files hold 3 of the 4 plays of 1 levels × 2 vehicles × 2 runs; missing: level 1 vehicle 2 seed 1 (is "
         "a shard missing?)"},
    };
    for (const Case& c : cases) {
        try {
            merge_rows(c.files, {"a.csv", "b.csv"});
            ADD_FAILURE() << "merged: " << c.error;
        } catch (const BalanceError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
        }
    }
}

}  // namespace
