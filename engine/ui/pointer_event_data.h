#pragma once
// What a pointer handler learns about one press: where it happened, with which button, and the
// object the press went to. The headless runtime has no screen raycast, so a press names its
// target object directly (see ui_input.h) and the position is whatever the caller gives.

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
