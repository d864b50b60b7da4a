// The frame player: each frame for its delay of unscaled time from the frame of play(), as many
// plays as the loop count gives, the last frame kept, and a destroyed image never touched.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/media/sprite.h"
#include "engine/ui/image.h"
#include "kit/gif/frame_player.h"
#include "test_world.h"

namespace {

using kit::gif::FramePlayer;
using kit::gif::GifFrame;

// Frames whose textures are told apart by their width (1, 2, 3...).
std::vector<GifFrame> frames_with_delays(const std::vector<float>& delays) {
    std::vector<GifFrame> out;
    for (std::size_t i = 0; i < delays.size(); ++i)
        out.push_back({std::make_shared<engine::Texture2D>(static_cast<int>(i) + 1, 1), delays[i]});
    return out;
}

class FramePlayerTest : public ::testing::Test {
protected:
    FramePlayerTest() {
        engine::GameObject& view = world->create_ui_object("GifView");
        image = &view.add_component<engine::Image>();
        player = &view.add_component<FramePlayer>();
    }

    // The frame on show, -1 for none.
    int shown() const {
        const auto& sprite = image->sprite();
        return sprite ? sprite->texture()->width() - 1 : -1;
    }
    // The frame on show after each of `count` engine frames.
    std::vector<int> run(int count) {
        std::vector<int> out;
        for (int i = 0; i < count; ++i) {
            world.frames(1);
            out.push_back(shown());
        }
        return out;
    }

    wf_test::TestWorld world;
    engine::Image* image = nullptr;
    FramePlayer* player = nullptr;
};

std::vector<int> repeat(int value, int count) { return std::vector<int>(static_cast<std::size_t>(count), value); }

std::vector<int> joined(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// At 60 engine frames per second 0.1 s is 6 engine frames and 0.05 s is 3. The sequences below
// start with the frame on show right after play().
TEST_F(FramePlayerTest, EachFrameStaysForItsDelayOfUnscaledTime) {
    for (double scale : {1.0, 0.0, 3.0}) {
        SCOPED_TRACE("time scale " + std::to_string(scale));
        world->set_time_scale(scale);
        player->play(frames_with_delays({0.1f, 0.05f, 0.05f}), 1, 3, 1);  // loop count 1: two plays
        std::vector<int> seen{shown()};
        for (int v : run(30)) seen.push_back(v);
        const std::vector<int> first_play = joined({repeat(0, 6), repeat(1, 3), repeat(2, 3)});
        EXPECT_EQ(seen, joined({first_play, first_play, repeat(2, 31 - 24)}));
        EXPECT_FALSE(player->is_playing());
        EXPECT_EQ(player->completed_plays(), 2);
        EXPECT_EQ(player->current_frame(), 2u);
    }
}

TEST_F(FramePlayerTest, LoopCountGivesTheNumberOfPlays) {
    struct Case {
        int loop_count;
        bool still_playing;
        int plays_after_ten_lengths;
    };
    const std::vector<Case> cases{
        {kit::gif::loop_forever, true, 10}, {kit::gif::no_loop_extension, false, 1}, {2, false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("loop count " + std::to_string(c.loop_count));
        player->play(frames_with_delays({0.05f, 0.05f}), c.loop_count, 2, 1);
        world.frames(10 * 6);  // one play is 6 engine frames
        EXPECT_EQ(player->is_playing(), c.still_playing);
        EXPECT_EQ(player->completed_plays(), c.plays_after_ten_lengths);
        EXPECT_EQ(shown(), c.still_playing ? 0 : 1);  // a finished animation keeps its last frame
    }
}

TEST_F(FramePlayerTest, DelaysBelowTwoHundredthsAreShownForATenth) {
    const std::vector<std::pair<float, float>> delays{{0, 0.1f}, {0.01f, 0.1f}, {0.02f, 0.02f}, {0.5f, 0.5f}};
    for (auto [delay, shown_for] : delays) EXPECT_FLOAT_EQ(kit::gif::shown_delay(delay), shown_for) << delay;

    player->play(frames_with_delays({0, 0.01f, 0.02f}), kit::gif::no_loop_extension, 3, 1);
    std::vector<int> seen{shown()};
    for (int v : run(15)) seen.push_back(v);
    EXPECT_EQ(seen, joined({repeat(0, 6), repeat(1, 6), repeat(2, 4)}));
}

TEST_F(FramePlayerTest, InactivePlayerStandsStillAndGoesOnWhereItStopped) {
    player->play(frames_with_delays({0.1f, 0.1f}), kit::gif::loop_forever, 2, 1);
    world.frames(3);
    player->game_object().set_active(false);
    world.frames(100);
    EXPECT_EQ(shown(), 0);
    player->game_object().set_active(true);
    EXPECT_EQ(run(3), (std::vector<int>{0, 0, 1}));
}

TEST_F(FramePlayerTest, DestroyedTargetIsNeverTouched) {
    engine::GameObject& other = world->create_ui_object("OtherImage");
    auto& other_image = other.add_component<engine::Image>();
    player->target = &other_image;
    player->play(frames_with_delays({0.05f, 0.05f}), kit::gif::loop_forever, 2, 1);
    EXPECT_NE(other_image.sprite(), nullptr);
    EXPECT_EQ(image->sprite(), nullptr);

    world->destroy(other);
    world.frames(30);  // a dead handle dereferenced would abort the test
    EXPECT_FALSE(player->is_playing());
    const std::string warning =
        "FramePlayer on GifView: no image to show frames on (none set, or destroyed); playback stops";
    EXPECT_EQ(world.log_lines("warning"), std::vector<std::string>{warning});

    // A later play() on the dead target neither plays nor touches it.
    player->play(frames_with_delays({0.05f}), kit::gif::loop_forever, 1, 1);
    world.frames(5);
    EXPECT_FALSE(player->is_playing());
    EXPECT_EQ(world.log_lines("warning").size(), 2u);
    EXPECT_EQ(image->sprite(), nullptr);
}

TEST_F(FramePlayerTest, NativeSizingGivesTheTargetTheAnimationsSize) {
    auto* rect = dynamic_cast<engine::RectTransform*>(&image->transform());
    ASSERT_NE(rect, nullptr);
    rect->set_size(50, 50);
    player->play(frames_with_delays({0.1f}), kit::gif::loop_forever, 120, 80);
    EXPECT_EQ(rect->size_delta(), (engine::Vector2{50, 50}));  // Keep is the default

    player->sizing = kit::gif::FrameSizing::Native;
    player->play(frames_with_delays({0.1f}), kit::gif::loop_forever, 120, 80);
    EXPECT_EQ(rect->size_delta(), (engine::Vector2{120, 80}));
    EXPECT_EQ(player->width(), 120);
    EXPECT_EQ(player->height(), 80);
}

TEST_F(FramePlayerTest, EmptyListStopsAndShowsNothingNew) {
    player->play(frames_with_delays({0.1f, 0.1f}), kit::gif::loop_forever, 2, 1);
    world.frames(6);
    EXPECT_EQ(shown(), 1);
    player->play({}, kit::gif::loop_forever, 0, 0);
    world.frames(20);
    EXPECT_FALSE(player->is_playing());
    EXPECT_EQ(shown(), 1);
}

}  // namespace
