// Launch scope: every world has its own launch id, and a LaunchLocal value belongs to the launch
// that set it: the world's destroy calls still see it, it is gone when the world has gone, and
// the next world starts from the initial value.

#include <functional>
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/launch_local.h"
#include "test_world.h"

namespace {

using engine::LaunchLocal;
using wf_test::TestWorld;

LaunchLocal<int> g_level(-1);
LaunchLocal<std::function<void()>> g_reward;

// Reads the launch's value in its destroy call.
class ReadsAtTheEnd : public engine::Behaviour {
public:
    explicit ReadsAtTheEnd(int* seen) : m_seen(seen) {}
    void on_destroy() override { *m_seen = *g_level; }

private:
    int* m_seen;
};

TEST(LaunchLocal, AValueLivesForTheLaunchThatSetItAndTheNextStartsAfresh) {
    int seen_in_destroy_call = 0;
    auto captured = std::make_shared<int>(0);
    std::uint64_t first_launch = 0;
    {
        TestWorld world({}, wf_test::DataFolder::None);
        first_launch = world->launch_id();
        EXPECT_NE(first_launch, 0u);
        EXPECT_EQ(*g_level, -1) << "the initial value";
        g_level = 4;
        g_reward = [captured] { ++*captured; };
        world->create_object("Reader").add_component<ReadsAtTheEnd>(&seen_in_destroy_call);
        EXPECT_EQ(captured.use_count(), 2);
    }
    EXPECT_EQ(seen_in_destroy_call, 4) << "destroy calls still see the launch's value";
    EXPECT_EQ(captured.use_count(), 1) << "what the value held went with its world";

    TestWorld next({}, wf_test::DataFolder::None);
    EXPECT_GT(next->launch_id(), first_launch);
    EXPECT_EQ(*g_level, -1);
    EXPECT_FALSE(*g_reward);
}

TEST(LaunchLocal, ResetGoesBackToTheInitialValueAtOnce) {
    TestWorld world({}, wf_test::DataFolder::None);
    g_level = 9;
    g_level.reset();
    EXPECT_EQ(*g_level, -1);
}

TEST(LaunchLocal, AValueSetWithNoWorldRunningIsNotSeenByTheNextWorld) {
    g_level = 12;
    EXPECT_EQ(*g_level, 12);
    TestWorld world({}, wf_test::DataFolder::None);
    EXPECT_EQ(*g_level, -1);
}

}  // namespace
