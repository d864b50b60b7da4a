#pragma once
// InitializePanels puts the build's privacy-policy and withdraw-consent pictures on their two
// panels as soon as it is created: the privacy panel is shown once its picture is on it, the
// withdraw panel receives its picture and stays as the scene has it. Both locations are logged.
// Limit: a panel without an image component is left untouched (and the privacy panel is then not
// shown).

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace consent {

class InitializePanels : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> PrivacyPanel;   // scene-configured, with an image component
    engine::Ref<engine::GameObject> WithdrawPanel;  // scene-configured, with an image component
    std::string imagePath1;                         // the two picture locations
    std::string imagePath2;

    void awake() override;
};

}  // namespace consent
