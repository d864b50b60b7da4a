/*
 * Reads the promotion settings from JSON and completes the addresses they hold. from_document
 * picks the section out of the whole file and hands it to from_json, which starts from the
 * struct's defaults and replaces what the section names. An engine::JsonPlace travels down with
 * the values, so an error can name the exact key. Completing addresses is left to address, called
 * once the launch's server is known.
 */
#include "game/promotion/promotion_config.h"

#include "game/promotion/product_name.h"

namespace promotion {

namespace {

PromotedImage image_at(const nlohmann::json& entry, const engine::JsonPlace& place) {
    engine::require_object(entry, place);
    PromotedImage image{engine::json_field(entry, "url", std::string(), place),
                        engine::json_field(entry, "product", std::string(), place)};
    // A written product wins; otherwise "promotion/full/com.studio.racer.png" gives
    // "com.studio.racer".
    if (image.product.empty()) image.product = product_name_of(image.url);
    return image;
}

}  // namespace

PromotionConfig PromotionConfig::from_json(const nlohmann::json& section, const engine::JsonPlace& place) {
    PromotionConfig config;
    // A null section is valid and gives the defaults: no images, no GIFs and no server.
    if (section.is_null()) return config;
    engine::require_object(section, place);
    config.server = engine::json_field(section, "server", config.server, place);

    if (const nlohmann::json* icons = engine::json_object_field(section, "icons", place)) {
        const engine::JsonPlace at = place.at("icons");
        config.rotate_icons = engine::json_field(*icons, "rotate", config.rotate_icons, at);
        config.rotation_period = engine::json_field(*icons, "rotation_period", config.rotation_period, at);
        // Written as a negated range so that NaN, which fails every comparison, is rejected as
        // well. Both 0 and 86400 are accepted.
        if (!(config.rotation_period >= 0 && config.rotation_period <= 86400))
            throw engine::DataFileError(place.file + ": " + at.at("rotation_period").describe() +
                                        " is not a number of seconds from 0 to 86400");
        if (const nlohmann::json* images = engine::json_array_field(*icons, "images", at))
            for (std::size_t i = 0; i < images->size(); ++i)
                config.icons.push_back(image_at((*images)[i], at.at("images").at(i)));
    }
    if (const nlohmann::json* gifs = engine::json_array_field(section, "gifs", place))
        for (std::size_t i = 0; i < gifs->size(); ++i)
            config.gifs.push_back(engine::json_string_element(*gifs, i, place.at("gifs")));
    if (const nlohmann::json* full = engine::json_object_field(section, "full_screen", place))
        config.full_screen = image_at(*full, place.at("full_screen"));
    return config;
}

PromotionConfig PromotionConfig::from_document(const nlohmann::json& document, const std::string& file) {
    const engine::JsonPlace top{file, ""};
    engine::require_object(document, top);
    const auto it = document.find("promotion");
    // A document without the section passes null on, which from_json turns into the defaults.
    return from_json(it == document.end() ? nlohmann::json() : *it, top.at("promotion"));
}

std::string PromotionConfig::address(std::string_view path, std::string_view fallback_server) const {
    if (has_scheme(path)) return std::string(path);
    return join_address(server.empty() ? fallback_server : std::string_view(server), path);
}

bool has_scheme(std::string_view address) {
    for (std::string_view scheme : {"http://", "https://", "file://"})
        if (address.substr(0, scheme.size()) == scheme) return true;
    return false;
}

std::string join_address(std::string_view base, std::string_view path) {
    while (!base.empty() && base.back() == '/') base.remove_suffix(1);
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    return std::string(base) + "/" + std::string(path);
}

}  // namespace promotion
