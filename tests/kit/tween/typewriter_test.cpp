// The typewriter: a text shown one code point at a time (a Chinese character whole), a sound for
// each character, its delay and per-character timing on its clock, and its ends (cancelled, its
// text or its sound destroyed).

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/ui/text.h"
#include "kit/tween/typewriter.h"
#include "test_world.h"

namespace {

using namespace kit::tween;

class TypewriterTest : public ::testing::Test {
protected:
    TypewriterTest() {
        engine::GameObject& go = world->create_ui_object("EarningText");
        text = &go.add_component<engine::Text>();
        text->set_text("placeholder");
        engine::GameObject& sound_go = world->create_object("Typing");
        source = &sound_go.add_component<engine::AudioSource>();
        source->set_play_on_awake(false);
        source->set_clip(std::make_shared<engine::AudioClip>("key", 0.05));
    }

    // The text after each frame in which it changed, with the sounds played up to then.
    struct Step {
        std::string text;
        int sounds;
        int frame;
        friend bool operator==(const Step&, const Step&) = default;
        friend void PrintTo(const Step& s, std::ostream* os) {
            *os << '"' << s.text << "\" with " << s.sounds << " sounds in frame " << s.frame;
        }
    };
    std::vector<Step> run(int frames) {
        std::vector<Step> out;
        std::string last = text->text();
        for (int i = 1; i <= frames; ++i) {
            world.frames(1);
            if (text->text() != last) out.push_back({last = text->text(), source->one_shot_count(), i});
        }
        return out;
    }

    wf_test::TestWorld world;
    engine::Text* text = nullptr;
    engine::AudioSource* source = nullptr;
};

TEST_F(TypewriterTest, RevealsOneCodePointAtATimeWithASoundEach) {
    int completions = 0;
    // Nine characters in 25 bytes, 0.1 s (six frames) apart from the start: the first shows in
    // the first frame, the next ones 6, 12... frames after the call.
    type_text(*text, "获得金币：3512",
              TypewriterOptions().char_delay(0.1).sound(source).on_complete([&] { ++completions; }));
    EXPECT_EQ(text->text(), "");

    const std::vector<Step> steps = run(60);
    const std::vector<Step> expected = {
        {"获", 1, 1},
        {"获得", 2, 6},
        {"获得金", 3, 12},
        {"获得金币", 4, 18},
        {"获得金币：", 5, 24},
        {"获得金币：3", 6, 30},
        {"获得金币：35", 7, 36},
        {"获得金币：351", 8, 42},
        {"获得金币：3512", 9, 48},
    };
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(source->one_shot_count(), 9);
    EXPECT_EQ(running_count(), 0u);
}

TEST_F(TypewriterTest, WaitsForItsDelayWithTheTextEmpty) {
    // The game-over earning: typed after a 1 s delay, frozen game or not.
    world->set_time_scale(0);
    type_text(*text, ":  $3512", TypewriterOptions().char_delay(0.05).delay(1).sound(source));
    const std::vector<Step> steps = run(84);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), (Step{":", 1, 60}));
    EXPECT_EQ(steps.back(), (Step{":  $3512", 8, 81}));  // 60 + 7 × 3 frames
    EXPECT_EQ(steps.size(), 8u);                         // the spaces are characters too

    // On the scaled clock it stands still while the game is frozen, after the first character,
    // which is due as soon as it starts.
    type_text(*text, "abc", TypewriterOptions().clock(Clock::Scaled).sound(source));
    world.frames(30);
    EXPECT_EQ(text->text(), "a");
    world->set_time_scale(1);
    world.frames(30);
    EXPECT_EQ(text->text(), "abc");
}

TEST_F(TypewriterTest, AFrameLongerThanTheDelayShowsEveryCharacterDueWithASoundEach) {
    type_text(*text, "abcdefghij", TypewriterOptions().char_delay(0.005).sound(source));
    const std::vector<Step> steps = run(4);
    const std::vector<Step> expected = {{"abcd", 4, 1}, {"abcdefg", 7, 2}, {"abcdefghij", 10, 3}};
    EXPECT_EQ(steps, expected);
}

TEST_F(TypewriterTest, BytesThatAreNotUtf8CountAsOneCharacterEach) {
    // A stray byte, then a three-byte lead cut short: nothing of the text is lost.
    type_text(*text,
              "a\xFF"
              "b\xE4\xBD",
              TypewriterOptions().char_delay(0.1).sound(source));
    const std::vector<Step> steps = run(30);
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[1].text, "a\xFF");
    EXPECT_EQ(steps[3].text,
              "a\xFF"
              "b\xE4");
    EXPECT_EQ(steps[4].text,
              "a\xFF"
              "b\xE4\xBD");
    EXPECT_EQ(source->one_shot_count(), 5);
}

TEST_F(TypewriterTest, CancellingLeavesTheTextAsFarAsItGot) {
    bool done = false;
    const TweenId id =
        type_text(*text, "你好世界", TypewriterOptions().char_delay(0.1).on_complete([&] { done = true; }));
    world.frames(7);
    EXPECT_EQ(text->text(), "你好");
    EXPECT_TRUE(cancel(id));
    world.frames(60);
    EXPECT_EQ(text->text(), "你好");
    EXPECT_FALSE(done);

    type_text(*text, "再见", TypewriterOptions().char_delay(0.1));
    world.frames(1);
    EXPECT_EQ(cancel(text->game_object()), 1);
    world.frames(30);
    EXPECT_EQ(text->text(), "再");
}

TEST_F(TypewriterTest, ADestroyedTextEndsItAndADestroyedSoundLeavesItSilent) {
    type_text(*text, "一二三四五六", TypewriterOptions().char_delay(0.1).sound(source));
    world.frames(7);
    EXPECT_EQ(source->one_shot_count(), 2);
    world->destroy(source->game_object());
    world.frames(12);
    EXPECT_EQ(text->text(), "一二三四");  // typing on, silently

    bool done = false;
    engine::GameObject& other = world->create_ui_object("Other");
    engine::Text& other_text = other.add_component<engine::Text>();
    type_text(other_text, "abcdef", TypewriterOptions().char_delay(0.1).on_complete([&] { done = true; }));
    world.frames(1);
    world->destroy(other);
    world.frames(60);
    EXPECT_FALSE(done);
    EXPECT_EQ(text->text(), "一二三四五六");
    EXPECT_EQ(running_count(), 0u);
}

TEST_F(TypewriterTest, AnEmptyTextEndsWhenItsDelayIsOverAndAGivenClipIsPlayed) {
    bool done = false;
    type_text(*text, "", TypewriterOptions().delay(0.5).on_complete([&] { done = true; }));
    world.frames(29);
    EXPECT_FALSE(done);
    world.frames(1);
    EXPECT_TRUE(done);

    // A clip given in the options plays even from a source without one of its own.
    source->set_clip(nullptr);
    type_text(*text, "ab", TypewriterOptions().char_delay(0).sound(source));
    world.frames(1);
    EXPECT_EQ(source->one_shot_count(), 0);
    type_text(*text, "ab",
              TypewriterOptions().char_delay(0).sound(source).clip(std::make_shared<engine::AudioClip>("tick", 0.02)));
    world.frames(1);
    EXPECT_EQ(text->text(), "ab");  // no delay between characters: all at once, a sound each
    EXPECT_EQ(source->one_shot_count(), 2);
}

}  // namespace
