/*
 * Parses JSON text by recursive descent into an nlohmann::json value and records the line and
 * column of its parts under paths such as "a.b[2]". One cursor walks the text once; value() picks
 * a reader by the first byte, and the object and array readers call value() again with a longer
 * path. The first error ends the parse with a JsonSyntaxError that carries its position.
 * Afterwards the recorded positions let later checks of the content point into the file, falling
 * back to the nearest enclosing part when a path was not recorded.
 */
#include "engine/io/json_document.h"

#include <cstdint>
#include <utility>

namespace engine {

namespace {

// Bounds the recursion, and with it the use of the call stack. The root has depth 0, so a value at
// depth 256 is accepted and one at 257 is refused.
constexpr int kMaxDepth = 256;

// What a reader shows of the byte at hand, for messages: the character, or its name.
std::string describe_byte(std::string_view text, std::size_t at) {
    // Comes first because the readers also call this with the cursor at the end, where there is no
    // byte to index.
    if (at >= text.size()) return "the end of the file";
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c == '\n') return "the end of the line";
    if (c < 0x20) return "a control character";
    if (c >= 0x80) return "'" + std::string(text.substr(at, 1)) + "…'";
    return "'" + std::string(1, static_cast<char>(c)) + "'";
}

// Serves one parse: it holds a view of the text and a reference to the document, so both must
// outlive it. Each reader starts with the cursor on the first byte of its item and leaves it just
// past the last.
class Parser {
public:
    Parser(std::string_view text, JsonDocument& doc) : m_text(text), m_doc(doc) {}

    void document() {
        if (m_text.substr(0, 3) == "\xEF\xBB\xBF") {
            m_at = 3;  // an editor shows no column for the mark
        }
        skip_blanks();
        // The root's path is the empty string, which is also where position_of ends its search.
        m_doc.value = value("", 0);
        skip_blanks();
        if (m_at < m_text.size()) fail("unexpected " + describe_byte(m_text, m_at) + " after the end of the document");
    }

private:
    // Reports the cursor's place; fail_at is for errors better shown at an earlier point, such as
    // the opening quote of an unclosed string.
    [[noreturn]] void fail(const std::string& reason) { fail_at(position(), reason); }
    [[noreturn]] void fail_at(TextPosition where, const std::string& reason) {
        throw JsonSyntaxError(m_doc.file, where, reason);
    }

    TextPosition position() const { return {m_line, m_column}; }

    // Moves over `count` bytes, keeping line and column; a continuation byte of UTF-8 is no column.
    void advance(std::size_t count = 1) {
        for (std::size_t i = 0; i < count && m_at < m_text.size(); ++i, ++m_at) {
            const unsigned char c = static_cast<unsigned char>(m_text[m_at]);
            if (c == '\n') {
                ++m_line;
                m_column = 1;
            } else if ((c & 0xC0) != 0x80) {
                // In "é" (C3 A9) the byte C3 counts as a column, while A9 & C0 gives 80 and does
                // not.
                ++m_column;
            }
        }
    }

    // Gives a zero byte at the end, so callers can compare without a bounds check. A real zero
    // byte in the text looks the same; at_end() tells them apart.
    char peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }
    bool at_end() const { return m_at >= m_text.size(); }

    void skip_blanks() {
        while (!at_end()) {
            const char c = peek();
            // Only the four blanks that JSON allows; other control characters are left for the
            // caller to reject.
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
                advance();
            else if (c == '/' && m_at + 1 < m_text.size() && (m_text[m_at + 1] == '/' || m_text[m_at + 1] == '*'))
                fail("comments are not JSON");
            else
                break;
        }
    }

    void expect(char c, const char* what) {
        if (peek() != c) fail(std::string("expected ") + what + ", found " + describe_byte(m_text, m_at));
        advance();
    }

    // The caller skips blanks first, so the position recorded here is that of the value itself.
    nlohmann::json value(const std::string& path, int depth) {
        if (depth > kMaxDepth) fail("nested more than " + std::to_string(kMaxDepth) + " deep");
        // The root and array elements keep this position; for a member, object() replaces it with
        // that of the key.
        m_doc.positions.emplace(path, position());
        switch (peek()) {
            case '{': return object(path, depth);
            case '[': return array(path, depth);
            case '"': return nlohmann::json(string());
            case 't': return word("true", nlohmann::json(true));
            case 'f': return word("false", nlohmann::json(false));
            case 'n': return word("null", nlohmann::json(nullptr));
            default:
                if (peek() == '-' || (peek() >= '0' && peek() <= '9')) return number();
                fail("expected a value, found " + describe_byte(m_text, m_at));
        }
    }

    nlohmann::json word(std::string_view spelling, nlohmann::json result) {
        // Only the spelling is compared, so in "truex" the word is accepted and the caller then
        // rejects the "x". A cut-off "tru" fails here, with the cursor still on its first letter.
        if (m_text.substr(m_at, spelling.size()) != spelling)
            fail("expected a value, found " + describe_byte(m_text, m_at));
        advance(spelling.size());
        return result;
    }

    nlohmann::json object(const std::string& path, int depth) {
        advance();  // {
        // A default-constructed json is null, so without this an empty "{}" would come out as
        // null.
        nlohmann::json out = nlohmann::json::object();
        // Assigning a repeated key to the json object would silently overwrite the earlier value.
        // This map catches the repeat and remembers where the first one stood.
        std::map<std::string, TextPosition> seen;
        skip_blanks();
        if (peek() == '}') {
            advance();
            return out;
        }
        for (;;) {
            skip_blanks();
            if (peek() != '"') {
                // An empty object has already returned, so a closing brace here can only follow a
                // comma.
                if (peek() == '}') fail("a comma before '}': the last member has no comma after it");
                fail("expected a key in double quotes, found " + describe_byte(m_text, m_at));
            }
            const TextPosition key_at = position();
            std::string key = string();
            if (const auto it = seen.find(key); it != seen.end())
                fail_at(key_at, "the key \"" + key + "\" is there twice (first at line " +
                                    std::to_string(it->second.line) + ")");
            seen.emplace(key, key_at);
            // A member of the root gets no leading dot: "a", then "a.b".
            const std::string member = path.empty() ? key : path + "." + key;
            skip_blanks();
            expect(':', "':' after the key");
            skip_blanks();
            nlohmann::json v = value(member, depth + 1);
            // Replaces the position of the value with that of its key: in { "a": 5 } the path "a"
            // reports column 3, not 8.
            m_doc.positions[member] = key_at;
            out[key] = std::move(v);
            skip_blanks();
            if (peek() == ',') {
                advance();
                continue;
            }
            if (peek() == '}') {
                advance();
                return out;
            }
            fail("expected ',' or '}' after a member, found " + describe_byte(m_text, m_at));
        }
    }

    nlohmann::json array(const std::string& path, int depth) {
        advance();  // [
        nlohmann::json out = nlohmann::json::array();
        skip_blanks();
        if (peek() == ']') {
            advance();
            return out;
        }
        for (std::size_t index = 0;; ++index) {
            skip_blanks();
            if (peek() == ']') fail("a comma before ']': the last element has no comma after it");
            // Builds paths such as "items[0]", or "[0]" when the root itself is an array.
            out.push_back(value(path + "[" + std::to_string(index) + "]", depth + 1));
            skip_blanks();
            if (peek() == ',') {
                advance();
                continue;
            }
            if (peek() == ']') {
                advance();
                return out;
            }
            fail("expected ',' or ']' after an element, found " + describe_byte(m_text, m_at));
        }
    }

    // Spreads the code point over one to four bytes, six bits in each continuation byte. U+00E9
    // takes the second branch: C0 | 3 is C3 and 80 | 29 is A9. The caller has already joined or
    // refused surrogates.
    static void append_utf8(std::string& out, std::uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    std::uint32_t hex4() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = peek();
            int d = -1;
            if (c >= '0' && c <= '9') d = c - '0';
            if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            // Also catches the end of the text, where peek() gives a zero byte that is no digit.
            if (d < 0) fail("expected four hexadecimal digits after \\u");
            // The digits 00E9 build up as 0, 0, 14 and 14 * 16 + 9 = 233.
            v = v * 16 + static_cast<std::uint32_t>(d);
            advance();
        }
        return v;
    }

    // The length of the UTF-8 sequence at the reader, or 0 when it is not well formed.
    std::size_t utf8_length() const {
        const auto byte = [&](std::size_t i) {
            // Bytes past the end read as 0, which is no continuation byte, so a sequence cut off
            // by the end of the text counts as malformed.
            return m_at + i < m_text.size() ? static_cast<unsigned char>(m_text[m_at + i]) : 0u;
        };
        const unsigned c = byte(0);
        const auto cont = [&](std::size_t i) { return (byte(i) & 0xC0) == 0x80; };
        // C0 and C1 are left out because they could only start an overlong form of an ASCII
        // character.
        if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
        if (c >= 0xE0 && c <= 0xEF) {
            const unsigned c1 = byte(1);
            // E0 followed by less than A0 is an overlong form; ED followed by more than 9F would
            // encode a surrogate.
            if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F)) return 0;
            return cont(1) && cont(2) ? 3 : 0;
        }
        if (c >= 0xF0 && c <= 0xF4) {
            const unsigned c1 = byte(1);
            // F0 followed by less than 90 is overlong; F4 followed by more than 8F lies beyond
            // U+10FFFF.
            if ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 > 0x8F)) return 0;
            return cont(1) && cont(2) && cont(3) ? 4 : 0;
        }
        return 0;
    }

    // Reads keys and string values alike, from the opening quote, and returns the text with its
    // escapes decoded.
    std::string string() {
        const TextPosition start = position();
        advance();  // "
        std::string out;
        for (;;) {
            // Tested before peek() is used, since the zero byte it gives at the end would
            // otherwise be reported as a control character.
            if (at_end()) fail_at(start, "a string that is not closed");
            const unsigned char c = static_cast<unsigned char>(peek());
            if (c == '"') {
                advance();
                return out;
            }
            if (c == '\n') fail_at(start, "a string that is not closed on its line");
            if (c < 0x20) fail("a control character inside a string (write it as an escape such as \\t)");
            if (c == '\\') {
                advance();
                // If the text ends after the backslash, this is a zero byte, advance() does
                // nothing and the default case reports it.
                const char e = peek();
                advance();
                switch (e) {
                    case '"': out += '"'; break;
                    case '\\': out += '\\'; break;
                    case '/': out += '/'; break;
                    case 'b': out += '\b'; break;
                    case 'f': out += '\f'; break;
                    case 'n': out += '\n'; break;
                    case 'r': out += '\r'; break;
                    case 't': out += '\t'; break;
                    case 'u': {
                        std::uint32_t cp = hex4();
                        if (cp >= 0xD800 && cp <= 0xDBFF) {
                            if (m_text.substr(m_at, 2) != "\\u") fail("a lone high surrogate in a \\u escape");
                            advance(2);
                            const std::uint32_t low = hex4();
                            if (low < 0xDC00 || low > 0xDFFF) fail("a high surrogate without its low half");
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                            fail("a lone low surrogate in a \\u escape");
                        }
                        append_utf8(out, cp);
                        break;
                    }
                    default: fail("an unknown escape in a string");
                }
                continue;
            }
            if (c < 0x80) {
                out += static_cast<char>(c);
                advance();
                continue;
            }
            const std::size_t n = utf8_length();
            if (n == 0) fail("bytes that are not UTF-8 inside a string");
            // The sequence was checked as a whole, so it is copied unchanged.
            out.append(m_text.substr(m_at, n));
            advance(n);
        }
    }

    // Walks the JSON grammar itself, so that a malformed number is reported at the exact
    // character, and leaves the conversion to the library.
    nlohmann::json number() {
        const std::size_t begin = m_at;
        const TextPosition start = position();
        const auto digits = [&] {
            const std::size_t from = m_at;
            while (peek() >= '0' && peek() <= '9') advance();
            // Tells whether at least one digit was read, which the integer, fraction and exponent
            // parts all require.
            return m_at > from;
        };
        if (peek() == '-') advance();
        if (peek() == '0') {
            // A leading zero must stand alone: "0.5" goes on to the fraction, while "05" fails at
            // the 5.
            advance();
            if (peek() >= '0' && peek() <= '9') fail("a number with a leading zero");
        } else if (!digits()) {
            fail("expected a digit, found " + describe_byte(m_text, m_at));
        }
        if (peek() == '.') {
            advance();
            if (!digits()) fail("expected a digit after the decimal point");
        }
        if (peek() == 'e' || peek() == 'E') {
            advance();
            if (peek() == '+' || peek() == '-') advance();
            if (!digits()) fail("expected a digit in the exponent");
        }
        // The token is valid JSON, so the library types it as every other reader of our files does;
        // it refuses only a number beyond a double's range.
        try {
            return nlohmann::json::parse(m_text.substr(begin, m_at - begin));
        } catch (const nlohmann::json::exception&) {
            fail_at(start, "a number too large for a double");
        }
    }

    std::string_view m_text;
    JsonDocument& m_doc;
    // A byte offset from 0, while line and column count from 1 as editors show them. advance()
    // moves the three together; the byte order mark is the one exception.
    std::size_t m_at = 0;
    int m_line = 1;
    int m_column = 1;
};

}  // namespace

// The message reads "file:line:column: reason", and its parts are also kept separately so that a
// handler need not take the text apart.
JsonSyntaxError::JsonSyntaxError(const std::string& file, TextPosition position, const std::string& reason)
    : DataFileError(file + ":" + std::to_string(position.line) + ":" + std::to_string(position.column) + ": " + reason),
      m_file(file),
      m_position(position),
      m_reason(reason) {}

// Shortens the path until a recorded one is found. If "a.b" is known but "a.b[7]" is not,
// "a.b[7].c" becomes "a.b[7]" and then "a.b", so a missing member is reported at its nearest
// existing parent.
TextPosition JsonDocument::position_of(std::string_view path) const {
    std::string_view p = path;
    for (;;) {
        if (const auto it = positions.find(p); it != positions.end()) return it->second;
        // Reached only when not even the root was recorded, as in a document that was never
        // parsed.
        if (p.empty()) return {};
        const std::size_t cut = p.find_last_of(".[");
        // Cutting at the last "." or "[" drops one member or one index; with neither left, the
        // root's empty path is tried.
        p = cut == std::string_view::npos ? std::string_view() : p.substr(0, cut);
    }
}

std::string JsonDocument::where(std::string_view path) const {
    const TextPosition at = position_of(path);
    return file + ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
}

JsonDocument parse_json_document(std::string_view text, std::string file) {
    JsonDocument doc;
    // Set before parsing, because syntax errors take the file name from the document.
    doc.file = std::move(file);
    Parser(text, doc).document();
    return doc;
}

}  // namespace engine
