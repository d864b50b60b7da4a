/*
 * Shows a tip again and again: start hides the panel and schedules ShowTip, which reschedules
 * itself and starts the countdown routine beside it. The countdown unlocks the confirm button,
 * whose click reaches confirm. Without a confirm button the tip still appears and the schedule
 * still runs.
 */
#include "game/channel_ads/tip_timer.h"

#include "game/channel_ads/zelk_canvas_controller.h"
#include "game/shared/ui_trace.h"

namespace channel_ads {

void TipTimer::start() {
    if (engine::Transform* first = transform().get_child(0)) TipPanel = first->game_object();
    if (Confirm_btn)
        Confirm_Text = Confirm_btn->game_object().get_component_in_children<engine::Text>(engine::IncludeInactive::Yes);
    if (TipPanel) TipPanel->set_active(false);
    shared::trace_panel(TipPanel.get(), "menu_reminder");
    if (Confirm_btn) Confirm_btn->onClick.add_listener(this, &TipTimer::confirm);
    invoke("ShowTip", kFirstTipDelay);
}

void TipTimer::ShowTip() {
    if (TipPanel) TipPanel->set_active(true);
    if (Confirm_btn) Confirm_btn->set_interactable(false);
    start_routine(countdown());
    invoke("ShowTip", kTipInterval);
}

engine::Routine TipTimer::countdown() {
    // The label reads 3, 2 and 1 at 0, 1 and 2 s, and the button unlocks at 3 s, well before the
    // next tip at 48 s, so two countdowns don't overlap.
    for (int i = 3; i > 0; --i) {
        if (Confirm_Text) Confirm_Text->set_text(std::to_string(i));
        co_await engine::wait_seconds(1);
    }
    if (Confirm_Text) Confirm_Text->set_text("确认");
    if (Confirm_btn) Confirm_btn->set_interactable(true);
}

void TipTimer::confirm() {
    Zelk_CanvasController::ShowPausePanel.raise("继续游戏");
    if (TipPanel) TipPanel->set_active(false);
}

const engine::MethodTable& TipTimer::methods() const {
    static const auto table = engine::MethodTable::of<TipTimer>({
        {"ShowTip", &TipTimer::ShowTip},
    });
    return table;
}

}  // namespace channel_ads
