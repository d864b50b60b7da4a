#pragma once
// PopupView opens the house full-screen interstitial (build index 3, loaded additively and
// asynchronously) over the current scene and pauses the game under it: at once (HomeAd), or on
// the cross route only when the full-screen saver has an image in its cache (cross, and
// crossShow two seconds of game time later). It also takes the cross route one second after the
// native dialog is answered with OK or Cancel; the other answers are ignored. The game stays
// paused while the full screen is open; the full screen's buttons resume it.
// Limit: the load is asynchronous, so the game is paused before the full screen appears.

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "standins/native_dialog/native_dialog.h"

namespace promotion {

class PopupView : public engine::Behaviour {
public:
    // The view that ran its first frame last.
    static engine::Ref<PopupView> PopupView_ins;

    void start() override;
    void on_enable() override;
    void on_disable() override;

    void OnDialogPopupComplete(standins::native_dialog::MessageState state);
    void HomeAd();
    void FullScreenAd();
    void cross();
    void crossShow();
    void OnCrossClick();

    const engine::MethodTable& methods() const override;

private:
    engine::Connection m_dialog;
};

}  // namespace promotion
