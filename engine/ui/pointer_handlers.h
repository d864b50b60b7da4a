#pragma once
// The interfaces a behaviour implements to receive presses: pointer down (the finger lands),
// pointer up (it lifts) and pointer click (down and up on the same object). A press from
// ui_input.h calls them in that order on the nearest object, from the pressed one up through
// its parents, that has an enabled behaviour implementing the interface. Limit: these are plain
// interfaces; only a Behaviour that implements them is ever found by the press path.

#include "engine/ui/pointer_event_data.h"

namespace engine {

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void on_pointer_down(const PointerEventData& event) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void on_pointer_up(const PointerEventData& event) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void on_pointer_click(const PointerEventData& event) = 0;
};

}  // namespace engine
