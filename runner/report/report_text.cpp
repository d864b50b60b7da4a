/*
 * Turns raw bytes and values into text fit for messages and markup. quote_bytes keeps each odd
 * byte visible as an escape, while valid_utf8 replaces what is not UTF-8 and markup_text builds on
 * it; the first two share one test for a valid sequence.
 */
#include "runner/report/report_text.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace runner {

namespace {

// The length of the valid UTF-8 sequence at the start of `s`, or 0 if it does not start with one.
std::size_t utf8_sequence(std::string_view s) {
    // `s` must not be empty, as its first byte is read at once; both callers stop before the end.
    // C3 A9 gives 2, C3 28 gives 0.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const auto tail = [&](std::size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return tail(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!tail(1) || !tail(2)) return 0;
        if ((c == 0xE0 && b(1) < 0xA0) || (c == 0xED && b(1) > 0x9F)) return 0;  // overlong, surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!tail(1) || !tail(2) || !tail(3)) return 0;
        if ((c == 0xF0 && b(1) < 0x90) || (c == 0xF4 && b(1) > 0x8F)) return 0;  // overlong, past U+10FFFF
        return 4;
    }
    return 0;
}

}  // namespace

std::string quote_bytes(std::string_view s) {
    static const char* const hex = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const std::size_t n = utf8_sequence(s.substr(i));
        // An invalid byte is escaped alone and the scan goes on at the next one, so a, FF, b comes
        // out as a\xffb in quotes.
        if (n == 0 || c < 0x20 || c == 0x7F) {
            if (c == '\n')
                out += "\\n";
            else if (c == '\t')
                out += "\\t";
            else if (c == '\r')
                out += "\\r";
            else
                out += {'\\', 'x', hex[c >> 4], hex[c & 15]};
            ++i;
            continue;
        }
        // Doubling the backslash keeps a written \n apart from a real line break.
        if (c == '"' || c == '\\') out += '\\';
        out.append(s, i, n);
        i += n;
    }
    return out + '"';
}

std::string valid_utf8(std::string_view s) {
    bool valid = true;
    for (std::size_t i = 0, n = 0; valid && i < s.size(); i += n) valid = (n = utf8_sequence(s.substr(i))) > 0;
    if (valid) return std::string(s);
    // The JSON writer's own replacement, so that both outputs show a text alike.
    const std::string json =
        nlohmann::json(std::string(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return nlohmann::json::parse(json).get<std::string>();
}

std::string markup_text(std::string_view s) {
    const std::string text = valid_utf8(s);
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            // XML 1.0 does not allow most control characters even when escaped, so they become
            // spaces, as does a carriage return. Without the cast, bytes from 0x80 up would be
            // negative where char is signed and be lost too.
            default: out += static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t' ? ' ' : c;
        }
    }
    return out;
}

std::string format_number(double v) {
    char buf[32];
    // Six significant digits: 0.5 stays "0.5", 1234567 becomes "1.23457e+06".
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string join(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + items[i];
    return out;
}

}  // namespace runner
