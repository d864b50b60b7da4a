#pragma once
// The film of a level: an animated GIF of the top-down view (game/top_down_view.h), one picture
// every `interval` seconds of game time while a level is being played. Frozen time (the mission
// panel, the pause menu, the result dialogs) adds no pictures; leaving the level and entering
// another goes on in the same film. Each picture is shown for the interval, so the film plays at
// the game's speed. The GIF stores per picture only the rectangle that changed, with its own
// colour table (kit/gif/gif_encoder.h): a 90 s level is a few hundred kilobytes.
//
// The recorder looks at its world at the end of every frame, once attached; it must outlive the
// world's frames (or be finished and kept until the world goes). The same frames give the same
// file, byte for byte.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/media/font.h"
#include "kit/gif/gif_encoder.h"
#include "runner/pictures/top_down_view.h"

namespace engine {
class World;
}

namespace runner {

struct FilmOptions {
    double interval = 0.1;  // seconds of game time between pictures; 0.01 to 10
    int width = 480;        // the film's picture, in pixels
    int height = 480;
    bool gif = true;  // the pictures make the GIF; without it finish() gives no file's bytes
};

// Each picture as it is taken, with its world's frame and game time (the HTML report's film).
using FilmPictureSink = std::function<void(const engine::Raster& picture, std::uint64_t frame, double game_time)>;

class FilmRecorder {
public:
    // Throws std::invalid_argument for an interval or size out of range, and what the font throws
    // when the font is missing.
    explicit FilmRecorder(FilmOptions options = {});
    ~FilmRecorder();
    FilmRecorder(const FilmRecorder&) = delete;
    FilmRecorder& operator=(const FilmRecorder&) = delete;

    // Looks at `world` at the end of each of its frames from now on.
    void attach(engine::World& world);
    // Takes a picture of `world` if a level is running and the next one is due (what attach calls).
    void capture(engine::World& world);
    // Hands every picture taken from now on to `sink` too.
    void on_picture(FilmPictureSink sink) { m_sink = std::move(sink); }

    // Pictures taken so far.
    std::size_t pictures() const { return m_pictures; }
    // The game time of each picture taken, in order.
    const std::vector<double>& picture_times() const { return m_times; }
    // The view's mapping of the last picture (where the plane lies in it).
    const TopDownMapping& last_mapping() const { return m_mapping; }

    // The GIF file's bytes (none without FilmOptions::gif); the recorder takes no more pictures after it.
    std::vector<std::uint8_t> finish();

private:
    FilmOptions m_options;
    std::unique_ptr<engine::FontFace> m_font;
    std::unique_ptr<TopDownView> m_view;
    kit::gif::GifEncoder m_encoder;
    std::vector<double> m_times;
    TopDownMapping m_mapping;
    std::size_t m_pictures = 0;
    double m_next = 0;      // game time of the next picture
    long long m_shown = 0;  // hundredths of a second of film so far
    bool m_finished = false;
    std::shared_ptr<bool> m_alive;  // what the world's end-of-frame call checks
    FilmPictureSink m_sink;
};

}  // namespace runner
