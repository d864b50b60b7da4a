// Fuzz harness of the GIF decoder (libFuzzer entry point; seeds in corpus/gif/). Any input must
// give either an error with no frames, or at least one frame where every frame is a texture of the
// reported screen size with a delay that is not negative; anything else aborts, and so does every
// memory fault the sanitizers see.
//
// The pixel budget is lowered to 4 Mpx so a run stays small in memory; the side limit stays the
// engine's, so refusals of large screens are exercised as shipped.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "kit/gif/gif_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kit::gif::GifDecodeOptions options;
    options.max_total_pixels = std::size_t{1} << 22;
    const kit::gif::DecodedGif gif = kit::gif::decode_gif(std::span(data, size), options);
    if (!gif.ok()) {
        if (!gif.frames.empty() || gif.width != 0 || gif.height != 0) std::abort();
        return 0;
    }
    if (gif.frames.empty() || gif.width < 1 || gif.height < 1) std::abort();
    if (gif.width > options.max_side || gif.height > options.max_side) std::abort();
    if (gif.frames.size() * static_cast<std::size_t>(gif.width) * gif.height > options.max_total_pixels) std::abort();
    for (const kit::gif::GifFrame& frame : gif.frames) {
        if (!frame.texture || frame.texture->width() != gif.width || frame.texture->height() != gif.height)
            std::abort();
        if (!(frame.delay >= 0)) std::abort();
    }
    return 0;
}
