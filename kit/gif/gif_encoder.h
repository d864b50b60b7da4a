#pragma once
// The GIF encoder writes an animation, frame by frame, into the bytes of a GIF89a file with
// giflib's encoder. A frame is the whole picture (RGB, bottom row first as engine::Raster and
// textures keep it); only the rectangle where it differs from the frame before is stored, with a
// colour table of its own, so a long animation of a mostly still picture stays small. A frame that
// is the same as the one before only lengthens the one before. Inside the rectangle, pixels that
// did not change are written transparent, so long runs of them cost little. Each stored rectangle
// is left in place after its delay (the next frame draws over it).
//
// Colours: a rectangle of at most 256 colours (255 beside transparent ones) is stored exactly; one
// with more is reduced to that many by median cut (boxes of colours split at their weighted median
// along their widest channel, each shown as its weighted mean). Alpha is ignored: frames are
// opaque. The same frames give the same bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/media/color32.h"

namespace kit::gif {

struct GifEncodeOptions {
    // NETSCAPE2.0 loop count: 0 repeats for ever, n > 0 repeats n times after the first showing;
    // negative writes no loop extension (played once).
    int loop_count = 0;
};

class GifEncoder {
public:
    // Throws std::invalid_argument for a side that is not from 1 to 65535.
    GifEncoder(int width, int height, GifEncodeOptions options = {});
    ~GifEncoder();
    GifEncoder(const GifEncoder&) = delete;
    GifEncoder& operator=(const GifEncoder&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }

    // Adds a picture of width × height pixels, bottom row first, shown for `delay` hundredths of a
    // second (at least 1). Throws std::invalid_argument for a wrong pixel count and
    // std::logic_error after finish().
    void add_frame(std::span<const engine::Color32> pixels, int delay);

    // Ends the file and returns its bytes; an encoder without frames gives a one-frame file of
    // black. Throws std::runtime_error when giflib fails.
    std::vector<std::uint8_t> finish();

private:
    struct Pending;
    void flush_pending();

    int m_width;
    int m_height;
    GifEncodeOptions m_options;
    void* m_gif = nullptr;  // GifFileType*
    std::vector<std::uint8_t> m_bytes;
    std::vector<engine::Color32> m_previous;
    std::unique_ptr<Pending> m_pending;
    bool m_finished = false;
};

}  // namespace kit::gif
