#pragma once
// The GIF decoder turns the bytes of a GIF file into the frames an animation shows: each frame is
// the whole logical screen after that frame's image was drawn, composed as the GIF89a rules say
// (transparent pixels leave what is below; after its delay a frame is left in place, cleared to
// transparent, or restored to the screen before it, by its disposal mode), as one texture with its
// delay in seconds. It also reports the screen's width and height and the NETSCAPE2.0 loop count.
//
// Two forms: decode_gif() does all the work at once; decode_gif_routine() is a routine of the
// engine that spreads the work over engine frames (at most about `pixels_per_frame` composed
// pixels per engine frame, but always at least one GIF frame), so a large GIF does not stall one.
//
// Hostile input: the screen and every image are checked against the engine's image limit before
// any pixel memory is taken, and all frames together against a pixel budget; a truncated or
// damaged file gives an error and no frames, never a crash and never a partial animation.
// Limit: the background colour of the file is not used (an empty or cleared screen is transparent,
// as in web browsers), nor is the plain-text extension; the user-input flag is ignored.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/media/texture.h"

namespace kit::gif {

// One shown picture of an animation: the whole logical screen, and how long it stays.
struct GifFrame {
    std::shared_ptr<engine::Texture2D> texture;
    float delay = 0;  // seconds, as written in the file (hundredths); 0 when the file gives none
};

// The loop count is the NETSCAPE2.0 value as written: 0 repeats for ever, n > 0 repeats n times
// after the first showing. A file without that extension plays once; it reports no_loop_extension.
inline constexpr int loop_forever = 0;
inline constexpr int no_loop_extension = -1;

// How many times an animation with this loop count is shown in all; 0 for ever.
int play_count(int loop_count);

enum class DecoderLog { Off, On };

struct GifDecodeOptions {
    // Sampling of the frame textures.
    engine::FilterMode filter = engine::FilterMode::Bilinear;
    engine::WrapMode wrap = engine::WrapMode::Repeat;
    // On: the decoder writes one engine log line per decoded file (its size and frame count) or
    // per failure (as an error line). Off: it writes nothing; failures are in the result only.
    DecoderLog log = DecoderLog::Off;
    // Widest or tallest screen (and image) accepted; larger ones are refused before any pixel
    // memory is taken. The engine's image limit by default.
    int max_side = engine::Texture2D::max_decoded_side;
    // The most pixels all frames may hold together (frames × width × height): 2^27, 512 MiB of
    // RGBA, far above any promotion GIF, so a small file of many frames on a large screen is
    // refused instead of exhausting memory.
    std::size_t max_total_pixels = std::size_t{1} << 27;
    // The most frames accepted; a file with more is refused at the first frame past the limit,
    // before its pixels are composed. No limit by default.
    std::size_t max_frames = std::numeric_limits<std::size_t>::max();
    // decode_gif_routine only: composed pixels per engine frame before it waits for the next.
    std::size_t pixels_per_frame = std::size_t{1} << 20;
};

struct DecodedGif {
    std::vector<GifFrame> frames;  // in display order; empty when error is set
    int loop_count = no_loop_extension;
    int width = 0;  // the logical screen, the size of every frame texture
    int height = 0;
    // Empty on success; otherwise why the file was refused, and everything else is as default.
    std::string error;

    bool ok() const { return error.empty(); }
};

DecodedGif decode_gif(std::span<const std::uint8_t> bytes, const GifDecodeOptions& options = {});

// The same as a routine: await it from a routine (co_await decode_gif_routine(...)) and read `out`
// after it. The routine keeps its own copy of the bytes. `out` must outlive the routine, which it
// does when it is a local of the awaiting routine; stopping the awaiting routine stops this one,
// and `out` is written only when decoding ends.
engine::Routine decode_gif_routine(std::vector<std::uint8_t> bytes, GifDecodeOptions options, DecodedGif& out);

}  // namespace kit::gif
