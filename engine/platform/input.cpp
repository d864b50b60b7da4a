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

}  // namespace engine
