#pragma once
// The build's promotion settings, the "promotion" section of assets/game.json: which apps the menu
// icon, the GIF view and the house full screen promote, the address their images come from, and
// the icon's rotation period. Addresses are either complete ("http://...", "https://...",
// "file://...") or paths under `server`; with no server they are files of the build's
// streaming-assets folder. A missing section promotes nothing.
//
//     "promotion": {
//       "server": "",
//       "icons": {"rotate": true, "rotation_period": 8,
//                 "images": [{"url": "promotion/icons/com.studio.racer.png"}, ...]},
//       "gifs": ["promotion/gifs/com.studio.drift.gif"],
//       "full_screen": {"url": "promotion/full/com.studio.racer.png", "product": "com.studio.racer"}
//     }
//
// An icon or full-screen entry may name its product; otherwise it is cut from the address
// (product_name_of); the icons after the first always take theirs from their addresses, as the
// icon cuts them. A value of the wrong type is an engine::DataFileError naming file and key.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/json_fields.h"

namespace promotion {

struct PromotedImage {
    std::string url;      // as written: complete, or a path under the server
    std::string product;  // the product name, never empty once read
};

struct PromotionConfig {
    std::string server;
    bool rotate_icons = true;
    float rotation_period = 8;  // unscaled seconds between two slides of the icon
    std::vector<PromotedImage> icons;
    std::vector<std::string> gifs;
    PromotedImage full_screen;  // url empty: no full screen

    // The section at `place` (null when the file has none). Throws engine::DataFileError naming
    // the key ("promotion.icons.images[1].url") when a value has the wrong type, and for a
    // rotation period outside 0 to 86400 seconds.
    static PromotionConfig from_json(const nlohmann::json& section, const engine::JsonPlace& place);
    // The "promotion" section of a whole game.json document named `file` in messages.
    static PromotionConfig from_document(const nlohmann::json& document, const std::string& file);

    // `path` as a complete address: as written when it has a scheme, else under `server`, else
    // under `fallback_server` (the streaming-assets folder's address).
    std::string address(std::string_view path, std::string_view fallback_server) const;
};

// Whether the address names its scheme (http, https, file).
bool has_scheme(std::string_view address);
// base + "/" + path with exactly one "/" between them.
std::string join_address(std::string_view base, std::string_view path);

}  // namespace promotion
