#pragma once
// MainMenuScript runs the buttons of the main menu: play leaves for vehicle selection, a generic
// toggle opens and closes the settings, privacy, exit and mode panels, the shop offers a rewarded
// video, and the exit dialog quits. Nearly every button also asks the host for an ad; no call
// waits for one. The panels are scene-configured; the scene decides which button calls what and
// which panel is named "SETTIGS" (the one whose opening also asks for the interstitial test).

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/media/audio_source.h"

namespace frontend {

class MainMenuScript : public engine::Behaviour {
public:
    // The name of the panel whose toggling also requests the interstitial test.
    static constexpr const char* SettingsPanelName = "SETTIGS";

    // Scene-configured.
    engine::Ref<engine::GameObject> settingsPanel;
    engine::Ref<engine::GameObject> exitPanel;
    engine::Ref<engine::GameObject> privacyPolicyPanel;
    engine::Ref<engine::GameObject> WatchVideo;
    engine::Ref<engine::GameObject> loadingpanel;
    engine::Ref<engine::AudioSource> Gamesounds;

    // Menu start: the menu's sounds at full volume.
    void start() override;

    // Button handlers.
    void Play();
    // Shows the panel if hidden, hides it if shown, after its ad requests. A panel that is gone
    // (or was never set) is logged and nothing happens, not even the requests.
    void EnableMenu(const engine::Ref<engine::GameObject>& panel);
    // The same, as a scene's button binding names it ("EnableMenu" with the panel).
    void EnableMenu(engine::GameObject& panel) { EnableMenu(engine::Ref<engine::GameObject>(panel)); }
    void shop();
    void No();
    void exitbtn();
    void exitno();
    void YesExit();
    // Buttons of the scene that do nothing.
    void PrivacyPolicy() {}
    void MoreApps() {}
    void RateUs() {}
    void RewardedVideo() {}

    const engine::MethodTable& methods() const override;
};

}  // namespace frontend
