// The JSON Schema check of located documents: each keyword's problem with its path, position and
// words; every problem of a document, in file order; secrets never shown; a schema with a keyword
// outside the subset, a $ref to nothing or in a circle, or a broken pattern refused when read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/json_document.h"
#include "engine/io/json_schema.h"

namespace {

using engine::JsonProblem;

// The parser gives every value a position under the name s.json, and read() builds the schema from
// that located document. That is why the refusals tested below can point into the schema text.
// Nothing is caught here, so an error from reading the schema reaches the test that called.
engine::JsonSchema schema_of(const std::string& text) {
    return engine::JsonSchema::read(engine::parse_json_document(text, "s.json"));
}

// Checks one document and turns each problem into the full line a user would see, with d.json as
// the file name. The order of check() is kept, so callers compare order as well as words. An empty
// result means that the document was accepted.
std::vector<std::string> messages(const engine::JsonSchema& schema, const std::string& document) {
    std::vector<std::string> out;
    for (const JsonProblem& p : schema.check(engine::parse_json_document(document, "d.json")))
        out.push_back(engine::located_message("d.json", p));
    return out;
}

// One row of the table: a schema, a document, and the exact lines the check must give. An empty
// list of problems says that the document has to pass.
struct Case {
    const char* schema;
    const char* document;
    std::vector<std::string> problems;
};

class SchemaKeywords : public ::testing::TestWithParam<Case> {};

// Compares the whole list at once, so a missing, extra or reordered problem fails as surely as a
// changed word. Any change to the wording of a message has to be made in the table too.
TEST_P(SchemaKeywords, SayWhatWasFoundAndWhatWasExpectedWhere) {
    EXPECT_EQ(messages(schema_of(GetParam().schema), GetParam().document), GetParam().problems);
}

// A value under a key is located at the key: in {"t": -5} that is column 2, just after the brace.
// An array entry is located at itself, as "x" at column 11, and a missing key at the brace of its
// object. A value of the wrong type is named with its type ("the string"), one of the right type
// by its value alone. 7.0 counts as a whole number. Lengths count characters, not bytes: three
// Chinese characters take nine bytes in UTF-8 and still pass a maxLength of 3, while four fail.
INSTANTIATE_TEST_SUITE_P(
    Table, SchemaKeywords,
    ::testing::Values(
        Case{R"({"type": "object", "properties": {"t": {"type": "number", "exclusiveMinimum": 0, "maximum": 3600}}})",
             R"({"t": 120})",
             {}},
        Case{R"({"type": "object", "properties": {"t": {"type": "number", "exclusiveMinimum": 0, "maximum": 3600}}})",
             R"({"t": -5})",
             {R"(d.json:1:2: "t" is -5, expected a number above 0 and at most 3600)"}},
        Case{R"({"properties": {"t": {"type": "number", "exclusiveMinimum": 0, "maximum": 3600}}})",
             "{\n  \"t\": \"60\"}",
             {R"(d.json:2:3: "t" is the string "60", expected a number above 0 and at most 3600)"}},
        Case{R"({"properties": {"n": {"type": "integer", "minimum": 0, "maximum": 10}}})",
             R"({"n": 2.5})",
             {R"(d.json:1:2: "n" is the number 2.5, expected a whole number from 0 to 10)"}},
        Case{R"({"properties": {"n": {"type": "integer", "minimum": 0, "maximum": 10}}})", R"({"n": 7.0})", {}},
        Case{R"({"properties": {"n": {"type": "integer", "minimum": 1}}})",
             R"({"n": 0})",
             {R"(d.json:1:2: "n" is 0, expected a whole number of 1 or more)"}},
        Case{R"({"properties": {"b": {"type": "boolean"}}})",
             R"({"b": 1})",
             {R"(d.json:1:2: "b" is the number 1, expected true or false)"}},
        Case{R"({"properties": {"p": {"type": "string", "enum": ["TOP", "BOTTOM"]}}})",
             R"({"p": "bottom"})",
             {R"(d.json:1:2: "p" is "bottom", expected one of "TOP", "BOTTOM"; did you mean "BOTTOM"?)"}},
        Case{
            R"({"properties": {"c": {"type": "string", "pattern": "^#[0-9a-f]{6}$", "description": "A colour. More."}}})",
            R"({"c": "#12345"})",
            {R"(d.json:1:2: "c" is "#12345", expected a string matching ^#[0-9a-f]{6}$ (A colour.))"}},
        Case{R"({"properties": {"s": {"type": "string", "minLength": 1, "maxLength": 3}}})",
             R"({"s": "四个汉字"})",
             {R"(d.json:1:2: "s" is "四个汉字", expected a string of 1 to 3 characters)"}},
        Case{R"({"properties": {"s": {"type": "string", "maxLength": 3}}})", R"({"s": "三个字"})", {}},
        Case{R"({"properties": {"a": {"type": "array", "minItems": 10, "maxItems": 10}}})",
             R"({"a": [1]})",
             {R"(d.json:1:2: "a" has 1 entry, expected 10)"}},
        Case{R"({"properties": {"a": {"type": "array", "maxItems": 2, "items": {"type": "number"}}}})",
             R"({"a": [1, "x", 3]})",
             {R"(d.json:1:2: "a" has 3 entries, expected at most 2)",
              R"(d.json:1:11: "a[1]" is the string "x", expected a number)"}},
        Case{
            R"({"type": "object", "required": ["at"], "properties": {"at": {"description": "Where it starts. Then."}}})",
            "{\n}",
            {R"(d.json:1:1: "at" is missing: Where it starts.)"}},
        Case{R"({"type": "object", "additionalProperties": false, "properties": {"matchtime": {}, "Enemy": {}}})",
             R"({"matchtme": 1, "enemy": 2, "zzz": 3})",
             {R"(d.json:1:2: "matchtme" is not a key the game knows; did you mean "matchtime"?)",
              R"(d.json:1:17: "enemy" is not a key the game knows; did you mean "Enemy"?)",
              R"(d.json:1:29: "zzz" is not a key the game knows; the keys here are "Enemy", "matchtime")"}},
        Case{R"({"additionalProperties": {"type": "number"}})",
             R"({"a": 1, "b": null})",
             {R"(d.json:1:10: "b" is null, expected a number)"}},
        Case{R"({"const": 3})", R"(4)", {R"(d.json:1:1: the top level is 4, expected 3)"}},
        Case{R"({"type": ["string", "null"]})",
             R"(5)",
             {R"(d.json:1:1: the top level is the number 5, expected a string or null)"}},
        Case{R"({"properties": {"x": false}})", R"({"x": 1})", {R"(d.json:1:2: "x" is not allowed here)"}},
        Case{R"({"$defs": {"p": {"type": "array", "minItems": 2, "maxItems": 2, "items": {"type": "number"}}},
                "properties": {"at": {"description": "d", "$ref": "#/$defs/p"}}})",
             R"({"at": [1, 2, 3]})",
             {R"(d.json:1:2: "at" has 3 entries, expected 2)"}},
        Case{
            R"({"$defs": {"p": {"type": "array", "minItems": 2, "maxItems": 2}}, "properties": {"at": {"$ref": "#/$defs/p"}}})",
            R"({"at": 5})",
            {R"(d.json:1:2: "at" is the number 5, expected an array of 2 entries)"}}));

// Mixes wrong types, a missing key and unknown keys at two depths, so that the order cannot come
// from handling one keyword or one level after another.
TEST(JsonSchema, ListsEveryProblemInTheOrderOfTheFile) {
    const auto schema = schema_of(R"({"type": "object", "additionalProperties": false,
        "properties": {"levels": {"type": "array", "items": {"type": "object", "additionalProperties": false,
            "required": ["matchtime"], "properties": {"matchtime": {"type": "number"}}}}, "name": {"type": "string"}}})");
    const std::vector<JsonProblem> problems = schema.check(engine::parse_json_document(
        "{\n  \"name\": 1,\n  \"levels\": [\n    {\"matchtme\": 60},\n    {\"matchtime\": \"x\"}\n  ],\n  \"zz\": 0\n}",
        "d.json"));
    std::vector<std::string> paths;
    std::vector<int> lines;
    for (const JsonProblem& p : problems) {
        paths.push_back(p.path);
        lines.push_back(p.position.line);
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"name", "levels[0].matchtime", "levels[0].matchtme",
                                               "levels[1].matchtime", "zz"}));
    EXPECT_EQ(lines, (std::vector<int>{2, 4, 4, 5, 7}));
}

// The two documents fail in different ways: "s3cretButShort" has the right type but only 14
// characters, and 12345 is no string at all. Both kinds of message quote the value for ordinary
// keys, so both have to hold it back for a writeOnly one.
TEST(JsonSchema, NeverShowsAWriteOnlyValue) {
    const auto schema = schema_of(R"({"properties": {"privacy": {"properties": {"passphrase":
        {"type": "string", "pattern": "^[A-Za-z0-9]{16}$", "writeOnly": true, "minLength": 16}}}}})");
    for (const char* doc :
         {R"({"privacy": {"passphrase": "s3cretButShort"}})", R"({"privacy": {"passphrase": 12345}})"}) {
        const std::vector<std::string> found = messages(schema, doc);
        // Without this, a check that found nothing would leave the inner loop with no messages to
        // look at, and the test would pass having proved nothing.
        ASSERT_FALSE(found.empty()) << doc;
        for (const std::string& m : found) {
            // Looks for the start of the value, so a message that shows a shortened form of it
            // fails as well.
            EXPECT_EQ(m.find("s3cret"), std::string::npos) << m;
            EXPECT_EQ(m.find("12345"), std::string::npos) << m;
        }
    }
}

// No document is involved: the path is followed through the schema alone. An index such as [3]
// leads into "items" whatever its number, and the empty path means the root. A description beside
// a $ref wins over the one it leads to, so "own" gives "its own" while "spawn" gives "a pose". A
// path the schema does not describe gives an empty string.
TEST(JsonSchema, GivesTheDescriptionOfAPathThroughRefsAndItems) {
    const auto schema = schema_of(R"({"description": "top", "$defs": {"pose": {"description": "a pose",
        "properties": {"yaw": {"description": "degrees"}}}},
        "properties": {"levels": {"items": {"properties": {"spawn": {"$ref": "#/$defs/pose"},
            "own": {"description": "its own", "$ref": "#/$defs/pose"}}}}}})");
    EXPECT_EQ(schema.description_of(""), "top");
    EXPECT_EQ(schema.description_of("levels[3].spawn"), "a pose");
    EXPECT_EQ(schema.description_of("levels[3].own"), "its own");
    EXPECT_EQ(schema.description_of("levels[0].spawn.yaw"), "degrees");
    EXPECT_EQ(schema.description_of("levels[0].nothing"), "");
}

TEST(JsonSchema, RefusesASchemaItCannotReadWhole) {
    struct Refusal {
        const char* schema;
        const char* error;
    };
    // Each position is that of the offending keyword, or of the value itself when the schema is no
    // object at all. The circle is reported at the first $ref of the pair, column 18, although
    // nothing at the root uses either definition: references are checked on reading, not when a
    // document first needs them.
    const Refusal refusals[] = {
        {R"({"properties": {"a": {"oneOf": []}}})",
         R"(s.json:1:23: the keyword "oneOf" is not one this checker knows, so it would be ignored)"},
        {R"({"type": "float"})", R"(s.json:1:2: "type" is a type name or a list of them)"},
        {R"({"$ref": "#/$defs/missing"})", R"(s.json:1:2: "$ref" "#/$defs/missing" leads to nothing in this schema)"},
        {R"({"$defs": {"a": {"$ref": "#/$defs/b"}, "b": {"$ref": "#/$defs/a"}}})",
         R"(s.json:1:18: "$ref" "#/$defs/b" leads round in a circle)"},
        {R"({"pattern": "(unclosed"})", "s.json:1:2: \"pattern\" is not a regular expression"},
        {R"({"minItems": -1})", R"(s.json:1:2: "minItems" is a whole number of 0 or more)"},
        {R"({"required": [1]})", R"(s.json:1:2: "required" is a list of key names)"},
        {R"([])", R"(s.json:1:1: a schema is an object or true or false)"},
    };
    // A schema that is read by mistake is recorded with ADD_FAILURE, which lets the remaining rows
    // run.
    for (const Refusal& r : refusals) {
        try {
            schema_of(r.schema);
            ADD_FAILURE() << "read: " << r.schema;
        } catch (const engine::DataFileError& e) {
            // rfind with position 0 can match only at the start, so this is a test for a prefix.
            // The message may go on after the expected words, but it must begin with the file,
            // position and reason.
            EXPECT_EQ(std::string(e.what()).rfind(r.error, 0), 0u) << e.what();
        }
    }
}

}  // namespace
