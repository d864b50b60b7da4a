/*
 * Turns the parsed JSON of the game file into the vehicle and level records the selection screens
 * are built from. The readers work from the outside in: the section, its two arrays, the entries,
 * then their fields, with the JsonPlace extended on the way so that an error can name the exact
 * spot. A value that fails a check here ends the whole read through refuse(), so the caller gets
 * either complete content or an exception. A document without the section is the one case that is
 * logged instead.
 */
#include "game/frontend/frontend_content.h"

#include <limits>

#include "engine/core/log.h"
#include "engine/io/json_fields.h"
#include "game/shared/settings_keys.h"

namespace frontend {

namespace {

using engine::DataFileError;
using engine::JsonPlace;

// [[noreturn]] tells the compiler that nothing runs after a refusal; required() dereferences its
// iterator on that ground.
[[noreturn]] void refuse(const JsonPlace& place, const std::string& what) {
    throw DataFileError(place.file + ": " + place.describe() + " " + what);
}

// The result refers into `object`, so it lives no longer than the document. A null value counts as
// present here; only an absent key is refused.
const nlohmann::json& required(const nlohmann::json& object, const char* key, const JsonPlace& place) {
    auto it = object.find(key);
    if (it == object.end()) refuse(place.at(key), "is missing");
    return *it;
}

int read_int(const nlohmann::json& object, const char* key, int min, int max, const JsonPlace& place) {
    // Presence is checked first because json_field also takes a fallback, and its 0 would pass as
    // a real price or rating.
    required(object, key, place);
    const int value = engine::json_field(object, key, 0, place);
    if (value < min || value > max)
        refuse(place.at(key),
               "is " + std::to_string(value) + ", not from " + std::to_string(min) + " to " + std::to_string(max));
    return value;
}

std::string read_string(const nlohmann::json& object, const char* key, const JsonPlace& place) {
    required(object, key, place);
    return engine::json_field(object, key, std::string(), place);
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

engine::Color read_colour(const nlohmann::json& object, const char* key, const JsonPlace& place) {
    const std::string text = read_string(object, key, place);
    float channel[3] = {};
    // The length is tested before a digit is read, which keeps the indices 1 to 6 inside the text.
    // "#ff8000" gives 255, 128 and 0, so the channels become 1, about 0.502 and 0.
    bool ok = text.size() == 7 && text[0] == '#';
    for (int i = 0; i < 3 && ok; ++i) {
        const int hi = hex_digit(text[std::size_t(1 + 2 * i)]), lo = hex_digit(text[std::size_t(2 + 2 * i)]);
        // A bad digit comes back as -1 and clears ok, which ends the loop; the channel computed
        // from it is not returned, because refuse() throws first.
        ok = hi >= 0 && lo >= 0;
        channel[i] = float(hi * 16 + lo) / 255.0f;
    }
    if (!ok) refuse(place.at(key), "is \"" + text + "\", not a colour #rrggbb");
    return {channel[0], channel[1], channel[2], 1};
}

VehicleContent read_vehicle(const nlohmann::json& entry, const JsonPlace& place) {
    engine::require_object(entry, place);
    VehicleContent v;
    v.name = read_string(entry, "name", place);
    v.price = read_int(entry, "price", 0, std::numeric_limits<int>::max(), place);
    v.paint = read_colour(entry, "paint", place);
    v.speed = read_int(entry, "speed", 0, 10, place);
    v.acceleration = read_int(entry, "acceleration", 0, 10, place);
    v.handling = read_int(entry, "handling", 0, 10, place);
    v.armour = read_int(entry, "armour", 0, 10, place);
    return v;
}

LevelContent read_level(const nlohmann::json& entry, const JsonPlace& place) {
    engine::require_object(entry, place);
    // Braces evaluate left to right, so a missing name is reported before a missing description.
    return {read_string(entry, "name", place), read_string(entry, "description", place)};
}

const nlohmann::json& required_array(const nlohmann::json& section, const char* key, const JsonPlace& place) {
    required(section, key, place);
    return *engine::json_array_field(section, key, place);
}

}  // namespace

FrontendContent read_frontend_content(const nlohmann::json& document, const std::string& file) {
    FrontendContent content;
    const JsonPlace top{file, ""};
    const nlohmann::json* section = engine::json_object_field(document, "frontend", top);
    if (!section) {
        engine::log_error(file +
                          ": \"frontend\" is missing; the selection screens have no vehicles and no level texts");
        return content;
    }
    const JsonPlace place = top.at("frontend");

    const nlohmann::json& vehicles = required_array(*section, "vehicles", place);
    constexpr int keys = shared::keys::VehicleCount;
    if (vehicles.empty() || vehicles.size() > std::size_t(keys))
        refuse(place.at("vehicles"), "has " + std::to_string(vehicles.size()) + " vehicles, not 1 to " +
                                         std::to_string(keys) + " (one per unlock key)");
    for (std::size_t i = 0; i < vehicles.size(); ++i)
        content.vehicles.push_back(read_vehicle(vehicles[i], place.at("vehicles").at(i)));

    const nlohmann::json& levels = required_array(*section, "levels", place);
    constexpr int count = shared::keys::LevelCount;
    if (levels.size() != std::size_t(count))
        refuse(place.at("levels"), "has " + std::to_string(levels.size()) + " levels, not " + std::to_string(count));
    // The vector already holds LevelCount empty records, so entries are assigned by index;
    // push_back would put them after the empty ones.
    for (std::size_t i = 0; i < levels.size(); ++i) content.levels[i] = read_level(levels[i], place.at("levels").at(i));
    return content;
}

}  // namespace frontend
