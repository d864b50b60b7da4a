#pragma once
// The progress of an asynchronous scene load or unload. Progress stays below 0.9 while the scene
// loads, and reaches 1 with is_done() in the frame the load takes effect. A load whose scene
// activation is held back stops at 0.9 until allow_scene_activation is set again.

#include <functional>

#include "engine/core/event.h"

namespace engine {

class AsyncOperation {
public:
    float progress() const { return m_progress; }
    bool is_done() const { return m_done; }
    bool allow_scene_activation = true;
    // Raised once, in the frame the operation is done.
    EventSink<AsyncOperation&> completed() const { return m_completed.sink(); }

private:
    friend class SceneManager;
    Event<AsyncOperation&> m_completed{"AsyncOperation.completed"};
    float m_progress = 0;
    bool m_done = false;
};

}  // namespace engine
