/*
 * Answers which widgets lie under a screen point and where a finger would press a given widget.
 * hits_at walks the canvases topmost first, lets collect gather each one's catching objects in
 * drawing order, then reads that list backwards. aim_at picks a point on the widget and passes it
 * to hits_at to learn what is met there. No state is kept between calls, so a result reflects the
 * hierarchy at the time of the call.
 */
#include "engine/ui/hit_test.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/screen_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace engine {

namespace {

bool contains(Rect r, Vector2 p) { return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height; }

// Whether the object has a drawn part that catches a finger: a raycast-target graphic, or a toggle
// or slider, which the renderer draws without graphics of their own.
bool catches(const GameObject& go) {
    for (const auto& component : go.components()) {
        if (const auto* graphic = dynamic_cast<const Graphic*>(component.get())) {
            if (graphic->enabled() && graphic->raycast_target()) return true;
        } else if (dynamic_cast<const Toggle*>(component.get()) || dynamic_cast<const Slider*>(component.get())) {
            // The cast above proved a Toggle or Slider, so viewing the component as a Behaviour is
            // sound here.
            if (static_cast<const Behaviour*>(component.get())->enabled()) return true;
        }
    }
    return false;
}

// The objects of one canvas that catch a finger, in the order they are drawn, with their
// rectangles: the walk of the renderer, a parent before its children.
void collect(GameObject& go, const ScreenPlacement& placement, Canvas& root, std::vector<UiHit>& out) {
    if (!go.active_in_hierarchy()) return;
    for (const Canvas* canvas : go.get_components<Canvas>())
        if (!canvas->enabled()) return;
    // A group that refuses presses drops only this object, not the walk: a child may carry a group
    // that ignores its parent groups and still catch.
    if (catches(go) && CanvasGroup::groups_allow_presses(go)) out.push_back({&go, &root, placement.rect()});
    for (Transform* child : go.transform().children())
        if (const auto* child_rect = dynamic_cast<const RectTransform*>(child))
            collect(child->game_object(), place_element(placement, *child_rect), root, out);
}

Vector2 world_screen(World& world) { return {float(world.screen().width()), float(world.screen().height())}; }

// Climbs from the candidate to the root, so a caption inside a button counts as the button.
bool is_self_or_below(const GameObject& candidate, const GameObject& widget) {
    for (const Transform* t = &candidate.transform(); t; t = t->parent())
        if (&t->game_object() == &widget) return true;
    return false;
}

}  // namespace

std::vector<UiHit> hits_at(World& world, Vector2 point) { return hits_at(world, point, world_screen(world)); }

std::vector<UiHit> hits_at(World& world, Vector2 point, Vector2 screen_size) {
    std::vector<UiHit> hits;
    // The edge rule of contains applies here too: on a 1920 wide screen x = 1919.5 passes and x =
    // 1920 gives no hits.
    if (!contains({0, 0, screen_size.x, screen_size.y}, point)) return hits;
    const std::vector<Canvas*> canvases = screen_canvases(world);
    std::vector<UiHit> drawn;
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        const std::optional<ScreenPlacement> placement = place_canvas(**canvas, screen_size);
        if (!placement) continue;
        drawn.clear();
        collect((*canvas)->game_object(), *placement, **canvas, drawn);
        for (auto hit = drawn.rbegin(); hit != drawn.rend(); ++hit)
            if (contains(hit->rect, point)) hits.push_back(*hit);
    }
    return hits;
}

FingerAim aim_at(World& world, const GameObject& widget) {
    FingerAim aim;
    const RectTransform* rect = widget.rect_transform();
    if (!rect) return aim;
    const Vector2 screen = world_screen(world);
    const std::optional<ScreenPlacement> placement = screen_placement(*rect, screen);
    if (!placement) return aim;
    const Rect r = placement->rect();
    const float left = std::max(r.x, 0.0f), right = std::min(r.x + r.width, screen.x);
    const float bottom = std::max(r.y, 0.0f), top = std::min(r.y + r.height, screen.y);
    // The negated tests also reject a NaN edge, for which a plain left >= right would be false.
    if (!(left < right) || !(bottom < top)) return aim;
    aim.on_screen = true;
    // The clipped centre stays on the screen: x = -200 with width 300 leaves 0..100 and gives 50,
    // while the full centre would be -50.
    aim.point = {(left + right) / 2, (bottom + top) / 2};
    const std::vector<UiHit> hits = hits_at(world, aim.point, screen);
    if (hits.empty()) return aim;
    // hits_at returns the topmost first, so the front hit alone decides whether the widget is
    // covered.
    aim.topmost = hits.front();
    if (!is_self_or_below(*hits.front().object, widget)) aim.cover = hits.front().object;
    return aim;
}

}  // namespace engine
