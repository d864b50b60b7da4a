/*
 * Composes a GIF's images, one by one, onto a single screen buffer and copies that buffer into a
 * texture after each image. giflib parses the records: an extension leaves its settings in
 * members, and the next image takes them, undoes what the image before it asked to have undone,
 * draws itself and becomes a frame. Work advances record by record, so a caller can stop between
 * records and go on later from the same state. The first failure discards the frames made so far
 * and ends the reading, and its message travels in the result instead of an exception.
 */
#include "kit/gif/gif_decoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#include "engine/core/log.h"

namespace kit::gif {

// The value in the file counts repeats, not showings: 3 gives 4 showings. Negative values,
// no_loop_extension among them, give one showing, so 0 is left to mean "for ever" in both the
// argument and the result.
int play_count(int loop_count) {
    if (loop_count == loop_forever) return 0;
    if (loop_count > 0) return loop_count + 1;
    return 1;
}

namespace {

using engine::Color32;

constexpr Color32 transparent{0, 0, 0, 0};

// The disposal modes of the graphic control extension; 0 (unspecified), 1 and 4 to 7 all leave
// the frame in place.
enum class Disposal { Leave, Background, Previous };

Disposal disposal_of(int mode) {
    if (mode == DISPOSE_BACKGROUND) return Disposal::Background;
    if (mode == DISPOSE_PREVIOUS) return Disposal::Previous;
    return Disposal::Leave;
}

// A rectangle of the logical screen, rows from the top, [x0, x1) × [y0, y1).
struct ScreenRect {
    // The right and bottom edges are exclusive, so x1 - x0 is the width. A rectangle clamped to
    // nothing has equal edges and counts as empty.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

std::string size_text(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// Interlaced images store rows in four passes: every 8th row from 0, every 8th from 4, every 4th
// from 2, every 2nd from 1.
constexpr int pass_start[4] = {0, 4, 2, 1};
// The start and step of a pass share an index. An image of 10 rows arrives as 0, 8, then 4, then
// 2, 6, then 1, 3, 5, 7, 9, so each row comes exactly once.
constexpr int pass_step[4] = {8, 8, 4, 2};

// Decodes one file step by step. giflib reads from `m_input` through a callback, so the decoder
// stays where it was made (not copyable, not movable) for as long as the giflib handle is open.
class GifDecoder {
public:
    GifDecoder(std::span<const std::uint8_t> bytes, const GifDecodeOptions& options)
        : m_input{bytes, 0}, m_options(options) {
        // A failure in open() does not throw. It sets m_finished, so advance() returns false at
        // once and finish() reports the error.
        guarded([this] { open(); });
    }
    ~GifDecoder() { close(); }
    GifDecoder(const GifDecoder&) = delete;
    GifDecoder& operator=(const GifDecoder&) = delete;

    // Reads records until the file ends or fails, or until at least one frame has been made and
    // `pixel_budget` composed pixels have been spent. True while there is more to read.
    bool advance(std::size_t pixel_budget) {
        std::size_t spent = 0;
        const std::size_t frames_before = m_result.frames.size();
        while (!m_finished) {
            // The budget is looked at between records, so the last image read may overshoot it.
            // Extensions cost nothing and make no frame, so reading goes on through them until an
            // image is done.
            if (m_result.frames.size() > frames_before && spent >= pixel_budget) return true;
            guarded([&] { spent += read_record(); });
        }
        return false;
    }

    // Reads whatever advance() has not read yet, so it works both on a fresh decoder and on one
    // already stepped to the end. It moves the result out, so it is called once, as the last step.
    DecodedGif finish() {
        while (advance(std::numeric_limits<std::size_t>::max())) {}
        close();
        // A file may end properly with a terminator and still hold no image; that becomes an
        // error, so a successful result has at least one frame.
        if (m_result.ok() && m_result.frames.empty()) fail("the file holds no image");
        if (m_options.log == DecoderLog::On) {
            if (m_result.ok()) {
                engine::log("GIF decoded: " + size_text(m_result.width, m_result.height) + ", " +
                            std::to_string(m_result.frames.size()) + " frames, loop count " +
                            std::to_string(m_result.loop_count));
            } else {
                engine::log_error("GIF decode failed: " + m_result.error);
            }
        }
        return std::move(m_result);
    }

private:
    struct Input {
        std::span<const std::uint8_t> bytes;
        std::size_t position;
    };

    // giflib's read callback. It hands out at most the bytes that are left and returns how many;
    // with 3 bytes left and 10 asked for, it copies 3. giflib takes the short count as a read
    // error, which is how truncation is noticed.
    static int read_input(GifFileType* gif, GifByteType* buffer, int length) {
        auto* input = static_cast<Input*>(gif->UserData);
        const std::size_t left = input->bytes.size() - input->position;
        // The count never exceeds what is left, so position stays within the span and the
        // subtraction above cannot wrap.
        const std::size_t count = std::min(left, static_cast<std::size_t>(std::max(length, 0)));
        if (count > 0) std::memcpy(buffer, input->bytes.data() + input->position, count);
        input->position += count;
        return static_cast<int>(count);
    }

    // Runs one step of work; running out of memory fails the decode instead of escaping.
    template <typename Work>
    void guarded(Work&& work) {
        try {
            work();
        } catch (const std::bad_alloc&) {
            // A container throws bad_alloc when memory runs out and length_error when the size
            // asked for is beyond its maximum; both end as the same message.
            fail("out of memory while decoding");
        } catch (const std::length_error&) {
            fail("out of memory while decoding");
        }
    }

    // The first reason is kept and later calls do not replace it. The result goes back to its
    // defaults, so width and height are 0 and the screen is empty afterwards; callers have to
    // return without drawing or making a texture.
    void fail(std::string why) {
        if (m_result.ok()) {
            m_result = DecodedGif{};
            m_result.error = std::move(why);
        }
        m_finished = true;
        m_screen = {};
        m_saved = {};
    }

    void fail_giflib(int code) {
        switch (code) {
            // giflib has separate codes for a failed read and for data that stops too soon. The
            // input is memory, so both mean that the bytes ran out.
            case D_GIF_ERR_READ_FAILED:
            case D_GIF_ERR_EOF_TOO_SOON: fail("the file ends early (truncated)"); return;
            case D_GIF_ERR_NOT_GIF_FILE: fail("not a GIF file"); return;
            default: {
                const char* text = GifErrorString(code);
                fail(std::string("damaged file: ") + (text ? text : "unknown giflib error " + std::to_string(code)));
                return;
            }
        }
    }
    void fail_giflib() { fail_giflib(m_gif ? m_gif->Error : D_GIF_ERR_READ_FAILED); }

    // May be called twice: finish() closes early and the destructor calls it again, when the null
    // handle makes it do nothing.
    void close() {
        if (m_gif) {
            int error = 0;
            DGifCloseFile(m_gif, &error);
            m_gif = nullptr;
        }
    }

    void open() {
        if (m_input.bytes.empty()) {
            fail("empty file");
            return;
        }
        int error = 0;
        // DGifOpen already reads the signature and the screen descriptor through read_input, so
        // the screen size is known right after it. It keeps the address of m_input as its user
        // data.
        m_gif = DGifOpen(&m_input, &GifDecoder::read_input, &error);
        if (!m_gif) {
            fail_giflib(error);
            return;
        }
        const int width = m_gif->SWidth;
        const int height = m_gif->SHeight;
        if (width < 1 || height < 1) {
            fail("empty logical screen (" + size_text(width, height) + ")");
            return;
        }
        if (width > m_options.max_side || height > m_options.max_side) {
            fail("logical screen of " + size_text(width, height) + " is larger than " +
                 size_text(m_options.max_side, m_options.max_side));
            return;
        }
        // This tests a single frame. The sides may each be within max_side while their product is
        // still too large, and the screen buffer is allocated only after both tests.
        if (screen_pixels() > m_options.max_total_pixels) {
            fail("logical screen of " + size_text(width, height) + " exceeds the decode limit of " +
                 std::to_string(m_options.max_total_pixels) + " pixels");
            return;
        }
        m_result.width = width;
        m_result.height = height;
        // The first image is drawn over a transparent screen, so whatever it does not cover stays
        // transparent in frame 0.
        m_screen.assign(screen_pixels(), transparent);
    }

    std::size_t screen_pixels() const {
        return static_cast<std::size_t>(m_gif->SWidth) * static_cast<std::size_t>(m_gif->SHeight);
    }

    // One record of the file; returns the composed pixels it cost.
    std::size_t read_record() {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        // A file that stops without a terminator record fails here, even when all its images were
        // complete.
        if (DGifGetRecordType(m_gif, &type) == GIF_ERROR) {
            fail_giflib();
            return 0;
        }
        switch (type) {
            case EXTENSION_RECORD_TYPE: read_extension(); return 0;
            case IMAGE_DESC_RECORD_TYPE: return read_image();
            // Reading stops at the terminator; bytes after it are not looked at.
            case TERMINATE_RECORD_TYPE: m_finished = true; return 0;
            default: fail("damaged file: unknown record"); return 0;
        }
    }

    void read_extension() {
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(m_gif, &code, &block) == GIF_ERROR) {
            fail_giflib();
            return;
        }
        bool netscape = false;
        // A giflib block starts with its length byte and the data follows, hence block[0] for the
        // length and block + 1 for the contents. The pointer is null when the extension has no
        // data.
        if (block && code == GRAPHICS_EXT_FUNC_CODE) {
            GraphicsControlBlock control;
            // A malformed control block is ignored, as web browsers do.
            if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
                // Kept until the next image takes it. When two control blocks come before one
                // image, the later one wins.
                m_control = control;
                m_has_control = true;
            }
        } else if (block && code == APPLICATION_EXT_FUNC_CODE && block[0] == 11) {
            // The length of 11 was tested first, so both comparisons stay inside the block.
            netscape = std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 || std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0;
        }
        // Sub-blocks up to the terminator; the loop count is sub-block 1 of the application block.
        while (block) {
            if (DGifGetExtensionNext(m_gif, &block) == GIF_ERROR) {
                fail_giflib();
                return;
            }
            if (netscape && block && block[0] >= 3 && block[1] == 1) {
                // The count is stored low byte first: bytes 5, 0 give 5 and bytes 0, 1 give 256.
                // Clearing the flag afterwards makes the first matching sub-block of this
                // extension the one that counts.
                m_result.loop_count = block[2] | (block[3] << 8);
                netscape = false;
            }
        }
    }

    std::size_t read_image() {
        if (DGifGetImageDesc(m_gif) == GIF_ERROR) {
            fail_giflib();
            return 0;
        }
        // The graphic control extension applies to the image that follows it only.
        const GraphicsControlBlock control = std::exchange(m_control, GraphicsControlBlock{});
        // Both members are reset before the checks below, so the next image starts without a
        // control block unless the file gives it one.
        const bool has_control = std::exchange(m_has_control, false);
        const int frame_number = static_cast<int>(m_result.frames.size()) + 1;

        const GifImageDesc& image = m_gif->Image;
        // An image may be larger than the screen it is drawn on, so the screen test in open() does
        // not bound it. Its width sizes the line buffer.
        if (image.Width > m_options.max_side || image.Height > m_options.max_side) {
            fail("image " + std::to_string(frame_number) + " of " + size_text(image.Width, image.Height) +
                 " is larger than " + size_text(m_options.max_side, m_options.max_side));
            return 0;
        }
        // An image's own colour table takes precedence over the one shared by the file.
        const ColorMapObject* colours = image.ColorMap ? image.ColorMap : m_gif->SColorMap;
        if (!colours) {
            fail("image " + std::to_string(frame_number) + " has no colour table");
            return 0;
        }
        if (m_result.frames.size() >= m_options.max_frames) {
            fail("more than " + std::to_string(m_options.max_frames) + " frames");
            return 0;
        }
        // Dividing the limit avoids a product that could overflow. With the default limit of 2^27
        // and a screen of 1920x1080, the quotient is 64, so the 65th frame is refused. The divisor
        // is at least 1, because open() refuses empty screens.
        if ((m_result.frames.size() + 1) > m_options.max_total_pixels / screen_pixels()) {
            fail(std::to_string(frame_number) + " frames of " + size_text(m_result.width, m_result.height) +
                 " exceed the decode limit of " + std::to_string(m_options.max_total_pixels) + " pixels");
            return 0;
        }

        // The previous frame's disposal happens now, just before this frame is drawn.
        dispose_previous_frame();

        // The part of the image on the screen; parts outside it are decoded and dropped.
        ScreenRect rect;
        // On a screen 100 wide, an image at 90 of width 20 gives [90, 100), and one at 120 gives
        // [100, 100), which is empty.
        rect.x0 = std::min(image.Left, m_result.width);
        rect.y0 = std::min(image.Top, m_result.height);
        rect.x1 = std::min(image.Left + image.Width, m_result.width);
        rect.y1 = std::min(image.Top + image.Height, m_result.height);
        const Disposal disposal = has_control ? disposal_of(control.DisposalMode) : Disposal::Leave;
        // Has to come after the previous frame's disposal and before drawing: what is saved is the
        // screen this image is drawn onto. Saving also overwrites m_saved, which the disposal
        // above may still have needed.
        if (disposal == Disposal::Previous) save_rect(rect);

        const int transparent_index = has_control ? control.TransparentColor : NO_TRANSPARENT_COLOR;
        // False means that fail() has already run and emptied the screen, so no texture may be
        // made from it.
        if (!draw_image(image, *colours, transparent_index)) return 0;

        GifFrame frame;
        frame.texture = make_texture();
        frame.delay = has_control ? static_cast<float>(control.DelayTime) / 100.0f : 0.0f;
        m_result.frames.push_back(std::move(frame));

        // Only noted here, because the frame has to stay as drawn while it is shown. The next
        // image carries the disposal out, so the last frame's disposal is never applied.
        m_pending_disposal = disposal;
        m_pending_rect = rect;
        // The cost covers copying the whole screen as well as decoding the image: a 10x10 image on
        // a 100x100 screen costs 10,100.
        return screen_pixels() + static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height);
    }

    // Decodes the image's rows into the screen; transparent pixels and indices outside the colour
    // table leave the screen as it was.
    bool draw_image(const GifImageDesc& image, const ColorMapObject& colours, int transparent_index) {
        if (image.Width == 0 || image.Height == 0) return skip_image_data();
        m_line.resize(static_cast<std::size_t>(image.Width));
        const int passes = image.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const int start = image.Interlace ? pass_start[pass] : 0;
            const int step = image.Interlace ? pass_step[pass] : 1;
            for (int row = start; row < image.Height; row += step) {
                // Rows below the screen have to be decoded too: the compressed data is one stream,
                // and the next record starts after its end.
                if (DGifGetLine(m_gif, m_line.data(), image.Width) == GIF_ERROR) {
                    fail_giflib();
                    return false;
                }
                const int y = image.Top + row;
                if (y >= m_result.height) continue;
                Color32* out = m_screen.data() + static_cast<std::size_t>(y) * m_result.width;
                // For an image that starts right of the screen, x_end is not above image.Left and
                // the loop does not run.
                const int x_end = std::min(image.Left + image.Width, m_result.width);
                for (int x = image.Left; x < x_end; ++x) {
                    const int index = m_line[static_cast<std::size_t>(x - image.Left)];
                    // Without a transparent colour, transparent_index is -1, which no index
                    // equals.
                    if (index == transparent_index || index >= colours.ColorCount) continue;
                    const GifColorType& c = colours.Colors[index];
                    // Drawn pixels are fully opaque, so a screen pixel has either alpha 255 or
                    // alpha 0.
                    out[x] = Color32{c.Red, c.Green, c.Blue, 255};
                }
            }
        }
        return true;
    }

    // An image of no pixels still carries its (empty) data blocks.
    bool skip_image_data() {
        int code_size = 0;
        GifByteType* block = nullptr;
        // Walks the raw blocks without decompressing them, up to the null block at the end, which
        // leaves giflib at the next record.
        if (DGifGetCode(m_gif, &code_size, &block) == GIF_ERROR) {
            fail_giflib();
            return false;
        }
        while (block) {
            if (DGifGetCodeNext(m_gif, &block) == GIF_ERROR) {
                fail_giflib();
                return false;
            }
        }
        return true;
    }

    void dispose_previous_frame() {
        const ScreenRect rect = m_pending_rect;
        if (m_pending_disposal == Disposal::Leave || rect.empty()) return;
        const auto row_width = static_cast<std::size_t>(rect.x1 - rect.x0);
        for (int y = rect.y0; y < rect.y1; ++y) {
            Color32* row = m_screen.data() + static_cast<std::size_t>(y) * m_result.width + rect.x0;
            if (m_pending_disposal == Disposal::Background) {
                std::fill(row, row + row_width, transparent);
            } else {
                // The saved pixels are packed without gaps, so their rows are row_width apart,
                // while the screen's rows are a full screen width apart. Row rect.y0 of the screen
                // is row 0 here.
                const Color32* saved = m_saved.data() + static_cast<std::size_t>(y - rect.y0) * row_width;
                std::copy(saved, saved + row_width, row);
            }
        }
        m_pending_disposal = Disposal::Leave;
    }

    // Copies the rectangle row by row into m_saved, in the layout dispose_previous_frame() reads
    // back. read_image() stores the same rectangle as m_pending_rect, so both sides agree on the
    // size.
    void save_rect(const ScreenRect& rect) {
        m_saved.clear();
        if (rect.empty()) return;
        const auto row_width = static_cast<std::size_t>(rect.x1 - rect.x0);
        m_saved.reserve(row_width * static_cast<std::size_t>(rect.y1 - rect.y0));
        for (int y = rect.y0; y < rect.y1; ++y) {
            const Color32* row = m_screen.data() + static_cast<std::size_t>(y) * m_result.width + rect.x0;
            m_saved.insert(m_saved.end(), row, row + row_width);
        }
    }

    // The screen as a texture, whose rows run from the bottom.
    std::shared_ptr<engine::Texture2D> make_texture() const {
        const int width = m_result.width;
        const int height = m_result.height;
        auto texture =
            std::make_shared<engine::Texture2D>(width, height, engine::TextureFormat::RGBA32, engine::MipChain::None);
        texture->set_filter_mode(m_options.filter);
        texture->set_wrap_mode(m_options.wrap);
        std::span<Color32> pixels = texture->pixels();
        for (int y = 0; y < height; ++y) {
            const Color32* row = m_screen.data() + static_cast<std::size_t>(y) * width;
            // Turns the rows over: with a height of 3, screen row 0 goes to texture row 2. The
            // copy is separate from m_screen, so later images do not change frames already made.
            std::copy(row, row + width, pixels.data() + static_cast<std::size_t>(height - 1 - y) * width);
        }
        return texture;
    }

    Input m_input;
    GifDecodeOptions m_options;
    GifFileType* m_gif = nullptr;
    DecodedGif m_result;
    bool m_finished = false;

    std::vector<Color32> m_screen;  // the logical screen, top row first
    // One decoded row of colour indices, sized anew for each image and reused for its rows.
    std::vector<GifPixelType> m_line;
    GraphicsControlBlock m_control{};
    bool m_has_control = false;
    // What to do with m_pending_rect before the next image is drawn; Leave at the start, as there
    // is no frame to undo yet.
    Disposal m_pending_disposal = Disposal::Leave;
    ScreenRect m_pending_rect;
    std::vector<Color32> m_saved;  // m_pending_rect's pixels before a frame disposed to "previous"
};

}  // namespace

DecodedGif decode_gif(std::span<const std::uint8_t> bytes, const GifDecodeOptions& options) {
    GifDecoder decoder(bytes, options);
    return decoder.finish();
}

engine::Routine decode_gif_routine(std::vector<std::uint8_t> bytes, GifDecodeOptions options, DecodedGif& out) {
    // The decoder and the bytes it views both live in the routine's own state, so their addresses
    // hold across the waits. If the routine is destroyed while waiting, the decoder's destructor
    // closes the giflib handle.
    GifDecoder decoder(bytes, options);
    const std::size_t budget = std::max<std::size_t>(options.pixels_per_frame, 1);
    while (decoder.advance(budget)) co_await engine::next_frame();
    // Nothing is left to read by now; this closes the handle, writes the log line if asked, and
    // hands over the result.
    out = decoder.finish();
}

}  // namespace kit::gif
