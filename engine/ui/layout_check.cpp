/*
 * Finds crossing widgets and badly fitting texts, one canvas at a time. check_layout places each
 * screen canvas and gives it its own Walker, whose walk must run before report because it fills
 * the widget list that report reads. The list keeps drawing order, which both the clearing by
 * covers and the order of the findings rely on. Texts are measured with the caller's font at the
 * scale the placement gave them.
 */
#include "engine/ui/layout_check.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/screen_rect.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/toggle.h"

namespace engine {

namespace {

// Half a pixel either way is the same edge: rectangles that only touch do not overlap.
constexpr float kSlack = 0.5f;

// One recorded widget. A null text marks an image, toggle or slider, which takes part in overlaps
// only. The pointer is borrowed from the component, so the object must outlive the walker's use of
// it.
struct Widget {
    std::string path;
    Rect rect;
    const Text* text = nullptr;
    Vector2 scale{1, 1};
    bool scrolls = false;  // in a scroll view, whose content is meant to run past what shows
};

// Each side may stick out by up to kSlack and still count as inside, so a box 0.4 px wider than
// its panel is not reported as crossing it.
bool contains(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

// The shared area must exceed kSlack on both axes. Spans 0..100 and 99.6..200 share 0.4 px and do
// not cross; 0..100 and 50..150 share 50 and do, if the heights overlap too and neither rectangle
// holds the other.
bool crosses(const Rect& a, const Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > kSlack && h > kSlack && !contains(a, b) && !contains(b, a);
}

std::string round_px(float v) { return std::to_string(int(std::lround(v))); }

// Holds the widgets of a single canvas. The font is kept by reference and must outlive the walker;
// the canvas rectangle serves only to recognise covers.
class Walker {
public:
    Walker(FontFace& font, Rect canvas_rect) : m_font(font), m_canvas(canvas_rect) {}

    // The widgets of the canvas's tree in the order they are drawn, each cover clearing those
    // drawn before it.
    void walk(const GameObject& go, const ScreenPlacement& placement, const std::string& path) {
        if (!go.active_in_hierarchy()) return;
        for (const Canvas* canvas : go.get_components<Canvas>())
            if (!canvas->enabled()) return;
        const Rect rect = placement.rect();
        const bool visible_size = rect.width > kSlack && rect.height > kSlack;
        // The product already includes the groups above this object, so nothing has to be handed
        // down the recursion.
        const float group = CanvasGroup::group_alpha(go);
        for (const auto& component : go.components()) {
            const auto* graphic = dynamic_cast<const Graphic*>(component.get());
            // Colour and group alpha count together: 0.5 under a group of 0.005 gives 0.0025,
            // which is treated as not drawn.
            const bool drawn = graphic && graphic->enabled() && graphic->color().a * group > 0.004f;
            const bool state =
                (dynamic_cast<const Toggle*>(component.get()) || dynamic_cast<const Slider*>(component.get())) &&
                static_cast<const Behaviour*>(component.get())->enabled();
            if (!(drawn || state) || !visible_size) continue;
            const auto* text = dynamic_cast<const Text*>(component.get());
            // An empty text is passed over without ending the loop, so a later component can still
            // stand for the object.
            if (text && text->text().empty()) continue;
            // The clearing comes before the push, so the cover itself stays in the list and is
            // compared with what is drawn after it. A text never clears, however large its
            // rectangle.
            if (!text && contains(rect, m_canvas)) m_widgets.clear();  // a cover: what came before is under it
            m_widgets.push_back(
                {path, rect, text, placement.scale, go.get_component_in_parent<ScrollRect>() != nullptr});
            break;  // one widget per object: its graphics share its rectangle
        }
        // A child without a RectTransform is skipped together with everything below it. The canvas
        // object's own path is empty, so paths start at its children's names.
        for (const Transform* child : go.transform().children())
            if (const auto* child_rect = dynamic_cast<const RectTransform*>(child))
                walk(child->game_object(), place_element(placement, *child_rect),
                     path.empty() ? child->game_object().name() : path + "/" + child->game_object().name());
    }

    void report(const std::string& canvas, std::vector<LayoutFinding>& out) {
        // Starting j at i + 1 compares each pair once and makes the first path of a finding the
        // widget drawn earlier.
        for (std::size_t i = 0; i < m_widgets.size(); ++i)
            for (std::size_t j = i + 1; j < m_widgets.size(); ++j)
                if (crosses(m_widgets[i].rect, m_widgets[j].rect))
                    out.push_back({LayoutFinding::Kind::Overlap, canvas, m_widgets[i].path, m_widgets[j].path, ""});
        // Cut texts follow all overlaps of the same canvas.
        for (const Widget& w : m_widgets)
            if (w.text && !w.scrolls)
                if (std::string why = text_fit(w); !why.empty())
                    out.push_back({LayoutFinding::Kind::TextCut, canvas, w.path, "", why});
    }

private:
    // "" when every character of the text is shown inside its rectangle, else what is wrong.
    std::string text_fit(const Widget& w) {
        const Text& text = *w.text;
        const TextLayout layout = layout_text(m_font, text, w.rect, w.scale.y);
        std::size_t characters = 0;
        // With rich text on, any '<' counts as a tag. The character count is then not compared
        // with the glyphs, since tag characters would inflate it, and only the edges are checked.
        const bool tags = text.rich_text() && text.text().find('<') != std::string::npos;
        for (char32_t c : decode_utf8(text.text()))
            if (c != U' ' && c != U'\n' && c != U'\t' && c != U'\r' && c != U'\u3000') ++characters;
        std::size_t shown = 0;
        shown = layout.glyphs.size();
        // Ten counted characters with eight glyphs give "cut: 2 of 10 characters not shown". This
        // returns before the edge checks, so a text gets one reason at most.
        if (!tags && shown < characters)
            return "cut: " + std::to_string(characters - shown) + " of " + std::to_string(characters) +
                   " characters not shown";
        const float right = w.rect.x + w.rect.width, top = w.rect.y + w.rect.height;
        // Each value keeps the largest excess over its side and starts at 0, so glyphs inside the
        // rectangle add nothing. With y pointing up, the lower edge of a glyph is its baseline
        // plus the descender, and the upper edge its baseline plus the ascender.
        float past_right = 0, past_left = 0, below = 0, above = 0;
        for (const LaidGlyph& g : layout.glyphs) {
            const Glyph& glyph = m_font.glyph(g.index, g.pixel_size, g.style);
            const FontMetrics m = m_font.metrics(g.pixel_size);
            past_right = std::max(past_right, g.x + glyph.advance - right);
            past_left = std::max(past_left, w.rect.x - g.x);
            below = std::max(below, w.rect.y - (g.baseline + m.descender));
            above = std::max(above, (g.baseline + m.ascender) - top);
        }
        // A glyph's advance and the face's ascender reach a little past the drawn ink.
        const float tolerance = 2 + 0.15f * float(text.font_size()) * w.scale.y;
        // At font size 20 and scale 1 the tolerance is 5 px: an excess of 6 is reported, one of 4
        // is not. The first side over the limit wins, in the order right, left, below, above.
        if (past_right > tolerance) return "runs " + round_px(past_right) + " px past the right";
        if (past_left > tolerance) return "runs " + round_px(past_left) + " px past the left";
        if (below > tolerance) return "runs " + round_px(below) + " px below";
        if (above > tolerance) return "runs " + round_px(above) + " px above";
        return {};
    }

    FontFace& m_font;
    Rect m_canvas;
    std::vector<Widget> m_widgets;
};

}  // namespace

// The detail is printed only for a cut text and the second path only for an overlap; report leaves
// the unused one empty.
std::string LayoutFinding::describe() const {
    if (kind == Kind::Overlap) return "overlap " + canvas + ": " + first + " / " + second;
    return "text " + canvas + ": " + first + " " + detail;
}

std::vector<LayoutFinding> check_layout(World& world, FontFace& font, Vector2 screen) {
    // One dimension of zero or less replaces both, so {1280, 0} means the world's whole screen
    // size, not a width of 1280.
    if (screen.x <= 0 || screen.y <= 0) {
        const Screen& s = world.screen();
        screen = {float(s.width()), float(s.height())};
    }
    std::vector<LayoutFinding> out;
    for (const Canvas* canvas : screen_canvases(world)) {
        const std::optional<ScreenPlacement> placement = place_canvas(*canvas, screen);
        if (!placement) continue;
        // A new walker for each canvas means widgets of different canvases are never compared, and
        // a cover clears nothing outside its own canvas.
        Walker walker(font, placement->rect());
        walker.walk(canvas->game_object(), *placement, "");
        walker.report(canvas->game_object().name(), out);
    }
    return out;
}

}  // namespace engine
