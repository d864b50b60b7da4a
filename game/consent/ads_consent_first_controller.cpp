/*
 * Decides at start whether to skip to scene 1, requests the two consent pictures, and turns button
 * presses into a stored answer. The ConsentAd setting is the lasting state: the tick and untick
 * handlers merely swap panels, while the OK, consent and withdraw handlers write it. firstcount,
 * shared by the controllers of a launch, limits the skip to the first start.
 */
#include "game/consent/ads_consent_first_controller.h"

#include "engine/core/world.h"
#include "game/ad_networks/analytics_event.h"
#include "game/consent/streaming_picture.h"
#include "game/shared/settings_keys.h"

namespace consent {

engine::LaunchLocal<std::int32_t> AdsConsentFirstController::firstcount{0};

namespace {

namespace keys = shared::keys;

// A missing entry reads as 0, so a player who never answered counts as not having consented.
bool consent_given() { return shared::prefs().get_int(keys::ConsentAd, 0) != 0; }

// Panels are scene-configured; a menu's controller may have none.
void show(const engine::Ref<engine::GameObject>& panel, bool on) {
    if (engine::GameObject* go = panel.get()) go->set_active(on);
}

}  // namespace

void AdsConsentFirstController::start() {
    if (*firstcount == 0) {
        // Set even when consent is missing. Otherwise a controller starting in scene 1 after the
        // player pressed OK would load scene 1 again.
        firstcount = 1;
        // The load happens at the end of this frame, so the pictures below are still asked for;
        // nothing waits for them.
        if (consent_given()) world().load_scene(1);
    }
    imagePath1 = web_location(world(), streaming_asset_path(world(), streaming_files::ConsentPicture1));
    // Consent is read when the picture arrives, so an answer stored during the load keeps the
    // panel hidden.
    start_routine(load_streaming_picture(imagePath1, consentad_untickpanel, [this](const auto&) {
        if (!consent_given()) show(consentad_untickpanel, true);
    }));
    imagePath2 = web_location(world(), streaming_asset_path(world(), streaming_files::ConsentPicture2));
    start_routine(load_streaming_picture(imagePath2, consenttad_tickpanel));
}

void AdsConsentFirstController::On_tickbutton() {
    show(consenttad_tickpanel, true);
    show(consentad_untickpanel, false);
}

void AdsConsentFirstController::On_Untickbutton() {
    show(consenttad_tickpanel, false);
    show(consentad_untickpanel, true);
}

void AdsConsentFirstController::On_consentokbutton() {
    shared::prefs().set_int(keys::ConsentAd, 1);
    world().load_scene(1);
}

void AdsConsentFirstController::On_consentokMainbutton() {
    shared::prefs().set_int(keys::ConsentAd, 1);
    ad_networks::raise_analytics_event("Main Menu Consent Check");
}

void AdsConsentFirstController::On_withdraw() {
    // Stored as 0, which reads the same as no answer, so it also stops the skip at the next
    // launch.
    shared::prefs().set_int(keys::ConsentAd, 0);
    ad_networks::raise_analytics_event("Main Menu Consent UnCheck");
}

const engine::MethodTable& AdsConsentFirstController::methods() const {
    static const auto table = engine::MethodTable::of<AdsConsentFirstController>({
        {"On_tickbutton", &AdsConsentFirstController::On_tickbutton},
        {"On_Untickbutton", &AdsConsentFirstController::On_Untickbutton},
        {"On_consentokbutton", &AdsConsentFirstController::On_consentokbutton},
        {"On_consentokMainbutton", &AdsConsentFirstController::On_consentokMainbutton},
        {"On_withdraw", &AdsConsentFirstController::On_withdraw},
    });
    return table;
}

}  // namespace consent
