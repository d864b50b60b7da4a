/*
 * Freezes the game from on_enable to on_disable and locks the panel's button for a short real-time
 * wait at the beginning.
 */
#include "game/channel_ads/zelk_pause_panel_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"

namespace channel_ads {

void Zelk_PausePanelController::editor_setup() { game_object().set_name(PanelName); }

void Zelk_PausePanelController::on_enable() {
    // Read before the scale is set to 0; the other way round, on_disable would restore 0 and leave
    // the game frozen.
    PauseTimeScale = float(world().time().time_scale());
    world().set_time_scale(0);
    if (engine::Button* button = game_object().get_component_in_children<engine::Button>(engine::IncludeInactive::Yes))
        button->set_interactable(false);
    start_routine(unlock_button_later());
}

void Zelk_PausePanelController::on_disable() { world().set_time_scale(PauseTimeScale); }

engine::Routine Zelk_PausePanelController::unlock_button_later() {
    // Real time: the game is frozen while the panel is up.
    co_await engine::wait_real_seconds(kButtonLockSeconds);
    // Looked up again after the wait, as the button may be gone by then.
    if (engine::Button* button = game_object().get_component_in_children<engine::Button>(engine::IncludeInactive::Yes))
        button->set_interactable(true);
}

}  // namespace channel_ads
