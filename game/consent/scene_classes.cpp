/*
 * Ties the class and field names used in scene files to the C++ classes and their members. Each
 * add() names a class, and the field() calls chained to it pair a name with a member pointer. The
 * strings are the link to the scene data: renaming a member in C++ is harmless as long as its
 * string stays, but changing a string breaks the match with existing scene files.
 */
#include "game/consent/scene_classes.h"

#include "game/consent/ads_consent_first_controller.h"
#include "game/consent/initialize_panels.h"
#include "game/consent/loading_splash_start.h"
#include "game/consent/privacy_policy_ui_text.h"
#include "game/consent/privacy_text_getter.h"
#include "game/consent/privacypolicy.h"

namespace consent {

void register_scene_classes(shared::scene_data::SceneClasses& classes) {
    classes.add<AdsConsentFirstController>("AdsConsentFirstController")
        .field("consentad_untickpanel", &AdsConsentFirstController::consentad_untickpanel)
        .field("consenttad_tickpanel", &AdsConsentFirstController::consenttad_tickpanel);
    classes.add<InitializePanels>("InitializePanels")
        .field("PrivacyPanel", &InitializePanels::PrivacyPanel)
        .field("WithdrawPanel", &InitializePanels::WithdrawPanel);
    classes.add<Privacy_PolicyUIText>("Privacy_PolicyUIText").field("privacyUI", &Privacy_PolicyUIText::privacyUI);
    classes.add<PrivacyTextGetter>("PrivacyTextGetter").field("G_loadingsplash", &PrivacyTextGetter::G_loadingsplash);
    classes.add<privacypolicy>("privacypolicy")
        .field("scrollview", &privacypolicy::scrollview)
        .field("crossbt", &privacypolicy::crossbt)
        .field("privacyButton", &privacypolicy::privacyButton);
    // This field refers to another behaviour of the scene rather than to a panel or widget.
    classes.add<LoadingSplashStart>("LoadingSplashStart").field("getter", &LoadingSplashStart::getter);
}

}  // namespace consent
