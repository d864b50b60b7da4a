/*
 * Keeps a group's member list and switches members off when another turns on. The queries and
 * notify_toggle_on go through toggles(), which builds a new vector of the members still alive.
 */
#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/ui/toggle.h"

namespace engine {

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : m_toggles)
        if (Toggle* toggle = t.get()) out.push_back(toggle);
    return out;
}

std::vector<Toggle*> ToggleGroup::active_toggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->is_on()) out.push_back(t);
    return out;
}

bool ToggleGroup::any_toggles_on() const { return !active_toggles().empty(); }

void ToggleGroup::notify_toggle_on(Toggle& toggle, Notify notify) {
    // This loop walks a copy, so a listener may add or remove members of m_toggles meanwhile.
    // Toggles already off are skipped and raise no event.
    for (Toggle* other : toggles()) {
        if (other == &toggle || !other->is_on()) continue;
        // Direct write: switching the others off must not be refused by the keep-one rule.
        other->m_is_on = false;
        if (notify == Notify::Listeners) other->onValueChanged.invoke(false);
    }
}

void ToggleGroup::register_toggle(Toggle& toggle) {
    for (const Ref<Toggle>& t : m_toggles)
        if (t.get() == &toggle) return;
    m_toggles.emplace_back(&toggle);
}

void ToggleGroup::unregister_toggle(Toggle& toggle) {
    // Entries whose toggle is gone are dropped in the same pass.
    std::erase_if(m_toggles, [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

}  // namespace engine
