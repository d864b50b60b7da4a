/*
 * Reads the promotion section of the game's JSON into a PromotionConfig and completes the
 * addresses its paths stand for. from_json checks a value's JSON type before reading it and throws
 * std::invalid_argument with the key's full path at the first mismatch, so a caller gets no
 * half-filled config. Absent keys leave the struct's defaults alone. The address functions keep no
 * state of their own: address() picks the base, and join_address() does the joining.
 */
#include "promotion/promotion_config.h"

#include <stdexcept>

#include "promotion/product_name.h"

namespace promotion {

namespace {

// The key is the whole path from the section down, so a number as the second image's url reads:
// game.json: "promotion.icons.images[1].url" is not a string.
[[noreturn]] void wrong_type(const std::string& key, const char* wanted) {
    throw std::invalid_argument("game.json: \"" + key + "\" is not " + wanted);
}

// An absent name gives an empty string, but a name present with null is not a string and throws.
std::string string_at(const nlohmann::json& object, const char* name, const std::string& key) {
    auto it = object.find(name);
    if (it == object.end()) return {};
    if (!it->is_string()) wrong_type(key + "." + name, "a string");
    return it->get<std::string>();
}

PromotedImage image_at(const nlohmann::json& entry, const std::string& key) {
    if (!entry.is_object()) wrong_type(key, "an object");
    PromotedImage image{string_at(entry, "url", key), string_at(entry, "product", key)};
    // An empty product counts as a missing one; both fall back to the name drawn from the url.
    if (image.product.empty()) image.product = product_name_of(image.url);
    return image;
}

}  // namespace

PromotionConfig PromotionConfig::from_json(const nlohmann::json& section) {
    PromotionConfig config;
    if (section.is_null()) return config;
    if (!section.is_object()) wrong_type("promotion", "an object");
    config.server = string_at(section, "server", "promotion");

    if (auto icons = section.find("icons"); icons != section.end()) {
        if (!icons->is_object()) wrong_type("promotion.icons", "an object");
        if (auto rotate = icons->find("rotate"); rotate != icons->end()) {
            if (!rotate->is_boolean()) wrong_type("promotion.icons.rotate", "true or false");
            config.rotate_icons = rotate->get<bool>();
        }
        if (auto period = icons->find("rotation_period"); period != icons->end()) {
            // The type test comes first because get<double> on a non-number would throw the
            // library's own error, without the key path. Both bounds are allowed values.
            if (!period->is_number() || period->get<double>() < 0 || period->get<double>() > 86400)
                wrong_type("promotion.icons.rotation_period", "a number of seconds from 0 to 86400");
            config.rotation_period = period->get<float>();
        }
        if (auto images = icons->find("images"); images != icons->end()) {
            if (!images->is_array()) wrong_type("promotion.icons.images", "a list");
            for (std::size_t i = 0; i < images->size(); ++i)
                config.icons.push_back(image_at((*images)[i], "promotion.icons.images[" + std::to_string(i) + "]"));
        }
    }
    if (auto gifs = section.find("gifs"); gifs != section.end()) {
        if (!gifs->is_array()) wrong_type("promotion.gifs", "a list");
        for (std::size_t i = 0; i < gifs->size(); ++i) {
            if (!(*gifs)[i].is_string()) wrong_type("promotion.gifs[" + std::to_string(i) + "]", "a string");
            config.gifs.push_back((*gifs)[i].get<std::string>());
        }
    }
    if (auto full = section.find("full_screen"); full != section.end())
        config.full_screen = image_at(*full, "promotion.full_screen");
    return config;
}

std::string PromotionConfig::address(std::string_view path, std::string_view fallback_server) const {
    if (has_scheme(path)) return std::string(path);
    return join_address(server.empty() ? fallback_server : std::string_view(server), path);
}

bool has_scheme(std::string_view address) {
    // The match is case-sensitive and from the start. An address shorter than the scheme is fine,
    // as substr stops at its end.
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
