/*
 * Locates the CJK font file and turns glyph indices into coverage bitmaps with FreeType. A glyph
 * request becomes a key of index, size and style; on a cache miss the face is set to that size,
 * the outline is loaded, thickened or slanted if the style needs it, then rasterised and kept. The
 * face, its current size and the cache are shared by these steps and changed without a lock, so
 * callers must not request glyphs from one face on several threads at once.
 */
#include "engine/media/font.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <unordered_map>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_OUTLINE_H
#include FT_SYSTEM_H

namespace engine {

namespace {

constexpr const char* kCjkFamily = "WenQuanYi Micro Hei";
constexpr const char* kCjkPackage = "fonts-wqy-microhei";
constexpr const char* kCjkDebianPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// FreeType's allocator, for a library made without FT_Init_FreeType (which would also read
// FREETYPE_PROPERTIES from the environment and so let it change how glyphs look).
void* ft_alloc(FT_Memory, long size) { return std::malloc(std::size_t(size)); }
void ft_free(FT_Memory, void* block) { std::free(block); }
void* ft_realloc(FT_Memory, long, long new_size, void* block) { return std::realloc(block, std::size_t(new_size)); }
// Static, because a FreeType library keeps the pointer to this record and frees through it until
// the library is done.
FT_MemoryRec_ g_ft_memory{nullptr, ft_alloc, ft_free, ft_realloc};

// FT_Error_String gives null when FreeType was built without error texts; the number is reported
// then.
std::string ft_error_text(FT_Error error) {
    const char* text = FT_Error_String(error);
    return text ? text : "FreeType error " + std::to_string(error);
}

// What fc-match picks for the family: "family\nfile". The command is fixed text, no input reaches it.
std::string run_fc_match() {
    // If fc-match is not installed the shell still opens a pipe, but nothing arrives on it, so the
    // result is empty and the caller finds no newline.
    FILE* pipe = ::popen("fc-match -f '%{family}\\n%{file}' 'WenQuanYi Micro Hei' 2>/dev/null", "r");
    if (!pipe) return {};
    std::string out;
    char buffer[512];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

}  // namespace

std::filesystem::path FontFace::find_cjk_font() {
    std::error_code ec;
    // The error_code overload returns false instead of throwing, so an unreadable path falls
    // through to fontconfig.
    if (std::filesystem::is_regular_file(kCjkDebianPath, ec)) return kCjkDebianPath;
    const std::string answer = run_fc_match();
    const std::size_t newline = answer.find('\n');
    if (newline != std::string::npos) {
        // The family list reads "WenQuanYi Micro Hei,文泉驛微米黑,..."; fc-match names another
        // family when this one is missing.
        const std::string families = answer.substr(0, newline);
        const std::filesystem::path file = answer.substr(newline + 1);
        // With no comma, find() gives npos and the whole list is compared. The file check rejects
        // an answer whose file is gone.
        if (families.substr(0, families.find(',')) == kCjkFamily && std::filesystem::is_regular_file(file, ec))
            return file;
    }
    throw std::runtime_error(std::string("screenshots need the font ") + kCjkFamily + ", which is not installed: " +
                             "install the Debian package " + kCjkPackage + " (scripts/install-deps does)");
}

struct FontFace::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::string family;
    // In 1/64 pixel. No request is below 1, so -1 makes the first set_size() reach FreeType.
    FT_F26Dot6 current_size = -1;
    // Entries are never erased and a rehash does not move map nodes, which keeps the references
    // given out by glyph() valid.
    std::unordered_map<std::uint64_t, Glyph> glyphs;

    ~Impl() {
        // The face goes first: FT_Done_Library also destroys the faces it still owns. The null
        // checks cover a constructor that threw halfway.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_Library(library);
    }

    void set_size(FT_F26Dot6 size) {
        if (size == current_size) return;
        // At 72 dpi a point is a pixel, so 16 pixels is passed as 1024. On failure current_size
        // keeps its old value.
        if (FT_Error error = FT_Set_Char_Size(face, 0, size, 72, 72))
            throw std::runtime_error("font size " + std::to_string(size / 64.0) + ": " + ft_error_text(error));
        current_size = size;
    }

    Glyph render(std::uint32_t index, FT_F26Dot6 size, GlyphStyle style) {
        set_size(size);
        Glyph glyph;
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return glyph;  // drawn as nothing
        FT_GlyphSlot slot = face->glyph;
        // The linear advance is 16.16 fixed point and is not rounded to whole pixels: 688128 /
        // 65536 gives 10.5.
        float advance = float(slot->linearHoriAdvance) / 65536.0f;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            const bool bold = style == GlyphStyle::Bold || style == GlyphStyle::BoldAndItalic;
            const bool italic = style == GlyphStyle::Italic || style == GlyphStyle::BoldAndItalic;
            if (bold && !(face->style_flags & FT_STYLE_FLAG_BOLD)) {
                // A twenty-fourth of the size, the weight step a bold face usually takes.
                const FT_Pos strength = size / 24;
                // At 48 pixels the size is 3072, so the strength is 128, or 2 pixels, and the
                // advance grows by the same 2 pixels.
                FT_Outline_Embolden(&slot->outline, strength);
                advance += float(strength) / 64.0f;
            }
            if (italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC)) {
                // A slant of about 12 degrees: x grows by 0.21 of the height above the baseline.
                FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
                FT_Outline_Transform(&slot->outline, &shear);
            }
        }
        // Set before rasterising, so a space, which has no bitmap, still moves the pen.
        glyph.advance = advance;
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) return glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) return glyph;
        glyph.width = int(bitmap.width);
        glyph.height = int(bitmap.rows);
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.coverage.resize(std::size_t(glyph.width) * std::size_t(glyph.height));
        // Rows are copied one by one because the pitch may be wider than the bitmap, while
        // coverage has no padding.
        for (int row = 0; row < glyph.height; ++row) {
            const unsigned char* src = bitmap.pitch >= 0
                                           ? bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch
                                           : bitmap.buffer + std::ptrdiff_t(glyph.height - 1 - row) * -bitmap.pitch;
            std::copy(src, src + glyph.width, glyph.coverage.begin() + std::ptrdiff_t(row) * glyph.width);
        }
        return glyph;
    }
};

FontFace::FontFace(const std::filesystem::path& file, int face_index) : m_impl(std::make_unique<Impl>()) {
    if (FT_Error error = FT_New_Library(&g_ft_memory, &m_impl->library))
        throw std::runtime_error("FreeType could not start: " + ft_error_text(error));
    // FT_New_Library registers no font drivers or rasterisers; without this call no font could be
    // opened.
    FT_Add_Default_Modules(m_impl->library);
    if (FT_Error error = FT_New_Face(m_impl->library, file.c_str(), face_index, &m_impl->face)) {
        m_impl->face = nullptr;
        throw std::runtime_error("cannot open the font " + file.string() + ": " + ft_error_text(error));
    }
    // A face with only embedded bitmaps is refused, since render() loads glyphs with bitmaps
    // switched off.
    if (!FT_IS_SCALABLE(m_impl->face))
        throw std::runtime_error("the font " + file.string() + " has no outlines to scale");
    m_impl->family = m_impl->face->family_name ? m_impl->face->family_name : "";
}

FontFace::~FontFace() = default;

const std::string& FontFace::family_name() const { return m_impl->family; }

FontMetrics FontFace::metrics(float pixel_size) const {
    const FT_Face face = m_impl->face;
    // Capped like glyph(), so line spacing and glyphs stay in scale. With 2048 units per em at 32
    // pixels, an ascender of 1920 gives 30.
    const float per_unit = std::min(pixel_size, max_pixel_size) / float(face->units_per_EM);
    return {float(face->ascender) * per_unit, float(face->descender) * per_unit, float(face->height) * per_unit};
}

std::uint32_t FontFace::glyph_index(char32_t code_point) const {
    return FT_Get_Char_Index(m_impl->face, FT_ULong(code_point));
}

const Glyph& FontFace::glyph(std::uint32_t index, float pixel_size, GlyphStyle style) {
    // Rounds to the nearest 1/64 pixel, so 12.3 becomes 787; zero or a negative size becomes 1.
    const FT_F26Dot6 size = std::max<FT_F26Dot6>(1, std::lround(std::min(pixel_size, max_pixel_size) * 64));
    // The style takes the low 2 bits; the size is at most 65536, so shifted by 2 it stays below
    // the index at bit 32 and distinct requests never share a key.
    const std::uint64_t key = (std::uint64_t(index) << 32) | (std::uint64_t(size) << 2) | std::uint64_t(style);
    auto it = m_impl->glyphs.find(key);
    // A glyph that failed to load is cached too, as an empty one; if set_size() throws, nothing is
    // stored.
    if (it == m_impl->glyphs.end()) it = m_impl->glyphs.emplace(key, m_impl->render(index, size, style)).first;
    return it->second;
}

}  // namespace engine
