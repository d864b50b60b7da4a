#include "engine/platform/input.h"

#include <algorithm>
#include <map>

namespace engine {

const std::vector<Input::KeyName>& Input::key_table() {
    static const std::vector<KeyName> all = [] {
        std::vector<KeyName> out;
        for (char c = 'A'; c <= 'Z'; ++c) out.push_back({std::string(1, c), std::string(1, char(c - 'A' + 'a'))});
        for (int i = 0; i <= 9; ++i) out.push_back({"Alpha" + std::to_string(i), std::to_string(i)});
        for (int i = 0; i <= 9; ++i) out.push_back({"Keypad" + std::to_string(i), "[" + std::to_string(i) + "]"});
        for (int i = 1; i <= 12; ++i) out.push_back({"F" + std::to_string(i), "f" + std::to_string(i)});
        const KeyName named[] = {
            {"Space", "space"},
            {"Return", "return"},
            {"Escape", "escape"},
            {"Backspace", "backspace"},
            {"Tab", "tab"},
            {"Delete", "delete"},
            {"Insert", "insert"},
            {"Home", "home"},
            {"End", "end"},
            {"PageUp", "page up"},
            {"PageDown", "page down"},
            {"UpArrow", "up"},
            {"DownArrow", "down"},
            {"LeftArrow", "left"},
            {"RightArrow", "right"},
            {"LeftShift", "left shift"},
            {"RightShift", "right shift"},
            {"LeftControl", "left ctrl"},
            {"RightControl", "right ctrl"},
            {"LeftAlt", "left alt"},
            {"RightAlt", "right alt"},
            {"Menu", "menu"},
        };
        out.insert(out.end(), std::begin(named), std::end(named));
        return out;
    }();
    return all;
}

const std::vector<std::string>& Input::key_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const KeyName& k : key_table()) out.push_back(k.name);
        return out;
    }();
    return names;
}

bool Input::is_key_name(std::string_view name) {
    const auto& names = key_names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string_view Input::key_of(std::string_view name) {
    // Every name and every string name, to the key's name.
    static const std::map<std::string, std::string, std::less<>> by_any_name = [] {
        std::map<std::string, std::string, std::less<>> out;
        for (const KeyName& k : key_table()) {
            out.emplace(k.name, k.name);
            out.emplace(k.string_name, k.name);
        }
        return out;
    }();
    const auto it = by_any_name.find(name);
    return it == by_any_name.end() ? std::string_view() : std::string_view(it->second);
}

bool Input::holds(const KeySet& set, std::string_view key) {
    const std::string_view name = key_of(key);
    return !name.empty() && set.find(name) != set.end();
}

void Input::press(std::string_view key) {
    const std::string_view name = key_of(key);
    if (name.empty()) return;
    if (m_held.emplace(name).second) m_down.emplace(name);
}

void Input::release(std::string_view key) {
    const std::string_view name = key_of(key);
    if (name.empty()) return;
    if (const auto it = m_held.find(name); it != m_held.end()) {
        m_held.erase(it);
        m_up.emplace(name);
    }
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
            // start_position keeps the first landing point.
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
