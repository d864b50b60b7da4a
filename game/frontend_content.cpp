/*
 * Turns the "frontend" section of the game's JSON into vehicles and levels, replacing bad values
 * with defaults so that one mistake does not stop the rest. The path is handed down through the
 * readers, so an error names the exact field, such as frontend.vehicles[2].price. When the section
 * exists, the result holds no more than VehicleCount vehicles and exactly LevelCount levels, in
 * the order of the file, which keeps their indices in step with the settings keys.
 */
#include "game/frontend_content.h"

#include <cstdint>
#include <limits>

#include "engine/core/log.h"
#include "saved_state/settings_keys.h"

namespace game {

namespace {

void error(const std::string& path, const std::string& what) {
    engine::log_error("game.json: \"" + path + "\" " + what);
}

// An integer field in [min, max]; `fallback` (with an error) when absent or not such a number.
int read_int(const nlohmann::json& object, const std::string& path, const char* key, int min, int max, int fallback) {
    auto it = object.find(key);
    // A number written as 5.0 is a floating-point value to the JSON library and takes the fallback
    // too.
    if (it == object.end() || !it->is_number_integer()) {
        error(path + "." + key, "is missing or not a whole number");
        return fallback;
    }
    // Held in 64 bits so that 3000000000, for example, reaches the range check as it is instead of
    // being cut down to an int first.
    const std::int64_t value = it->get<std::int64_t>();
    if (value < min || value > max) {
        error(path + "." + key, "is " + std::to_string(value) + ", outside " + std::to_string(min) + " to " +
                                    std::to_string(max));
        return fallback;
    }
    return int(value);
}

std::string read_string(const nlohmann::json& object, const std::string& path, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        error(path + "." + key, "is missing or not a text");
        return {};
    }
    return it->get<std::string>();
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb"; white (with an error) for anything else.
engine::Color read_colour(const nlohmann::json& object, const std::string& path, const char* key) {
    const std::string text = read_string(object, path, key);
    if (text.size() == 7 && text[0] == '#') {
        float channel[3];
        bool ok = true;
        for (int i = 0; i < 3 && ok; ++i) {
            // The length test above makes positions 1 to 6 valid. For "#ff8000" the pairs are ff,
            // 80 and 00, or 255, 128 and 0, which gives 1, about 0.5 and 0.
            const int hi = hex_digit(text[std::size_t(1 + 2 * i)]), lo = hex_digit(text[std::size_t(2 + 2 * i)]);
            ok = hi >= 0 && lo >= 0;
            channel[i] = float(hi * 16 + lo) / 255.0f;
        }
        if (ok) return {channel[0], channel[1], channel[2], 1};
    }
    // For a missing or non-text field read_string has already logged an error and returned an
    // empty text, so a second message is avoided.
    if (!text.empty()) error(path + "." + key, "is \"" + text + "\", not a colour #rrggbb");
    return engine::Color::white();
}

VehicleContent read_vehicle(const nlohmann::json& entry, const std::string& path) {
    VehicleContent v;
    if (!entry.is_object()) {
        error(path, "is not an object");
        return v;
    }
    constexpr int max_int = std::numeric_limits<std::int32_t>::max();
    v.name = read_string(entry, path, "name");
    v.price = read_int(entry, path, "price", 0, max_int, 0);
    v.paint = read_colour(entry, path, "paint");
    // The ratings share the range 0 to 10 because the vehicle screen draws them as bars out of 10.
    v.speed = read_int(entry, path, "speed", 0, 10, 0);
    v.acceleration = read_int(entry, path, "acceleration", 0, 10, 0);
    v.handling = read_int(entry, path, "handling", 0, 10, 0);
    v.armour = read_int(entry, path, "armour", 0, 10, 0);
    return v;
}

LevelContent read_level(const nlohmann::json& entry, const std::string& path) {
    LevelContent l;
    if (!entry.is_object()) {
        error(path, "is not an object");
        return l;
    }
    l.name = read_string(entry, path, "name");
    l.description = read_string(entry, path, "description");
    return l;
}

// The array `key` of the section, or an empty one (with an error).
const nlohmann::json& read_array(const nlohmann::json& section, const char* key) {
    // Static because a reference to it is returned. A list that is found is returned as a
    // reference into the section, which must therefore outlive its use.
    static const nlohmann::json none = nlohmann::json::array();
    auto it = section.find(key);
    if (it != section.end() && it->is_array()) return *it;
    error(std::string("frontend.") + key, "is missing or not a list");
    return none;
}

}  // namespace

FrontendContent parse_frontend_content(const nlohmann::json& json) {
    FrontendContent content;
    // On JSON that is not an object, find gives end, so that case ends here as well.
    auto it = json.find("frontend");
    if (it == json.end() || !it->is_object()) {
        error("frontend", "is missing or not an object: the selection screens have no vehicles and no level texts");
        return content;
    }
    const nlohmann::json& vehicles = read_array(*it, "vehicles");
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        const std::string path = "frontend.vehicles[" + std::to_string(i) + "]";
        // Stops at the first vehicle too many, so a long list logs one error and not one for each
        // extra entry.
        if (int(i) >= saved_state::keys::VehicleCount) {
            error(path, "is left out: there are unlock keys for " + std::to_string(saved_state::keys::VehicleCount) +
                            " vehicles");
            break;
        }
        // A malformed entry still takes its place, filled with defaults, so the vehicles after it
        // keep their index and with it their unlock key.
        content.vehicles.push_back(read_vehicle(vehicles[i], path));
    }
    const nlohmann::json& levels = read_array(*it, "levels");
    for (std::size_t i = 0; i < levels.size() && int(i) < saved_state::keys::LevelCount; ++i)
        content.levels.push_back(read_level(levels[i], "frontend.levels[" + std::to_string(i) + "]"));
    if (int(levels.size()) != saved_state::keys::LevelCount)
        error("frontend.levels", "has " + std::to_string(levels.size()) + " levels, not " +
                                     std::to_string(saved_state::keys::LevelCount));
    // Pads a short list with default entries, so each level index below LevelCount has one; the
    // loop has already cut a long list.
    content.levels.resize(std::size_t(saved_state::keys::LevelCount));
    return content;
}

}  // namespace game
