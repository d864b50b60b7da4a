#include "engine/core/launch_local.h"

#include "engine/core/world.h"

namespace engine {

namespace {
// Constant-initialised, so statics of any translation unit may register before main.
constinit LaunchLocalBase* g_first = nullptr;
}  // namespace

LaunchLocalBase::LaunchLocalBase() : m_next(g_first), m_launch(detail::running_launch_id()) {
    if (g_first) g_first->m_previous = this;
    g_first = this;
}

void LaunchLocalBase::refresh() {
    const std::uint64_t running = detail::running_launch_id();
    if (running != m_launch) {
        reset_for_new_launch();
        m_launch = running;
    }
}

LaunchLocalBase::~LaunchLocalBase() {
    if (m_previous)
        m_previous->m_next = m_next;
    else
        g_first = m_next;
    if (m_next) m_next->m_previous = m_previous;
}

namespace detail {

std::uint64_t running_launch_id() { return has_current_world() ? current_world().launch_id() : 0; }

void reset_launch_locals() {
    // A value's destructor may touch another launch-local value; every one is visited once, and
    // each is marked as belonging to no launch, so the next world starts from its initial value.
    for (LaunchLocalBase* l = g_first; l; l = l->m_next) {
        l->reset_for_new_launch();
        l->m_launch = 0;
    }
}

}  // namespace detail

}  // namespace engine
