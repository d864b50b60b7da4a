/*
 * Samples a world's top-down view on a grid of game time and feeds the pictures to a GIF encoder,
 * a sink or both. attach has capture run at the end of each frame, capture passes over frames
 * until a picture is due, and finish ends the capturing and returns the encoded bytes.
 */
#include "runner/pictures/film.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/world.h"

namespace runner {

namespace {

FilmOptions checked(FilmOptions o) {
    // The range is negated as a whole so that NaN, which fails both comparisons, is refused too.
    if (!(o.interval >= 0.01 && o.interval <= 10))
        throw std::invalid_argument("a film's interval is from 0.01 to 10 seconds, got " + std::to_string(o.interval));
    if (o.width < 16 || o.height < 16 || o.width > 4096 || o.height > 4096)
        throw std::invalid_argument("a film's picture is from 16 to 4096 pixels a side");
    return o;
}

}  // namespace

FilmRecorder::FilmRecorder(FilmOptions options)
    : m_options(checked(options)),
      m_font(std::make_unique<engine::FontFace>(engine::FontFace::find_cjk_font())),
      m_view(std::make_unique<TopDownView>(*m_font)),
      m_encoder(m_options.width, m_options.height),
      m_alive(std::make_shared<bool>(true)) {}

FilmRecorder::~FilmRecorder() { *m_alive = false; }

void FilmRecorder::attach(engine::World& world) {
    // The callback may outlive the recorder; the weak pointer then tells it not to touch `this`.
    std::weak_ptr<bool> alive = m_alive;
    engine::World* w = &world;
    world.services().call_at_end_of_frame([this, alive, w] {
        if (auto a = alive.lock(); a && *a) capture(*w);
    });
}

void FilmRecorder::capture(engine::World& world) {
    if (m_finished || !level_running(world)) return;
    const double now = world.time().time();
    if (!m_times.empty() && now + 1e-9 < m_next) return;
    // Each picture shows for one interval; the film's clock is kept in whole hundredths.
    const long long until = std::llround(double(m_pictures + 1) * m_options.interval * 100);
    // Rounding the running total keeps errors from adding up: an interval of 0.125 gives delays of
    // 13, 12, 13, 12.
    const int delay = int(std::max(1LL, until - m_shown));
    m_shown += delay;
    const engine::Raster picture = m_view->render(world, m_options.width, m_options.height, &m_mapping);
    if (m_options.gif) m_encoder.add_frame(picture.pixels(), delay);
    if (m_sink) m_sink(picture, world.time().frame_count(), now);
    ++m_pictures;
    m_times.push_back(now);
    // The next picture falls on the interval's grid after this one, however late this one was.
    m_next = m_times.size() == 1 ? now + m_options.interval : m_next + m_options.interval;
    while (m_next <= now + 1e-9) m_next += m_options.interval;
}

std::vector<std::uint8_t> FilmRecorder::finish() {
    m_finished = true;
    if (!m_options.gif) return {};
    return m_encoder.finish();
}

}  // namespace runner
