#pragma once
// What the trace hears of the panels and dialogs that come and go on screen: a `ui` event "shown"
// when one comes on screen and "hidden" when it goes, once each (engine/core/trace.h lists the
// game's panels and what their showings carry). UiShowing keeps one panel's showing for a
// behaviour that shows and hides the panel itself; PanelTrace, on a panel's object, follows the
// object however it is shown or hidden (by its owner, by a button's binding, with its scene, at
// the launch's end).
//
//     shared::PanelTrace* trace = shared::trace_panel(TipPanel.get(), "tip");
//     trace->set_showing("reminder", {text});  // what the next showing is called, and carries
//     TipPanel->set_active(true);               // ui reminder shown "…"

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace engine {
class World;
}

namespace shared {

class UiShowing {
public:
    // Records `panel` shown with `args`, unless it is shown so already; a showing under another
    // name or with other args is recorded hidden first.
    void show(engine::World& world, std::string panel, std::vector<std::string> args = {});
    // Records the showing hidden, if there is one.
    void hide(engine::World& world);

    bool on_screen() const { return m_on_screen; }
    const std::string& panel() const { return m_panel; }

private:
    bool m_on_screen = false;
    std::string m_panel;
    std::vector<std::string> m_args;
};

// Records its object's showings: shown when the object comes on screen (active in the hierarchy),
// hidden when it goes.
class PanelTrace : public engine::Behaviour {
public:
    PanelTrace() = default;
    PanelTrace(std::string panel, std::vector<std::string> args) : m_panel(std::move(panel)), m_args(std::move(args)) {}

    // What the object's showings are called and carry from now on; while it is on screen, a
    // change records the showing hidden and the new one shown.
    void set_showing(std::string panel, std::vector<std::string> args = {});

    void on_enable() override;
    void on_disable() override;

    bool on_screen() const { return m_showing.on_screen(); }
    const std::string& panel() const { return m_panel; }

private:
    std::string m_panel;
    std::vector<std::string> m_args;
    UiShowing m_showing;
};

// The PanelTrace of `panel`, put on it when it has none, its showings named `name` and carrying
// `args` from now on; nullptr for no panel. Put it on a panel that is off screen, or it records
// the showing at once.
PanelTrace* trace_panel(engine::GameObject* panel, std::string name, std::vector<std::string> args = {});

}  // namespace shared
