#pragma once
// PrivacyTextGetter serves a loading screen: asked to load, it keeps the build's deciphered
// privacy text in memory for the launch and puts the splash picture on the screen's image.
// Limit: nothing in the game reads the kept text yet; a text that fails to load or decipher is
// logged and leaves the kept text as it was.

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/launch_local.h"
#include "engine/core/object.h"
#include "engine/media/sprite.h"
#include "engine/ui/image.h"

namespace consent {

class PrivacyTextGetter : public engine::Behaviour {
public:
    // The deciphered text, kept for the launch.
    static engine::LaunchLocal<std::string> privacy_Content;

    std::string filePath;                           // the text file's path
    std::string imagePath;                          // the splash picture's location
    engine::Ref<engine::Image> G_loadingsplash;     // scene-configured, receives the splash picture
    std::shared_ptr<engine::Sprite> tempaddsprite;  // the sprite made from the splash picture

    // Loads the text (on Android in a routine, elsewhere at once) and then the splash picture.
    void onloadprivacycontent();

    const engine::MethodTable& methods() const override;
};

}  // namespace consent
