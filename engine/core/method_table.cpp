/*
 * Decides whether the argument of a call by name fits a parameter type, and words the log lines
 * and refusals for those that do not. The conversions return an empty optional for a misfit, which
 * the table's bindings turn into a logged mismatch without calling the method. Operations do their
 * own typed matching in the header and come here only for the text of a refusal. Nothing here
 * keeps state between calls.
 */
#include "engine/core/method_table.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/behaviour.h"
#include "engine/core/callback_guard.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Accepts text only when the number uses all of it: "3" parses, while "3x" stops early and fails
// the ptr test. from_chars skips no leading space, takes no plus sign, ignores the locale and
// reports a value out of range through ec.
template <typename N>
std::optional<N> parse_whole(const std::string& text) {
    N value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

std::string lower(std::string text) {
    // The unsigned char parameter is needed because tolower is undefined for negative values other
    // than EOF, which a plain char may hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

}  // namespace

// A float or bool is refused, not truncated or converted.
std::optional<int> method_argument_as_int(const MethodArgument& a) {
    if (const int* v = std::get_if<int>(&a)) return *v;
    if (const std::string* s = std::get_if<std::string>(&a)) return parse_whole<int>(*s);
    return std::nullopt;
}

std::optional<float> method_argument_as_float(const MethodArgument& a) {
    if (const float* v = std::get_if<float>(&a)) return *v;
    if (const int* v = std::get_if<int>(&a)) return float(*v);
    if (const std::string* s = std::get_if<std::string>(&a)) {
        std::optional<float> f = parse_whole<float>(*s);
        // from_chars also reads "inf" and "nan" as floats, so text needs this extra test to keep
        // them out of the game's arithmetic.
        if (f && std::isfinite(*f)) return f;
    }
    return std::nullopt;
}

std::optional<bool> method_argument_as_bool(const MethodArgument& a) {
    if (const bool* v = std::get_if<bool>(&a)) return *v;
    if (const int* v = std::get_if<int>(&a)) {
        // Only 0 and 1 count as truth values; 2 is a mismatch, not true.
        if (*v == 0 || *v == 1) return *v == 1;
        return std::nullopt;
    }
    if (const std::string* s = std::get_if<std::string>(&a)) {
        // Lowering first makes "True" and "TRUE" fit as well.
        const std::string t = lower(*s);
        if (t == "true" || t == "1") return true;
        if (t == "false" || t == "0") return false;
    }
    return std::nullopt;
}

std::optional<std::string> method_argument_as_string(const MethodArgument& a) {
    if (const std::string* s = std::get_if<std::string>(&a)) return *s;
    // No argument becomes an empty string, while numbers and bools are refused, not turned into
    // text.
    if (std::holds_alternative<std::monostate>(a)) return std::string();
    return std::nullopt;
}

std::string describe_method_argument(const MethodArgument& a) {
    if (const int* v = std::get_if<int>(&a)) return std::to_string(*v);
    if (const float* v = std::get_if<float>(&a)) {
        char buf[32];
        // %g keeps six significant digits and drops trailing zeros, so 0.5 prints as 0.5, and its
        // output fits the 32 bytes.
        std::snprintf(buf, sizeof buf, "%g", double(*v));
        return buf;
    }
    if (const bool* v = std::get_if<bool>(&a)) return *v ? "true" : "false";
    // The quotes let a log reader tell the text "3" from the int 3.
    if (const std::string* s = std::get_if<std::string>(&a)) return "\"" + *s + "\"";
    return "nothing";
}

void log_argument_mismatch(const Behaviour& behaviour, std::string_view method, const char* parameter,
                           const MethodArgument& argument) {
    const Component& component = behaviour;
    log_error(class_name_of(component) + "." + std::string(method) + " on '" + component.name() + "' takes " +
              (parameter[0] == 'i' ? "an " : "a ") + parameter + "; it was called with " +
              describe_method_argument(argument) + ", so it was not called");
}

// Defined here because the header only declares Behaviour, yet its binding templates must start
// routines.
void start_named_routine(Behaviour& behaviour, const std::string& method, const MethodArgument& argument) {
    behaviour.start_routine(method, argument);
}

namespace detail {

std::optional<MethodArgument> operation_value(const OperationArgument& a) {
    if (const int* v = std::get_if<int>(&a)) return MethodArgument(*v);
    if (const float* v = std::get_if<float>(&a)) return MethodArgument(*v);
    if (const bool* v = std::get_if<bool>(&a)) return MethodArgument(*v);
    if (const std::string* v = std::get_if<std::string>(&a)) return MethodArgument(*v);
    // An engaged optional holding an empty argument: "no argument" is a value kind, unlike an
    // object or action, which gives nullopt.
    if (std::holds_alternative<std::monostate>(a)) return MethodArgument();
    return std::nullopt;
}

std::string describe_operation_argument(const OperationArgument& a) {
    if (GameObject* const* go = std::get_if<GameObject*>(&a))
        return *go ? "object '" + (*go)->name() + "'" : "no object";
    if (std::holds_alternative<MethodAction>(a)) return "an action";
    // The dereference relies on the two tests above: objects and actions have already returned,
    // and operation_value yields a value for the other kinds.
    return describe_method_argument(*operation_value(a));
}

std::string describe_refusal(std::string_view method, const std::vector<const char*>& parameters,
                             std::span<const OperationArgument> arguments, std::size_t mismatch) {
    std::string out = std::string(method) + " takes (";
    for (std::size_t i = 0; i < parameters.size(); ++i) out += (i ? ", " : "") + std::string(parameters[i]);
    out += ")";
    // The count is tested before mismatch is used, because call_operation passes the argument
    // count as mismatch when the counts differ, and that is no valid index.
    if (arguments.size() != parameters.size())
        return out + "; it was given " + std::to_string(arguments.size()) +
               (arguments.size() == 1 ? " argument" : " arguments");
    const char* p = parameters[mismatch];
    // mismatch counts from 0 but the text from 1: for (string, int) given "a" and true, mismatch
    // is 1 and the text ends "argument 2 is true, not an int".
    return out + "; argument " + std::to_string(mismatch + 1) + " is " +
           describe_operation_argument(arguments[mismatch]) + ", not " +
           (p[0] == 'i' || p[0] == 'o' || p[0] == 'a' ? "an " : "a ") + p;
}

}  // namespace detail

std::string MethodTable::Entry::signature() const {
    std::string out = name + "(";
    for (std::size_t i = 0; i < parameters.size(); ++i) out += (i ? ", " : "") + std::string(parameters[i]);
    out += ")";
    // result is null for entries that return nothing and for routines; testing it also keeps a
    // null pointer out of the string append.
    if (result) out += std::string(" -> ") + result;
    return out;
}

}  // namespace engine
