/*
 * Reads single fields out of a parsed JSON object, giving the caller's fallback for an absent
 * field and throwing for one of the wrong type. The field readers go through find(), which refuses
 * a non-object first, then test the type themselves and hand a mismatch to wrong_type(), where the
 * error is worded and thrown. The JsonPlace passed along names the enclosing object; at() extends
 * it to the field's own path when an error needs it.
 */
#include "engine/io/json_fields.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

namespace {

[[noreturn]] void wrong_type(const nlohmann::json& value, const JsonPlace& place, const char* wanted) {
    // null takes no article, array and object take "an", the other kinds "a".
    const std::string found = value.is_null()                         ? "null"
                              : value.is_array() || value.is_object() ? std::string("an ") + value.type_name()
                                                                      : std::string("a ") + value.type_name();
    throw DataFileError(place.file + ": " + place.describe() + " is " + found + ", not " + wanted);
}

// The field, or null when absent; `object` must be an object.
const nlohmann::json* find(const nlohmann::json& object, std::string_view key, const JsonPlace& place) {
    // Checked before the lookup, so a null pointer means only that the key is absent. A key whose
    // value is JSON null comes back as a pointer and fails the caller's type test instead of
    // giving the fallback.
    require_object(object, place);
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

}  // namespace

JsonPlace JsonPlace::at(std::string_view key) const {
    return {file, path.empty() ? std::string(key) : path + "." + std::string(key)};
}

JsonPlace JsonPlace::at(std::size_t index) const { return {file, path + "[" + std::to_string(index) + "]"}; }

std::string JsonPlace::describe() const { return path.empty() ? "the top level" : "\"" + path + "\""; }

void require_object(const nlohmann::json& value, const JsonPlace& place) {
    if (!value.is_object()) wrong_type(value, place, "an object");
}

bool json_field(const nlohmann::json& object, std::string_view key, bool fallback, const JsonPlace& place) {
    const nlohmann::json* v = find(object, key, place);
    if (!v) return fallback;
    if (!v->is_boolean()) wrong_type(*v, place.at(key), "true or false");
    return v->get<bool>();
}

int json_field(const nlohmann::json& object, std::string_view key, int fallback, const JsonPlace& place) {
    const nlohmann::json* v = find(object, key, place);
    if (!v) return fallback;
    // Compared in 64 bits before the cast: 3000000000 fails here, is kept out of the signed
    // branch, is no float, and so ends in wrong_type.
    if (v->is_number_unsigned() && v->get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max()))
        return int(v->get<std::uint64_t>());
    if (v->is_number_integer() && !v->is_number_unsigned()) {
        const std::int64_t i = v->get<std::int64_t>();
        if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) return int(i);
    }
    // JSON has one kind of number: 500.0 is the whole number 500.
    if (v->is_number_float()) {
        const double d = v->get<double>();
        // The range test must come before the cast, because converting a double outside int's
        // range is undefined.
        if (d == std::floor(d) && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())
            return int(d);
    }
    wrong_type(*v, place.at(key), "a whole number from -2147483648 to 2147483647");
}

float json_field(const nlohmann::json& object, std::string_view key, float fallback, const JsonPlace& place) {
    const nlohmann::json* v = find(object, key, place);
    if (!v) return fallback;
    const double d = v->is_number() ? v->get<double>() : 0;
    // A non-number has d = 0 and is caught by the type test; 1e39 is a number but too large for a
    // float.
    if (!v->is_number() || d > double(std::numeric_limits<float>::max()) ||
        d < -double(std::numeric_limits<float>::max()))
        wrong_type(*v, place.at(key), "a number in the range of a float");
    return float(d);
}

std::string json_field(const nlohmann::json& object, std::string_view key, const std::string& fallback,
                       const JsonPlace& place) {
    const nlohmann::json* v = find(object, key, place);
    if (!v) return fallback;
    if (!v->is_string()) wrong_type(*v, place.at(key), "a string");
    return v->get<std::string>();
}

std::string json_string_element(const nlohmann::json& array, std::size_t index, const JsonPlace& place) {
    // `index` must be below the array's size: at() throws nlohmann's own exception otherwise, not
    // DataFileError.
    const nlohmann::json& v = array.at(index);
    if (!v.is_string()) wrong_type(v, place.at(index), "a string");
    return v.get<std::string>();
}

// The pointer leads into `object`, so it holds only while that object lives unchanged.
const nlohmann::json* json_object_field(const nlohmann::json& object, std::string_view key, const JsonPlace& place) {
    const nlohmann::json* v = find(object, key, place);
    if (v && !v->is_object()) wrong_type(*v, place.at(key), "an object");
    return v;
}

const nlohmann::json* json_array_field(const nlohmann::json& object, std::string_view key, const JsonPlace& place) {
    const nlohmann::json* v = find(object, key, place);
    if (v && !v->is_array()) wrong_type(*v, place.at(key), "an array");
    return v;
}

}  // namespace engine
