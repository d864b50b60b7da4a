#pragma once
// Components a scene designer drops into a scene to ask for ads without code:
//   ShowADOnAnyWhere  at its first frame, every button and toggle of the loaded scenes (active or
//                     not) asks for the anywhere placement on each press or change;
//   ShowADOnPlay      the same with the gameplay placement;
//   ShowADOnFinish    asks for the finish placement each time its object is shown;
//   ShowOutAD         two extra host requests for scene-configured listeners.
// The wiring happens once: buttons made later are not wired, and a button that the button ad
// detector wired as well asks twice. A wired listener asks through the static placement, so it
// keeps working after the component that wired it is gone.

#include "engine/core/behaviour.h"

namespace channel_ads {

class ShowADOnAnyWhere : public engine::Behaviour {
public:
    // Resets the transform and names the object "ShowADOnAnyWhere".
    void editor_setup() override;
    void start() override;
};

class ShowADOnPlay : public engine::Behaviour {
public:
    // Resets the transform and names the object "ShowADOnPlay".
    void editor_setup() override;
    void start() override;
};

class ShowADOnFinish : public engine::Behaviour {
public:
    void on_enable() override;
};

class ShowOutAD : public engine::Behaviour {
public:
    // Logs "Show A AD." and makes the host call "ShowADByNiu"; a failure is swallowed.
    void ShowAD();
    // Logs "Show Five Times AD." and makes the host call "ShowADByFiveTimes"; a failure is swallowed.
    void ShowADFiveTimes();

    const engine::MethodTable& methods() const override;
};

}  // namespace channel_ads
