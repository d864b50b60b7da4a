#pragma once
// A canvas is the root of a tree of widgets: it orders itself against other canvases (sorting
// order, higher draws on top) and says how it is placed (render mode). Its enabled flag switches
// its whole tree off for presses as well as drawing. Limit: headless, so plane distance is stored
// only; screenshots draw screen-space canvases and leave world-space ones out.

#include "engine/core/behaviour.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Behaviour {
public:
    int sorting_order() const { return m_sorting_order; }
    void set_sorting_order(int order) { m_sorting_order = order; }
    RenderMode render_mode() const { return m_render_mode; }
    void set_render_mode(RenderMode mode) { m_render_mode = mode; }
    float plane_distance() const { return m_plane_distance; }
    void set_plane_distance(float distance) { m_plane_distance = distance; }
    // True when no canvas is above this one.
    bool is_root_canvas() const;

private:
    int m_sorting_order = 0;
    RenderMode m_render_mode = RenderMode::ScreenSpaceOverlay;
    float m_plane_distance = 100;
};

}  // namespace engine
