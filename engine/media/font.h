#pragma once
// A font face for drawing text: glyph outlines of a TrueType or OpenType file rendered by FreeType
// into 8-bit coverage bitmaps at any pixel size, with bold and italic synthesized (the outline
// emboldened, sheared) for a face that lacks them. Rendering is deterministic: hinting is off,
// embedded bitmaps are not used and FreeType's environment-driven properties are never read, so a
// glyph's bitmap depends only on the font file, the size and the style. Rendered glyphs are kept
// for the life of the face. Limit: one face; no shaping or kerning, which Chinese and plain Latin
// text do not need and scripts with joined letters would.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class GlyphStyle { Normal, Bold, Italic, BoldAndItalic };

// One rendered glyph. The pen sits on the baseline; y grows upwards.
struct Glyph {
    int width = 0;
    int height = 0;
    int left = 0;                        // pixels from the pen to the bitmap's left column
    int top = 0;                         // pixels from the baseline up to the bitmap's top row
    float advance = 0;                   // pixels from this pen position to the next
    std::vector<std::uint8_t> coverage;  // width × height, top row first
};

// Vertical measures of the face at a pixel size, in pixels: the ascender above the baseline, the
// descender below it (negative), and the distance from one baseline to the next.
struct FontMetrics {
    float ascender = 0;
    float descender = 0;
    float line_height = 0;
};

class FontFace {
public:
    // Largest pixel size a glyph is rendered at; larger requests are drawn at this size.
    static constexpr float max_pixel_size = 1024;

    // The CJK font of the screenshots, WenQuanYi Micro Hei, looked for at its Debian path and then
    // through fontconfig (fc-match). Throws std::runtime_error naming the package to install when
    // it is not there (fc-match's fallback to another family is not accepted: shots would differ).
    static std::filesystem::path find_cjk_font();

    // Opens face `face_index` of the file; std::runtime_error when it is not a readable font.
    explicit FontFace(const std::filesystem::path& file, int face_index = 0);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& family_name() const;
    FontMetrics metrics(float pixel_size) const;
    // The face's glyph for a code point; 0 (the face's missing-glyph box) when it has none.
    std::uint32_t glyph_index(char32_t code_point) const;
    // The glyph rendered at `pixel_size` (rounded to 1/64 pixel) in `style`. The reference stays
    // valid as long as the face.
    const Glyph& glyph(std::uint32_t index, float pixel_size, GlyphStyle style);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
