#pragma once
// The frame player shows an animation's frames on an image widget, each for its delay in unscaled
// time, so it goes on while the game is frozen at time scale 0; it plays the frames as often as the
// loop count says (see play_count) and then keeps the last frame on show. Time is counted from the
// frame in which play() is called, in the player's per-frame step: while its object is inactive the
// player stands still, and it goes on where it stopped when the object is active again.
//
// The player shows frames on `target` (by default the image on its own object) and never touches
// a destroyed target: it logs a warning once and stops instead. Delays under 0.02 s (0 or 1
// hundredths, which encoders write for "as fast as you can") are shown for 0.1 s, as web browsers
// do, so a GIF with zero delays neither flickers through its frames nor spins.
// Limit: catching up after a long engine frame steps through the skipped frames one by one.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "kit/gif/gif_decoder.h"

namespace engine {
class Sprite;
}

namespace kit::gif {

// Delays below shortest_delay are shown for short_delay_shown seconds.
inline constexpr float shortest_delay = 0.02f;
inline constexpr float short_delay_shown = 0.1f;
// How long the player shows a frame of this delay.
float shown_delay(float delay);

enum class FrameSizing {
    Keep,    // the target's rectangle stays as the scene set it
    Native,  // play() sets the target's rectangle to the animation's width × height
};

class FramePlayer : public engine::Behaviour {
public:
    // Where the frames are shown. Left empty, the image on the player's own object (taken at
    // creation, or at play() if that comes first).
    engine::Ref<engine::Image> target;
    FrameSizing sizing = FrameSizing::Keep;

    void awake() override;
    void update() override;

    // Shows frame 0 at once and plays from there, replacing whatever was playing. Frames without
    // a texture show no sprite. An empty list stops the player and shows nothing new.
    void play(std::vector<GifFrame> frames, int loop_count, int width, int height);
    // Stops where it is; the frame on show stays.
    void stop();

    bool is_playing() const { return m_playing; }
    // The frame on show (0 before anything was played).
    std::size_t current_frame() const { return m_index; }
    // How many times the whole list has been shown so far.
    int completed_plays() const { return m_completed_plays; }
    const std::vector<GifFrame>& frames() const { return m_frames; }
    int loop_count() const { return m_loop_count; }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    // Puts frame `index` on the target; false (and the player stopped) when the target is gone.
    bool show(std::size_t index);
    bool target_alive();
    void default_target();

    std::vector<GifFrame> m_frames;
    std::vector<std::shared_ptr<engine::Sprite>> m_sprites;
    int m_loop_count = no_loop_extension;
    int m_width = 0;
    int m_height = 0;
    bool m_playing = false;
    std::size_t m_index = 0;
    int m_completed_plays = 0;
    double m_elapsed = 0;            // unscaled seconds the current frame has been on show
    std::uint64_t m_play_frame = 0;  // the engine frame of the last play()
};

}  // namespace kit::gif
