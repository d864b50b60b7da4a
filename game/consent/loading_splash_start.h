#pragma once
// Starts the consent screen's loading work once the scene is up: at its first frame it asks its
// privacy text getter to load the splash picture and the privacy text.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "game/consent/privacy_text_getter.h"

namespace consent {

class LoadingSplashStart : public engine::Behaviour {
public:
    engine::Ref<PrivacyTextGetter> getter;  // scene-configured

    void start() override {
        if (PrivacyTextGetter* g = getter.get()) g->onloadprivacycontent();
    }
};

}  // namespace consent
