#pragma once
// Hit-testing by screen position: the widgets a finger at a point of the screen lands on, topmost
// first, as they are drawn (engine/ui/screenshot.h) with the same rect math (engine/ui/screen_rect.h),
// so what is pressed is what is seen.
//
// The canvases are met from the top of the stack that screen_canvases() gives: overlay canvases
// above screen-space camera ones, a higher sorting order above a lower one, and of two canvases
// with the same kind and order the one whose object was made later above the other. Within a
// canvas the later-drawn widget comes first: a child above its parent, a later sibling (and all
// below it) above an earlier one. A widget is hit where the point lies inside its rectangle on the
// screen (left and bottom edges in, right and top edges out) and it has a drawn part that catches
// the point: an enabled graphic that is a raycast target (images, raw images and texts are, unless
// switched off), or an enabled toggle or slider, whose look the renderer draws itself. Inactive
// objects, objects under a disabled canvas and objects under a canvas group that does not block
// raycasts are never hit. One object is one hit, whatever number of graphics it carries.
//
// A hit is not a handler: a blocking graphic catches the finger even when nothing on it or above it
// takes a press, and then nothing behind it is reached. press_at (engine/ui/ui_input.h) presses the
// topmost hit, and a selectable that is not interactable catches the point but refuses the press.
//
// Limit: a graphic catches over its whole rectangle, whatever its alpha, sprite, fill or aspect fit
// (as an invisible blocker would); there are no masks or clipping, no rotation, and no world-space
// canvases; a nested canvas is one with its parent canvas.

#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Canvas;
class GameObject;
class World;

// One widget under a point.
struct UiHit {
    GameObject* object = nullptr;  // the object whose drawn part catches the point
    Canvas* canvas = nullptr;      // the root canvas it is drawn in
    Rect rect;                     // the object's rectangle on the screen, in pixels
};

// The widgets under `point` (screen pixels, x right and y up from the bottom-left corner), topmost
// first, on the world's screen size or on `screen_size`. Nothing for a point off the screen.
std::vector<UiHit> hits_at(World& world, Vector2 point);
std::vector<UiHit> hits_at(World& world, Vector2 point, Vector2 screen_size);

// Where a finger would press `widget`, at the world's screen size, and what it would meet there.
struct FingerAim {
    // The widget has a rectangle on the screen (its canvas is a screen-space one and the part of
    // its rectangle inside the screen is not empty); without one, the fields below say nothing.
    bool on_screen = false;
    // The centre of the part of its rectangle inside the screen.
    Vector2 point{};
    // The topmost hit at the point; nothing when no widget catches it (the widget itself has no
    // drawn part there and nothing lies over it).
    std::optional<UiHit> topmost;
    // The topmost hit's object when it is neither the widget nor below it: what covers the widget.
    GameObject* cover = nullptr;

    // A finger at the point lands on the widget or on a part of it.
    bool lands() const { return on_screen && topmost && !cover; }
};

// Geometry and hits only, so ask presses_reach (engine/ui/ui_input.h) first whether the widget can
// take a press at all: an inactive widget, or one under a disabled canvas or a group that lets
// presses through, still has a rectangle, and the topmost hit there is then whatever lies behind it,
// reported as its cover.
FingerAim aim_at(World& world, const GameObject& widget);

}  // namespace engine
