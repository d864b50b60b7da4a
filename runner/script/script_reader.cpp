/*
 * Splits one script line into tokens and gives command parsers typed reads over them. The
 * constructor does all the splitting, and afterwards a single position moves forward through the
 * tokens. The peeking methods leave that position alone, while the reading methods check the
 * token, advance and return its value. Problems go through fail(), which throws with file and
 * line, so callers need no error returns. The free functions above the class methods handle plain
 * text and hold no state.
 */
#include "runner/script/script_reader.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "runner/script/script.h"

namespace runner {

// errno is cleared first because strtod sets it only on an error. An empty text would also satisfy
// the end test, hence its own check. `inf` and `nan` are read by strtod but refused as not finite.
// `out` is overwritten even when the result is false.
bool parse_finite(const std::string& text, double& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    // The whole text, up to its last byte: a NUL byte inside would end strtod early.
    return !text.empty() && end == text.c_str() + text.size() && errno != ERANGE && std::isfinite(out);
}

// Base 10 is fixed, so `010` is ten, and `0x10` is refused because reading stops at the x. Both
// bounds are inclusive.
bool parse_integer(const std::string& text, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && end == text.c_str() + text.size() && errno != ERANGE && out >= lo && out <= hi;
}

std::string strip_comment(const std::string& line) {
    bool in_string = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Skips the escaped character, so in `"a\"#b"` the inner quote does not end the string and
        // the # stays. Outside quotes a backslash is ordinary. These rules must match the
        // constructor's, or a line could be cut in the middle of a string.
        if (line[i] == '\\' && in_string) {
            ++i;
            continue;
        }
        if (line[i] == '"') in_string = !in_string;
        if (line[i] == '#' && !in_string) return line.substr(0, i);
    }
    return line;
}

// The casts matter because isspace is undefined for negative char values, which bytes of UTF-8
// text can be. Text of spaces alone gives an empty string.
std::string trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

ScriptReader::ScriptReader(std::string text, std::string file, int line)
    : m_text(std::move(text)), m_file(std::move(file)), m_line(line) {
    // Reads the member, since the parameter has been moved from. Token positions are offsets into
    // this text, which lets rest() and other callers cut the original wording out of it.
    const std::string& s = m_text;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '"') {
            Token t;
            t.quoted = true;
            t.pos = i;
            ++i;
            bool closed = false;
            while (i < s.size()) {
                char d = s[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // Besides n, t and r, an escaped character stands for itself, which is how a quote
                // or backslash gets into a string. A backslash at the very end of the line has
                // nothing to escape, and the string is then reported as unterminated.
                if (d == '\\' && i < s.size()) {
                    const char e = s[i++];
                    d = e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
                }
                t.text += d;
            }
            if (!closed)
                fail("unterminated string: the text that starts at column " + std::to_string(t.pos + 1) +
                     " has no closing \"");
            m_tokens.push_back(std::move(t));
        } else if (c == ',' || c == '(' || c == ')') {
            m_tokens.push_back({std::string(1, c), false, true, i});
            ++i;
        } else {
            // Reached only with a character that belongs to a word, so the loop below takes at
            // least one and the scan moves on. A word also ends at a mark or quote without a
            // space: `Load("a")` gives four tokens.
            Token t;
            t.pos = i;
            while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])) && s[i] != ',' && s[i] != '(' &&
                   s[i] != ')' && s[i] != '"')
                t.text += s[i++];
            m_tokens.push_back(std::move(t));
        }
    }
}

// Returns the raw text from the current token on, with quotes and escapes as written.
std::string ScriptReader::rest() const { return at_end() ? std::string() : m_text.substr(m_tokens[m_pos].pos); }

void ScriptReader::fail(const std::string& what) const {
    throw ScriptError(m_file + ":" + std::to_string(m_line) + ": " + what);
}

std::string ScriptReader::found() const {
    if (at_end()) return "the end of the line";
    const Token& t = m_tokens[m_pos];
    // Keeps the double quotes of a quoted token visible, so a message can tell the string "5" from
    // the bare word 5.
    return t.quoted ? "'\"" + t.text + "\"'" : "'" + t.text + "'";
}

const Token& ScriptReader::peek() const {
    if (at_end()) fail("unexpected end of the line");
    return m_tokens[m_pos];
}

// Quoted text does not count as a keyword, so a script can use any keyword as plain data by
// quoting it.
bool ScriptReader::peek_is(const char* word) const {
    return !at_end() && !m_tokens[m_pos].quoted && !m_tokens[m_pos].punct && m_tokens[m_pos].text == word;
}

bool ScriptReader::peek_punct(const char* mark) const {
    return !at_end() && m_tokens[m_pos].punct && m_tokens[m_pos].text == mark;
}

// peek() fails at the end of the line before the position moves, so the position cannot run past
// the last token.
Token ScriptReader::next() {
    const Token& t = peek();
    ++m_pos;
    return t;
}

bool ScriptReader::accept(const char* word) {
    if (!peek_is(word)) return false;
    ++m_pos;
    return true;
}

// Takes bare and quoted tokens alike and refuses only marks. number() and integer() read through
// it, so they accept a quoted "5" as well.
std::string ScriptReader::word(const char* what) {
    if (at_end()) fail(std::string("missing ") + what);
    Token t = next();
    if (t.punct) fail(std::string("expected ") + what + ", found '" + t.text + "'");
    return t.text;
}

std::string ScriptReader::quoted(const char* what) {
    if (at_end()) fail(std::string("missing ") + what);
    if (!peek().quoted) fail(std::string("expected ") + what + ", found " + found());
    return next().text;
}

std::string ScriptReader::value(const char* what) {
    if (at_end()) fail(std::string("missing ") + what);
    if (peek().punct) fail(std::string("expected ") + what + ", found " + found());
    return next().text;
}

// Matches marks as well as bare words, so callers can demand a parenthesis or comma the same way.
void ScriptReader::expect_word(const char* w) {
    if (!peek_is(w) && !peek_punct(w)) fail(std::string("expected '") + w + "', found " + found());
    next();
}

std::string ScriptReader::one_of(const std::string& command, std::initializer_list<const char*> words) {
    std::string what;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i) what += i + 1 == words.size() ? " or " : ", ";
        what += words.begin()[i];
    }
    const std::string got = word(what.c_str());
    for (const char* w : words)
        if (got == w) return got;
    // Ends the function without a return, which works because fail() throws on every call.
    fail(command + " takes " + what + ", found '" + got + "'");
}

void ScriptReader::done() {
    if (!at_end()) fail("unexpected '" + m_tokens[m_pos].text + "' at the end of the line");
}

double ScriptReader::number(const char* what) {
    const std::string w = word(what);
    double v = 0;
    if (!parse_finite(w, v)) fail(std::string("expected a number for ") + what + ", found '" + w + "'");
    return v;
}

double ScriptReader::seconds(const char* what) {
    static_assert(kMaxScriptSeconds == 86400, "the messages below name the limit");
    // Copied before number() consumes the token. The test for the end avoids peek()'s general
    // error, so a missing value is reported by number() with the name of what is missing.
    const std::string written = at_end() ? std::string() : peek().text;
    const double v = number(what);
    if (v < 0) fail("seconds are not negative, found '" + written + "'");
    if (v > kMaxScriptSeconds) fail("seconds are at most 86400 (a day), found '" + written + "'");
    return v;
}

int ScriptReader::integer(const char* what) {
    const std::string w = word(what);
    long long v = 0;
    // The bounds make the cast below lossless. A number such as 3000000000 is refused here rather
    // than wrapped.
    if (!parse_integer(w, INT32_MIN, INT32_MAX, v))
        fail(std::string("expected a whole number for ") + what + ", found '" + w + "'");
    return int(v);
}

std::string ScriptReader::since() {
    if (accept("since")) {
        // Without this check `since == 3` would take `==` as the label. A label that really is
        // `count` can be given in quotes, which peek_is() does not match.
        if (peek_is("==") || peek_is("count")) fail("missing the label after 'since' (since LABEL), found " + found());
        return word("label after 'since'");
    }
    return {};
}

// Reads items up to the end of the line. `Show("a",""), Hide` gives Show with two arguments, the
// second empty, and Hide with none recorded. A trailing comma fails as a missing method name.
std::vector<CallPattern> ScriptReader::call_list() {
    std::vector<CallPattern> out;
    if (at_end()) return out;  // `== ` with nothing: no calls at all
    while (true) {
        CallPattern p;
        p.method = word("method name");
        // Parentheses decide whether `args` is set: `Load()` stores an empty list, while `Load`
        // leaves it unset, meaning that no arguments were given.
        if (peek_punct("(")) {
            next();
            std::vector<std::string> args;
            if (!peek_punct(")")) {
                while (true) {
                    if (at_end() || !peek().quoted)
                        fail("arguments in Method(...) are quoted strings (Method(\"a\",\"\")), found " + found());
                    args.push_back(next().text);
                    if (peek_punct(")")) {
                        next();
                        break;
                    }
                    if (!peek_punct(",")) fail("expected ',' or ')' in the argument list, found " + found());
                    // After a comma the loop insists on another quoted string, so `Load("a",)` is
                    // an error.
                    next();
                }
            } else {
                next();
            }
            p.args = std::move(args);
        }
        out.push_back(std::move(p));
        if (at_end()) break;
        if (!peek_punct(",")) fail("expected ',' between items, found " + found());
        next();
    }
    return out;
}

}  // namespace runner
