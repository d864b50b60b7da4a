#pragma once
// The typewriter shows a text on a text widget one character at a time, a character being one
// Unicode code point of the UTF-8 text (a Chinese character is one, never a part of one), and
// plays a sound for each character it shows. It is a tween like the others (tween.h): it has an
// id, a clock (unscaled by default), a delay, a callback, and it moves in the kits' late step;
// cancelling it by id or by its text's object leaves the text as far as it got, and a destroyed
// text ends it quietly.
//
//     type_text(*EarningText, ":  $" + std::to_string(amount),
//               TypewriterOptions().delay(1).sound(source));
//
// Timing: the call empties the widget at once. Character k (from 0) is due `delay` + k ×
// `char_delay` seconds of its clock after the call, and shows in the first late step at or after
// that time, so the first one shows in the next frame when there is no delay (whatever the clock:
// it is due at once); the callback runs when the last shows. A frame longer
// than `char_delay` shows every character that fell due in it, with a sound each. An empty text
// ends, with its callback, when the delay is over. Bytes that do not form UTF-8 count as one
// character each, so nothing of the text is lost. Limit: rich-text tags are typed like any text.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/object.h"
#include "kit/tween/tween.h"

namespace engine {
class AudioClip;
class AudioSource;
class Text;
}  // namespace engine

namespace kit::tween {

// How the typewriter goes, set by chained calls as TweenOptions are.
class TypewriterOptions {
public:
    // Seconds between one character and the next.
    TypewriterOptions& char_delay(double seconds) {
        m_char_delay = seconds;
        return *this;
    }
    // Seconds before the first character.
    TypewriterOptions& delay(double seconds) {
        m_delay = seconds;
        return *this;
    }
    // Plays once for every character shown; none, or one destroyed on the way, types silently.
    TypewriterOptions& sound(engine::Ref<engine::AudioSource> source) {
        m_sound = std::move(source);
        return *this;
    }
    // What the sound plays; left empty, the source's own clip.
    TypewriterOptions& clip(std::shared_ptr<engine::AudioClip> clip) {
        m_clip = std::move(clip);
        return *this;
    }
    TypewriterOptions& clock(Clock clock) {
        m_clock = clock;
        return *this;
    }
    // Runs once, when the last character shows.
    TypewriterOptions& on_complete(std::function<void()> callback) {
        m_on_complete = std::move(callback);
        return *this;
    }

    double char_delay() const { return m_char_delay; }
    double delay() const { return m_delay; }
    const engine::Ref<engine::AudioSource>& sound() const { return m_sound; }
    const std::shared_ptr<engine::AudioClip>& clip() const { return m_clip; }
    Clock clock() const { return m_clock; }
    const std::function<void()>& on_complete() const { return m_on_complete; }

private:
    double m_char_delay = 0.05;
    double m_delay = 0;
    engine::Ref<engine::AudioSource> m_sound;
    std::shared_ptr<engine::AudioClip> m_clip;
    Clock m_clock = Clock::Unscaled;
    std::function<void()> m_on_complete;
};

TweenId type_text(engine::Text& target, std::string text, const TypewriterOptions& options = {});

}  // namespace kit::tween
