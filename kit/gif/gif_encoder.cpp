/*
 * Writes an animated GIF into a byte vector, storing for each frame only the rectangle that
 * differs from the frame before. A new frame is compared with the previous pixels, reduced to a
 * colour table and indices, and held back as pending, because identical frames after it only
 * lengthen its delay. The next differing frame, or finish(), writes the pending one through
 * giflib, whose output callback appends to the vector. Frames are added in display order, and
 * finish() comes last and once. Failures are thrown as exceptions.
 */
#include "kit/gif/gif_encoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace kit::gif {

namespace {

GifFileType* file_of(void* p) { return static_cast<GifFileType*>(p); }

// giflib's write callback. The user data is the address of the encoder's byte vector, so that
// vector has to stay in place while the handle is open.
int append(GifFileType* gif, const GifByteType* data, int length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    bytes->insert(bytes->end(), data, data + length);
    return length;
}

// Turns a giflib status into an exception; `what` names the part of the file being written.
void check(int status, GifFileType* gif, const char* what) {
    if (status == GIF_OK) return;
    const char* why = GifErrorString(gif ? gif->Error : 0);
    throw std::runtime_error(std::string("GIF encoder: ") + what + " failed: " + (why ? why : "unknown error"));
}

// Packs a colour as 0x00RRGGBB, so (255, 128, 0) becomes 0xFF8000. Alpha is dropped and the top
// byte stays 0, so no real colour can equal kUnchanged.
std::uint32_t key_of(engine::Color32 c) { return std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b; }
engine::Color32 colour_of(std::uint32_t k) {
    return {std::uint8_t(k >> 16), std::uint8_t(k >> 8), std::uint8_t(k), 255};
}

// The colour table of a rectangle and each pixel's index in it.
// A pixel of a stored rectangle that the picture on show has already: written transparent.
constexpr std::uint32_t kUnchanged = 0xFF000000u;

struct Indexed {
    std::vector<engine::Color32> palette;
    int transparent = -1;               // the index of unchanged pixels, or -1
    std::vector<GifPixelType> indices;  // top row first, as the file stores them
};

// Uses the colours exactly when they fit the table and reduces them otherwise. Either way the
// index map ends up with an entry for every key present, which the lookup at the end relies on.
Indexed index_colours(const std::vector<std::uint32_t>& keys) {
    Indexed out;
    std::map<std::uint32_t, std::size_t> counts;  // ordered: the table does not depend on hashing
    // Flat drawings repeat a colour along a row: runs are counted once.
    for (std::size_t i = 0; i < keys.size();) {
        std::size_t j = i + 1;
        while (j < keys.size() && keys[j] == keys[i]) ++j;
        if (keys[i] != kUnchanged) counts[keys[i]] += j - i;
        i = j;
    }
    const bool any_unchanged = std::find(keys.begin(), keys.end(), kUnchanged) != keys.end();
    // Indices are one byte, so a table holds 256 entries. One is set aside when unchanged pixels
    // need a transparent index.
    const std::size_t room = any_unchanged ? 255 : 256;
    std::unordered_map<std::uint32_t, GifPixelType> index;
    if (counts.size() <= room) {
        for (const auto& [k, n] : counts) {
            index.emplace(k, GifPixelType(out.palette.size()));
            out.palette.push_back(colour_of(k));
        }
    } else {
        // Median cut: the box of colours with the widest channel is split at its weighted median
        // along that channel until there are 256; each box's colour is its weighted mean.
        struct Entry {
            engine::Color32 c;
            std::size_t n;
        };
        // One entry per distinct colour with its pixel count. Boxes are ranges of this vector, so
        // splitting one only reorders entries inside its own range.
        std::vector<Entry> entries;
        for (const auto& [k, n] : counts) entries.push_back({colour_of(k), n});
        struct Box {
            std::size_t begin, end;
        };
        const auto channel = [](const engine::Color32& c, int ch) { return ch == 0 ? c.r : ch == 1 ? c.g : c.b; };
        // Returns the largest spread of a channel in the box and names that channel. On a tie the
        // earlier one stays, in the order red, green, blue. Starting at -1 makes sure `which` is
        // set even when the spread is 0.
        const auto widest = [&](const Box& b, int& which) {
            int best = -1;
            for (int ch = 0; ch < 3; ++ch) {
                int lo = 255, hi = 0;
                for (std::size_t i = b.begin; i < b.end; ++i) {
                    lo = std::min<int>(lo, channel(entries[i].c, ch));
                    hi = std::max<int>(hi, channel(entries[i].c, ch));
                }
                if (hi - lo > best) {
                    best = hi - lo;
                    which = ch;
                }
            }
            return best;
        };
        std::vector<Box> boxes{{0, entries.size()}};
        while (boxes.size() < room) {
            std::size_t pick = boxes.size();
            int pick_range = 0, pick_channel = 0;
            for (std::size_t b = 0; b < boxes.size(); ++b) {
                // A box of one colour cannot be split. Colours are distinct, so a box of two or
                // more has a spread of at least 1 and can be picked.
                if (boxes[b].end - boxes[b].begin < 2) continue;
                int ch = 0;
                const int range = widest(boxes[b], ch);
                if (range > pick_range) {
                    pick = b;
                    pick_range = range;
                    pick_channel = ch;
                }
            }
            if (pick == boxes.size()) break;
            Box& box = boxes[pick];
            const auto first = entries.begin() + std::ptrdiff_t(box.begin),
                       last = entries.begin() + std::ptrdiff_t(box.end);
            // The sort is stable so that colours equal in this channel keep their order and the
            // same input gives the same table.
            std::stable_sort(first, last, [&](const Entry& a, const Entry& b) {
                return channel(a.c, pick_channel) < channel(b.c, pick_channel);
            });
            std::size_t total = 0, half = 0;
            for (auto it = first; it != last; ++it) total += it->n;
            std::size_t cut = box.begin + 1;
            // Finds the first place where the lower part holds at least half of the pixels. Counts
            // 5, 1, 1, 1 split after the first entry, since 5 * 2 >= 8. Counts 1, 1, 1, 5 split
            // before the last, because the loop stops early enough to leave the upper part one
            // entry.
            for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
                half += entries[i].n;
                cut = i + 1;
                if (half * 2 >= total) break;
            }
            // The upper half is copied out before box.end changes. push_back may move the boxes,
            // so `box` is not used after it.
            const Box upper{cut, box.end};
            box.end = cut;
            boxes.push_back(upper);
        }
        for (const Box& b : boxes) {
            // Each sum is weighted by pixel count, and adding n / 2 rounds to the nearest value:
            // 10 three times and 20 once give (50 + 2) / 4 = 13.
            std::uint64_t r = 0, g = 0, bl = 0, n = 0;
            for (std::size_t i = b.begin; i < b.end; ++i) {
                r += std::uint64_t(entries[i].c.r) * entries[i].n;
                g += std::uint64_t(entries[i].c.g) * entries[i].n;
                bl += std::uint64_t(entries[i].c.b) * entries[i].n;
                n += entries[i].n;
            }
            const GifPixelType at = GifPixelType(out.palette.size());
            out.palette.push_back(
                {std::uint8_t((r + n / 2) / n), std::uint8_t((g + n / 2) / n), std::uint8_t((bl + n / 2) / n), 255});
            for (std::size_t i = b.begin; i < b.end; ++i) index.emplace(key_of(entries[i].c), at);
        }
    }
    if (any_unchanged) {
        // The transparent entry goes last, at index 255 at most, as the palette was limited to 255
        // colours. Its black is only a filler, since viewers do not draw that index.
        out.transparent = int(out.palette.size());
        index.emplace(kUnchanged, GifPixelType(out.transparent));
        out.palette.push_back({0, 0, 0, 255});
    }
    GifPixelType last = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The map is asked once per run of equal keys; the other pixels of the run reuse the last
        // index.
        if (i == 0 || keys[i] != keys[i - 1]) last = index.at(keys[i]);
        out.indices.push_back(last);
    }
    return out;
}

}  // namespace

// A frame that is ready except for its final delay, which may still grow while identical frames
// arrive.
struct GifEncoder::Pending {
    int left = 0, top = 0, width = 0, height = 0;  // in the file's space: top row 0
    Indexed image;
    int delay = 0;
};

GifEncoder::GifEncoder(int width, int height, GifEncodeOptions options)
    : m_width(width), m_height(height), m_options(options) {
    // The format stores each side in 16 bits.
    if (width < 1 || height < 1 || width > 65535 || height > 65535)
        throw std::invalid_argument("GIF encoder: a side must be from 1 to 65535, got " + std::to_string(width) +
                                    " x " + std::to_string(height));
    int error = 0;
    GifFileType* gif = EGifOpen(&m_bytes, append, &error);
    if (!gif) throw std::runtime_error(std::string("GIF encoder: cannot start a file: ") + GifErrorString(error));
    m_gif = gif;
    // Extensions belong to GIF89a. The version has to be set before the screen descriptor, because
    // giflib writes the signature together with it.
    EGifSetGifVersion(gif, true);
    // No shared colour table is written; each image brings its own, so frames can be reduced
    // independently.
    check(EGifPutScreenDesc(gif, width, height, 8, 0, nullptr), gif, "the screen descriptor");
    // A negative count writes no loop extension, which makes the animation play once; 0 is written
    // and means for ever.
    if (m_options.loop_count >= 0) {
        const int loops = std::min(m_options.loop_count, 65535);
        check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), gif, "the loop extension");
        check(EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0"), gif, "the loop extension");
        // The sub-block id 1, then the count with its low byte first: 300 is written as 44, 1.
        const unsigned char data[3] = {1, static_cast<unsigned char>(loops & 0xFF),
                                       static_cast<unsigned char>(loops >> 8)};
        check(EGifPutExtensionBlock(gif, 3, data), gif, "the loop extension");
        check(EGifPutExtensionTrailer(gif), gif, "the loop extension");
    }
}

GifEncoder::~GifEncoder() {
    // Reached with an open handle only when finish() did not get as far as closing it; finish()
    // clears the pointer first.
    if (m_gif) EGifCloseFile(file_of(m_gif), nullptr);
}

// Takes a full screen of pixels, bottom row first, and a delay in hundredths of a second. The
// arguments are checked before any state changes, so a refused frame leaves the encoder as it was.
void GifEncoder::add_frame(std::span<const engine::Color32> pixels, int delay) {
    if (m_finished) throw std::logic_error("GIF encoder: a frame after the file was finished");
    if (pixels.size() != std::size_t(m_width) * std::size_t(m_height))
        throw std::invalid_argument("GIF encoder: a frame of " + std::to_string(pixels.size()) +
                                    " pixels on a screen of " + std::to_string(m_width) + " x " +
                                    std::to_string(m_height));
    delay = std::max(delay, 1);
    // Alpha takes no part in the comparison, just as it takes no part in the keys.
    const auto same = [](engine::Color32 a, engine::Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    // The rectangle of changed pixels, in raster rows (bottom row 0).
    int x0 = 0, y0 = 0, x1 = m_width - 1, y1 = m_height - 1;
    if (!m_previous.empty()) {
        // Starts with an inside-out rectangle that the first changed pixel makes valid. If x1 is
        // still -1 after the scan, nothing changed. The very first frame skips this and covers the
        // whole screen.
        x0 = m_width;
        y0 = m_height;
        x1 = -1;
        y1 = -1;
        for (int y = 0; y < m_height; ++y) {
            const std::size_t row = std::size_t(y) * std::size_t(m_width);
            for (int x = 0; x < m_width; ++x) {
                if (same(pixels[row + std::size_t(x)], m_previous[row + std::size_t(x)])) continue;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
        if (x1 < 0) {
            // Unchanged: the picture on show stays longer (a GIF delay holds at most 65535).
            if (m_pending && m_pending->delay + delay <= 65535) {
                m_pending->delay += delay;
                return;
            }
            // The longer delay no longer fits, for example 65530 + 10, so a new frame is needed
            // although nothing changed. An image needs at least one pixel; this one is a single
            // transparent pixel.
            x0 = x1 = 0;
            y0 = y1 = 0;
        }
    }
    // The old frame's delay is final now, so it is written before the new one takes its place.
    flush_pending();
    auto next = std::make_unique<Pending>();
    next->left = x0;
    next->width = x1 - x0 + 1;
    next->height = y1 - y0 + 1;
    // Changes from bottom-up to top-down rows: with a height of 100 and the highest changed row at
    // 79, the image starts at row 20 of the file.
    next->top = m_height - 1 - y1;
    next->delay = delay;
    std::vector<std::uint32_t> keys;
    keys.reserve(std::size_t(next->width) * std::size_t(next->height));
    for (int y = y1; y >= y0; --y)
        for (int x = x0; x <= x1; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(m_width) + std::size_t(x);
            // The rectangle also encloses pixels that did not change. Writing them as one
            // transparent key saves table entries and gives longer runs to compress.
            keys.push_back(!m_previous.empty() && same(pixels[i], m_previous[i]) ? kUnchanged : key_of(pixels[i]));
        }
    next->image = index_colours(keys);
    m_pending = std::move(next);
    // Keeps the pixels as given, not as reduced to the table, so the next comparison is between
    // source frames. It also marks that a frame exists, which finish() looks at.
    m_previous.assign(pixels.begin(), pixels.end());
}

void GifEncoder::flush_pending() {
    if (!m_pending) return;
    GifFileType* gif = file_of(m_gif);
    const Pending& p = *m_pending;
    GraphicsControlBlock gcb{};
    // The picture has to stay on the screen, because the next frame stores only its changes and
    // lets the rest show through.
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = p.delay;
    gcb.TransparentColor = p.image.transparent < 0 ? NO_TRANSPARENT_COLOR : p.image.transparent;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&gcb, extension);
    check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension), gif, "a frame's delay");
    // A GIF colour table has a power of two of entries, from 2 to 256: 5 colours give a table of
    // 8, and the 3 spare entries are black.
    int size = 2;
    while (size < int(p.image.palette.size())) size *= 2;
    std::vector<GifColorType> colours(std::size_t(size), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < p.image.palette.size(); ++i)
        colours[i] = GifColorType{p.image.palette[i].r, p.image.palette[i].g, p.image.palette[i].b};
    ColorMapObject* map = GifMakeMapObject(size, colours.data());
    if (!map) throw std::runtime_error("GIF encoder: out of memory for a colour table");
    const int status = EGifPutImageDesc(gif, p.left, p.top, p.width, p.height, false, map);
    // giflib makes its own copy of the map, so it can be freed here. Doing so before the status
    // check keeps it from leaking when check() throws.
    GifFreeMapObject(map);
    check(status, gif, "an image descriptor");
    std::vector<GifPixelType> line(std::size_t(p.width));
    for (int row = 0; row < p.height; ++row) {
        std::memcpy(line.data(), p.image.indices.data() + std::size_t(row) * std::size_t(p.width), line.size());
        check(EGifPutLine(gif, line.data(), p.width), gif, "an image line");
    }
    // `p` refers to the pending frame, so the frame is released only after its last row is
    // written.
    m_pending.reset();
}

std::vector<std::uint8_t> GifEncoder::finish() {
    if (m_finished) throw std::logic_error("GIF encoder: the file was finished already");
    // m_previous is empty only when no frame was added. A single frame of default pixels is added
    // then, so the file holds an image.
    if (m_previous.empty()) add_frame(std::vector<engine::Color32>(std::size_t(m_width) * std::size_t(m_height)), 1);
    flush_pending();
    m_finished = true;
    GifFileType* gif = file_of(m_gif);
    // Cleared before closing, so the destructor does not close the handle a second time, even when
    // the lines below throw.
    m_gif = nullptr;
    int error = 0;
    if (EGifCloseFile(gif, &error) != GIF_OK)
        throw std::runtime_error(std::string("GIF encoder: cannot end the file: ") + GifErrorString(error));
    // Closing writes the terminator through append(), so the bytes are complete, and may be moved
    // away, only after it.
    return std::move(m_bytes);
}

}  // namespace kit::gif
