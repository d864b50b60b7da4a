#pragma once
// The promotion caches on the device: every promoted app's icon, GIF frames and list file, and
// full-screen image are files in the persistent-data folder named after its product name. A name
// that is not safe as a file name (see is_safe_product_name) is refused with a warning line, and
// then nothing of that product is read from or written to the device. Writes go through the
// engine's atomic file writes, so a crash never leaves a half-written file that a later launch
// would count as present.
//
// fetch_cached is the load shared by the icon, prefetch and full-screen routines: the cache file
// when it is there, otherwise one request of the address whose body, on success, is written to
// the cache file exactly as received (whether or not it decodes as an image).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"

namespace engine {
class GameObject;
class World;
class Texture2D;
class Sprite;
}  // namespace engine

namespace promotion {

// The text as a log line may show it: printable ASCII as is, other bytes (and '"', '\\') as \xNN,
// for names that come from outside.
std::string printable_text(std::string_view text);

// persistent folder / (product + suffix), or nothing (and a warning line) for an unsafe name.
std::optional<std::filesystem::path> cache_file(engine::World& world, std::string_view product,
                                                std::string_view suffix);

// Writes a cache file atomically, making the persistent folder first if need be. A failure is
// logged as a warning and leaves no file; the result says whether the file was written.
bool write_cache_file(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
bool write_cache_file(const std::filesystem::path& file, std::string_view text);

enum class CacheRead {
    Bytes,     // read a cache file that is present (the image is shown)
    Presence,  // a present file is enough (a prefetch); its bytes are not read
};

struct CachedBody {
    std::vector<std::uint8_t> bytes;
    bool from_cache = false;  // the cache file was present; no request was made
    std::string error;        // the request's error; empty on success

    bool ok() const { return error.empty(); }
};

// The cache file (when given and present) or else a request of `url`, written to the cache file
// on success. `out` must outlive the routine (a local of the awaiting routine does). Stopping the
// routine releases the request.
engine::Routine fetch_cached(engine::World& world, std::string url, std::optional<std::filesystem::path> file,
                             CacheRead read, CachedBody& out);

// The texture every promotion image is loaded into: 512 × 512, tagged DXT1, no mipmaps. A loaded
// image replaces its size and pixels; bytes that do not decode leave it as it was.
std::shared_ptr<engine::Texture2D> make_promotion_texture();
// A sprite of the whole texture, pivot at its centre, 128 pixels per unit.
std::shared_ptr<engine::Sprite> make_promotion_sprite(std::shared_ptr<engine::Texture2D> texture);

enum class ShownOn { Nothing, Image, SpriteRenderer };

// Shows the texture as a sprite made by make_promotion_sprite on the object's interface image,
// or else on its sprite renderer (with the default sprite shader); either is enabled first. The
// sprite, or nullptr when the object has neither; `where` says which.
std::shared_ptr<engine::Sprite> show_promotion_texture(engine::GameObject& object,
                                                       std::shared_ptr<engine::Texture2D> texture, ShownOn& where);

}  // namespace promotion
