/*
 * Turns canvases and rect transforms into pixel placements, working from the top down.
 * place_canvas gives the first placement and place_element derives a child's from its parent's;
 * screen_placement climbs from one element to its topmost canvas, then repeats that step back down
 * the chain. screen_canvases supplies the stacking order.
 */
#include "engine/ui/screen_rect.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"

namespace engine {

Rect ScreenPlacement::rect() const {
    float x = origin.x, y = origin.y, w = size.x * scale.x, h = size.y * scale.y;
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    return {x, y, w, h};
}

std::optional<ScreenPlacement> place_canvas(const Canvas& canvas, Vector2 screen_size) {
    if (canvas.render_mode() == RenderMode::WorldSpace) return std::nullopt;
    const CanvasScaler* scaler = canvas.game_object().get_component<CanvasScaler>();
    const float factor = scaler ? scaler->scale_factor(screen_size) : 1.0f;
    // The factor divides the screen size below, so zero and infinity stop here, and NaN too, since
    // it fails factor > 0. With factor 2 a 1920x1080 screen becomes 960x540 units at scale 2.
    if (!(factor > 0) || !std::isfinite(factor)) return std::nullopt;
    return ScreenPlacement{{0, 0}, {screen_size.x / factor, screen_size.y / factor}, {factor, factor}};
}

ScreenPlacement place_element(const ScreenPlacement& parent, const RectTransform& element) {
    const Rect local = element.rect_in({0, 0, parent.size.x, parent.size.y});
    const Vector2 pivot{local.x + local.width * element.pivot().x, local.y + local.height * element.pivot().y};
    const Vector3 s = element.local_scale();
    // The lower-left corner after the element's own scale about its pivot, in the parent's units.
    const Vector2 corner{pivot.x + (local.x - pivot.x) * s.x, pivot.y + (local.y - pivot.y) * s.y};
    // The size stays unscaled because children are laid out in it. With a parent at (100, 0),
    // scale 2, and a 50x20 child at (10, 10), centre pivot, own scale 2, the corner is (-15, 0),
    // the origin (70, 0) and the scale 4.
    return {{parent.origin.x + corner.x * parent.scale.x, parent.origin.y + corner.y * parent.scale.y},
            {local.width, local.height},
            {parent.scale.x * s.x, parent.scale.y * s.y}};
}

std::optional<ScreenPlacement> screen_placement(const RectTransform& element, Vector2 screen_size) {
    // The chain from the element up to the topmost canvas above it.
    std::vector<const Transform*> chain;
    const Canvas* root = nullptr;
    std::size_t root_depth = 0;
    for (const Transform* t = &element; t; t = t->parent()) {
        chain.push_back(t);
        if (const Canvas* canvas = t->game_object().get_component<Canvas>()) {
            // The walk goes on after a match, so a canvas found higher up replaces this one.
            root = canvas;
            root_depth = chain.size() - 1;
        }
    }
    if (!root) return std::nullopt;
    std::optional<ScreenPlacement> placement = place_canvas(*root, screen_size);
    // Starts just below the canvas and ends at chain[0], the element itself. If the element holds
    // the root canvas, the body does not run.
    for (std::size_t i = root_depth; placement && i-- > 0;) {
        const auto* rect = dynamic_cast<const RectTransform*>(chain[i]);
        if (!rect) return std::nullopt;
        placement = place_element(*placement, *rect);
    }
    return placement;
}

std::vector<Canvas*> screen_canvases(World& world) {
    // The world lists objects by creation, so a stable sort keeps that order within a tie.
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : world.find_objects_of_type<Canvas>())
        if (canvas->is_active_and_enabled() && canvas->is_root_canvas() &&
            canvas->render_mode() != RenderMode::WorldSpace)
            canvases.push_back(canvas);
    auto overlay = [](const Canvas* c) { return c->render_mode() == RenderMode::ScreenSpaceOverlay; };
    std::stable_sort(canvases.begin(), canvases.end(), [&](const Canvas* a, const Canvas* b) {
        // Camera order 10 still lies under overlay order 0.
        if (overlay(a) != overlay(b)) return overlay(b);
        return a->sorting_order() < b->sorting_order();
    });
    return canvases;
}

}  // namespace engine
