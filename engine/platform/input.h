#pragma once
// Keyboard state as game code reads it: a key held, and a key that went down this frame (the
// phone's back button is the key "Escape"). The runner presses and releases keys between frames.
// A key has one name, the one key_names() lists and the runner takes ("A", "LeftShift"); the
// queries and press/release also take the key's string name, the lower-case form that string
// key queries use ("a", "left shift"), for the same key:
//     input.press("A");
//     input.get_key("a") && input.get_key("A")    // true: one key, two ways to ask for it
// The phone's screen and motion sensor too: the fingers on the screen (in pixels from the screen's
// lower-left corner, each with where it first landed) and the accelerometer's reading (in units of
// g; x to the right of the screen, y up it, z out of it, so a phone lying flat reads (0, 0, -1)).

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct Touch {
    int finger_id = 0;
    Vector2 position{};
    Vector2 start_position{};  // where the finger landed
};

class Input {
public:
    // The names of the keys the runtime knows, as game code asks for them: "A" to "Z", "Alpha0"
    // to "Alpha9" (the digit row), "Keypad0" to "Keypad9", "F1" to "F12", "Space", "Return",
    // "Escape" (also the phone's back button), "Backspace", "Tab", "Delete", "Insert", "Home",
    // "End", "PageUp", "PageDown", the four arrows ("UpArrow", ...), "LeftShift", "RightShift",
    // "LeftControl", "RightControl", "LeftAlt", "RightAlt" and "Menu" (a phone's menu button).
    // Names are case-sensitive. Asking for another name is no error: such a key is never held,
    // and pressing it does nothing.
    static const std::vector<std::string>& key_names();
    static bool is_key_name(std::string_view name);
    // The key a name stands for: a name of key_names() stands for itself; a string name is the
    // lower-case letter ("a"), the digit ("0", the digit row), the digit in brackets ("[0]", the
    // keypad), "f1" to "f12", "space", "return", "escape", "backspace", "tab", "delete", "insert",
    // "home", "end", "page up", "page down", "up", "down", "left", "right", "left shift",
    // "right shift", "left ctrl", "right ctrl", "left alt", "right alt" or "menu". "" for any
    // other name.
    static std::string_view key_of(std::string_view name);
    // Every key with its string name, in the order key_names() lists them.
    struct KeyName {
        std::string name;         // as key_names() lists it
        std::string string_name;  // as the string key query asks for it
    };
    static const std::vector<KeyName>& key_table();

    bool get_key(std::string_view key) const { return holds(m_held, key); }
    bool get_key_down(std::string_view key) const { return holds(m_down, key); }
    bool get_key_up(std::string_view key) const { return holds(m_up, key); }

    void press(std::string_view key);
    void release(std::string_view key);
    // Clears the this-frame sets; called by the frame loop at the end of a frame.
    void end_frame();

    // Fingers on the screen, in the order they landed.
    const std::vector<Touch>& touches() const { return m_touches; }
    const Touch* touch(int finger_id) const;
    // A finger lands (or, if it is down already, moves), moves, or lifts. Unknown fingers are ignored.
    void touch_down(int finger_id, Vector2 position);
    void touch_move(int finger_id, Vector2 position);
    void touch_up(int finger_id);

    Vector3 acceleration() const { return m_acceleration; }
    void set_acceleration(Vector3 g) { m_acceleration = g; }

private:
    using KeySet = std::set<std::string, std::less<>>;
    static bool holds(const KeySet& set, std::string_view key);
    KeySet m_held, m_down, m_up;  // by the keys' names
    std::vector<Touch> m_touches;
    Vector3 m_acceleration{0, 0, -1};
};

}  // namespace engine
