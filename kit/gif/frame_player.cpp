#include "kit/gif/frame_player.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/media/sprite.h"

namespace kit::gif {

namespace {
// Frame boundaries land on sums of 1/60 s steps; this absorbs their rounding.
constexpr double time_epsilon = 1e-6;
constexpr float sprite_pixels_per_unit = 100;
}  // namespace

float shown_delay(float delay) { return delay < shortest_delay ? short_delay_shown : delay; }

void FramePlayer::awake() { default_target(); }

void FramePlayer::default_target() {
    // Only a target never set falls back to the own image; a destroyed one stays destroyed.
    if (target == engine::Ref<engine::Image>()) target = game_object().get_component<engine::Image>();
}

void FramePlayer::play(std::vector<GifFrame> frames, int loop_count, int width, int height) {
    m_frames = std::move(frames);
    m_loop_count = loop_count;
    m_width = width;
    m_height = height;
    m_index = 0;
    m_completed_plays = 0;
    m_elapsed = 0;
    m_play_frame = world().time().frame_count();
    m_sprites.clear();
    m_playing = false;
    if (m_frames.empty()) return;
    default_target();  // play() may come before the creation call, on an object not yet active
    if (!target_alive()) return;

    m_sprites.reserve(m_frames.size());
    for (const GifFrame& frame : m_frames) {
        m_sprites.push_back(
            frame.texture ? engine::Sprite::of_whole(frame.texture, {0.5f, 0.5f}, sprite_pixels_per_unit) : nullptr);
    }
    if (sizing == FrameSizing::Native && width > 0 && height > 0) {
        if (auto* rect = dynamic_cast<engine::RectTransform*>(&target->transform()))
            rect->set_size(static_cast<float>(width), static_cast<float>(height));
    }
    m_playing = true;
    show(0);
}

void FramePlayer::stop() { m_playing = false; }

void FramePlayer::update() {
    if (!m_playing) return;
    // The frame of play() is the first moment of frame 0, whenever in the frame play() came.
    if (world().time().frame_count() == m_play_frame) return;
    if (!target_alive()) return;

    m_elapsed += world().time().unscaled_delta_time();
    const std::size_t before = m_index;
    const int plays = play_count(m_loop_count);
    for (;;) {
        const double delay = shown_delay(m_frames[m_index].delay);
        if (m_elapsed + time_epsilon < delay) break;
        m_elapsed -= delay;
        if (m_index + 1 < m_frames.size()) {
            ++m_index;
            continue;
        }
        ++m_completed_plays;
        if (plays != 0 && m_completed_plays >= plays) {
            // The last frame stays on show.
            m_playing = false;
            m_elapsed = 0;
            break;
        }
        m_index = 0;
    }
    if (m_index != before) show(m_index);
}

bool FramePlayer::target_alive() {
    if (target) return true;
    engine::log_warning("FramePlayer on " + name() +
                        ": no image to show frames on (none set, or destroyed); playback stops");
    m_playing = false;
    return false;
}

bool FramePlayer::show(std::size_t index) {
    if (!target_alive()) return false;
    target->set_sprite(m_sprites[index]);
    return true;
}

}  // namespace kit::gif
