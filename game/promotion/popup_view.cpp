/*
 * Turns button taps and native-dialog answers into a request for the house full-screen scene,
 * using the world's time scale as the pause switch. The dialog's answers arrive through a
 * connection held in m_dialog and lead to cross through a delayed invoke by name, so that string
 * must go on matching the entry in methods. FullScreenAd only requests the load; HomeAd and cross
 * add the pause themselves.
 */
#include "game/promotion/popup_view.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ad_networks/analytics_event.h"
#include "game/ad_networks/house_full_screen_state.h"
#include "game/promotion/full_screen_controller.h"
#include "game/promotion/full_screen_saver.h"

namespace promotion {

using standins::native_dialog::MessageState;
using standins::native_dialog::NativeDialog;

engine::Ref<PopupView> PopupView::PopupView_ins;

void PopupView::start() {
    PopupView_ins = this;
    engine::log("Native Start");
}

void PopupView::on_enable() {
    engine::log("Native Enabled");
    m_dialog = NativeDialog::completed.sink().connect(this, &PopupView::OnDialogPopupComplete);
}

void PopupView::on_disable() { m_dialog = {}; }

void PopupView::OnDialogPopupComplete(MessageState state) {
    if (state == MessageState::Cancel) {
        engine::log("Cancel button pressed");
    } else if (state == MessageState::Ok) {
        engine::log("OK button pressed");
    } else {
        return;
    }
    // Time must run again before the invoke, because its one-second delay counts game time and
    // would not pass at scale 0.
    world().set_time_scale(1);
    invoke("cross", 1);
}

void PopupView::FullScreenAd() {
    ad_networks::raise_analytics_event("ADShow fullscreen");
    world().load_scene_async(house_full_screen_scene, engine::LoadSceneMode::Additive);
}

void PopupView::HomeAd() {
    FullScreenAd();
    engine::log(" homead true");
    world().set_time_scale(0);
}

void PopupView::cross() {
    FuLLInster_ImageSaver* saver = FuLLInster_ImageSaver::instance.get();
    const bool available = saver && saver->is_firstAvailable;
    if (!saver) engine::log_warning("PopupView: there is no FuLLInster_ImageSaver");
    // Resuming comes before the check, so without a cached image the game simply runs on; with
    // one, the pause is set again once the load has been requested.
    world().set_time_scale(1);
    if (!available) return;
    FullInster_ImageController::isLoadingScene = true;
    FullScreenAd();
    world().set_time_scale(0);
}

void PopupView::crossShow() { invoke("cross", 2); }

void PopupView::OnCrossClick() { world().set_time_scale(1); }

const engine::MethodTable& PopupView::methods() const {
    static const auto table = engine::MethodTable::of<PopupView>({
        {"HomeAd", &PopupView::HomeAd},
        {"FullScreenAd", &PopupView::FullScreenAd},
        {"cross", &PopupView::cross},
        {"crossShow", &PopupView::crossShow},
        {"OnCrossClick", &PopupView::OnCrossClick},
    });
    return table;
}

}  // namespace promotion
