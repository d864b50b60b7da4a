#pragma once
// A canvas group switches a whole subtree of widgets at once: its alpha multiplies theirs, a group
// that is not interactable makes every selectable below it non-interactable, and one that does not
// block raycasts lets presses through (a press of an object below it reaches nothing). Groups
// combine down the hierarchy until one that ignores its parent groups. A disabled group has no
// effect. Limit: alpha shows only in screenshots (engine/ui/screenshot.h).

#include "engine/core/behaviour.h"

namespace engine {

class GameObject;

class CanvasGroup : public Behaviour {
public:
    float alpha() const { return m_alpha; }
    void set_alpha(float alpha);
    bool interactable() const { return m_interactable; }
    void set_interactable(bool on) { m_interactable = on; }
    bool blocks_raycasts() const { return m_blocks_raycasts; }
    void set_blocks_raycasts(bool on) { m_blocks_raycasts = on; }
    bool ignore_parent_groups() const { return m_ignore_parent_groups; }
    void set_ignore_parent_groups(bool on) { m_ignore_parent_groups = on; }

    // What the enabled groups on `go` and above it allow together: selectables being
    // interactable; presses reaching the object (every group blocks raycasts); the alpha product.
    static bool groups_allow_interaction(const GameObject& go);
    static bool groups_allow_presses(const GameObject& go);
    static float group_alpha(const GameObject& go);

private:
    float m_alpha = 1;
    bool m_interactable = true;
    bool m_blocks_raycasts = true;
    bool m_ignore_parent_groups = false;
};

}  // namespace engine
