#pragma once
// The front end's screens reach their panels and widgets through scene-configured fields: handles
// set by the scene builder, and arrays of them indexed by vehicle or level. A field that a scene
// left unset, or whose object has gone, is skipped with a warning naming the behaviour and the
// field, so a broken scene shows up in the trace instead of crashing the screen; an index outside
// an array reaches nothing. Limit: a field missing from a per-frame step warns every frame.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace frontend {

// The field's object, or nullptr after a warning "<owner>: <name> is not set".
template <typename T>
T* field(const engine::Ref<T>& ref, std::string_view owner, std::string_view name) {
    if (T* p = ref.get()) return p;
    engine::log_warning(std::string(owner) + ": " + std::string(name) + " is not set");
    return nullptr;
}

// Shows or hides a panel field.
inline void set_shown(const engine::Ref<engine::GameObject>& panel, std::string_view owner, std::string_view name,
                      bool shown) {
    if (engine::GameObject* go = field(panel, owner, name)) go->set_active(shown);
}

// Element `index` of a scene-configured array, or nullptr when the index lies outside it or the
// element is gone.
template <typename T>
T* element(const std::vector<engine::Ref<T>>& list, int index) {
    if (index < 0 || index >= int(list.size())) return nullptr;
    return list[std::size_t(index)].get();
}

// Entry `index` of a scene-configured array of values, or nullptr when the index lies outside it.
template <typename T>
const T* value_at(const std::vector<T>& list, int index) {
    if (index < 0 || index >= int(list.size())) return nullptr;
    return &list[std::size_t(index)];
}

}  // namespace frontend
