#pragma once
// Where user-interface elements land on the screen. A screen-space root canvas covers the whole
// screen and measures it in canvas units: screen pixels over its scaler's factor. Each element
// below it takes the rectangle its rect transform gives it inside its parent's rectangle
// (RectTransform::rect_in), and its local scale then grows it, and everything under it, about its
// pivot. Placements are in screen pixels, x right and y up from the bottom-left corner, the order
// of texture pixels. The canvases on the screen stack in one order, which the screenshots draw in
// and presses are hit-tested in (engine/ui/hit_test.h). Limit: rotation is not applied, so
// elements stay axis-aligned; a world-space canvas has no place on the screen headless; a nested
// canvas is laid out like any element and takes no sorting order of its own.

#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace engine {

class Canvas;
class World;

// An element's place on the screen: the lower-left corner of its rectangle, the rectangle's size
// in the element's own units and the screen pixels per unit (every scale above it multiplied).
struct ScreenPlacement {
    Vector2 origin;
    Vector2 size;
    Vector2 scale{1, 1};

    // The covered rectangle in screen pixels, with a positive width and height even where a
    // negative scale or size mirrors it.
    Rect rect() const;
};

// The placement of a root canvas on a screen of `screen_size` pixels: the whole screen, in units of
// its scaler's factor (1 without a scaler). Nothing for a world-space canvas or a factor that is
// not positive.
std::optional<ScreenPlacement> place_canvas(const Canvas& canvas, Vector2 screen_size);

// An element placed inside its parent's placement.
ScreenPlacement place_element(const ScreenPlacement& parent, const RectTransform& element);

// The placement of `element` on a screen of `screen_size` pixels, through the chain of rect
// transforms up to its root canvas. Nothing when no screen-space canvas holds it (or a plain
// transform breaks the chain).
std::optional<ScreenPlacement> screen_placement(const RectTransform& element, Vector2 screen_size);

// The screen's root canvases (active, enabled, not world-space) from the bottom of the stack to its
// top: screen-space camera canvases under overlay ones, each kind by sorting order, lower first.
// Canvases of the same kind and order stack in the order their objects were created: the one made
// later is on top.
std::vector<Canvas*> screen_canvases(World& world);

}  // namespace engine
