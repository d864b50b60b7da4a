/*
 * Paints a world's screen-space canvases into a pixel raster on the CPU and saves the result as a
 * PNG. render sizes the raster and gives the canvases, bottom first, to a Painter, which walks
 * each object tree parent before child and blends as it goes, so whatever is drawn later covers
 * what came before. Pictures take their colours from a Sampler and partly filled radial images ask
 * a RadialFill how much of each pixel to keep. render_png encodes the raster, and write_png puts
 * the bytes on disk. The renderer owns the font face and reuses it from shot to shot.
 */
#include "engine/ui/screenshot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/media/sprite.h"
#include "engine/media/texture.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/screen_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/toggle.h"

namespace engine {

namespace {

// Clamps before scaling, so a colour outside 0..1 saturates instead of wrapping round in the byte.
// 0.5 gives 128.
std::uint8_t to_byte(float v) { return std::uint8_t(std::lround(clamp01(v) * 255)); }

// A colour with its alpha multiplied by `alpha` (the canvas groups', an effect's).
Color32 to_color32(Color c, float alpha = 1) {
    return {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a * alpha)};
}

// Multiplies two bytes as fractions of 255, rounding to nearest: 128 and 128 give 64. 255 is
// neutral, so a white tint leaves a texel unchanged.
std::uint8_t mul(std::uint8_t a, std::uint8_t b) { return std::uint8_t((int(a) * int(b) + 127) / 255); }
Color32 mul(Color32 a, Color32 b) { return {mul(a.r, b.r), mul(a.g, b.g), mul(a.b, b.b), mul(a.a, b.a)}; }

Rect offset(Rect r, Vector2 by) { return {r.x + by.x, r.y + by.y, r.width, r.height}; }

// Reads a region of a texture at continuous texel coordinates (0 at the region's left or bottom
// edge), nearest or bilinear, clamped to the region or repeating over it.
class Sampler {
public:
    enum class Edge { Clamp, Repeat };

    // Cuts the region down to whole texels inside the texture, so texel() needs no bounds check of
    // its own. A region at x 30, 10 wide, in a 32-texel texture keeps 2 columns. The size is at
    // least 1, which also keeps the remainder in Repeat mode off zero. The texture itself must
    // have at least one pixel each way.
    Sampler(const Texture2D& texture, Rect region, Edge edge)
        : m_texture(texture), m_edge(edge), m_bilinear(texture.filter_mode() != FilterMode::Point) {
        m_x0 = std::clamp(int(std::floor(region.x)), 0, texture.width() - 1);
        m_y0 = std::clamp(int(std::floor(region.y)), 0, texture.height() - 1);
        m_w = std::clamp(int(std::lround(region.width)), 1, texture.width() - m_x0);
        m_h = std::clamp(int(std::lround(region.height)), 1, texture.height() - m_y0);
    }

    int width() const { return m_w; }
    int height() const { return m_h; }

    Color32 at(float tx, float ty) const {
        // floor and not a plain cast, which would round -0.3 up to texel 0; repeating needs -1
        // there to wrap to the far edge.
        if (!m_bilinear) return texel(int(std::floor(tx)), int(std::floor(ty)));
        // Texel centres lie at half coordinates, so the half is taken off first. At tx 2.5 all the
        // weight falls on texel 2; at 3.0 texels 2 and 3 share it evenly.
        const float fx = tx - 0.5f, fy = ty - 0.5f;
        const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
        // Weights in 256ths. Rounding can give a full 256, which simply selects the next texel.
        const int wx = int(std::lround((fx - float(ix)) * 256)), wy = int(std::lround((fy - float(iy)) * 256));
        const Color32 a = texel(ix, iy), b = texel(ix + 1, iy), c = texel(ix, iy + 1), d = texel(ix + 1, iy + 1);
        auto mix = [&](std::uint8_t p, std::uint8_t q, std::uint8_t r, std::uint8_t s) {
            const int low = int(p) * (256 - wx) + int(q) * wx;
            const int high = int(r) * (256 - wx) + int(s) * wx;
            // The two weights together scale by 65536, so adding 32768 before the shift rounds to
            // nearest. The largest sum, 255 * 65536 + 32768, fits in an int.
            return std::uint8_t((low * (256 - wy) + high * wy + 32768) >> 16);
        };
        return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b), mix(a.a, b.a, c.a, d.a)};
    }

private:
    Color32 texel(int x, int y) const {
        if (m_edge == Edge::Repeat) {
            // The remainder of a negative number is negative in C++, hence the second step: for
            // width 4, x -1 gives -1, then 3.
            x = ((x % m_w) + m_w) % m_w;
            y = ((y % m_h) + m_h) % m_h;
        } else {
            x = std::clamp(x, 0, m_w - 1);
            y = std::clamp(y, 0, m_h - 1);
        }
        // x and y count from the region's corner, so the region's offset is added here to index
        // the whole texture's rows.
        return m_texture.pixels()[std::size_t(m_y0 + y) * std::size_t(m_texture.width()) + std::size_t(m_x0 + x)];
    }

    // Held by reference: the texture must outlive the sampler.
    const Texture2D& m_texture;
    Edge m_edge;
    bool m_bilinear;
    int m_x0 = 0, m_y0 = 0, m_w = 1, m_h = 1;
};

// Whether a point of the image (u, v in 0..1 across its rectangle) is inside a radial fill.
class RadialFill {
public:
    // Reduces the fill to a centre, a start direction, a turning sense and an angle limit, which
    // is all contains() looks at. Angles are taken in the image's 0..1 space, not in pixels, so a
    // 45 degree edge from a corner runs along the diagonal whatever the image's proportions.
    RadialFill(FillMethod method, int origin, bool clockwise, float amount) {
        // Keeps the table lookups below in range for any integer: 5 becomes 1 and -1 becomes 3.
        origin &= 3;
        // Directions in order round the clock face, clockwise from up.
        static constexpr Vector2 up{0, 1}, right{1, 0}, down{0, -1}, left{-1, 0};
        if (method == FillMethod::Radial90) {
            // Origins: bottom-left, top-left, top-right, bottom-right corner.
            static constexpr Vector2 corners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static constexpr Vector2 cw[] = {up, right, down, left}, ccw[] = {right, down, left, up};
            m_centre = corners[origin];
            // The start is the side of the image the sweep leaves from. From the bottom-left
            // corner a clockwise fill starts up and turns right, and a counter-clockwise one
            // starts right and turns up, so both sweep the image's inside.
            m_start = clockwise ? cw[origin] : ccw[origin];
            m_span = 0.5f * std::numbers::pi_v<float>;
        } else if (method == FillMethod::Radial180) {
            // Origins: bottom, left, top, right edge; each half is measured as a unit square.
            static constexpr Vector2 centres[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static constexpr Vector2 cw[] = {left, up, right, down}, ccw[] = {right, down, left, up};
            m_centre = centres[origin];
            m_start = clockwise ? cw[origin] : ccw[origin];
            // From the bottom edge each half is 0.5 wide and 1 high, so u counts double. A
            // clockwise fill of 0.25 then turns 45 degrees from the left and its edge meets the
            // top-left corner.
            m_stretch = origin % 2 == 0 ? Vector2{2, 1} : Vector2{1, 2};
            m_span = std::numbers::pi_v<float>;
        } else {
            // Origins: bottom, right, top, left.
            static constexpr Vector2 starts[] = {down, right, up, left};
            m_centre = {0.5f, 0.5f};
            m_start = starts[origin];
            m_span = 2 * std::numbers::pi_v<float>;
        }
        // atan2 grows counter-clockwise with y up, so a clockwise fill flips the sign.
        m_sign = clockwise ? -1.0f : 1.0f;
        m_limit = amount * m_span;
    }

    // Of 16 points spread over pixel (x, y) of an image at `rect`, how many the fill keeps. Away
    // from the centre, where the pixel is narrow beside both the filled and the empty wedge, an edge
    // of the fill that crosses the pixel separates its corners, so corners that agree decide alone.
    int coverage(Rect rect, int x, int y) const {
        auto point = [&](float px, float py) {
            return Vector2{(px - rect.x) / rect.width, (py - rect.y) / rect.height};
        };
        const Vector2 middle = point(float(x) + 0.5f, float(y) + 0.5f);
        const float dx = (middle.x - m_centre.x) * m_stretch.x, dy = (middle.y - m_centre.y) * m_stretch.y;
        const float radius = std::sqrt(dx * dx + dy * dy);
        // The longer side of one pixel in the stretched units that the radius is measured in.
        const float pixel = std::max(m_stretch.x / rect.width, m_stretch.y / rect.height);
        // 1.5 pixels over the radius bounds the angle the pixel spans, as its diagonal is about
        // 1.41. In a 100x100 image filled to a quarter of a full turn, at radius 0.4, that is
        // 0.0375 against a wedge of 1.57, so the corners are tried. Very thin wedges, which could
        // slip between corners, go straight to the samples.
        if (radius > 2 * pixel && 1.5f * pixel / radius < std::min(m_limit, m_span - m_limit)) {
            int corners = 0;
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) {
                    const Vector2 c = point(float(x + i), float(y + j));
                    corners += contains(c.x, c.y) ? 1 : 0;
                }
            if (corners == 0) return 0;
            if (corners == 4) return 16;
        }
        // Mixed corners or a doubtful pixel: test a 4 by 4 grid at the centres of its cells,
        // 0.125, 0.375, 0.625 and 0.875 along each side.
        int inside = 0;
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) {
                const Vector2 p = point(float(x) + (float(i) + 0.5f) / 4, float(y) + (float(j) + 0.5f) / 4);
                if (contains(p.x, p.y)) ++inside;
            }
        return inside;
    }

    // Takes the signed angle from the start direction by cross and dot product. For a clockwise
    // fill from up, a point straight to the right gives atan2(-1, 0), a negative quarter turn,
    // which the sign makes positive; a quarter fill of the full circle just includes it.
    bool contains(float u, float v) const {
        const float x = (u - m_centre.x) * m_stretch.x, y = (v - m_centre.y) * m_stretch.y;
        // The centre has no direction, so it belongs to any fill that is not empty.
        if (x == 0 && y == 0) return m_limit > 0;
        // The angle from the start direction, turning the way the fill turns.
        float angle = m_sign * std::atan2(m_start.x * y - m_start.y * x, m_start.x * x + m_start.y * y);
        // A point just behind the start becomes almost a full turn, and so falls outside a partial
        // fill.
        if (angle < 0) angle += 2 * std::numbers::pi_v<float>;
        // The small margin keeps points lying on the edge from dropping out through rounding.
        return angle <= m_limit + 1e-5f;
    }

private:
    Vector2 m_centre;
    Vector2 m_start;
    Vector2 m_stretch{1, 1};
    float m_sign = -1;
    float m_span = 0;
    float m_limit = 0;
};

// How much of pixel `p` the span [lo, hi) covers, 0 to 255.
int cover(int p, float lo, float hi) {
    // The overlap's length, negative when the span misses the pixel, hence the clamp. The span
    // [2.25, 5) covers 0.75 of pixel 2, which gives 191.
    const float c = std::min(hi, float(p + 1)) - std::max(lo, float(p));
    return int(std::lround(std::clamp(c, 0.0f, 1.0f) * 255));
}

// Draws one screen: the widgets of the canvases, in order. The canvases are laid out on `screen`
// and drawn on the raster, which may be smaller: every placement is scaled by the raster's size
// over the screen's.
class Painter {
public:
    Painter(Raster& raster, FontFace& font, Vector2 screen) : m_raster(raster), m_font(font), m_screen(screen) {}

    void draw_canvas(const Canvas& canvas) {
        if (std::optional<ScreenPlacement> placement = place_canvas(canvas, m_screen)) {
            const float fx = float(m_raster.width()) / m_screen.x, fy = float(m_raster.height()) / m_screen.y;
            if (fx != 1 || fy != 1) {
                // Only origin and scale change; the size stays in canvas units, so children are
                // laid out the same at any raster size. A 1920x1080 screen on a 960x540 raster
                // halves a canvas scale of 2 to 1.
                placement->origin = {placement->origin.x * fx, placement->origin.y * fy};
                placement->scale = {placement->scale.x * fx, placement->scale.y * fy};
            }
            draw_object(canvas.game_object(), *placement);
        }
    }

private:
    // Draws the object's own graphics, then its toggle and slider marks, then its children inside
    // its placement. Returning early drops the whole subtree, because the children are reached
    // only through this call.
    void draw_object(const GameObject& go, const ScreenPlacement& placement) {
        if (!go.active_in_hierarchy()) return;
        for (const Canvas* canvas : go.get_components<Canvas>())
            if (!canvas->enabled()) return;  // a disabled canvas hides its whole tree
        const Rect rect = placement.rect();
        // Below zero means not asked yet; 0 is a real answer and could not serve as the mark.
        float group_alpha = -1;  // found on the first graphic that needs it
        auto alpha = [&] {
            if (group_alpha < 0) group_alpha = CanvasGroup::group_alpha(go);
            return group_alpha;
        };
        // The outlines found here apply to each image, raw image and text on the object, but not
        // to the toggle and slider marks.
        const std::vector<Outline*> outlines = go.get_components<Outline>();
        for (const auto& component : go.components()) {
            const auto* graphic = dynamic_cast<const Graphic*>(component.get());
            if (!graphic || !graphic->enabled()) continue;
            if (const auto* image = dynamic_cast<const Image*>(graphic)) {
                with_outlines(outlines, *graphic, alpha(), placement.scale, [&](Vector2 shift, Color32 tint) {
                    paint_image(*image, offset(rect, shift), placement.scale, tint);
                });
            } else if (const auto* raw = dynamic_cast<const RawImage*>(graphic)) {
                with_outlines(outlines, *graphic, alpha(), placement.scale,
                              [&](Vector2 shift, Color32 tint) { paint_raw_image(*raw, offset(rect, shift), tint); });
            } else if (const auto* text = dynamic_cast<const Text*>(graphic)) {
                paint_text(*text, rect, placement.scale, outlines, alpha());
            }
        }
        // A second pass, so that these marks land over the object's graphics whatever the order of
        // its components.
        for (const auto& component : go.components()) {
            if (const auto* toggle = dynamic_cast<const Toggle*>(component.get()); toggle && toggle->enabled())
                paint_toggle(*toggle, rect, alpha());
            else if (const auto* slider = dynamic_cast<const Slider*>(component.get()); slider && slider->enabled())
                paint_slider(*slider, rect, alpha());
        }
        // A child with a plain transform has no rectangle to pass on, so it and everything below
        // it are left out, as in screen_placement.
        for (const Transform* child : go.transform().children())
            if (const auto* child_rect = dynamic_cast<const RectTransform*>(child))
                draw_object(child->game_object(), place_element(placement, *child_rect));
    }

    // Runs `paint` once for each copy an enabled outline adds (its four diagonal shifts, in its
    // colour) and then for the graphic itself, in its colour.
    template <typename Paint>
    void with_outlines(const std::vector<Outline*>& outlines, const Graphic& graphic, float group_alpha, Vector2 scale,
                       Paint paint) {
        for (const Outline* outline : outlines) {
            if (!outline->enabled()) continue;
            const Color32 tint = outline_colour(*outline, graphic, group_alpha);
            for (Vector2 shift : outline_shifts(*outline, scale)) paint(shift, tint);
        }
        paint({0, 0}, to_color32(graphic.color(), group_alpha));
    }

    // The alphas multiply: effect 0.5, group 0.5 and graphic 0.8 give 0.2, or 51 as a byte.
    // Without use_graphic_alpha the outline keeps its strength when the graphic fades.
    static Color32 outline_colour(const Outline& outline, const Graphic& graphic, float group_alpha) {
        return to_color32(outline.effect_color(),
                          group_alpha * (outline.use_graphic_alpha() ? graphic.color().a : 1.0f));
    }

    // Scales the distance to raster pixels. Its sign makes no difference, as both signs of x and y
    // are used: (1, -1) at scale 2 gives the four corners at 2 pixels each way.
    static std::array<Vector2, 4> outline_shifts(const Outline& outline, Vector2 scale) {
        const float x = outline.effect_distance().x * scale.x, y = outline.effect_distance().y * scale.y;
        return {Vector2{x, y}, Vector2{x, -y}, Vector2{-x, y}, Vector2{-x, -y}};
    }

    // ---- images -------------------------------------------------------------------------------

    void paint_image(const Image& image, Rect rect, Vector2 scale, Color32 tint) {
        // Written as negated tests so that NaN is turned away too; the sizes are divisors further
        // down.
        if (tint.a == 0 || !(rect.width > 0) || !(rect.height > 0)) return;
        const Sprite* sprite = image.sprite().get();
        if (sprite && (!sprite->texture() || !(sprite->rect().width > 0) || !(sprite->rect().height > 0)))
            sprite = nullptr;  // a sprite made without a picture shows as the colour alone
        const ImageType type = image.type();
        if (sprite && image.preserve_aspect() && (type == ImageType::Simple || type == ImageType::Filled))
            rect = fit_aspect(rect, sprite->rect().width / sprite->rect().height);

        // The part of the rectangle a horizontal or vertical fill leaves, and the radial fill test.
        Rect shown = rect;
        std::optional<RadialFill> radial;
        if (type == ImageType::Filled) {
            const float amount = image.fill_amount();
            if (amount <= 0) return;
            const int origin = image.fill_origin();
            switch (image.fill_method()) {
                case FillMethod::Horizontal:
                    // Only `shown` shrinks. The picture is still measured across the full `rect`,
                    // so a fill of 0.5 crops it to half and does not squeeze it.
                    shown.width = rect.width * amount;
                    // An odd origin keeps the far end: 200 wide at x 10 with amount 0.25 leaves 50
                    // pixels from x 160.
                    if (origin % 2 == 1) shown.x = rect.x + rect.width - shown.width;
                    break;
                case FillMethod::Vertical:
                    shown.height = rect.height * amount;
                    if (origin % 2 == 1) shown.y = rect.y + rect.height - shown.height;
                    break;
                default:
                    // A full radial fill needs no angle test and is drawn like a plain image.
                    if (amount < 1) radial.emplace(image.fill_method(), origin, image.fill_clockwise(), amount);
                    break;
            }
        }

        if (!sprite && !radial) {
            m_raster.fill_rect(shown, tint);
            return;
        }
        std::optional<Sampler> sampler;
        // Unless the image is tiled, one tile is the whole rectangle, so the sprite is stretched
        // over it once.
        float tile_w = rect.width, tile_h = rect.height;
        if (sprite) {
            sampler.emplace(*sprite->texture(), sprite->rect(),
                            type == ImageType::Tiled ? Sampler::Edge::Repeat : Sampler::Edge::Clamp);
            if (type == ImageType::Tiled) {
                // A tile is the sprite at its own size: its pixels over its pixels per unit, in
                // canvas units of 100 pixels per unit.
                const float units = 100.0f / sprite->pixels_per_unit();
                // A sprite 64 pixels wide at 50 pixels per unit and scale 2 makes tiles of 256
                // raster pixels. The floor of one pixel keeps the division by the tile size off
                // zero.
                tile_w = std::max(sprite->rect().width * units * std::abs(scale.x), 1.0f);
                tile_h = std::max(sprite->rect().height * units * std::abs(scale.y), 1.0f);
            }
        }
        for_each_pixel(shown, [&](int x, int y, int coverage) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            // Scales the edge coverage by the sixteenths kept: 255 with 8 of 16 points gives 128.
            if (radial) coverage = (coverage * radial->coverage(rect, x, y) + 8) / 16;
            if (coverage == 0) return Color32{0, 0, 0, 0};
            Color32 colour = tint;
            if (sampler) {
                // u passes 1 after each tile and the repeating sampler wraps it. With tiles 128
                // wide, a point 192 from the left has u 1.5, the middle of the second copy.
                const float u = (px - rect.x) / tile_w, v = (py - rect.y) / tile_h;
                colour = mul(sampler->at(u * float(sampler->width()), v * float(sampler->height())), tint);
            }
            // Partial coverage goes into the alpha alone, which softens the edges without
            // darkening the colour.
            colour.a = std::uint8_t((int(colour.a) * coverage + 127) / 255);
            return colour;
        });
    }

    // Returns the largest rectangle of the given width over height that fits, centred. For aspect
    // 1, 200x100 becomes 100x100 moved right by 50; for aspect 2, 100x200 becomes 100x50 moved up
    // by 75.
    static Rect fit_aspect(Rect rect, float aspect) {
        if (!(aspect > 0)) return rect;
        if (rect.width / rect.height > aspect) {
            const float w = rect.height * aspect;
            return {rect.x + (rect.width - w) / 2, rect.y, w, rect.height};
        }
        const float h = rect.width / aspect;
        return {rect.x, rect.y + (rect.height - h) / 2, rect.width, h};
    }

    void paint_raw_image(const RawImage& raw, Rect rect, Color32 tint) {
        if (tint.a == 0 || !(rect.width > 0) || !(rect.height > 0)) return;
        const Texture2D* texture = raw.texture().get();
        if (!texture) {
            m_raster.fill_rect(rect, tint);
            return;
        }
        const Sampler sampler(*texture, {0, 0, float(texture->width()), float(texture->height())},
                              texture->wrap_mode() == WrapMode::Repeat ? Sampler::Edge::Repeat : Sampler::Edge::Clamp);
        const Rect uv = raw.uv_rect();
        for_each_pixel(rect, [&](int x, int y, int coverage) {
            // The uv rectangle may reach past 0..1: a width of 2 shows two copies of a repeating
            // texture, while a clamped one stretches its edge texels. A negative width mirrors the
            // picture.
            const float u = uv.x + (float(x) + 0.5f - rect.x) / rect.width * uv.width;
            const float v = uv.y + (float(y) + 0.5f - rect.y) / rect.height * uv.height;
            Color32 colour = mul(sampler.at(u * float(texture->width()), v * float(texture->height())), tint);
            colour.a = std::uint8_t((int(colour.a) * coverage + 127) / 255);
            return colour;
        });
    }

    // Calls `shade(x, y, edge_coverage)` for each pixel of the raster that `rect` touches and
    // paints the colour it returns over it.
    template <typename Shade>
    void for_each_pixel(Rect rect, Shade shade) {
        // Clipping to the raster first bounds the loops, however large the rectangle is.
        const float x0 = std::max(rect.x, 0.0f), x1 = std::min(rect.x + rect.width, float(m_raster.width()));
        const float y0 = std::max(rect.y, 0.0f), y1 = std::min(rect.y + rect.height, float(m_raster.height()));
        if (!(x0 < x1) || !(y0 < y1)) return;
        const int first_x = int(std::floor(x0)), last_x = int(std::ceil(x1)) - 1;
        // The right and top ends are exclusive: x1 of 5.0 ends at pixel 4, and 5.2 at pixel 5.
        const int first_y = int(std::floor(y0)), last_y = int(std::ceil(y1)) - 1;
        for (int y = first_y; y <= last_y; ++y) {
            const int cy = cover(y, y0, y1);
            for (int x = first_x; x <= last_x; ++x) {
                // Only the outer columns can be partly covered, so inner ones take the row's value
                // as it is. Where both directions cover half, 128 and 128 give 64.
                const int c = (x == first_x || x == last_x) ? (cover(x, x0, x1) * cy + 127) / 255 : cy;
                m_raster.blend(x, y, shade(x, y, c));
            }
        }
    }

    // ---- texts --------------------------------------------------------------------------------

    void paint_text(const Text& text, Rect rect, Vector2 scale, const std::vector<Outline*>& outlines,
                    float group_alpha) {
        if (text.text().empty()) return;
        const TextLayout layout = layout_text(m_font, text, rect, std::abs(scale.y));
        if (layout.glyphs.empty()) return;
        // All outline copies go down before the first glyph proper, so one letter's outline does
        // not cover its neighbour. The layout is made once and shifted for each copy.
        for (const Outline* outline : outlines) {
            if (!outline->enabled()) continue;
            const Color32 tint = outline_colour(*outline, text, group_alpha);
            for (Vector2 shift : outline_shifts(*outline, scale))
                for (const LaidGlyph& g : layout.glyphs) paint_glyph(g, shift, tint);
        }
        for (const LaidGlyph& g : layout.glyphs) {
            Color32 colour = g.colour;
            // The layout already gave each glyph its own colour, so only the group's alpha is
            // applied here.
            colour.a = to_byte(float(colour.a) / 255.0f * group_alpha);
            paint_glyph(g, {0, 0}, colour);
        }
    }

    void paint_glyph(const LaidGlyph& laid, Vector2 shift, Color32 colour) {
        if (colour.a == 0) return;
        const Glyph& glyph = m_font.glyph(laid.index, laid.pixel_size, laid.style);
        // Glyph bitmaps are placed on whole pixels and not resampled. Position and shift are
        // rounded together, so an outline shift of 0.3 on a glyph at x 10 disappears.
        const int left = int(std::lround(laid.x + shift.x)) + glyph.left;
        const int top = int(std::lround(laid.baseline + shift.y)) + glyph.top;  // the row above the top row
        for (int row = 0; row < glyph.height; ++row) {
            // Bitmap rows run downwards while y runs up: with top 20, row 0 lands on y 19.
            const int y = top - 1 - row;
            if (y < 0 || y >= m_raster.height()) continue;
            const std::uint8_t* coverage = glyph.coverage.data() + std::size_t(row) * std::size_t(glyph.width);
            for (int col = 0; col < glyph.width; ++col)
                if (coverage[col]) m_raster.blend(left + col, y, colour, coverage[col]);
        }
    }

    // ---- toggles and sliders ------------------------------------------------------------------

    static constexpr Color32 kFrame{60, 60, 60, 255};
    static constexpr Color32 kFace{235, 235, 235, 255};
    static constexpr Color32 kFill{80, 170, 90, 255};

    static Color32 faded(Color32 c, float alpha) { return {c.r, c.g, c.b, to_byte(float(c.a) / 255.0f * alpha)}; }

    // Paints nested squares, each over the last: frame, face, then the mark when on. A 100x20
    // rectangle gives a 16x16 box at (2, 2), a frame 1.6 thick and an 8x8 mark.
    void paint_toggle(const Toggle& toggle, Rect rect, float alpha) {
        const float side = std::min(rect.width, rect.height);
        if (!(side > 0) || alpha <= 0) return;
        // A square box at the left edge, centred vertically, a tenth of its side in from the edges.
        const float inset = side * 0.1f;
        const Rect box{rect.x + inset, rect.y + (rect.height - side) / 2 + inset, side - 2 * inset, side - 2 * inset};
        // At least one pixel, so the frame does not fade away on a small toggle.
        const float frame = std::max(1.0f, side * 0.08f);
        m_raster.fill_rect(box, faded(kFrame, alpha));
        m_raster.fill_rect({box.x + frame, box.y + frame, box.width - 2 * frame, box.height - 2 * frame},
                           faded(kFace, alpha));
        if (toggle.is_on()) {
            const float mark = box.width * 0.25f;
            m_raster.fill_rect({box.x + mark, box.y + mark, box.width - 2 * mark, box.height - 2 * mark},
                               faded(kFrame, alpha));
        }
    }

    void paint_slider(const Slider& slider, Rect rect, float alpha) {
        if (!(rect.width > 0) || !(rect.height > 0) || alpha <= 0) return;
        // The track is the middle half of the height; the fill grows from the left.
        const Rect track{rect.x, rect.y + rect.height * 0.25f, rect.width, rect.height * 0.5f};
        const float value = clamp01(slider.normalized_value());
        m_raster.fill_rect(track, faded(kFrame, alpha));
        m_raster.fill_rect({track.x, track.y, track.width * value, track.height}, faded(kFill, alpha));
        // A slider that takes no input is drawn without a handle, as a plain bar.
        if (slider.is_interactable()) {
            // In a 200x20 rectangle the handle is 5 wide and 16 high; at value 0.5 it spans 97.5
            // to 102.5. It is centred on the fill's end, so at 0 and 1 half of it hangs outside
            // the rectangle.
            const float w = std::max(2.0f, std::min(track.height * 0.5f, rect.width * 0.1f));
            const float h = rect.height * 0.8f;
            m_raster.fill_rect({track.x + track.width * value - w / 2, rect.y + (rect.height - h) / 2, w, h},
                               faded(kFace, alpha));
        }
    }

    // The raster and font are borrowed from render and must outlive the painter. m_screen is the
    // size used for layout, not the raster's.
    Raster& m_raster;
    FontFace& m_font;
    Vector2 m_screen;
};

}  // namespace

ScreenRenderer::ScreenRenderer(const std::filesystem::path& font_file)
    : m_font(std::make_unique<FontFace>(font_file.empty() ? FontFace::find_cjk_font() : font_file)) {}

// Defined where FontFace is a complete type, which deleting it through a unique_ptr requires.
ScreenRenderer::~ScreenRenderer() = default;

Raster ScreenRenderer::render(World& world, const ShotOptions& options) {
    const int width = options.width > 0 ? options.width : world.screen().width();
    const int height = options.height > 0 ? options.height : world.screen().height();
    // The negated test also refuses NaN, which would otherwise pass through the clamp below.
    if (!(options.scale > 0) || !std::isfinite(options.scale))
        throw std::invalid_argument("a screenshot's scale must be a positive number");
    // Checked before anything is allocated; a side of at least 1 also keeps the painter's division
    // by the screen size valid.
    if (width < 1 || height < 1 || width > Raster::max_side || height > Raster::max_side)
        throw std::invalid_argument("a screen of " + std::to_string(width) + "x" + std::to_string(height) +
                                    " pixels: each side must be from 1 to " + std::to_string(Raster::max_side));
    // Works and clamps in double, since converting an out-of-range value to int is undefined. 1920
    // at 0.5 gives 960, and a side that rounds to 0 becomes 1.
    const auto scaled = [&options](int side) {
        if (options.scale == 1) return side;
        // Past the largest side the raster refuses it.
        return int(std::clamp(std::round(double(side) * options.scale), 1.0, double(Raster::max_side) + 1));
    };
    Raster raster(scaled(width), scaled(height), options.background);

    // Gets the unscaled size, so a canvas scaler picks the same factor whatever options.scale is.
    Painter painter(raster, *m_font, {float(width), float(height)});
    for (const Canvas* canvas : screen_canvases(world)) painter.draw_canvas(*canvas);
    return raster;
}

std::vector<std::uint8_t> ScreenRenderer::render_png(World& world, const ShotOptions& options) {
    return render(world, options).encode_png(options.png);
}

// Writes to a neighbouring file, shot.png.part for shot.png, and renames it at the end, so a
// failed write leaves an earlier screenshot as it was. Every failure is thrown.
void ScreenRenderer::write_png(World& world, const std::filesystem::path& file, const ShotOptions& options) {
    const std::vector<std::uint8_t> png = render_png(world, options);
    // An empty result means the encoder failed; stopping here leaves the disk untouched.
    if (png.empty()) throw std::runtime_error("cannot encode the screenshot " + file.string());
    std::filesystem::path part = file;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        // Closing flushes the buffer, so the one test below catches a failed open, write or flush.
        out.close();
        if (!out) {
            // An error from the clean-up is dropped so that the caller hears of the write failure.
            std::error_code ignored;
            std::filesystem::remove(part, ignored);
            throw std::runtime_error("cannot write the screenshot " + file.string());
        }
    }
    std::error_code ec;
    // The stream is closed by now, and the part file sits in the target's directory, so the rename
    // does not have to cross file systems.
    std::filesystem::rename(part, file, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(part, ignored);
        throw std::runtime_error("cannot write the screenshot " + file.string() + ": " + ec.message());
    }
}

// Keeps one renderer with the default font for the life of the program, so the font is looked up
// and loaded once. If its construction throws, the pointer stays null and the next call tries
// again. The renderer is shared without a lock, so calls must not overlap.
void write_screenshot(World& world, const std::filesystem::path& file, const ShotOptions& options) {
    static std::unique_ptr<ScreenRenderer> renderer;
    if (!renderer) renderer = std::make_unique<ScreenRenderer>();
    renderer->write_png(world, file, options);
}

}  // namespace engine
