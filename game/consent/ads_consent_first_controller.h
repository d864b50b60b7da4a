#pragma once
// AdsConsentFirstController runs the consent screen and the consent buttons of the menu. The
// screen shows two full-screen pictures of the build (the consent box unticked and ticked), which
// it loads from the streaming-assets folder at its first frame; the unticked one is shown once
// it has arrived unless the player has consented. A player who consented before is taken straight
// to build index 1 by the first consent screen of the launch; any later screen with this
// controller only loads its pictures. The OK button stores consent whether or not the box shows
// ticked; the menu's buttons store consent or withdraw it and raise analytics events.
// Limit: the answer ("ConsentAd") is read only by the consent and privacy screens; no ad
// network is told.

#include <cstdint>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/launch_local.h"
#include "engine/core/object.h"

namespace consent {

class AdsConsentFirstController : public engine::Behaviour {
public:
    // Consent screens opened in this launch; only the first may skip ahead.
    static engine::LaunchLocal<std::int32_t> firstcount;

    engine::Ref<engine::GameObject> consentad_untickpanel;  // scene-configured, receives picture 1
    engine::Ref<engine::GameObject> consenttad_tickpanel;   // scene-configured, receives picture 2
    std::string imagePath1;                                 // the two picture locations, built at the first frame
    std::string imagePath2;

    void start() override;

    // The tick and untick buttons switch the two panels.
    void On_tickbutton();
    void On_Untickbutton();
    // The consent screen's OK button: consent, then build index 1.
    void On_consentokbutton();
    // The menu's consent and withdraw buttons.
    void On_consentokMainbutton();
    void On_withdraw();

    const engine::MethodTable& methods() const override;
};

}  // namespace consent
