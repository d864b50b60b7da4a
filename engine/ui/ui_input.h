#pragma once
// The press path: how the session runner and tests operate widgets, as a player's finger would.
// press(go) lands, lifts and clicks on the object: pointer-down, pointer-up and pointer-click
// handlers run on the nearest object, from `go` up through its parents, that has an enabled
// behaviour implementing them (a button's click runs its onClick, a toggle flips). Nothing is
// reached while the object is inactive in the hierarchy, while a canvas above it is disabled, or
// while a canvas group above it does not block raycasts. A widget that is not interactable (its
// flag or a canvas group) refuses the press but still catches it, so nothing behind it gets it; a
// disabled behaviour is passed over as if absent. These calls log nothing: the caller
// decides what a refused press means. Call them from the input step (world.queue_input).
// press(go) names its object and does not look at what lies over it on the screen; press_at is the
// finger: it presses whatever is on top at a point of the screen (engine/ui/hit_test.h), and
// aim_at there tells where a named widget would be pressed and what covers it.

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

class World;

// Whether presses can reach the object at all (active, canvases enabled, groups blocking raycasts).
bool presses_reach(const GameObject& go);

// True when at least one handler received the press.
bool press(GameObject& go, PointerEventData data = {});
// A dead handle reaches nothing.
bool press(const Ref<GameObject>& go, PointerEventData data = {});

// What a press at a point of the screen did.
struct PointPress {
    // The topmost widget under the point (hits_at), the one the press went to; nothing when no
    // widget catches the point.
    std::optional<UiHit> hit;
    // A handler took the press, as press(go) on the hit's object says. False when the hit has no
    // handler on it or above it, or only one that refuses (a selectable not interactable): the
    // press stops there and nothing behind the hit is pressed.
    bool reached = false;
};

// Presses the topmost widget at `point` (screen pixels from the bottom-left corner, at the world's
// screen size) as press(go) does, with the point as the event's position.
PointPress press_at(World& world, Vector2 point, PointerEventData data = {});

// Sets the toggle on the object as a user would (one click when the state differs). True when the
// toggle could be operated (found, active, enabled, interactable), even if it was already so.
bool set_toggle(GameObject& go, bool on);
// Drags the slider on the object to `value` (clamped and rounded as the slider does). True when the
// slider could be operated.
bool set_slider(GameObject& go, float value);

}  // namespace engine
