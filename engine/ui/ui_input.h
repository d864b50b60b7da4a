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
// Limit: there is no hit-testing by screen position; the caller names the object.

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

// Whether presses can reach the object at all (active, canvases enabled, groups blocking raycasts).
bool presses_reach(const GameObject& go);

// True when at least one handler received the press.
bool press(GameObject& go, PointerEventData data = {});
// A dead handle reaches nothing.
bool press(const Ref<GameObject>& go, PointerEventData data = {});

// Sets the toggle on the object as a user would (one click when the state differs). True when the
// toggle could be operated (found, active, enabled, interactable), even if it was already so.
bool set_toggle(GameObject& go, bool on);
// Drags the slider on the object to `value` (clamped and rounded as the slider does). True when the
// slider could be operated.
bool set_slider(GameObject& go, float value);

}  // namespace engine
