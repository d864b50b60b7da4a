#pragma once
// Privacy_PolicyUIText fills text fields with the build's privacy text. The text is read and
// deciphered at most once per launch and kept; later screens fill their fields from memory at
// their first frame. In the first scene of the build (the consent screen) the text is loaded only
// while the player has not consented, so a consented player's first privacy screen elsewhere
// loads it. A text that cannot be loaded or deciphered is logged, leaves the fields with their
// scene text, and is not tried again in this launch; later screens then fill their fields with
// the empty text. Limit: never the file's cipher text, whatever fails.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/launch_local.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace consent {

class Privacy_PolicyUIText : public engine::Behaviour {
public:
    // The deciphered text, kept for the launch; empty until a load succeeds.
    static engine::LaunchLocal<std::string> result;
    // The text has been asked for in this launch.
    static engine::LaunchLocal<bool> check;

    std::vector<engine::Ref<engine::Text>> privacyUI;  // scene-configured; each gets the text
    std::string filePath;                              // the text file's path

    void start() override;

    void PrivacyEnd();      // logs "PrivacyEnd"
    void OnPrivacyClick();  // logs "cliked"

    const engine::MethodTable& methods() const override;

private:
    void load_text();
    void fill_fields(const std::string& text);
};

}  // namespace consent
