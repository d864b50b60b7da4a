#pragma once
// TipTimer is the simpler timed reminder: every 48 seconds of game time (the first after 60) it
// shows its tip panel (its first child) with the confirm button locked behind a 3-2-1 countdown;
// confirming shows the entry canvas's pause panel with "继续游戏" and hides the tip. The next tip
// comes on schedule whether or not the last one was confirmed. Limit: the countdown follows game
// time, so it stands still while the game is frozen. The tip is the `ui` panel menu_reminder in
// the trace.

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace channel_ads {

class TipTimer : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> TipPanel;
    engine::Ref<engine::Button> Confirm_btn;
    engine::Ref<engine::Text> Confirm_Text;

    static constexpr double kFirstTipDelay = 60;
    static constexpr double kTipInterval = 48;

    void start() override;

    // Shows the tip and schedules the next one.
    void ShowTip();

    const engine::MethodTable& methods() const override;

private:
    void confirm();
    engine::Routine countdown();
};

}  // namespace channel_ads
