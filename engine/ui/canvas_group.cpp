#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"

namespace engine {

void CanvasGroup::set_alpha(float alpha) { m_alpha = clamp01(alpha); }

namespace {

// Visits the enabled groups on `go` and above it, nearest first, up to and including the first
// that ignores its parent groups. The visitor returns false to stop early.
template <typename Visit>
void for_each_group(const GameObject& go, Visit visit) {
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* group : t->game_object().get_components<CanvasGroup>()) {
            if (!group->enabled()) continue;
            if (!visit(*group)) return;
            if (group->ignore_parent_groups()) stop = true;
        }
        if (stop) return;
    }
}

}  // namespace

bool CanvasGroup::groups_allow_interaction(const GameObject& go) {
    bool allowed = true;
    for_each_group(go, [&](const CanvasGroup& g) { return allowed = g.interactable(); });
    return allowed;
}

bool CanvasGroup::groups_allow_presses(const GameObject& go) {
    bool allowed = true;
    for_each_group(go, [&](const CanvasGroup& g) { return allowed = g.blocks_raycasts(); });
    return allowed;
}

float CanvasGroup::group_alpha(const GameObject& go) {
    float alpha = 1;
    for_each_group(go, [&](const CanvasGroup& g) {
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

}  // namespace engine
