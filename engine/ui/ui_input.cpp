#include "engine/ui/ui_input.h"

#include <vector>

#include "engine/core/callback_guard.h"

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace engine {

namespace {

// A handler may receive a press when its behaviour is running and, if it is a widget the player
// operates, when that widget is interactable. Checked right before each call, because an earlier
// handler of the same press may have switched things off.
bool handler_accepts(const Component& c) {
    const auto* b = dynamic_cast<const Behaviour*>(&c);
    if (!b || !b->is_active_and_enabled()) return false;
    if (const auto* s = dynamic_cast<const Selectable*>(&c)) return s->is_interactable();
    return true;
}

bool handler_running(const Component& c) {
    const auto* b = dynamic_cast<const Behaviour*>(&c);
    return b && b->is_active_and_enabled();
}

// The nearest object from `go` upwards with a running handler of interface H; a handler that is
// running but not interactable still stops the search, as a disabled-looking button still
// catches the finger.
template <typename H>
GameObject* handler_target(GameObject& go) {
    for (Transform* t = &go.transform(); t; t = t->parent()) {
        GameObject& candidate = t->game_object();
        for (const auto& c : candidate.components())
            if (dynamic_cast<H*>(c.get()) && handler_running(*c)) return &candidate;
    }
    return nullptr;
}

// Each handler's call is guarded: one that throws is logged and the press goes on to the next.
template <typename H, typename Call>
bool deliver(GameObject& target, const char* callback, Call call) {
    // Copy: a handler may add components to the object.
    std::vector<Component*> handlers;
    for (const auto& c : target.components())
        if (dynamic_cast<H*>(c.get())) handlers.push_back(c.get());
    bool reached = false;
    for (Component* c : handlers) {
        if (!handler_accepts(*c)) continue;
        reached = true;
        call_guarded(*c, callback, [&] { call(*dynamic_cast<H*>(c)); });
    }
    return reached;
}

template <typename W>
W* operable(GameObject& go) {
    if (!presses_reach(go)) return nullptr;
    W* w = go.get_component<W>();
    if (!w || !handler_accepts(*w)) return nullptr;
    return w;
}

}  // namespace

bool presses_reach(const GameObject& go) {
    if (!go.active_in_hierarchy()) return false;
    for (const Transform* t = &go.transform(); t; t = t->parent())
        for (const Canvas* canvas : t->game_object().get_components<Canvas>())
            if (!canvas->enabled()) return false;
    return CanvasGroup::groups_allow_presses(go);
}

bool press(GameObject& go, PointerEventData data) {
    if (!presses_reach(go)) return false;
    data.pointer_enter = &go;
    bool reached = false;
    if (GameObject* down = handler_target<IPointerDownHandler>(go)) {
        data.pointer_press = down;
        reached |= deliver<IPointerDownHandler>(*down, "on_pointer_down",
                                                [&](IPointerDownHandler& h) { h.on_pointer_down(data); });
    }
    if (GameObject* up = handler_target<IPointerUpHandler>(go)) {
        data.pointer_press = up;
        reached |=
            deliver<IPointerUpHandler>(*up, "on_pointer_up", [&](IPointerUpHandler& h) { h.on_pointer_up(data); });
    }
    // A pointer-down handler may have hidden the object; the click then falls on nothing.
    if (!presses_reach(go)) return reached;
    if (GameObject* click = handler_target<IPointerClickHandler>(go)) {
        data.pointer_press = click;
        reached |= deliver<IPointerClickHandler>(*click, "on_pointer_click",
                                                 [&](IPointerClickHandler& h) { h.on_pointer_click(data); });
    }
    return reached;
}

bool press(const Ref<GameObject>& go, PointerEventData data) {
    GameObject* g = go.get();
    return g ? press(*g, data) : false;
}

PointPress press_at(World& world, Vector2 point, PointerEventData data) {
    PointPress result;
    std::vector<UiHit> hits = hits_at(world, point);
    if (hits.empty()) return result;
    result.hit = hits.front();
    data.position = point;
    result.reached = press(*result.hit->object, data);
    return result;
}

bool set_toggle(GameObject& go, bool on) {
    Toggle* toggle = operable<Toggle>(go);
    if (!toggle) return false;
    if (toggle->is_on() != on) toggle->on_pointer_click(PointerEventData{{}, PointerButton::Left, 1, &go, &go});
    return true;
}

bool set_slider(GameObject& go, float value) {
    Slider* slider = operable<Slider>(go);
    if (!slider) return false;
    slider->set_value(value);
    return true;
}

}  // namespace engine
