/*
 * Steps a world frame by frame and checks where each audio source's playback position ends up. The
 * fixture supplies a world with a 0.1 s frame, a memory sink that catches its trace events, and
 * sources that wait for play(). Tests call play, pause, stop or swap a clip, run some frames and
 * read back the state. Listener pause and volume are static, so they outlive a world; the fixture
 * resets them before and after a test to keep one test's settings out of the next.
 */
#include "engine/media/audio_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/media/audio_listener.h"

namespace engine {
namespace {

// A world at 10 frames a second, so playback positions are round numbers.
class AudioTest : public ::testing::Test {
public:
    AudioTest() : sink(std::make_shared<MemoryTraceSink>()) {
        AudioListener::reset_state();
        world.trace().add_sink(sink);
    }
    ~AudioTest() override { AudioListener::reset_state(); }

    // A source that does not play on its own, with a clip of `length` seconds.
    AudioSource& source(double length, bool loop = false) {
        GameObject& go = world.create_object("Music");
        auto& s = go.add_component<AudioSource>();
        // Switched off before a clip is attached, so playback starts only when a test calls
        // play().
        s.set_play_on_awake(false);
        s.set_clip(std::make_shared<AudioClip>("bgm", length));
        s.set_loop(loop);
        return s;
    }

    // Sifts the sink's events for Log events marked "warning" and returns their names, which hold
    // the message text, in recorded order.
    std::vector<std::string> warnings() const {
        std::vector<std::string> out;
        for (const TraceEvent& e : sink->events())
            if (e.kind == TraceKind::Log && e.detail == "warning") out.push_back(e.name);
        return out;
    }

    // Static because the initialiser of `world` calls it while the fixture is still being built.
    static WorldConfig ten_frames_a_second() {
        WorldConfig config;
        config.frame_step = 0.1;
        return config;
    }
    World world{ten_frames_a_second()};
    std::shared_ptr<MemoryTraceSink> sink;
};

TEST_F(AudioTest, PauseKeepsThePositionAndPlayOrUnPauseGoesOnFromIt) {
    AudioSource& s = source(10);
    s.play();
    world.run_frames(5);
    EXPECT_TRUE(s.is_playing());
    // 5 frames × 0.1 s. The tolerance is there because 0.1 has no exact binary form and the error
    // adds up over frames.
    EXPECT_NEAR(s.time(), 0.5, 1e-9);

    s.pause();
    world.run_frames(5);
    EXPECT_FALSE(s.is_playing());
    EXPECT_NEAR(s.time(), 0.5, 1e-9);

    s.un_pause();
    world.run_frames(2);
    EXPECT_NEAR(s.time(), 0.7, 1e-9);
    s.pause();
    s.play();  // a play after a pause resumes where it paused
    world.run_frames(1);
    EXPECT_NEAR(s.time(), 0.8, 1e-9);

    // Unlike a pause, a stop rewinds to exactly 0, so the next play gives 0.1 after one frame, not
    // 0.9.
    s.stop();
    EXPECT_FALSE(s.is_playing());
    EXPECT_EQ(s.time(), 0);
    s.play();
    world.run_frames(1);
    EXPECT_NEAR(s.time(), 0.1, 1e-9);
}

TEST_F(AudioTest, PlaybackRunsInUnscaledTimeSoAFrozenGameKeepsItsMusic) {
    AudioSource& s = source(10);
    s.play();
    world.set_time_scale(0);
    world.run_frames(3);
    EXPECT_NEAR(s.time(), 0.3, 1e-9);
}

TEST_F(AudioTest, ClipEndStopsAOneShotAndWrapsALoop) {
    AudioSource& once = source(0.35);
    AudioSource& looped = source(0.35, true);
    once.play();
    looped.play();
    // Four frames reach 0.4 s, past the end at 0.35. The one-shot rewinds to 0; the loop keeps the
    // overshoot, 0.4 - 0.35 = 0.05.
    world.run_frames(4);
    EXPECT_FALSE(once.is_playing());
    EXPECT_EQ(once.time(), 0);
    EXPECT_TRUE(looped.is_playing());
    EXPECT_NEAR(looped.time(), 0.05, 1e-9);
}

TEST_F(AudioTest, PausedListenerHoldsEverySourceExceptThoseThatIgnoreIt) {
    AudioSource& sound = source(10);
    AudioSource& music = source(10, true);
    music.set_ignore_listener_pause(true);
    sound.play();
    music.play();

    AudioListener::set_pause(true);
    world.run_frames(3);
    EXPECT_FALSE(sound.is_playing());
    EXPECT_TRUE(sound.is_started());  // held, not stopped
    EXPECT_EQ(sound.time(), 0);
    EXPECT_TRUE(music.is_playing());
    EXPECT_NEAR(music.time(), 0.3, 1e-9);

    // Lifting the pause is enough: the held source goes on without a second play().
    AudioListener::set_pause(false);
    world.run_frames(1);
    EXPECT_TRUE(sound.is_playing());
    EXPECT_NEAR(sound.time(), 0.1, 1e-9);
}

TEST_F(AudioTest, PlayOnAwakePlaysWhenTheSourceIsFirstEnabled) {
    GameObject& go = world.create_object("Jingle");
    // Inactive before the component is added, so the clip can be set before the source is first
    // enabled. Activation then starts it at once, with no frame run.
    go.set_active(false);
    auto& s = go.add_component<AudioSource>();
    s.set_clip(std::make_shared<AudioClip>("jingle", 2));
    EXPECT_FALSE(s.is_playing());
    go.set_active(true);
    EXPECT_TRUE(s.is_playing());
}

TEST_F(AudioTest, DeactivatingStopsTheSourceAndADisabledSourceWillNotPlay) {
    AudioSource& s = source(10);
    s.play();
    world.run_frames(2);
    s.game_object().set_active(false);
    EXPECT_FALSE(s.is_playing());
    // Being stopped by deactivation logs nothing; only the refused play() below does.
    EXPECT_TRUE(warnings().empty());
    s.play();
    EXPECT_EQ(warnings(), (std::vector<std::string>{"Can not play a disabled audio source"}));
    s.game_object().set_active(true);
    EXPECT_FALSE(s.is_playing());  // it does not remember that it was playing
    EXPECT_EQ(s.time(), 0);
}

TEST_F(AudioTest, ASourceWithoutAClipDoesNotPlayAndANewClipStopsTheOldOne) {
    AudioSource& s = source(10);
    // source() attaches a clip, so it is taken away to reach the empty case.
    s.set_clip(nullptr);
    s.play();
    EXPECT_FALSE(s.is_playing());
    s.set_clip(std::make_shared<AudioClip>("a", 5));
    s.play();
    world.run_frames(2);
    // Both clips last 5 s, so the stop and the rewind from 0.2 s come from the swap, not from a
    // shorter length.
    s.set_clip(std::make_shared<AudioClip>("b", 5));
    EXPECT_FALSE(s.is_playing());
    EXPECT_EQ(s.time(), 0);
}

TEST_F(AudioTest, VolumesAreClampedToTheUnitRange) {
    AudioSource& s = source(1);
    for (auto [input, expected] : std::vector<std::pair<float, float>>{{-1, 0}, {0.6f, 0.6f}, {3, 1}}) {
        s.set_volume(input);
        AudioListener::set_volume(input);
        EXPECT_FLOAT_EQ(s.volume(), expected);
        EXPECT_FLOAT_EQ(AudioListener::volume(), expected);
    }
}

}  // namespace
}  // namespace engine
