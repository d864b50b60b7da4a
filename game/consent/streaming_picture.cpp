/*
 * Builds the locations of streaming-assets files and runs the routine that turns one of them into
 * a sprite on a panel. A caller makes the path first, converts it with web_location(), then starts
 * the routine with the result.
 */
#include "game/consent/streaming_picture.h"

#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/io/web_request.h"
#include "engine/media/texture.h"
#include "engine/platform/application.h"
#include "engine/ui/image.h"
#include "game/shared/settings_keys.h"

namespace consent {

namespace {

constexpr int PlaceholderSide = 512;
// At this scale a 512-pixel side spans 4 units.
constexpr float PixelsPerUnit = 128;

}  // namespace

std::string streaming_asset_path(engine::World& world, std::string_view name) {
    // Read from the settings at each call, so a path built before the id is stored lacks the
    // prefix.
    const std::string game_id = world.settings().get_string(shared::keys::GameId);
    return world.data_folders().streaming_assets.string() + "/" + game_id + std::string(name);
}

std::string web_location(engine::World& world, const std::string& path) {
    if (world.application().is_android()) return path;
    return "file:///" + path;
}

engine::Routine load_streaming_picture(std::string location, engine::Ref<engine::GameObject> panel,
                                       PictureShown shown) {
    auto texture = std::make_shared<engine::Texture2D>(PlaceholderSide, PlaceholderSide, engine::TextureFormat::DXT1,
                                                       engine::MipChain::None);
    std::shared_ptr<engine::WebRequest> request = engine::current_world().web().get(location);
    co_await engine::wait_for(request);
    if (!request->error().empty()) {
        engine::log_error("filenotfound" + request->error());
        co_return;
    }
    // A request can succeed and still deliver bytes that are no picture, hence this second check
    // with its own error.
    if (!texture->load_image(request->bytes())) {
        engine::log_error("filenotfound" + texture->load_error());
        co_return;
    }
    // Resolved only after the wait, because the panel may have been destroyed in the meantime.
    engine::GameObject* target = panel.get();
    engine::Image* image = target ? target->get_component<engine::Image>() : nullptr;
    if (!image) co_return;
    image->set_enabled(true);
    std::shared_ptr<engine::Sprite> sprite = engine::Sprite::of_whole(texture, {0.5f, 0.5f}, PixelsPerUnit);
    image->set_sprite(sprite);
    if (shown) shown(sprite);
}

}  // namespace consent
