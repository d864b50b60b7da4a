#include "engine/platform/input.h"

#include <algorithm>

namespace engine {

const std::vector<std::string>& Input::key_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (char c = 'A'; c <= 'Z'; ++c) out.emplace_back(1, c);
        for (int i = 0; i <= 9; ++i) out.push_back("Alpha" + std::to_string(i));
        for (int i = 0; i <= 9; ++i) out.push_back("Keypad" + std::to_string(i));
        for (int i = 1; i <= 12; ++i) out.push_back("F" + std::to_string(i));
        for (const char* name : {"Space",        "Return",    "Escape",     "Backspace", "Tab",        "Delete",
                                 "Insert",       "Home",      "End",        "PageUp",    "PageDown",   "UpArrow",
                                 "DownArrow",    "LeftArrow", "RightArrow", "LeftShift", "RightShift", "LeftControl",
                                 "RightControl", "LeftAlt",   "RightAlt",   "Menu"})
            out.emplace_back(name);
        return out;
    }();
    return names;
}

bool Input::is_key_name(std::string_view name) {
    const auto& names = key_names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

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
