#pragma once
// Scene builders for the consent and privacy screens: the consent scene (the consent screen with
// its loading splash), and the menu's consent, withdraw and privacy controls. Every button, panel
// and text gets an object name of its own (consent::widget_names), which session scripts and the
// button list asset use. The layout follows the build's pictures (1280 × 720 reference, the
// picture program in tools/ draws the same places). Limit: call them while a scene is being built.

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace consent {

class AdsConsentFirstController;
class InitializePanels;
class PrivacyTextGetter;
class Privacy_PolicyUIText;
class privacypolicy;

namespace widget_names {
// The consent screen.
inline constexpr const char* ConsentCanvas = "ConsentCanvas";
inline constexpr const char* LoadingSplash = "LoadingSplash";
inline constexpr const char* UntickPanel = "ConsentUntickPanel";
inline constexpr const char* TickPanel = "ConsentTickPanel";
inline constexpr const char* TickButton = "TickButton";
inline constexpr const char* UntickButton = "UntickButton";
inline constexpr const char* OkButton = "ConsentOkButton";              // on the unticked panel
inline constexpr const char* OkTickedButton = "ConsentOkTickedButton";  // on the ticked panel
inline constexpr const char* PrivacyText = "ConsentPrivacyText";        // on the unticked panel
inline constexpr const char* PrivacyTextTicked = "ConsentPrivacyTextTicked";
// The menu.
inline constexpr const char* MenuConsent = "MenuConsent";
inline constexpr const char* ConsentButton = "ConsentButton";
inline constexpr const char* WithdrawButton = "WithdrawButton";
inline constexpr const char* PrivacyButton = "PrivacyButton";
inline constexpr const char* PrivacyScrollView = "PrivacyScrollView";
inline constexpr const char* PrivacyCrossButton = "PrivacyCrossButton";
inline constexpr const char* PrivacyPanel = "PrivacyPanel";
inline constexpr const char* WithdrawPanel = "WithdrawPanel";
inline constexpr const char* MenuPrivacyText = "PrivacyText";
}  // namespace widget_names

// What the consent screen is made of, for the scene that carries it.
struct ConsentScreen {
    engine::GameObject& canvas;
    AdsConsentFirstController& controller;
    Privacy_PolicyUIText& privacy_text;
    // On the loading splash; something in the scene asks it to load.
    PrivacyTextGetter& loading;
};

// The consent screen: a canvas with the loading splash behind the unticked and ticked panels
// (hidden until picture 1 arrives), their tick, untick and OK buttons, and a privacy text field
// on each panel.
ConsentScreen build_consent_screen(engine::World& world);

// What the menu's part is made of.
struct MenuConsent {
    engine::GameObject& root;
    AdsConsentFirstController& controller;
    InitializePanels& panels;
    Privacy_PolicyUIText& privacy_text;
    privacypolicy& view;
};

// The menu's consent and withdraw buttons and the privacy button, with the privacy scroll view
// (privacy picture, text, withdraw picture) and its cross button, hidden until the privacy
// button opens them; under `parent`, anchored to its lower right corner.
MenuConsent build_menu_consent(engine::World& world, engine::Transform& parent);

// The consent scene's own part (the first scene of the store build): the consent screen, whose
// loading splash asks for the privacy text and the splash picture at its first frame. The game id
// must be stored by then (the framework's "GameId", built in the same scene).
ConsentScreen build_consent_scene(engine::World& world);

// The main menu's consent and privacy controls under its canvas, in a build that asks for consent
// at start (its first scene is the consent screen), which lets the player change the answer
// here; the channel build's menu has none.
void build_main_menu_consent(engine::World& world, engine::Transform& menu_canvas);

}  // namespace consent
