# The session tests run their scripts whole: a CI machine's sharding variables are for the test
# runner that shards the tests themselves, not for the `check` inside one test.
foreach(name TEST_SHARD_INDEX TEST_TOTAL_SHARDS TEST_SHARD_STATUS_FILE GTEST_SHARD_INDEX GTEST_TOTAL_SHARDS
             CI_NODE_INDEX CI_NODE_TOTAL CIRCLE_NODE_INDEX CIRCLE_NODE_TOTAL BUILDKITE_PARALLEL_JOB
             BUILDKITE_PARALLEL_JOB_COUNT)
  unset(ENV{${name}})
endforeach()
