/*
 * Turns showing and hiding into paired trace events. PanelTrace keeps the name and args for the
 * next showing and hands them to its UiShowing when enabled; UiShowing holds what is on screen and
 * does the recording.
 */
#include "game/shared/ui_trace.h"

#include "engine/core/trace.h"
#include "engine/core/world.h"

namespace shared {

void UiShowing::show(engine::World& world, std::string panel, std::vector<std::string> args) {
    if (m_on_screen && m_panel == panel && m_args == args) return;
    // Must run before the members change, since hide() records the old m_panel: from "tip" to
    // "reminder" gives tip hidden, then reminder shown.
    hide(world);
    m_on_screen = true;
    m_panel = std::move(panel);
    m_args = std::move(args);
    world.trace().record(engine::TraceKind::Ui, m_panel, m_args, "shown");
}

void UiShowing::hide(engine::World& world) {
    if (!m_on_screen) return;
    m_on_screen = false;
    world.trace().record(engine::TraceKind::Ui, m_panel, {}, "hidden");
}

void PanelTrace::set_showing(std::string panel, std::vector<std::string> args) {
    m_panel = std::move(panel);
    m_args = std::move(args);
    // Off screen the new name just waits for on_enable().
    if (m_showing.on_screen()) m_showing.show(world(), m_panel, m_args);
}

void PanelTrace::on_enable() { m_showing.show(world(), m_panel, m_args); }

void PanelTrace::on_disable() { m_showing.hide(world()); }

PanelTrace* trace_panel(engine::GameObject* panel, std::string name, std::vector<std::string> args) {
    if (!panel) return nullptr;
    // An existing trace is renamed, as a second one would record every showing twice.
    if (PanelTrace* trace = panel->get_component<PanelTrace>()) {
        trace->set_showing(std::move(name), std::move(args));
        return trace;
    }
    // Named before it comes to life: on a panel that is up, its first showing has its name.
    return &panel->add_component<PanelTrace>(std::move(name), std::move(args));
}

}  // namespace shared
