/*
 * Models playback as a state and a position that update() moves along the clip's length, with no
 * sound produced. Disabling the source stops it, while a listener pause leaves the state at
 * Playing and freezes the position, so playback goes on by itself afterwards.
 */
#include "engine/media/audio_source.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/media/audio_listener.h"

namespace engine {

void AudioSource::set_clip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again keeps the state and position; a different one stops playback.
    if (clip == m_clip) return;
    m_clip = std::move(clip);
    stop();
}

void AudioSource::play() {
    if (!is_active_and_enabled()) {
        log_warning("Can not play a disabled audio source");
        return;
    }
    if (!m_clip) return;
    // A paused source resumes where it stopped; anything else starts over.
    if (m_state != State::Paused) m_time = 0;
    m_state = State::Playing;
}

void AudioSource::pause() {
    if (m_state == State::Playing) m_state = State::Paused;
}

void AudioSource::un_pause() {
    if (m_state == State::Paused) m_state = State::Playing;
}

void AudioSource::stop() {
    m_state = State::Stopped;
    m_time = 0;
}

void AudioSource::play_one_shot(const std::shared_ptr<AudioClip>& clip, float) {
    if (!clip || !is_active_and_enabled()) return;
    ++m_one_shots;
}

bool AudioSource::held_by_listener() const { return AudioListener::pause() && !m_ignore_listener_pause; }

bool AudioSource::is_playing() const {
    return m_state == State::Playing && is_active_and_enabled() && !held_by_listener();
}

void AudioSource::set_time(double seconds) {
    // Without a clip the length is 0, so the position becomes 0.
    const double length = m_clip ? m_clip->length() : 0;
    m_time = seconds < 0 ? 0 : (seconds > length ? length : seconds);
}

void AudioSource::on_enable() {
    if (m_play_on_awake) play();
}

void AudioSource::on_disable() { stop(); }

void AudioSource::update() {
    if (!is_playing() || !m_clip) return;
    // Unscaled time, so the game's time scale does not alter playback speed.
    m_time += world().time().unscaled_delta_time();
    const double length = m_clip->length();
    if (m_time < length) return;
    // With a length of 2, a position of 2.2 wraps to 0.2, keeping the overshoot. A zero length
    // stops instead, as fmod by 0 gives NaN.
    if (m_loop && length > 0)
        m_time = std::fmod(m_time, length);
    else
        stop();
}

}  // namespace engine
