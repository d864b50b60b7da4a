#include "engine/platform/input.h"


namespace engine {

void Input::press(std::string_view key) {
    if (m_held.insert(std::string(key)).second) m_down.insert(std::string(key));
}

void Input::release(std::string_view key) {
    if (m_held.erase(std::string(key))) m_up.insert(std::string(key));
}

void Input::end_frame() {
    m_down.clear();
    m_up.clear();
}

const Touch* Input::touch(int finger_id) const {
    for (const Touch& t : m_touches)
        if (t.finger_id == finger_id) return &t;
    return nullptr;
}

void Input::touch_down(int finger_id, Vector2 position) {
    for (Touch& t : m_touches) {
        if (t.finger_id == finger_id) {
            t.position = position;
            return;
        }
    }
    m_touches.push_back({finger_id, position, position});
}

void Input::touch_move(int finger_id, Vector2 position) {
    for (Touch& t : m_touches)
        if (t.finger_id == finger_id) t.position = position;
}

void Input::touch_up(int finger_id) {
    std::erase_if(m_touches, [finger_id](const Touch& t) { return t.finger_id == finger_id; });
}

}  // namespace engine
