// Tweens: a value moved over its duration on its clock from the frame after the call, eased,
// delayed, looped; ended by reaching the end (callback once), by cancelling (by id or by object)
// or by the target's destruction (never touched again); and kept per launch.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "kit/tween/tween.h"
#include "test_world.h"

namespace {

using namespace kit::tween;
using engine::Vector2;
using engine::Vector3;

// 1/60 s frames: 6 frames are 0.1 s, 30 frames 0.5 s, 60 frames 1 s.
class TweenTest : public ::testing::Test {
protected:
    TweenTest() {
        engine::GameObject& go = world->create_ui_object("Panel");
        panel = &go;
        rect = go.rect_transform();
        image = &go.add_component<engine::Image>();
        group = &go.add_component<engine::CanvasGroup>();
        engine::GameObject& other_go = world->create_object("Other");
        other = &other_go.transform();
    }

    Vector2 anchored() const { return rect->anchored_position(); }

    // Written by behaviours of the world until it goes, so declared before it.
    wf_test::CallLog calls;
    std::vector<float> in_update, in_late_update;

    wf_test::TestWorld world;
    engine::GameObject* panel = nullptr;
    engine::RectTransform* rect = nullptr;
    engine::Image* image = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Transform* other = nullptr;
};

void expect_near(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

void expect_near(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(TweenTest, MovesFromWhereItIsToTheEndOverItsDurationAndCallsBackOnce) {
    rect->set_anchored_position({100, 40});
    int completions = 0;
    const TweenId id = move_anchored(*rect, {0, 0}, 0.5, TweenOptions().on_complete([&] { ++completions; }));
    ASSERT_TRUE(id.valid());
    EXPECT_TRUE(is_running(id));
    EXPECT_EQ(anchored(), (Vector2{100, 40}));  // nothing moves before the next late step

    world.frames(15);
    expect_near(anchored(), {50, 20});
    EXPECT_EQ(completions, 0);

    world.frames(15);
    EXPECT_EQ(anchored(), (Vector2{0, 0}));  // the end value exactly
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(is_running(id));

    world.frames(30);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(running_count(), 0u);
}

TEST_F(TweenTest, FirstMovesInTheFrameAfterItsStartBeforeTheLateCalls) {
    // What the behaviours of the object see of its position in each frame's update and late update.
    auto& watcher = panel->add_component<wf_test::Recorder>(calls, "W");
    watcher.on("update", [&](wf_test::Recorder&) { in_update.push_back(anchored().x); });
    watcher.on("late_update", [&](wf_test::Recorder&) { in_late_update.push_back(anchored().x); });
    world.frames(1);
    watcher.on("update", [&](wf_test::Recorder&) {
        in_update.push_back(anchored().x);
        if (in_update.size() == 2) move_anchored(*rect, {60, 0}, 0.05);  // three frames
    });

    world.frames(5);
    // Started in frame 2's update: frame 2 stays at 0; frames 3, 4 and 5 move it, and their late
    // calls see the new value, their per-frame calls the one of the frame before.
    const std::vector<float> seen_in_update{0, 0, 0, 20, 40, 60};
    const std::vector<float> seen_in_late_update{0, 0, 20, 40, 60, 60};
    ASSERT_EQ(in_update.size(), seen_in_update.size());
    ASSERT_EQ(in_late_update.size(), seen_in_late_update.size());
    for (std::size_t i = 0; i < seen_in_update.size(); ++i) {
        EXPECT_NEAR(in_update[i], seen_in_update[i], 1e-4f) << "update of frame " << i + 1;
        EXPECT_NEAR(in_late_update[i], seen_in_late_update[i], 1e-4f) << "late update of frame " << i + 1;
    }
}

TEST_F(TweenTest, TheEaseShapesTheWay) {
    move_local(*other, {10, 0, 0}, 1.0, TweenOptions().ease(Ease::InQuad));
    move_anchored(*rect, {0, 100}, 1.0, TweenOptions().ease(Ease::OutElastic));
    world.frames(30);
    expect_near(other->local_position(), {2.5f, 0, 0});
    expect_near(anchored(), {0, 100 * evaluate(Ease::OutElastic, 0.5f)});  // past the end
    EXPECT_GT(anchored().y, 100);
    world.frames(30);
    EXPECT_EQ(anchored(), (Vector2{0, 100}));
}

TEST_F(TweenTest, UnscaledTweensGoOnAtTimeScaleZeroAndScaledOnesWait) {
    world->set_time_scale(0);
    bool unscaled_done = false, scaled_done = false;
    move_local(*other, {6, 0, 0}, 1.0, TweenOptions().on_complete([&] { unscaled_done = true; }));
    move_anchored(*rect, {60, 0}, 1.0, TweenOptions().clock(Clock::Scaled).on_complete([&] { scaled_done = true; }));
    scale(*other, {2, 2, 2}, 0.5, TweenOptions().clock(Clock::Scaled).delay(0.5));

    world.frames(60);
    EXPECT_TRUE(unscaled_done);
    EXPECT_EQ(other->local_position(), (Vector3{6, 0, 0}));
    EXPECT_FALSE(scaled_done);
    EXPECT_EQ(anchored(), (Vector2{0, 0}));
    EXPECT_EQ(other->local_scale(), Vector3::one());  // its delay stands still too

    world->set_time_scale(1);
    world.frames(30);
    expect_near(anchored(), {30, 0});
    EXPECT_EQ(other->local_scale(), Vector3::one());
    world.frames(30);
    EXPECT_TRUE(scaled_done);
    EXPECT_EQ(other->local_scale(), (Vector3{2, 2, 2}));

    // At half speed a scaled second takes two.
    world->set_time_scale(0.5);
    move_local(*other, {0, 0, 0}, 1.0, TweenOptions().clock(Clock::Scaled));
    world.frames(60);
    expect_near(other->local_position(), {3, 0, 0});
}

TEST_F(TweenTest, ADelayWaitsAndTheStartValueIsReadWhenItStarts) {
    move_anchored(*rect, {0, 0}, 0.5, TweenOptions().delay(0.3));
    world.frames(10);
    rect->set_anchored_position({100, 0});  // moved by someone else during the delay
    world.frames(8);
    EXPECT_EQ(anchored(), (Vector2{100, 0}));  // 0.3 s: the delay is just over
    world.frames(15);
    expect_near(anchored(), {50, 0});  // from where it was when the tween started
    world.frames(15);
    EXPECT_EQ(anchored(), (Vector2{0, 0}));
}

TEST_F(TweenTest, CancelByIdStopsThatTweenWhereItIsWithoutItsCallback) {
    bool first_done = false, second_done = false;
    const TweenId first = move_anchored(*rect, {60, 0}, 1.0, TweenOptions().on_complete([&] { first_done = true; }));
    const TweenId second = move_local(*other, {60, 0, 0}, 1.0, TweenOptions().on_complete([&] { second_done = true; }));
    EXPECT_NE(first, second);
    world.frames(30);

    EXPECT_TRUE(cancel(first));
    EXPECT_FALSE(is_running(first));
    EXPECT_FALSE(cancel(first));  // once only
    world.frames(60);
    expect_near(anchored(), {30, 0});
    EXPECT_FALSE(first_done);
    EXPECT_TRUE(second_done);
    EXPECT_FALSE(cancel(second));  // ended already
    EXPECT_FALSE(cancel(TweenId{}));
    EXPECT_FALSE(cancel(TweenId{9999}));

    // One cancelled in the frame it was started in never moves at all.
    const TweenId third = scale(*other, {5, 5, 5}, 0.1);
    EXPECT_TRUE(cancel(third));
    world.frames(10);
    EXPECT_EQ(other->local_scale(), Vector3::one());
}

TEST_F(TweenTest, CancelByObjectEndsEveryTweenOfItsComponentsAndNoOthers) {
    image->set_alpha(0);
    int panel_callbacks = 0;
    move_anchored(*rect, {60, 0}, 1.0, TweenOptions().on_complete([&] { ++panel_callbacks; }));
    scale(*rect, {2, 2, 2}, 1.0);
    fade(*image, 1, 1.0);
    fade(*group, 0, 1.0, TweenOptions().delay(2));
    const TweenId kept = move_local(*other, {6, 0, 0}, 1.0);
    world.frames(30);
    EXPECT_TRUE(is_tweening(*panel));

    EXPECT_EQ(cancel(*panel), 4);
    EXPECT_FALSE(is_tweening(*panel));
    EXPECT_TRUE(is_running(kept));
    EXPECT_EQ(running_count(), 1u);
    world.frames(60);
    expect_near(anchored(), {30, 0});
    expect_near(rect->local_scale(), {1.5f, 1.5f, 1.5f});
    EXPECT_NEAR(image->alpha(), 0.5f, 1e-4f);
    EXPECT_EQ(group->alpha(), 1);
    EXPECT_EQ(panel_callbacks, 0);
    EXPECT_EQ(other->local_position(), (Vector3{6, 0, 0}));
    EXPECT_EQ(cancel(*panel), 0);
}

TEST_F(TweenTest, ACallbackRunsOnceAndMayChainCancelAndDestroy) {
    std::vector<std::string> calls;
    TweenId first;
    first = move_anchored(*rect, {30, 0}, 0.1, TweenOptions().on_complete([&] {
        calls.push_back("first");
        EXPECT_FALSE(cancel(first));  // it has ended: nothing to cancel
        // Chained from the end value; it moves from the next frame.
        move_anchored(*rect, {60, 0}, 0.1, TweenOptions().on_complete([&] { calls.push_back("second"); }));
    }));
    world.frames(6);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_EQ(anchored(), (Vector2{30, 0}));
    world.frames(3);
    expect_near(anchored(), {45, 0});
    world.frames(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    // A callback that cancels a tween moved later in the same step, and destroys an object.
    bool late_done = false;
    move_local(*other, {1, 0, 0}, 0.1, TweenOptions().on_complete([&] {
        cancel(*panel);
        world->destroy(other->game_object());
    }));
    move_anchored(*rect, {0, 0}, 0.1, TweenOptions().on_complete([&] { late_done = true; }));
    world.frames(6);
    EXPECT_FALSE(late_done);
    expect_near(anchored(), {10, 0});  // five of its six frames went by
    world.frames(1);
    EXPECT_EQ(running_count(), 0u);
}

TEST_F(TweenTest, ADestroyedTargetIsNeverTouchedAndItsTweensEndQuietly) {
    bool done = false;
    move_local(*other, {6, 0, 0}, 1.0, TweenOptions().on_complete([&] { done = true; }));
    const TweenId looping = scale(*other, {2, 2, 2}, 0.2, TweenOptions().loop(Loop::PingPong));
    // A widget destroyed on an object that stays: only the widget's tween ends.
    const TweenId on_image = fade(*image, 0, 1.0, TweenOptions().on_complete([&] { done = true; }));
    const TweenId on_rect = move_anchored(*rect, {60, 0}, 1.0);
    world.frames(30);

    world->destroy(other->game_object());
    world->destroy(*image);
    world.frames(1);  // they go at the end of this frame
    EXPECT_FALSE(is_running(looping));
    EXPECT_FALSE(is_running(on_image));
    EXPECT_TRUE(is_running(on_rect));
    world.frames(60);  // freed memory would be written here (the sanitizer build watches)
    EXPECT_FALSE(done);
    EXPECT_EQ(anchored(), (Vector2{60, 0}));
    EXPECT_EQ(running_count(), 0u);
    EXPECT_FALSE(world.logged("dead"));
}

TEST_F(TweenTest, PingPongWithoutEndForAPulse) {
    // The pulse of a level button: to 0.9 of its scale and back, in-out sine, 0.6 s each way.
    rect->set_local_scale({2, 2, 2});
    bool called = false;
    const TweenId pulse =
        scale(*rect, rect->local_scale() * 0.9f, 0.6,
              TweenOptions().ease(Ease::InOutSine).loop(Loop::PingPong).on_complete([&] { called = true; }));
    const auto x = [&] { return rect->local_scale().x; };
    world.frames(18);
    EXPECT_NEAR(x(), 1.9f, 1e-4f);
    world.frames(18);
    EXPECT_NEAR(x(), 1.8f, 1e-4f);  // there
    world.frames(18);
    EXPECT_NEAR(x(), 1.9f, 1e-4f);  // on the way back
    world.frames(18);
    EXPECT_NEAR(x(), 2.0f, 1e-4f);  // back
    world.frames(36 * 100);         // a hundred more ways: no drift
    EXPECT_NEAR(x(), 2.0f, 1e-4f);
    world.frames(36);
    EXPECT_NEAR(x(), 1.8f, 1e-4f);
    EXPECT_TRUE(is_running(pulse));
    EXPECT_FALSE(called);
}

TEST_F(TweenTest, CountedLoopsEndOnTheirLastPlay) {
    int pingpong_done = 0, restart_done = 0;
    move_anchored(*rect, {60, 0}, 0.5, TweenOptions().loop(Loop::PingPong, 2).on_complete([&] { ++pingpong_done; }));
    move_local(*other, {6, 0, 0}, 0.5, TweenOptions().loop(Loop::Restart, 3).on_complete([&] { ++restart_done; }));
    world.frames(45);
    expect_near(anchored(), {30, 0});                 // half way back
    expect_near(other->local_position(), {3, 0, 0});  // half way through the second play
    world.frames(15);
    EXPECT_EQ(anchored(), (Vector2{0, 0}));
    EXPECT_EQ(pingpong_done, 1);
    EXPECT_EQ(restart_done, 0);
    world.frames(30);
    EXPECT_EQ(other->local_position(), (Vector3{6, 0, 0}));
    EXPECT_EQ(restart_done, 1);
    world.frames(60);
    EXPECT_EQ(pingpong_done, 1);
    EXPECT_EQ(restart_done, 1);
}

TEST_F(TweenTest, PunchScaleSwingsOutAndComesBackToItsScale) {
    // The not-enough-money panel: punched by 1.5 on x and y over 1 s.
    bool done = false;
    punch_scale(*rect, {1.5f, 1.5f, 0}, 1.0, TweenOptions().on_complete([&] { done = true; }));
    world.frames(6);
    expect_near(rect->local_scale(), {2.5f, 2.5f, 1});  // the first swing
    world.frames(12);
    EXPECT_LT(rect->local_scale().x, 1.0f);  // swung back past its scale
    world.frames(42);
    EXPECT_TRUE(done);
    EXPECT_EQ(rect->local_scale(), Vector3::one());
}

TEST_F(TweenTest, FadesTheAlphaOfAWidgetAndOfACanvasGroup) {
    image->set_alpha(0);
    fade(*image, 1, 1.0, TweenOptions().ease(Ease::OutBack));  // overshoots: the alpha stops at 1
    fade(*group, 0.2f, 0.5);
    float highest = 0;
    for (int i = 0; i < 60; ++i) {
        world.frames(1);
        highest = std::max(highest, image->alpha());
        if (i == 29) {
            EXPECT_NEAR(group->alpha(), 0.2f, 1e-6f);
        }
    }
    EXPECT_EQ(highest, 1.0f);
    EXPECT_EQ(image->alpha(), 1.0f);
    EXPECT_NEAR(group->alpha(), 0.2f, 1e-6f);
}

TEST_F(TweenTest, AZeroDurationTweenJumpsToItsEndInTheNextFrame) {
    bool done = false;
    move_anchored(*rect, {7, 8}, 0, TweenOptions().on_complete([&] { done = true; }));
    const TweenId looping = scale(*rect, {3, 3, 3}, 0, TweenOptions().loop(Loop::PingPong));
    world.frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(anchored(), (Vector2{7, 8}));
    world.frames(3);  // one play a frame, never stuck in one frame
    EXPECT_TRUE(is_running(looping));
}

TEST(TweenLaunchTest, TweensBelongToTheLaunchThatStartedThem) {
    TweenId old_id;
    {
        wf_test::TestWorld first;
        engine::Transform& t = first->create_object("A").transform();
        old_id = scale(t, {2, 2, 2}, 1.0, TweenOptions().loop(Loop::PingPong));
        scale(t, {2, 2, 2}, 1.0, TweenOptions().delay(5));
        first.frames(10);
        EXPECT_EQ(running_count(), 2u);
    }
    EXPECT_EQ(running_count(), 0u);  // no world running
    EXPECT_FALSE(is_running(old_id));

    wf_test::TestWorld second;
    EXPECT_EQ(running_count(), 0u);
    EXPECT_FALSE(cancel(old_id));
    engine::Transform& t = second->create_object("B").transform();
    move_local(t, {6, 0, 0}, 0.5);
    second.frames(15);
    EXPECT_NEAR(t.local_position().x, 3, 1e-4f);
    EXPECT_EQ(running_count(), 1u);
}

}  // namespace
