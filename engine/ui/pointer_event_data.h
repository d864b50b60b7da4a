#pragma once
// What a pointer handler learns about one press: where it happened, with which button, and the
// object the press went to. A press at a point of the screen (press_at, ui_input.h) carries that
// point; a press that names its target object directly carries whatever position the caller gives.

#include "engine/core/math.h"

namespace engine {

class GameObject;

enum class PointerButton { Left, Right, Middle };

struct PointerEventData {
    Vector2 position{};
    PointerButton button = PointerButton::Left;
    int click_count = 1;
    // The object the press was delivered to (the one whose handlers are running).
    GameObject* pointer_press = nullptr;
    // The object that was pressed, before the press went up the hierarchy to a handler.
    GameObject* pointer_enter = nullptr;
};

}  // namespace engine
