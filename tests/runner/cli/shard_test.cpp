// Sharding a check over machines: `--shard K/N` and the CI variables name a shard, and the shards
// of a set of scripts run each script once, the same share on every machine, whatever the order
// the scripts were named in.

#include "runner/cli/shard.h"

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

namespace {

// In this table a count of 0 marks a refusal. No accepted shard can look like that, because N is
// at least 1, so each row needs only one pair of numbers.
TEST(Shard, TheOptionIsKOfNFromOne) {
    struct Case {
        const char* text;
        unsigned index, count;  // 0, 0: refused
    };
    // Three rows are well formed but out of range: 0/4 lies below 1, 5/4 above N, and 1/0 leaves
    // no K to choose. The other refused rows fail by form: a sign, a missing half, letters, a
    // third part, a leading space, no text.
    const std::vector<Case> cases = {
        {"1/1", 1, 1},  {"2/4", 2, 4}, {"4/4", 4, 4}, {"0/4", 0, 0},   {"5/4", 0, 0},  {"1/0", 0, 0},
        {"-1/4", 0, 0}, {"1", 0, 0},   {"a/b", 0, 0}, {"1/4/5", 0, 0}, {" 1/4", 0, 0}, {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto shard = runner::parse_shard(c.text, error);
        if (c.count == 0) {
            EXPECT_FALSE(shard);
            EXPECT_EQ(error,
                      std::string("--shard is K/N, shard K of N with 1 <= K <= N (as 2/4), found '") + c.text + "'");
        } else {
            // An assertion that ends the test, since the next two lines dereference the optional.
            ASSERT_TRUE(shard);
            EXPECT_EQ(shard->index, c.index);
            EXPECT_EQ(shard->count, c.count);
        }
    }
}

TEST(Shard, TheEnvironmentOfCiSystemsNamesAShard) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        Env env;
        unsigned index, count;  // 0, 0: none
        const char* error;
    };
    // The pairs differ in where they count from. CI_NODE_INDEX is taken as it stands, while the
    // other pairs count from 0 and gain one: GTEST_SHARD_INDEX=2 of 3 is shard 3 of 3. So the
    // refused index is 0 for the first sort and the total itself for the second.
    const std::vector<Case> cases = {
        {{}, 0, 0, ""},
        {{{"TEST_SHARD_INDEX", "0"}, {"TEST_TOTAL_SHARDS", "3"}}, 1, 3, ""},
        {{{"GTEST_SHARD_INDEX", "2"}, {"GTEST_TOTAL_SHARDS", "3"}}, 3, 3, ""},
        {{{"CI_NODE_INDEX", "1"}, {"CI_NODE_TOTAL", "2"}}, 1, 2, ""},  // GitLab counts from 1
        {{{"CIRCLE_NODE_INDEX", "1"}, {"CIRCLE_NODE_TOTAL", "2"}}, 2, 2, ""},
        {{{"BUILDKITE_PARALLEL_JOB", "4"}, {"BUILDKITE_PARALLEL_JOB_COUNT", "5"}}, 5, 5, ""},
        // The first pair that is set wins.
        {{{"TEST_SHARD_INDEX", "1"}, {"TEST_TOTAL_SHARDS", "2"}, {"CI_NODE_INDEX", "1"}, {"CI_NODE_TOTAL", "4"}},
         2,
         2,
         ""},
        {{{"CI_NODE_INDEX", "2"}},
         0,
         0,
         "the environment sets CI_NODE_INDEX without CI_NODE_TOTAL; set both or neither"},
        {{{"TEST_TOTAL_SHARDS", "2"}},
         0,
         0,
         "the environment sets TEST_TOTAL_SHARDS without TEST_SHARD_INDEX; set both or neither"},
        {{{"CI_NODE_INDEX", "0"}, {"CI_NODE_TOTAL", "2"}},
         0,
         0,
         "the environment's shard CI_NODE_INDEX=0 CI_NODE_TOTAL=2 is not a shard: the total is a whole number from 1, "
         "the index from 1 to the total"},
        {{{"GTEST_SHARD_INDEX", "3"}, {"GTEST_TOTAL_SHARDS", "3"}},
         0,
         0,
         "the environment's shard GTEST_SHARD_INDEX=3 GTEST_TOTAL_SHARDS=3 is not a shard: the total is a whole number "
         "from 1, the index from 0 to the total less 1"},
        {{{"TEST_SHARD_INDEX", "x"}, {"TEST_TOTAL_SHARDS", "2"}},
         0,
         0,
         "the environment's shard TEST_SHARD_INDEX=x TEST_TOTAL_SHARDS=2 is not a shard: the total is a whole number "
         "from 1, the index from 0 to the total less 1"},
    };
    for (const Case& c : cases) {
        // The map is sorted, so the label is the alphabetically first variable, not the first one
        // written in the row; several rows share a label.
        SCOPED_TRACE(c.env.empty() ? std::string("(none)") : c.env.begin()->first);
        std::string error;
        // The lookup is passed in, so variables that a CI machine really sets cannot change the
        // result.
        const auto shard = runner::shard_from_environment(
            [&](const char* name) -> const char* {
                const auto it = c.env.find(name);
                return it == c.env.end() ? nullptr : it->second.c_str();
            },
            error);
        // Checked for the accepted rows too: success leaves the error empty.
        EXPECT_EQ(error, c.error);
        if (c.count == 0) {
            EXPECT_FALSE(shard);
        } else {
            ASSERT_TRUE(shard);
            EXPECT_EQ(shard->index, c.index);
            EXPECT_EQ(shard->count, c.count);
        }
    }
}

TEST(Shard, TheShardsRunEachScriptOnceAndTheSameShareWhateverTheOrder) {
    std::vector<std::string> paths;
    // 7 and 23 have no common factor, so the 23 names are all different, and they come out of
    // order: s0, s7, s14, s21, s5.
    for (int i = 0; i < 23; ++i) paths.push_back("tests/sessions/s" + std::to_string((i * 7) % 23) + ".session");
    std::vector<std::string> reversed(paths.rbegin(), paths.rend());
    std::map<std::string, int> runs;
    for (unsigned k = 1; k <= 4; ++k) {
        const runner::Shard shard{k, 4, "--shard"};
        std::vector<std::string> mine, mine_reversed;
        // The result holds indices into the list that was passed, so each call is read back
        // through its own list.
        for (std::size_t i : runner::shard_scripts(paths, shard)) mine.push_back(paths[i]);
        for (std::size_t i : runner::shard_scripts(reversed, shard)) mine_reversed.push_back(reversed[i]);
        // 23 scripts over 4 shards is 5 each with 3 left over, so an even split has shards of 5 or
        // 6 only.
        EXPECT_TRUE(mine.size() == 5 || mine.size() == 6) << "shard " << k << " has " << mine.size();
        std::sort(mine.begin(), mine.end());
        std::sort(mine_reversed.begin(), mine_reversed.end());
        EXPECT_EQ(mine, mine_reversed) << "shard " << k;
        for (const auto& p : mine) ++runs[p];
    }
    // This catches a script that no shard took; the loop after it catches one that two shards
    // took.
    EXPECT_EQ(runs.size(), paths.size());
    for (const auto& [path, n] : runs) EXPECT_EQ(n, 1) << path;
    // The indices keep the order the scripts were named in, and ./a is a.
    const std::vector<std::size_t> first = runner::shard_scripts({"b", "./a", "c"}, {1, 2, "--shard"});
    // Indices 1 and 2 are "./a" and "c"; "b", although named first, falls to the other shard.
    EXPECT_EQ(first, (std::vector<std::size_t>{1, 2}));
}

}  // namespace
