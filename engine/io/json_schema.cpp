/*
 * Checks JSON documents against a schema written in a subset of JSON Schema, and words each
 * problem for the person editing the file. SchemaReader first walks the schema and throws at the
 * first thing it can't accept, compiling patterns and following each $ref on the way. Checker then
 * walks schema and document together and relies on those checks, so it reads keywords without
 * testing their types again. It collects problems instead of throwing, and JsonSchema::check sorts
 * them by position. Description lookups by key path use the same compiled schema and the same $ref
 * resolution.
 */
#include "engine/io/json_schema.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <regex>
#include <set>

#include "engine/core/similar_names.h"

namespace engine {

using nlohmann::json;

// What a schema keeps after reading: Checker and description_of work from this alone and do not
// need the JsonDocument it was read from.
struct JsonSchema::Compiled {
    std::string file;
    // A copy of the schema's value; pointers returned by SchemaReader::resolve lead into it.
    json root;
    // Keyed by the pattern's own text, so equal patterns in different places share one compiled
    // expression.
    std::map<std::string, std::regex, std::less<>> patterns;
};

namespace {

// ---- reading the schema ----------------------------------------------------------------------

const std::set<std::string, std::less<>> kAnnotations = {"$schema",  "$comment",   "title",    "description", "default",
                                                         "examples", "deprecated", "readOnly", "writeOnly"};
// A keyword listed here is accepted by subschema(), so a new one also needs its shape tested in
// keyword() and its effect written in Checker; otherwise it would pass and do nothing.
const std::set<std::string, std::less<>> kKeywords = {"type",
                                                      "enum",
                                                      "const",
                                                      "$ref",
                                                      "$defs",
                                                      "minimum",
                                                      "maximum",
                                                      "exclusiveMinimum",
                                                      "exclusiveMaximum",
                                                      "minLength",
                                                      "maxLength",
                                                      "pattern",
                                                      "items",
                                                      "minItems",
                                                      "maxItems",
                                                      "properties",
                                                      "required",
                                                      "additionalProperties"};
// has_type() and type_words() treat any name they don't test for as "integer", so a misspelt type
// has to be stopped by this set.
const std::set<std::string, std::less<>> kTypes = {"null", "boolean", "object", "array", "number", "string", "integer"};

// Paths are built the way JsonPlace builds them, since they are looked up in
// JsonDocument::positions: "" and "levels" give "levels", then index 2 gives "levels[2]".
std::string child_path(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}
std::string index_path(const std::string& path, std::size_t index) { return path + "[" + std::to_string(index) + "]"; }

// Validates a schema in two passes: a walk over the subschemas that gathers each $ref, then a pass
// over the gathered references. It throws DataFileError with the place in the schema file.
class SchemaReader {
public:
    SchemaReader(const JsonDocument& doc, JsonSchema::Compiled& out) : m_doc(doc), m_out(out) {}

    // m_out.root must be filled before this runs, because follow() resolves references against it.
    void read() {
        subschema(m_doc.value, "");
        for (const auto& [from, path] : m_refs) follow(from, path);
    }

private:
    [[noreturn]] void fail(const std::string& path, const std::string& what) const {
        throw DataFileError(m_doc.where(path) + ": " + what);
    }

    // A float such as 2.0 is refused. count_text() and the length checks read these values as
    // unsigned 64-bit integers, which this test makes valid.
    bool is_count(const json& v) const { return v.is_number_unsigned() || (v.is_number_integer() && v >= 0); }

    // Recurses through keyword() into nested schemas. `true` and `false` are whole schemas by
    // themselves, accepting anything or nothing, and have no keywords to look at.
    void subschema(const json& node, const std::string& path) {
        if (node.is_boolean()) return;
        if (!node.is_object()) fail(path, "a schema is an object or true or false");
        for (const auto& [key, value] : node.items()) {
            const std::string at = child_path(path, key);
            // Annotations are skipped without a look at their values, though Checker later uses
            // two of them: "writeOnly" to withhold values and "description" to explain problems.
            if (kAnnotations.count(key)) continue;
            if (!kKeywords.count(key))
                fail(at, "the keyword \"" + key + "\" is not one this checker knows, so it would be ignored");
            keyword(key, value, at);
        }
    }

    void keyword(const std::string& key, const json& value, const std::string& at) {
        if (key == "type") {
            const auto known = [&](const json& t) { return t.is_string() && kTypes.count(t.get<std::string>()); };
            // The empty list needs its own test, because all_of is true for an empty range.
            if (value.is_array() ? value.empty() || !std::all_of(value.begin(), value.end(), known) : !known(value))
                fail(at, "\"type\" is a type name or a list of them");
        } else if (key == "enum") {
            if (!value.is_array() || value.empty()) fail(at, "\"enum\" is a list of values");
        } else if (key == "$ref") {
            if (!value.is_string()) fail(at, "\"$ref\" is a string");
            // Only noted here together with the place it was written, and followed once the whole
            // walk is done.
            m_refs.emplace_back(at, value.get<std::string>());
        } else if (key == "$defs" || key == "properties") {
            if (!value.is_object()) fail(at, "\"" + key + "\" is an object of schemas");
            // The keys of these objects are names chosen by the schema's author, not keywords, so
            // only their values go to subschema(). A property called "type" or "colour" is thus
            // allowed.
            for (const auto& [name, sub] : value.items()) subschema(sub, child_path(at, name));
        } else if (key == "minimum" || key == "maximum" || key == "exclusiveMinimum" || key == "exclusiveMaximum") {
            if (!value.is_number()) fail(at, "\"" + key + "\" is a number");
        } else if (key == "minLength" || key == "maxLength" || key == "minItems" || key == "maxItems") {
            if (!is_count(value)) fail(at, "\"" + key + "\" is a whole number of 0 or more");
        } else if (key == "pattern") {
            if (!value.is_string()) fail(at, "\"pattern\" is a string");
            const std::string& text = value.get_ref<const std::string&>();
            try {
                // Compiled now so that a bad expression is reported at its place in the schema,
                // and so that Checker::string() finds an entry for the pattern. emplace leaves an
                // existing entry as it is.
                m_out.patterns.emplace(text, std::regex(text, std::regex::ECMAScript));
            } catch (const std::regex_error& e) {
                fail(at, "\"pattern\" is not a regular expression: " + std::string(e.what()));
            }
        } else if (key == "items" || key == "additionalProperties") {
            // Here both keywords hold one schema; a list of schemas under "items" is refused by
            // subschema().
            subschema(value, at);
        } else if (key == "required") {
            if (!value.is_array() ||
                !std::all_of(value.begin(), value.end(), [](const json& v) { return v.is_string(); }))
                fail(at, "\"required\" is a list of key names");
        }
        // "const" takes any value.
    }

    // A $ref leads to a schema of this document, and a chain of them ends.
    void follow(const std::string& from, const std::string& ref) {
        // The targets visited so far. With a leading to b and b back to a, the set takes a, then
        // b, and the second a fails to insert. Without this, both this loop and the one in
        // Checker::expectation() could run forever. A schema that contains itself further down,
        // under "properties" say, is no circle: only a $ref directly on the target is followed.
        std::set<std::string> seen;
        std::string target = ref;
        for (;;) {
            const json* node = resolve(m_out.root, target);
            if (!node) fail(from, "\"$ref\" \"" + target + "\" leads to nothing in this schema");
            if (!seen.insert(target).second) fail(from, "\"$ref\" \"" + ref + "\" leads round in a circle");
            if (!node->is_object() || !node->contains("$ref")) return;
            target = (*node)["$ref"].get<std::string>();
        }
    }

public:
    // Turns a reference into a node inside `root`, or null. "#" is the root itself and
    // "#/$defs/name" a path into it; references to other files or to named anchors give null. The
    // result is valid as long as `root` is.
    static const json* resolve(const json& root, const std::string& ref) {
        if (ref == "#") return &root;
        if (ref.rfind("#/", 0) != 0) return nullptr;
        try {
            // The "#" is dropped because a JSON pointer starts with "/". A malformed pointer, such
            // as one with a bad "~" escape, throws and counts as leading nowhere.
            const json::json_pointer pointer(ref.substr(1));
            return root.contains(pointer) ? &root.at(pointer) : nullptr;
        } catch (const json::exception&) {
            return nullptr;
        }
    }

private:
    const JsonDocument& m_doc;
    JsonSchema::Compiled& m_out;
    std::vector<std::pair<std::string, std::string>> m_refs;
};

// ---- words for messages ---------------------------------------------------------------------

std::string quoted(const std::string& path) { return path.empty() ? "the top level" : "\"" + path + "\""; }

// Writes a number as a person would: 10.0 as "10", 0.1 as "0.1" and not as its 17-digit form.
std::string number_text(double v) {
    // The bound keeps "%.0f" within the 32-byte buffer; 1e300 written that way would need 301
    // digits.
    if (std::isfinite(v) && v == std::floor(v) && std::abs(v) < 1e15) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.0f", v);
        return buffer;
    }
    // 17 significant digits are enough for a finite double to survive the round trip, so the loop
    // below finds a match at the latest there.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    // The shortest text that reads back the same.
    for (int precision = 1; precision <= 17; ++precision) {
        char shorter[32];
        std::snprintf(shorter, sizeof shorter, "%.*g", precision, v);
        if (std::strtod(shorter, nullptr) == v) return shorter;
    }
    return buffer;
}

// The limit counts bytes, not characters. If a two-byte character fills bytes 39 and 40, s[40] is
// its second byte, so the cut moves back to 39 and leaves the character out whole.
std::string short_string(const std::string& s) {
    constexpr std::size_t kShown = 40;
    if (s.size() <= kShown) return "\"" + s + "\"";
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    return "\"" + s.substr(0, cut) + "…\"";
}

// What a value is, for "is …": the value itself for a scalar, its kind otherwise.
std::string found_text(const json& v, bool secret) {
    // With `secret` set, the contents of strings and numbers stay out of the message, and only the
    // kind is named.
    if (v.is_null()) return "null";
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_number()) return secret ? "a number" : number_text(v.get<double>());
    if (v.is_string()) return secret ? "a string (not shown)" : short_string(v.get<std::string>());
    if (v.is_array()) return "an array";
    return "an object";
}

// For type mismatches, where the kind is the point: the string "5" where a number is wanted reads
// as: the string "5", expected a number.
std::string type_found_text(const json& v, bool secret) {
    if (v.is_string()) return secret ? "a string" : "the string " + short_string(v.get<std::string>());
    if (v.is_number()) return secret ? "a number" : "the number " + number_text(v.get<double>());
    return found_text(v, secret);
}

// Goes by the value, not by how it was typed: 500.0 is whole, 500.5 is not. The int overload of
// json_field takes the same view.
bool is_whole(const json& v) {
    if (v.is_number_integer() || v.is_number_unsigned()) return true;
    if (!v.is_number_float()) return false;
    const double d = v.get<double>();
    return std::isfinite(d) && d == std::floor(d);
}

bool has_type(const json& v, const std::string& type) {
    if (type == "null") return v.is_null();
    if (type == "boolean") return v.is_boolean();
    if (type == "object") return v.is_object();
    if (type == "array") return v.is_array();
    if (type == "string") return v.is_string();
    if (type == "number") return v.is_number();
    return is_whole(v);  // integer
}

std::string type_words(const std::string& type) {
    if (type == "null") return "null";
    if (type == "boolean") return "true or false";
    if (type == "object") return "an object";
    if (type == "array") return "an array";
    if (type == "string") return "a string";
    if (type == "number") return "a number";
    return "a whole number";
}

// Null for a missing key and also for a schema that is just true or false, so callers can ask for
// any keyword without testing the schema's kind first.
const json* member(const json& schema, const char* key) {
    if (!schema.is_object()) return nullptr;
    const auto it = schema.find(key);
    return it == schema.end() ? nullptr : &*it;
}

// "from 0 to 10", "above 0 and at most 3600", "of 1 or more", … ("" when unbounded).
std::string bounds_text(const json& schema) {
    const json* min = member(schema, "minimum");
    const json* xmin = member(schema, "exclusiveMinimum");
    const json* max = member(schema, "maximum");
    const json* xmax = member(schema, "exclusiveMaximum");
    const auto n = [](const json* v) { return number_text(v->get<double>()); };
    std::string low = min ? n(min) : "", high = max ? n(max) : "";
    // With both inclusive bounds the text is complete here. Otherwise it is put together from a
    // lower and an upper half: exclusiveMinimum 0 with exclusiveMaximum 1 gives "above 0", then "
    // and below 1".
    if (min && max) return "from " + low + " to " + high;
    std::string out;
    if (min) out = "of " + low + " or more";
    if (xmin) out = "above " + n(xmin);
    if (max) out += (out.empty() ? "of " + high + " or less" : " and at most " + high);
    if (xmax) out += (out.empty() ? "" : " and ") + std::string("below ") + n(xmax);
    return out;
}

// Equal limits give a single number, 2 and 4 give "2 to 4", and no limits give "", which
// expectation() takes as nothing to add. Checker::string() compares the exact texts "at least 1"
// and "1", so a change of wording here must be made there too.
std::string count_text(const json& schema, const char* min_key, const char* max_key) {
    const json* min = member(schema, min_key);
    const json* max = member(schema, max_key);
    const auto n = [](const json* v) { return std::to_string(v->get<std::uint64_t>()); };
    if (min && max) return *min == *max ? n(min) : n(min) + " to " + n(max);
    if (min) return "at least " + n(min);
    if (max) return "at most " + n(max);
    return "";
}

// The sentence ends at the first full stop followed by a space, and keeps the stop: "Seconds to
// wait. Zero skips it." becomes "Seconds to wait." Text without such a break is returned whole.
std::string first_sentence(const std::string& text) {
    const std::size_t end = text.find(". ");
    return end == std::string::npos ? text : text.substr(0, end + 1);
}

// dump() writes the values as JSON, so strings appear in quotes, just as they must be typed in the
// file.
std::string enum_text(const json& values) {
    std::string out = values.size() == 1 ? "" : "one of ";
    for (std::size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + values[i].dump();
    return out;
}

// ---- checking a document ----------------------------------------------------------------------

class Checker {
public:
    Checker(const JsonSchema::Compiled& schema, const JsonDocument& doc, std::vector<JsonProblem>& out)
        : m_schema(schema), m_doc(doc), m_out(out) {}

    // Applies one schema to one value and recurses into its members. `path` is the value's key
    // path in the document, and `secret` is handed down, so everything below a writeOnly schema is
    // withheld as well.
    void check(const json& schema, const json& value, const std::string& path, bool secret = false) {
        if (schema.is_boolean()) {
            if (!schema.get<bool>()) problem(path, quoted(path) + " is not allowed here");
            return;
        }
        // Must come before the $ref is followed, so that a writeOnly beside a $ref also covers
        // problems found by the referenced schema.
        if (const json* w = member(schema, "writeOnly"); w && w->is_boolean() && w->get<bool>()) secret = true;
        // Keywords standing next to a $ref still count: the target is checked first, then the rest
        // of this schema. The dereference relies on follow() having refused references that lead
        // nowhere.
        if (const json* ref = member(schema, "$ref"))
            check(*SchemaReader::resolve(m_schema.root, ref->get<std::string>()), value, path, secret);

        const json* type = member(schema, "type");
        if (type && !type_matches(*type, value)) {
            problem(path, quoted(path) + " is " + type_found_text(value, secret) + ", expected " + expectation(schema));
            // A value of the wrong type gets no further complaints from this schema about its
            // range, length or members.
            return;
        }
        if (const json* values = member(schema, "enum");
            values && std::find(values->begin(), values->end(), value) == values->end())
            problem(path, quoted(path) + " is " + found_text(value, secret) + ", expected " + enum_text(*values) +
                              suggestion(*values, value, secret));
        if (const json* c = member(schema, "const"); c && *c != value)
            problem(path, quoted(path) + " is " + found_text(value, secret) + ", expected " + c->dump());
        // These go by the value's kind, not by "type": a schema with only "minimum" limits numbers
        // and lets a string pass.
        if (value.is_number()) number(schema, value, path, secret);
        if (value.is_string()) string(schema, value.get_ref<const std::string&>(), path, secret);
        if (value.is_array()) array(schema, value, path, secret);
        if (value.is_object()) object(schema, value, path, secret);
    }

private:
    static bool type_matches(const json& type, const json& value) {
        if (type.is_string()) return has_type(value, type.get<std::string>());
        return std::any_of(type.begin(), type.end(),
                           [&](const json& t) { return has_type(value, t.get<std::string>()); });
    }

    // What the schema asks for, in words: "a whole number from 0 to 10", "one of "TOP", "BOTTOM"".
    std::string expectation(const json& schema) const {
        // A schema that only refers elsewhere is described by its target, so references are
        // followed until one has a "type" of its own or the chain ends.
        const json* resolved = &schema;
        while (const json* ref = member(*resolved, "$ref")) {
            if (member(*resolved, "type")) break;
            resolved = SchemaReader::resolve(m_schema.root, ref->get<std::string>());
        }
        const json& s = *resolved;
        // A list of values says more than type and bounds, so it replaces them. Without one, the
        // parts are joined: "integer", minimum 0 and maximum 10 give "a whole number from 0 to
        // 10".
        if (const json* values = member(s, "enum")) return enum_text(*values);
        std::string out;
        if (const json* type = member(s, "type")) {
            if (type->is_string()) {
                out = type_words(type->get<std::string>());
            } else {
                for (std::size_t i = 0; i < type->size(); ++i)
                    out += (i ? " or " : "") + type_words((*type)[i].get<std::string>());
            }
        } else {
            out = "a value";
        }
        if (const std::string bounds = bounds_text(s); !bounds.empty()) out += " " + bounds;
        if (const std::string count = count_text(s, "minItems", "maxItems"); !count.empty())
            out += " of " + count + " entries";
        if (const json* pattern = member(s, "pattern")) out += " matching " + pattern->get<std::string>();
        return out;
    }

    std::string suggestion(const json& values, const json& value, bool secret) const {
        // No suggestion for a withheld value, because a close name would give away much of what
        // was typed.
        if (secret || !value.is_string()) return "";
        std::vector<std::string> names;
        for (const json& v : values)
            if (v.is_string()) names.push_back(v.get<std::string>());
        const std::string best = closest_name(value.get<std::string>(), names);
        return best.empty() ? "" : "; did you mean \"" + best + "\"?";
    }

    void number(const json& schema, const json& value, const std::string& path, bool secret) {
        const double v = value.get<double>();
        const json* min = member(schema, "minimum");
        const json* xmin = member(schema, "exclusiveMinimum");
        const json* max = member(schema, "maximum");
        const json* xmax = member(schema, "exclusiveMaximum");
        // Bounds are compared as doubles. A value equal to an inclusive bound passes, one equal to
        // an exclusive bound fails: 0 is refused under exclusiveMinimum 0. Several broken bounds
        // still make one problem.
        const bool out_of_range = (min && v < min->get<double>()) || (xmin && v <= xmin->get<double>()) ||
                                  (max && v > max->get<double>()) || (xmax && v >= xmax->get<double>());
        if (out_of_range)
            problem(path, quoted(path) + " is " + found_text(value, secret) + ", expected " + expectation(schema));
    }

    // Counts code points by skipping UTF-8 continuation bytes (10xxxxxx): "é" is two bytes but one
    // character.
    static std::size_t characters(const std::string& s) {
        return std::size_t(
            std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    }

    // Length and pattern are tested independently, so one string can give two problems.
    void string(const json& schema, const std::string& text, const std::string& path, bool secret) {
        const json* min = member(schema, "minLength");
        const json* max = member(schema, "maxLength");
        const std::size_t n = characters(text);
        if ((min && n < min->get<std::uint64_t>()) || (max && n > max->get<std::uint64_t>())) {
            const std::string count = count_text(schema, "minLength", "maxLength");
            const std::string wanted = count == "at least 1" ? "a string that is not empty"
                                       : count == "1"        ? "a string of 1 character"
                                                             : "a string of " + count + " characters";
            problem(path, quoted(path) + " is " + found_text(text, secret) + ", expected " + wanted);
        }
        if (const json* pattern = member(schema, "pattern")) {
            const std::string& p = pattern->get_ref<const std::string&>();
            const auto compiled = m_schema.patterns.find(p);
            // A match anywhere in the text is enough: "[0-9]+" accepts "ab12". A pattern for the
            // whole string needs ^ and $. The lookup above counts on the reader having compiled
            // this pattern.
            if (!std::regex_search(text, compiled->second)) {
                std::string what =
                    quoted(path) + " is " + found_text(text, secret) + ", expected a string matching " + p;
                // An expression alone tells an editor little, so the first sentence of the
                // description is added when there is one.
                if (const json* d = member(schema, "description"))
                    what += " (" + first_sentence(d->get<std::string>()) + ")";
                problem(path, what);
            }
        }
    }

    // A wrong entry count does not stop the check: the entries present are still checked one by
    // one against "items".
    void array(const json& schema, const json& value, const std::string& path, bool secret) {
        const json* min = member(schema, "minItems");
        const json* max = member(schema, "maxItems");
        if ((min && value.size() < min->get<std::uint64_t>()) || (max && value.size() > max->get<std::uint64_t>()))
            problem(path, quoted(path) + " has " + std::to_string(value.size()) +
                              (value.size() == 1 ? " entry" : " entries") + ", expected " +
                              count_text(schema, "minItems", "maxItems"));
        if (const json* items = member(schema, "items"))
            for (std::size_t i = 0; i < value.size(); ++i) check(*items, value[i], index_path(path, i), secret);
    }

    void object(const json& schema, const json& value, const std::string& path, bool secret) {
        const json* properties = member(schema, "properties");
        if (const json* required = member(schema, "required")) {
            for (const json& key : *required) {
                const std::string& name = key.get_ref<const std::string&>();
                if (value.contains(name)) continue;
                std::string what = quoted(child_path(path, name)) + " is missing";
                if (const json* p = properties ? member(*properties, name.c_str()) : nullptr)
                    if (const std::string d = description(*p); !d.empty()) what += ": " + first_sentence(d);
                // The path names the missing key, but that key has no place in the file, so the
                // position given is that of the object it belongs in.
                problem(child_path(path, name), what, m_doc.position_of(path));
            }
        }
        // Decides what happens to keys outside "properties": false reports them, a schema checks
        // their values, and with no such keyword they pass unreported.
        const json* additional = member(schema, "additionalProperties");
        for (const auto& [key, member_value] : value.items()) {
            const std::string at = child_path(path, key);
            if (properties && properties->contains(key)) {
                check((*properties)[key], member_value, at, secret);
            } else if (additional && additional->is_boolean() && !additional->get<bool>()) {
                problem(at, quoted(at) + " is not a key the game knows" + key_hint(properties, key));
            } else if (additional) {
                check(*additional, member_value, at, secret);
            }
        }
    }

    // The description of a property's schema, through its $ref.
    std::string description(const json& schema) const {
        // The nearest description along the chain wins. The hop limit makes the loop end by
        // itself, whatever the references do.
        const json* s = &schema;
        for (int hops = 0; s && s->is_object() && hops < 32; ++hops) {
            if (const json* d = member(*s, "description")) return d->get<std::string>();
            const json* ref = member(*s, "$ref");
            s = ref ? SchemaReader::resolve(m_schema.root, ref->get<std::string>()) : nullptr;
        }
        return "";
    }

    // Picks the most useful hint: a similar name first, then a note that no keys are known here,
    // then the full list if it has at most 12 names. A longer list is left out to keep the message
    // readable.
    static std::string key_hint(const json* properties, const std::string& key) {
        std::vector<std::string> names;
        if (properties)
            for (const auto& [name, _] : properties->items()) names.push_back(name);
        if (const std::string best = closest_name(key, names); !best.empty()) return "; did you mean \"" + best + "\"?";
        if (names.empty()) return "; this object takes no keys";
        constexpr std::size_t kListed = 12;
        if (names.size() > kListed) return "";
        std::string out = "; the keys here are ";
        for (std::size_t i = 0; i < names.size(); ++i) out += (i ? ", \"" : "\"") + names[i] + "\"";
        return out;
    }

    void problem(const std::string& path, std::string message) {
        problem(path, std::move(message), m_doc.position_of(path));
    }
    // Takes the position separately for problems whose path is not in the document, such as a
    // missing key.
    void problem(const std::string& path, std::string message, TextPosition at) {
        m_out.push_back({path, at, std::move(message)});
    }

    const JsonSchema::Compiled& m_schema;
    const JsonDocument& m_doc;
    std::vector<JsonProblem>& m_out;
};

// The path's parts: keys and [indices].
std::vector<std::string> path_parts(std::string_view path) {
    // For "levels[2].matchtime" the parts are "levels", "[2]" and "matchtime". An index keeps its
    // brackets so that description_of() can tell it from a key, and the dot after "]" adds no
    // empty part.
    std::vector<std::string> parts;
    std::string current;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if (c == '.' || c == '[') {
            if (!current.empty()) parts.push_back(current);
            current = c == '[' ? "[" : "";
        } else if (c == ']') {
            parts.push_back(current + "]");
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(current);
    return parts;
}

}  // namespace

// The same "FILE:LINE:COLUMN: " prefix that syntax errors and schema errors carry.
std::string located_message(const std::string& file, const JsonProblem& problem) {
    return file + ":" + std::to_string(problem.position.line) + ":" + std::to_string(problem.position.column) + ": " +
           problem.message;
}

// The special members are defined here, after Compiled is complete, because destroying a
// unique_ptr to it needs the full type.
JsonSchema::JsonSchema(std::unique_ptr<Compiled> compiled) : m(std::move(compiled)) {}
JsonSchema::JsonSchema(JsonSchema&&) noexcept = default;
JsonSchema& JsonSchema::operator=(JsonSchema&&) noexcept = default;
JsonSchema::~JsonSchema() = default;

// Throws DataFileError if the schema is refused, so a JsonSchema returned from here has passed the
// reader's checks.
JsonSchema JsonSchema::read(const JsonDocument& schema) {
    auto compiled = std::make_unique<Compiled>();
    compiled->file = schema.file;
    compiled->root = schema.value;
    SchemaReader(schema, *compiled).read();
    return JsonSchema(std::move(compiled));
}

std::vector<JsonProblem> JsonSchema::check(const JsonDocument& document) const {
    std::vector<JsonProblem> problems;
    Checker(*m, document, problems).check(m->root, document.value, "");
    // Checker reports an object's missing keys before the problems of its members, so sorting puts
    // the list in file order. Being stable, it keeps problems at one position in the order they
    // were found.
    std::stable_sort(problems.begin(), problems.end(), [](const JsonProblem& a, const JsonProblem& b) {
        return std::pair(a.position.line, a.position.column) < std::pair(b.position.line, b.position.column);
    });
    return problems;
}

// Walks the schema alone, along the parts of a document path, and gives "" when the path leads to
// nothing the schema describes.
std::string JsonSchema::description_of(std::string_view path) const {
    const json* node = &m->root;
    std::string found;
    // Notes the description of a node in `found` and returns the end of its $ref chain, where the
    // next step looks for "properties" or "items". `found` is overwritten at each step, so a value
    // without a description gives "", not its parent's text.
    const auto take = [&](const json* s) {
        // The node's own description wins over the one its $ref leads to.
        std::string own;
        for (int hops = 0; s && s->is_object() && hops < 32; ++hops) {
            if (own.empty())
                if (const json* d = member(*s, "description")) own = d->get<std::string>();
            const json* ref = member(*s, "$ref");
            if (!ref) break;
            const json* next = SchemaReader::resolve(m->root, ref->get<std::string>());
            if (!next) break;
            s = next;
        }
        found = own;
        return s;
    };
    node = take(node);
    for (const std::string& part : path_parts(path)) {
        if (!node || !node->is_object()) return "";
        const json* next = nullptr;
        if (part.front() == '[') {
            // The index itself plays no part, since one schema serves all entries: "levels[0]" and
            // "levels[7]" give the same description.
            next = member(*node, "items");
        } else if (const json* properties = member(*node, "properties"); properties && properties->contains(part)) {
            next = &(*properties)[part];
        } else if (const json* additional = member(*node, "additionalProperties");
                   additional && additional->is_object()) {
            next = additional;
        }
        if (!next) return "";
        node = take(next);
    }
    return found;
}

}  // namespace engine
