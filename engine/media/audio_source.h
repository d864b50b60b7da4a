#pragma once
// An audio source plays one clip at a time: play (from the start, or from where a pause left it),
// pause, un_pause, stop, with volume (0..1, clamped), loop, mute and play-on-awake (plays when the
// source is enabled, so at creation too). Its playback position runs in unscaled time, so a frozen
// game keeps its music; a clip that is not looped stops at its end. While the audio listener is
// paused the source is held silent (not playing, position frozen) unless it ignores listener pause.
// Disabling the source or deactivating its object stops it; playing a disabled source is logged
// and does nothing. Limit: no mixing and no samples; one-shots are only counted.

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/media/audio_clip.h"

namespace engine {

class AudioSource : public Behaviour {
public:
    const std::shared_ptr<AudioClip>& clip() const { return m_clip; }
    // A new clip stops what was playing.
    void set_clip(std::shared_ptr<AudioClip> clip);

    void play();
    void pause();
    void un_pause();
    void stop();
    // Plays a clip over the current one; headless, only counted.
    void play_one_shot(const std::shared_ptr<AudioClip>& clip, float volume_scale = 1);
    int one_shot_count() const { return m_one_shots; }

    // Audibly playing: started, not paused, enabled and active, and not held by a paused listener.
    bool is_playing() const;
    // Started and not paused, whatever the listener does.
    bool is_started() const { return m_state == State::Playing; }
    bool is_paused() const { return m_state == State::Paused; }
    // Seconds into the clip.
    double time() const { return m_time; }
    void set_time(double seconds);

    float volume() const { return m_volume; }
    void set_volume(float volume) { m_volume = clamp01(volume); }
    bool loop() const { return m_loop; }
    void set_loop(bool on) { m_loop = on; }
    bool mute() const { return m_mute; }
    void set_mute(bool on) { m_mute = on; }
    bool play_on_awake() const { return m_play_on_awake; }
    void set_play_on_awake(bool on) { m_play_on_awake = on; }
    bool ignore_listener_pause() const { return m_ignore_listener_pause; }
    void set_ignore_listener_pause(bool on) { m_ignore_listener_pause = on; }

    void on_enable() override;
    void on_disable() override;
    void update() override;

private:
    bool held_by_listener() const;

    enum class State { Stopped, Playing, Paused };
    std::shared_ptr<AudioClip> m_clip;
    State m_state = State::Stopped;
    double m_time = 0;
    float m_volume = 1;
    bool m_loop = false;
    bool m_mute = false;
    bool m_play_on_awake = true;
    bool m_ignore_listener_pause = false;
    int m_one_shots = 0;
};

}  // namespace engine
