/*
 * Checks that a request to play a full-screen video is recorded in the trace with its file,
 * background and control mode. A bare Trace with a memory sink is enough, so no world is built.
 */
#include "engine/media/full_screen_video.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(FullScreenVideoTest, PlayingRecordsFileBackgroundAndControlMode) {
    Trace trace;
    auto sink = std::make_shared<MemoryTraceSink>();
    trace.add_sink(sink);
    play_full_screen_video(trace, "loading.mp4", Color::black(), VideoControlMode::CancelOnInput);
    play_full_screen_video(trace, "intro.mp4", {1, 0.5f, 0.25f, 1}, VideoControlMode::Hidden);

    // An assertion, because the indexing below needs both events.
    ASSERT_EQ(sink->events().size(), 2u);
    const TraceEvent& first = sink->events()[0];
    EXPECT_EQ(first.kind, TraceKind::VideoPlay);
    EXPECT_EQ(first.name, "loading.mp4");
    EXPECT_EQ(first.args, (std::vector<std::string>{"RGBA(0.000, 0.000, 0.000, 1.000)", "CancelOnInput"}));
    EXPECT_EQ(sink->events()[1].args, (std::vector<std::string>{"RGBA(1.000, 0.500, 0.250, 1.000)", "Hidden"}));
}

}  // namespace
}  // namespace engine
