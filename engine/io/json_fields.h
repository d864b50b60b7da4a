#pragma once
// Typed reads of the fields of JSON data files (tunables, data assets). A field of the wrong type
// is an error whose text names the file and the key path, as in
//   game.json: "framework.min_loading_time" is a string, not a number
// so that whoever edits the file learns what to fix. What the caller does with the error (stop,
// or log and fall back) is its own choice.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class DataFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a JSON value sits: the file it came from, as it is named in messages, and its key path
// in that file ("" for the whole document).
struct JsonPlace {
    std::string file;
    std::string path;

    JsonPlace at(std::string_view key) const;
    JsonPlace at(std::size_t index) const;
    // The place in the words of a message: "\"a.b[2]\"", or "the top level".
    std::string describe() const;
};

// Throws DataFileError unless `value` is an object.
void require_object(const nlohmann::json& value, const JsonPlace& place);

// The field `key` of the object `object` (which require_object checks first): `fallback` when
// absent, the value when it has the type asked for, DataFileError otherwise. A bool must be
// true or false, an int a whole number in its range (500.0 is one), a float a number in its range, a string a
// string.
bool json_field(const nlohmann::json& object, std::string_view key, bool fallback, const JsonPlace& place);
int json_field(const nlohmann::json& object, std::string_view key, int fallback, const JsonPlace& place);
float json_field(const nlohmann::json& object, std::string_view key, float fallback, const JsonPlace& place);
std::string json_field(const nlohmann::json& object, std::string_view key, const std::string& fallback,
                       const JsonPlace& place);

// Element `index` of the array `array` as a string; DataFileError when it is not one.
std::string json_string_element(const nlohmann::json& array, std::size_t index, const JsonPlace& place);

// The field `key` of `object` if it is there: null when absent, DataFileError when it is there
// and not an object (or not an array).
const nlohmann::json* json_object_field(const nlohmann::json& object, std::string_view key, const JsonPlace& place);
const nlohmann::json* json_array_field(const nlohmann::json& object, std::string_view key, const JsonPlace& place);

}  // namespace engine
