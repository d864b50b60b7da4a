#pragma once
// Sharding a `check` run over machines: shard K of N runs a stable subset of the scripts, the
// same on every machine that is given the same scripts, and the N shards together run each
// script once. The scripts are ordered by path (so the order they are named in does not matter)
// and dealt round-robin, which keeps the shards within one script of each other in size.
//
// The shard comes from `--shard K/N` (K counts from 1) or else from the environment variables
// that CI systems set for test sharding, the first pair that is set:
//   TEST_SHARD_INDEX, TEST_TOTAL_SHARDS       (Bazel and others; index from 0; the runner also
//                                              touches TEST_SHARD_STATUS_FILE when it is set)
//   GTEST_SHARD_INDEX, GTEST_TOTAL_SHARDS     (GoogleTest's; index from 0)
//   CI_NODE_INDEX, CI_NODE_TOTAL              (GitLab CI's parallel jobs; index from 1)
//   CIRCLE_NODE_INDEX, CIRCLE_NODE_TOTAL      (CircleCI; index from 0)
//   BUILDKITE_PARALLEL_JOB, BUILDKITE_PARALLEL_JOB_COUNT  (Buildkite; index from 0)

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace runner {

struct Shard {
    unsigned index = 1;  // 1..count
    unsigned count = 1;
    std::string source;  // "--shard" or the variables it came from, for messages
};

// Reads "K/N"; nullopt with `error` set when it is not a shard.
std::optional<Shard> parse_shard(const std::string& text, std::string& error);

// The shard the environment asks for, nullopt when none does; `error` is set (and nullopt given)
// when a variable is malformed or half of a pair is missing.
using Environment = std::function<const char*(const char*)>;
std::optional<Shard> shard_from_environment(const Environment& getenv, std::string& error);

// The indices into `paths` of the scripts of `shard`, in the order of `paths`.
std::vector<std::size_t> shard_scripts(const std::vector<std::string>& paths, const Shard& shard);

}  // namespace runner
