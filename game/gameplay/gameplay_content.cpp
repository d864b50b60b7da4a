/*
 * Turns the "gameplay" section into a GameplayContent with small readers that call one another,
 * from levels and cars down to points and numbers. Each takes a JSON value with its JsonPlace, and
 * the place is extended by at() in step with the value, so an error can name where it happened.
 * Defaults come from the spec structs: a reader passes the member's initial value as the fallback,
 * so an absent optional key keeps it. The first bad value throws, and no partly filled content is
 * returned.
 */
#include "game/gameplay/gameplay_content.h"

#include <limits>

#include "engine/io/json_fields.h"
#include "game/shared/settings_keys.h"

namespace gameplay {

namespace {

using engine::DataFileError;
using engine::JsonPlace;
using nlohmann::json;

// The text in `what` completes "... is not", so pass a noun phrase such as "a size above 0". Being
// noreturn, it lets callers carry on after the check without a return of their own.
[[noreturn]] void wrong(const JsonPlace& place, const std::string& what) {
    throw DataFileError(place.file + ": " + place.describe() + " is not " + what);
}

float number(const json& value, const JsonPlace& place) {
    // The limits are compared as doubles before narrowing: 1e300 is a valid JSON number, but
    // converting it to a float that cannot hold it is undefined behaviour.
    if (!value.is_number() || value.get<double>() > double(std::numeric_limits<float>::max()) ||
        value.get<double>() < -double(std::numeric_limits<float>::max()))
        wrong(place, "a number in the range of a float");
    return value.get<float>();
}

// An array of exactly `count` numbers.
std::vector<float> numbers(const json& value, std::size_t count, const JsonPlace& place) {
    // The exact length is checked before any element is read, so [1, 2, 3] is refused as a point
    // instead of losing its last number.
    if (!value.is_array() || value.size() != count) wrong(place, "an array of " + std::to_string(count) + " numbers");
    std::vector<float> out;
    for (std::size_t i = 0; i < count; ++i) out.push_back(number(value[i], place.at(i)));
    return out;
}

// A number read by json_field that must be more than 0 (or at least 0).
float positive(const json& object, const char* key, float fallback, const JsonPlace& place) {
    // The fallback passes through the same test, so the default of each member read this way must
    // itself be above 0. Written as !(v > 0), the test also refuses NaN, which v <= 0 would let
    // through.
    const float v = engine::json_field(object, key, fallback, place);
    if (!(v > 0)) wrong(place.at(key), "a number above 0");
    return v;
}
int at_least_zero(const json& object, const char* key, int fallback, const JsonPlace& place) {
    // Zero is allowed here because a level may ask for no rivals or no checkpoints.
    const int v = engine::json_field(object, key, fallback, place);
    if (v < 0) wrong(place.at(key), "a whole number of 0 or more");
    return v;
}

engine::Vector3 size(const json& value, const JsonPlace& place) {
    const std::vector<float> v = numbers(value, 3, place);
    for (std::size_t i = 0; i < 3; ++i)
        if (!(v[i] > 0)) wrong(place.at(i), "a size above 0");
    return {v[0], v[1], v[2]};
}

engine::Vector2 point(const json& value, const JsonPlace& place) {
    const std::vector<float> v = numbers(value, 2, place);
    return {v[0], v[1]};
}

// The type is checked first, so that a value of the wrong kind is not reported as a missing key.
// The result refers into `object`, which must outlive it.
const json& require_field(const json& object, const char* key, const JsonPlace& place) {
    engine::require_object(object, place);
    const auto it = object.find(key);
    if (it == object.end()) throw DataFileError(place.file + ": " + place.describe() + " has no \"" + key + "\"");
    return *it;
}

// Each element of the array `key` of `object`, read by `read`; none when the array is absent.
template <typename T>
std::vector<T> list(const json& object, const char* key, const JsonPlace& place,
                    T (*read)(const json&, const JsonPlace&)) {
    // The order of the file is kept, and it carries meaning: a level or a player car is known by
    // its index in its list.
    std::vector<T> out;
    if (const json* elements = engine::json_array_field(object, key, place))
        for (std::size_t i = 0; i < elements->size(); ++i) out.push_back(read((*elements)[i], place.at(key).at(i)));
    return out;
}

GroundPose pose(const json& value, const JsonPlace& place) {
    // The position is required, but the yaw may be left out and is then 0, facing +z.
    GroundPose p;
    p.at = point(require_field(value, "at", place), place.at("at"));
    p.yaw = engine::json_field(value, "yaw", 0.0f, place);
    return p;
}

CarSpec car(const json& value, const JsonPlace& place) {
    CarSpec c;
    // The empty fallback lets one test refuse both a missing name and an empty one.
    c.name = engine::json_field(value, "name", std::string(), place);
    if (c.name.empty()) wrong(place.at("name"), "a template name");
    kit::vehicle::CarSettings& s = c.settings;
    s.max_engine_force = positive(value, "engine_force", s.max_engine_force, place);
    s.max_brake_force = positive(value, "brake_force", s.max_brake_force, place);
    s.max_speed = positive(value, "max_speed", s.max_speed, place);
    s.max_reverse_speed = positive(value, "max_reverse_speed", s.max_reverse_speed, place);
    s.max_steer_angle = positive(value, "max_steer_angle", s.max_steer_angle, place);
    s.steer_speed = positive(value, "steer_speed", s.steer_speed, place);
    s.wheelbase = positive(value, "wheelbase", s.wheelbase, place);
    s.grip = positive(value, "grip", s.grip, place);
    // These two are read without positive(), so 0 is accepted for them.
    s.sliding_grip = engine::json_field(value, "sliding_grip", s.sliding_grip, place);
    s.drag = engine::json_field(value, "drag", s.drag, place);
    c.body.mass = positive(value, "mass", c.body.mass, place);
    if (const auto it = value.find("size"); it != value.end()) c.body.size = size(*it, place.at("size"));
    c.health = engine::json_field(value, "health", c.health, place);
    if (c.health <= 0) wrong(place.at("health"), "a whole number above 0");
    c.minimum_collision_force = engine::json_field(value, "minimum_collision_force", c.minimum_collision_force, place);

    // Player cars pass through here too, so the key is optional and defaults to FollowWaypoints.
    // The comparison is exact: "chasetarget" is refused.
    const std::string ai = engine::json_field(value, "ai", std::string("FollowWaypoints"), place);
    if (ai == "FollowWaypoints")
        c.ai = kit::vehicle::AiType::FollowWaypoints;
    else if (ai == "ChaseTarget")
        c.ai = kit::vehicle::AiType::ChaseTarget;
    else
        wrong(place.at("ai"), "\"FollowWaypoints\" or \"ChaseTarget\"");
    kit::vehicle::AiSettings& a = c.ai_settings;
    a.cruise_speed = positive(value, "cruise_speed", a.cruise_speed, place);
    a.corner_speed = positive(value, "corner_speed", a.corner_speed, place);
    a.waypoint_radius = positive(value, "waypoint_radius", a.waypoint_radius, place);
    return c;
}

LevelSpec level(const json& value, const JsonPlace& place) {
    LevelSpec l;
    l.Enemy = at_least_zero(value, "Enemy", l.Enemy, place);
    l.chasepoint = at_least_zero(value, "chasepoint", l.chasepoint, place);
    l.matchtime = positive(value, "matchtime", l.matchtime, place);
    l.arena = list(value, "arena", place, point);
    // This is the one key a level must have. Absent lists come out empty and absent numbers keep
    // the defaults of LevelSpec.
    l.player_spawn = pose(require_field(value, "player_spawn", place), place.at("player_spawn"));
    l.rival_spawns = list(value, "rival_spawns", place, pose);
    l.waypoints = list(value, "waypoints", place, point);
    l.checkpoints = list(value, "checkpoints", place, pose);
    return l;
}

}  // namespace

GameplayContent read_gameplay_content(const json& document, const std::string& file) {
    GameplayContent out;
    const JsonPlace top{file, ""};
    const json* section = engine::json_object_field(document, "gameplay", top);
    if (!section) return out;
    const JsonPlace place = top.at("gameplay");
    out.player_cars = list(*section, "player_cars", place, car);
    out.rival_cars = list(*section, "rival_cars", place, car);
    // The level selection screen and the keys that choose a level count LevelCount of them; the
    // scene holds every level at once, so a longer list is refused before anything is built.
    if (const json* levels = engine::json_array_field(*section, "levels", place);
        levels && levels->size() > std::size_t(shared::keys::LevelCount))
        wrong(place.at("levels"), "a list of at most " + std::to_string(shared::keys::LevelCount) + " levels (it has " +
                                      std::to_string(levels->size()) + ")");
    out.levels = list(*section, "levels", place, level);
    // Without the key, the 14 x 3 x 2 box of GameplayContent stays. When it is given, all three
    // sizes are needed; there is no default per side.
    if (const auto it = section->find("checkpoint_size"); it != section->end())
        out.checkpoint_size = size(*it, place.at("checkpoint_size"));
    return out;
}

}  // namespace gameplay
