/*
 * Turns names, texts and numbers into tokens of a script line: word_token leaves plain text bare
 * and hands the rest to quoted_token, while number_token tries ever more digits until the value
 * survives.
 */
#include "runner/inspect/script_words.h"

#include <cstdio>
#include <cstdlib>

namespace runner::inspector {

std::string quoted_token(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out + "\"";
}

std::string word_token(std::string_view text) {
    bool bare = !text.empty();
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, so UTF-8 names stay bare; without the cast, a signed char would
        // make them negative.
        if (u <= 0x20 || u == 0x7F || c == '"' || c == ',' || c == '(' || c == ')' || c == '#' || c == '\\') {
            bare = false;
            break;
        }
    }
    return bare ? std::string(text) : quoted_token(text);
}

std::string number_token(double value) {
    char buf[40];
    // 17 significant digits identify any finite double: 0.1 stops at precision 1, 0.25 at 2.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, value);
        if (std::strtod(buf, nullptr) == value) break;
    }
    return buf;
}

}  // namespace runner::inspector
