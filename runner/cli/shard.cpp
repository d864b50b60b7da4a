/*
 * Turns a K/N text or a pair of environment variables into a checked Shard, then picks that
 * shard's scripts. Both readers go through whole_number and yield an index from 1 to count, which
 * shard_scripts relies on for its remainder. An empty result from the environment reader has two
 * meanings, told apart by whether `error` was set.
 */
#include "runner/cli/shard.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <numeric>

namespace runner {

namespace {

// A whole number in [lo, hi], the whole text.
bool whole_number(const std::string& text, unsigned long lo, unsigned long hi, unsigned long& out) {
    // strtoul itself would take leading blanks and a sign, so anything but digits is turned away
    // first.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtoul(text.c_str(), &end, 10);
    return errno != ERANGE && out >= lo && out <= hi;
}

constexpr unsigned long kMaxShards = 1000000;

}  // namespace

std::optional<Shard> parse_shard(const std::string& text, std::string& error) {
    const std::size_t slash = text.find('/');
    // N is read first because it is the upper bound for K: 5/4 fails on K, and 2/4/8 on N, whose
    // text is `4/8`.
    unsigned long k = 0, n = 0;
    if (slash == std::string::npos || !whole_number(text.substr(slash + 1), 1, kMaxShards, n) ||
        !whole_number(text.substr(0, slash), 1, n, k)) {
        error = "--shard is K/N, shard K of N with 1 <= K <= N (as 2/4), found '" + text + "'";
        return std::nullopt;
    }
    return Shard{unsigned(k), unsigned(n), "--shard"};
}

std::optional<Shard> shard_from_environment(const Environment& getenv, std::string& error) {
    struct Pair {
        const char* index;
        const char* total;
        unsigned first;  // the index of the first shard
    };
    static const Pair pairs[] = {
        {"TEST_SHARD_INDEX", "TEST_TOTAL_SHARDS", 0},
        {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", 0},
        {"CI_NODE_INDEX", "CI_NODE_TOTAL", 1},
        {"CIRCLE_NODE_INDEX", "CIRCLE_NODE_TOTAL", 0},
        {"BUILDKITE_PARALLEL_JOB", "BUILDKITE_PARALLEL_JOB_COUNT", 0},
    };
    for (const Pair& p : pairs) {
        const char* index = getenv(p.index);
        const char* total = getenv(p.total);
        // The first pair with either variable set decides; a half-set or malformed one is an error
        // and does not fall through to the next.
        if (!index && !total) continue;
        const std::string source = std::string(p.index) + "/" + p.total;
        if (!index || !total) {
            error = std::string("the environment sets ") + (index ? p.index : p.total) + " without " +
                    (index ? p.total : p.index) + "; set both or neither";
            return std::nullopt;
        }
        unsigned long n = 0, k = 0;
        if (!whole_number(total, 1, kMaxShards, n) || !whole_number(index, p.first, n - 1 + p.first, k)) {
            error = std::string("the environment's shard ") + p.index + "=" + index + " " + p.total + "=" + total +
                    " is not a shard: the total is a whole number from 1, the index from " + std::to_string(p.first) +
                    " to the total" + (p.first == 0 ? " less 1" : "");
            return std::nullopt;
        }
        // The index is moved to count from 1: of 4 shards, the last is 3 - 0 + 1 = 4 for
        // TEST_SHARD_INDEX and 4 - 1 + 1 = 4 for CI_NODE_INDEX.
        return Shard{unsigned(k - p.first + 1), unsigned(n), source};
    }
    return std::nullopt;
}

std::vector<std::size_t> shard_scripts(const std::vector<std::string>& paths, const Shard& shard) {
    std::vector<std::size_t> order(paths.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<std::string> keys;
    for (const std::string& p : paths) keys.push_back(std::filesystem::path(p).lexically_normal().string());
    // Positions are sorted by a normalised key, so `./a` and `a` rank alike, and equal keys keep
    // their given order. For c, a, b the order is 1, 2, 0; shard 1 of 2 takes ranks 0 and 2, which
    // are indices 1 and 0, given back as 0, 1.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<std::size_t> mine;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (i % shard.count == shard.index - 1) mine.push_back(order[i]);
    std::sort(mine.begin(), mine.end());
    return mine;
}

}  // namespace runner
