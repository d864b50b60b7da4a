#pragma once
// A JSON Schema (draft 2020-12) for a data file people edit by hand, and the check of a located
// document (json_document.h) against it: every problem, each with the key path and the line and
// column of the value, in the order they come in the file, so a designer can fix them all in one go.
// A key the schema does not know is a problem with a "did you mean" suggestion (similar_names.h).
//
// The schema's keywords are the subset these files need, read strictly: a keyword outside it is
// refused when the schema is read, so no part of a schema is silently ignored.
//   structure:   type (one type or a list), enum, const, $ref (to "#" and "#/$defs/..."), $defs
//   numbers:     minimum, maximum, exclusiveMinimum, exclusiveMaximum
//   strings:     minLength, maxLength (in characters), pattern (ECMAScript, searched)
//   arrays:      items, minItems, maxItems
//   objects:     properties, required, additionalProperties (false or a schema)
//   annotations: $schema, $comment, title, description, default, examples, deprecated, readOnly,
//                writeOnly (a writeOnly value, a secret, is never shown in a message)
// "integer" is a number with no fraction, 5.0 included, as the draft says.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/json_document.h"

namespace engine {

struct JsonProblem {
    // The value's key path as JsonPlace writes it; for a missing or an unknown key, the key's path.
    std::string path;
    TextPosition position;  // of the value; of the key for an unknown key; of its object for a missing one
    // A sentence that begins with the quoted path: "\"levels[2].matchtime\" is -5, expected a number
    // above 0 and at most 3600".
    std::string message;
};

// "FILE:LINE:COLUMN: MESSAGE".
std::string located_message(const std::string& file, const JsonProblem& problem);

class JsonSchema {
public:
    // Reads a schema; throws DataFileError ("FILE:LINE:COLUMN: ...") for a keyword outside the
    // subset, a keyword's value of the wrong form, a $ref that leads nowhere or a pattern that is
    // not a regular expression.
    static JsonSchema read(const JsonDocument& schema);

    // Every problem of `document`, in the order of their positions in it.
    std::vector<JsonProblem> check(const JsonDocument& document) const;

    // The description the schema gives the value at `path` of a document ("" when none), following
    // properties, items and $ref.
    std::string description_of(std::string_view path) const;

    JsonSchema(JsonSchema&&) noexcept;
    JsonSchema& operator=(JsonSchema&&) noexcept;
    ~JsonSchema();

    struct Compiled;  // the schema as read, opaque

private:
    explicit JsonSchema(std::unique_ptr<Compiled> compiled);
    std::unique_ptr<Compiled> m;
};

}  // namespace engine
