#pragma once
// The first component of a type on an object, kept by handle between look-ups. get_component scans
// the object's components with a cast for each; the kit's per-frame readers (the camera, the orbit,
// the autopilot) ask the same object the same question every frame. Components are only added
// after the ones there and leave only by being destroyed (which ends their handles), so a kept
// component that is still alive and on the object asked about is the answer get_component would
// give; anything else is looked up again.

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace kit::vehicle {

template <typename T>
class KeptComponent {
public:
    T* of(const engine::GameObject& object) {
        if (T* kept = m_kept.get(); kept && &kept->game_object() == &object) return kept;
        T* found = object.get_component<T>();
        m_kept = found;
        return found;
    }

private:
    engine::Ref<T> m_kept;
};

}  // namespace kit::vehicle
