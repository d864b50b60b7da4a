/*
 * Loads the privacy text and the splash picture for a loading screen through the two shared
 * loaders. The text lands in a static kept for the launch, while the sprite stays with this
 * instance.
 */
#include "game/consent/privacy_text_getter.h"

#include "engine/core/world.h"
#include "game/consent/privacy_text.h"
#include "game/consent/streaming_picture.h"

namespace consent {

engine::LaunchLocal<std::string> PrivacyTextGetter::privacy_Content;

void PrivacyTextGetter::onloadprivacycontent() {
    filePath = streaming_asset_path(world(), streaming_files::PrivacyText);
    imagePath = streaming_asset_path(world(), streaming_files::Splash);
    load_privacy_text(*this, filePath, [](const std::string& text) { privacy_Content = text; });
    // The same field first holds the file path and now its web form, which is what the picture
    // routine requests.
    imagePath = web_location(world(), imagePath);
    engine::Ref<engine::GameObject> splash;
    // Without an image `splash` stays unset, and the routine then ends without calling back, so
    // `tempaddsprite` keeps its value.
    if (engine::Image* image = G_loadingsplash.get()) splash = &image->game_object();
    start_routine(load_streaming_picture(
        imagePath, splash, [this](const std::shared_ptr<engine::Sprite>& sprite) { tempaddsprite = sprite; }));
}

const engine::MethodTable& PrivacyTextGetter::methods() const {
    static const auto table = engine::MethodTable::of<PrivacyTextGetter>({
        {"onloadprivacycontent", &PrivacyTextGetter::onloadprivacycontent},
    });
    return table;
}

}  // namespace consent
