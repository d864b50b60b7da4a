#pragma once
// The names the scene files give the consent and privacy widgets, which session scripts, the button
// list asset and the tests use.

namespace consent {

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

}  // namespace consent
