#pragma once
// Zelk_PausePanelController sits on the framework's full-screen pause panel: while the panel is
// shown the game is frozen (global time scale 0), and its button ignores presses for the first
// 2 seconds of real time so a tap meant for the tip does not dismiss it at once. Hiding the panel
// puts back the time scale it found. Limit: it knows one button, the first under the panel.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"

namespace channel_ads {

class Zelk_PausePanelController : public engine::Behaviour {
public:
    static inline const std::string PanelName = "Zelk_PausePanel";

    // The global time scale when the panel appeared.
    float PauseTimeScale = 1;

    // Real seconds the button stays non-interactable after the panel appears.
    static constexpr double kButtonLockSeconds = 2.0;

    void editor_setup() override;
    void on_enable() override;
    void on_disable() override;

private:
    engine::Routine unlock_button_later();
};

}  // namespace channel_ads
