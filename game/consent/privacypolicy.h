#pragma once
// privacypolicy opens and closes the privacy scroll view: the privacy button shows the view and
// its cross button and hides itself; the cross button undoes it. Limit: panels that are unset
// or gone are skipped.

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace consent {

class privacypolicy : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> scrollview;     // scene-configured
    engine::Ref<engine::GameObject> crossbt;        // scene-configured, the cross button
    engine::Ref<engine::GameObject> privacyButton;  // scene-configured

    void OnPrivacyButtonClicked();
    void OnExitButtonClicked();

    const engine::MethodTable& methods() const override;
};

}  // namespace consent
