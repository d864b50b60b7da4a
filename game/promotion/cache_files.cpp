/*
 * Turns a product name into a cache path, gets the image bytes from disk or the network, and puts
 * the decoded texture on an object. The steps share no state: cache_file yields a path or nothing,
 * fetch_cached takes that result as it is, and the caller decodes the bytes before calling
 * show_promotion_texture. Disk trouble is logged and worked around, so a failed request is the one
 * error a fetch hands back.
 */
#include "game/promotion/cache_files.h"

#include <cstdio>
#include <exception>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/files.h"
#include "engine/io/web_request.h"
#include "engine/media/material.h"
#include "engine/media/sprite.h"
#include "engine/media/sprite_renderer.h"
#include "engine/media/texture.h"
#include "engine/ui/image.h"
#include "game/promotion/product_name.h"

namespace promotion {

// Bytes are taken as unsigned so that those from 0x80 up fail the range test instead of turning
// negative. A newline comes out as \x0A. Escaping the quote and the backslash keeps a quoted name
// in a log line unambiguous.
std::string printable_text(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            out += char(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    return out;
}

std::optional<std::filesystem::path> cache_file(engine::World& world, std::string_view product,
                                                std::string_view suffix) {
    // Just the product is checked. The suffix is the caller's own and may hold characters the
    // check would refuse, such as the '%' in "%fullinster.png".
    if (!is_safe_product_name(product)) {
        engine::log_warning("Promotion cache: the product name \"" + printable_text(product) +
                            "\" is not a safe file name (letters, digits, '.', '_' and '-' only); nothing is "
                            "read from or written to the device for it");
        return std::nullopt;
    }
    return world.data_folders().persistent / (std::string(product) + std::string(suffix));
}

// Exceptions from the file calls stop here and become false, so a routine can write to the cache
// without a handler of its own.
bool write_cache_file(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    try {
        engine::files::create_folders(file.parent_path());
        engine::files::write_all_bytes(file, bytes);
        return true;
    } catch (const std::exception& e) {
        engine::log_warning(std::string("Promotion cache: ") + e.what());
        return false;
    }
}

bool write_cache_file(const std::filesystem::path& file, std::string_view text) {
    return write_cache_file(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// The address and path are taken by value because the routine is suspended during the request,
// when a caller's temporaries may be gone. The world and `out` are references and must stay alive
// until it ends.
engine::Routine fetch_cached(engine::World& world, std::string url, std::optional<std::filesystem::path> file,
                             CacheRead read, CachedBody& out) {
    if (file && engine::files::exists(*file)) {
        // Success with empty bytes: ok() is true and from_cache tells the caller why there is
        // nothing to decode.
        if (read == CacheRead::Presence) {
            out.from_cache = true;
            co_return;
        }
        // from_cache is set after the read, so a read that throws leaves it false and control
        // drops to the request below. The request cannot move into the handler, as C++ forbids
        // co_await inside a catch block.
        try {
            out.bytes = engine::files::read_all_bytes(*file);
            out.from_cache = true;
            co_return;
        } catch (const std::exception& e) {
            // Unreadable: fetched again as if it were missing.
            engine::log_warning(std::string("Promotion cache: ") + e.what());
        }
    }
    std::shared_ptr<engine::WebRequest> request = world.web().get(std::move(url));
    co_await engine::wait_for(request);
    if (!request->succeeded()) {
        // ok() looks at this text alone, so it is what marks the fetch as failed.
        out.error = request->error();
        co_return;
    }
    out.bytes = request->bytes();
    // The result is ignored on purpose: the bytes are already in `out`, and a failed write merely
    // means another download next time. Without a path, as after a refused name, the image is
    // still fetched but not kept.
    if (file) write_cache_file(*file, out.bytes);
}

std::shared_ptr<engine::Texture2D> make_promotion_texture() {
    return std::make_shared<engine::Texture2D>(512, 512, engine::TextureFormat::DXT1, engine::MipChain::None);
}

// At 128 pixels per unit, a texture 512 pixels wide spans 4 units.
std::shared_ptr<engine::Sprite> make_promotion_sprite(std::shared_ptr<engine::Texture2D> texture) {
    return engine::Sprite::of_whole(std::move(texture), {0.5f, 0.5f}, 128);
}

std::shared_ptr<engine::Sprite> show_promotion_texture(engine::GameObject& object,
                                                       std::shared_ptr<engine::Texture2D> texture, ShownOn& where) {
    where = ShownOn::Nothing;
    // The interface image takes precedence: an object with both components shows the sprite there,
    // and its renderer is left untouched.
    if (auto* image = object.get_component<engine::Image>()) {
        image->set_enabled(true);
        std::shared_ptr<engine::Sprite> sprite = make_promotion_sprite(std::move(texture));
        image->set_sprite(sprite);
        where = ShownOn::Image;
        return sprite;
    }
    if (auto* renderer = object.get_component<engine::SpriteRenderer>()) {
        renderer->set_enabled(true);
        std::shared_ptr<engine::Sprite> sprite = make_promotion_sprite(std::move(texture));
        renderer->set_sprite(sprite);
        // A renderer without a material is given one first, so that the shader name below has a
        // material to be set on.
        if (!renderer->shared_material()) renderer->set_shared_material(std::make_shared<engine::Material>());
        renderer->material()->set_shader_name(engine::default_sprite_shader);
        where = ShownOn::SpriteRenderer;
        return sprite;
    }
    return nullptr;
}

}  // namespace promotion
