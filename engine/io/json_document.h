#pragma once
// A JSON data file read with the place of every value in it, for data files that people edit by
// hand (tunables, scene files): a syntax error names the file, line and column, as an editor shows
// them, and a value found wrong later can be pointed at the same way. The parse is strict JSON
// (RFC 8259): no comments, no trailing commas, no duplicate keys in one object, UTF-8 only; a byte
// order mark before the document is skipped. Values come out as nlohmann::json, numbers typed as
// nlohmann::json::parse types them. Limit: nesting deeper than 256 is refused.

#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/io/json_fields.h"

namespace engine {

// A place in a text file: 1-based line, and 1-based column counted in characters (UTF-8 code
// points), tabs counting one.
struct TextPosition {
    int line = 1;
    int column = 1;
};

// A text that is not JSON. what() is "FILE:LINE:COLUMN: REASON".
class JsonSyntaxError : public DataFileError {
public:
    JsonSyntaxError(const std::string& file, TextPosition position, const std::string& reason);
    const std::string& file() const { return m_file; }
    TextPosition position() const { return m_position; }
    const std::string& reason() const { return m_reason; }

private:
    std::string m_file;
    TextPosition m_position;
    std::string m_reason;
};

struct JsonDocument {
    std::string file;  // as messages name it
    nlohmann::json value;
    // Where each value starts, by its key path as JsonPlace writes it ("" for the document,
    // "levels[2].matchtime"); for a member of an object, where its key starts.
    std::map<std::string, TextPosition, std::less<>> positions;

    // The position of the value at `path`, or of the closest enclosing value the document has
    // (the document itself at worst): a path of a key that is absent points at its object.
    TextPosition position_of(std::string_view path) const;
    // "FILE:LINE:COLUMN" of the value at `path`, as position_of finds it.
    std::string where(std::string_view path) const;
    JsonPlace place(std::string path = {}) const { return {file, std::move(path)}; }
};

// Reads `text` as the document `file`; throws JsonSyntaxError.
JsonDocument parse_json_document(std::string_view text, std::string file);

}  // namespace engine
