/*
 * Turns script text into a list of commands. A file is read whole and cut into lines; each line
 * loses its comment, is split into tokens by Lexer and is then read from left to right by Parser.
 * `expect` and `wait-for` share one expectation grammar. A fault throws ScriptError with the file
 * and line, so a caller never gets half a script, and a finished script has exactly one launch, at
 * its front.
 */
#include "app/script.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace app {

namespace {

// A token is a bare word, a quoted string, or one of the punctuation marks , ( ).
struct Token {
    std::string text;
    // Keeps a quoted word apart from a keyword or mark with the same letters: `"absent"` in quotes
    // is not the keyword, and `","` is a text.
    bool quoted = false;
    bool punct = false;
    std::size_t pos = 0;  // where it starts in the line
};

// A finite number, the whole of `text`. Infinities and NaN are refused: a wait for them would
// never end, and the settings store cannot hold them.
bool parse_finite(const std::string& text, double& out) {
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    // The whole text, up to its last byte: a NUL byte inside would end strtod early.
    return !text.empty() && end == text.c_str() + text.size() && errno != ERANGE && std::isfinite(out);
}

// Script times are bounded, so that a typing slip such as `wait 1e300` is an error rather than
// a launch that never ends: a day of simulated time, and a day's frames at 60 frames a second.
constexpr double kMaxSeconds = 86400;
// 86400 times 60 is 5,184,000 frames.
constexpr long long kMaxFrames = 86400LL * 60;

// A decimal integer in [lo, hi], the whole of `text`.
bool parse_integer(const std::string& text, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    errno = 0;
    // With base 10, `010` is ten, while `0x10` stops at the x and is refused because the end is
    // not reached. The range test also covers the caller's narrower type.
    out = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && end == text.c_str() + text.size() && errno != ERANGE && out >= lo && out <= hi;
}

// Holds the file name by reference, so a Lexer must not outlive the string it was made with.
struct Lexer {
    const std::string& file;
    int line;

    // Never returns, which is why callers go straight on after a failed check without an else.
    [[noreturn]] void fail(const std::string& what) const {
        throw ScriptError(file + ":" + std::to_string(line) + ": " + what);
    }

    // Splits a line into tokens. `Pay("a", "b")` gives six: the word, the opening mark, a quoted
    // a, a comma, a quoted b and the closing mark. White space only separates and leaves no token.
    std::vector<Token> split(const std::string& s) const {
        std::vector<Token> out;
        std::size_t i = 0;
        while (i < s.size()) {
            const char c = s[i];
            // The cast matters for bytes above 127, such as those of Chinese text: a negative char
            // is not a valid argument to isspace.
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
                    // A backslash takes the next byte with it, so an escaped quote does not end
                    // the string. Only n, t and r change meaning; any other byte stands for
                    // itself.
                    if (d == '\\' && i < s.size()) {
                        const char e = s[i++];
                        d = e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
                    }
                    t.text += d;
                }
                if (!closed) fail("unterminated string");
                out.push_back(std::move(t));
            } else if (c == ',' || c == '(' || c == ')') {
                out.push_back({std::string(1, c), false, true, i});
                ++i;
            } else {
                Token t;
                t.pos = i;
                // An equals sign does not end a word, so `KEY==5` is one token and `==` needs
                // spaces around it. An opening quote does end it, so a word and a string written
                // together become two tokens.
                while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])) && s[i] != ',' &&
                       s[i] != '(' && s[i] != ')' && s[i] != '"')
                    t.text += s[i++];
                out.push_back(std::move(t));
            }
        }
        return out;
    }
};

// Strips a comment: `#` outside a quoted string.
std::string strip_comment(const std::string& line) {
    // Follows the same quoting rules as Lexer::split, and the two have to agree. In `expect log
    // has "a#b" # note` the first `#` is inside the string and stays, while the second starts the
    // comment.
    bool in_string = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Skips the escaped byte, so that an escaped quote does not flip in_string.
        if (line[i] == '\\' && in_string) {
            ++i;
            continue;
        }
        if (line[i] == '"') in_string = !in_string;
        if (line[i] == '#' && !in_string) return line.substr(0, i);
    }
    return line;
}

std::string trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    // For a blank string b has run up to e, so the result is empty.
    return s.substr(b, e - b);
}

// A cursor over the tokens of one line. Each reading method either moves past what it accepted or
// throws through the lexer, so a caller never has to test for failure.
class Parser {
public:
    Parser(const Lexer& lex, std::vector<Token> tokens) : m_lex(lex), m_tokens(std::move(tokens)) {}

    bool at_end() const { return m_pos >= m_tokens.size(); }
    const Token& peek() const {
        if (at_end()) m_lex.fail("unexpected end of line");
        return m_tokens[m_pos];
    }
    // Looks without consuming, is false at the end of the line, and never matches a quoted token.
    // A name spelled like a keyword can therefore be given in quotes.
    bool peek_is(const char* word) const { return !at_end() && !m_tokens[m_pos].quoted && m_tokens[m_pos].text == word; }
    Token next() {
        const Token& t = peek();
        ++m_pos;
        return t;
    }
    // Takes a bare or a quoted word, so a name with spaces can be written in quotes, and `""`
    // passes as an empty word. The what argument only serves the message.
    std::string word(const char* what) {
        if (at_end()) m_lex.fail(std::string("missing ") + what);
        Token t = next();
        if (t.punct) m_lex.fail(std::string("expected ") + what + ", found '" + t.text + "'");
        return t.text;
    }
    void expect_word(const char* w) {
        if (at_end() || next().text != w) m_lex.fail(std::string("expected '") + w + "'");
    }
    // Called once a line has been understood; without it, extra words would be dropped silently.
    void done() {
        if (!at_end()) m_lex.fail("unexpected '" + m_tokens[m_pos].text + "' at the end of the line");
    }
    double number(const char* what) {
        const std::string w = word(what);
        double v = 0;
        if (!parse_finite(w, v)) m_lex.fail(std::string("expected a number for ") + what + ", found '" + w + "'");
        return v;
    }
    // Seconds of a wait or delay: not negative, at most a day.
    double seconds(const char* what) {
        static_assert(kMaxSeconds == 86400, "the messages below name the limit");
        const double v = number(what);
        if (v < 0) m_lex.fail("seconds are not negative");
        if (v > kMaxSeconds) m_lex.fail("seconds are at most 86400 (a day)");
        return v;
    }
    int integer(const char* what) {
        const std::string w = word(what);
        long long v = 0;
        // The bounds are those of a 32-bit integer, so the cast below keeps the value.
        if (!parse_integer(w, INT32_MIN, INT32_MAX, v))
            m_lex.fail(std::string("expected a whole number for ") + what + ", found '" + w + "'");
        return int(v);
    }
    std::string since() {
        if (peek_is("since")) {
            next();
            return word("label after 'since'");
        }
        // An empty label means that no `since` was given.
        return {};
    }
    // Reads a comma-separated list of calls, such as `Policy, Pay("a", "b")`, up to the end of the
    // line. Each name may be followed by quoted arguments in parentheses.
    std::vector<CallPattern> call_list() {
        std::vector<CallPattern> out;
        if (at_end()) return out;  // `== ` with nothing: no calls at all
        while (true) {
            CallPattern p;
            p.method = word("method name");
            if (!at_end() && peek().punct && peek().text == "(") {
                next();
                std::vector<std::string> args;
                // An immediate closing mark is an empty argument list, which the else branch
                // consumes.
                if (!(peek().punct && peek().text == ")")) {
                    while (true) {
                        Token a = next();
                        if (!a.quoted) m_lex.fail("arguments in Method(...) are quoted strings");
                        args.push_back(a.text);
                        Token sep = next();
                        if (sep.punct && sep.text == ")") break;
                        if (!(sep.punct && sep.text == ",")) m_lex.fail("expected ',' or ')' in the argument list");
                    }
                } else {
                    next();
                }
                // Assigned only when parentheses followed the name; a bare name leaves args as it
                // was created.
                p.args = std::move(args);
            }
            out.push_back(std::move(p));
            if (at_end()) break;
            // After a comma the loop asks for another name, so a trailing comma fails there as a
            // missing method name.
            Token sep = next();
            if (!(sep.punct && sep.text == ",")) m_lex.fail("expected ',' between items");
        }
        return out;
    }

private:
    // A reference, so the lexer has to live as long as the parser; callers make both as locals,
    // the lexer first.
    const Lexer& m_lex;
    std::vector<Token> m_tokens;
    std::size_t m_pos = 0;
};

// Reads one expectation from the parser's current place to the end of the line. It calls done()
// itself, so a caller must not have anything left to read after it.
Expectation parse_expectation_tokens(Parser& p, const Lexer& lex, const std::string& source) {
    Expectation e;
    e.source = source;
    const std::string what = p.word("what to expect");
    if (what == "prefs") {
        e.subject = p.word("settings key");
        if (p.peek_is("absent")) {
            p.next();
            e.kind = ExpectKind::PrefsAbsent;
        } else {
            p.expect_word("==");
            e.kind = ExpectKind::PrefsEquals;
            e.value = p.word("value");
        }
    } else if (what == "text") {
        e.kind = ExpectKind::TextEquals;
        e.subject = p.word("object name");
        p.expect_word("==");
        Token t = p.next();
        if (!t.quoted) lex.fail("expected a quoted text after ==");
        e.value = t.text;
    } else if (what == "active" || what == "inactive") {
        e.kind = what == "active" ? ExpectKind::Active : ExpectKind::Inactive;
        e.subject = p.word("object name");
    } else if (what == "scene") {
        e.kind = ExpectKind::Scene;
        e.subject = p.word("scene name");
    } else if (what == "timescale") {
        e.kind = ExpectKind::TimeScale;
        e.value = std::to_string(p.number("time scale"));
    } else if (what == "calls") {
        e.since = p.since();
        // `count` is a keyword only before the `==`; in the list after it, the same word is an
        // ordinary method name.
        if (p.peek_is("count")) {
            p.next();
            e.kind = ExpectKind::CallsCount;
            e.subject = p.word("method name");
            p.expect_word("==");
            e.count = p.integer("count");
        } else {
            p.expect_word("==");
            e.kind = ExpectKind::CallsEqual;
            e.calls = p.call_list();
        }
    } else if (what == "log") {
        e.since = p.since();
        const std::string mode = p.word("'has' or 'lacks'");
        if (mode != "has" && mode != "lacks") lex.fail("expected 'has' or 'lacks' after 'expect log'");
        e.kind = mode == "has" ? ExpectKind::LogHas : ExpectKind::LogLacks;
        Token t = p.next();
        if (!t.quoted) lex.fail("expected a quoted text");
        e.subject = t.text;
    } else if (what == "analytics") {
        e.since = p.since();
        p.expect_word("==");
        e.kind = ExpectKind::AnalyticsEqual;
        // Reuses the call grammar for event names and keeps only the method part. A name with
        // spaces is one item when quoted.
        for (auto& c : p.call_list()) e.names.push_back(c.method);
    } else {
        lex.fail("unknown expectation '" + what + "' (prefs, text, active, inactive, scene, timescale, calls, log, analytics)");
    }
    p.done();
    return e;
}

// Maps the verb to a kind and stores its arguments in the fields that kind uses. Most branches
// fall through to done() at the end; `wait-for` and `expect` return early, because the expectation
// parser has already checked the end of the line.
Command parse_line(const std::string& text, const std::string& file, int line) {
    Lexer lex{file, line};
    Parser p(lex, lex.split(text));
    Command c;
    c.file = file;
    c.line = line;
    c.text = text;
    const std::string verb = p.word("command");
    if (verb == "launch") {
        c.kind = CommandKind::Launch;
        while (!p.at_end()) {
            const std::string opt = p.word("option");
            // Split at the first equals sign: `seed=7` gives the key `seed` and the value `7`.
            const auto eq = opt.find('=');
            if (eq == std::string::npos) lex.fail("launch options are key=value: flavor=, platform=, seed=");
            const std::string key = opt.substr(0, eq), value = opt.substr(eq + 1);
            if (key == "flavor") {
                if (value != "channel" && value != "store") lex.fail("flavor is channel or store");
                c.launch.flavor = value;
            } else if (key == "platform") {
                if (value != "android" && value != "desktop" && value != "iphone")
                    lex.fail("platform is android, desktop or iphone");
                c.launch.platform = value;
            } else if (key == "seed") {
                // strtoull alone would take "-1" as the largest seed.
                char* end = nullptr;
                errno = 0;
                const unsigned long long s = std::strtoull(value.c_str(), &end, 10);
                if (value.empty() || !std::isdigit(static_cast<unsigned char>(value[0])) ||
                    end != value.c_str() + value.size() || errno == ERANGE)
                    lex.fail("seed is a whole number");
                c.launch.seed = s;
            } else {
                lex.fail("unknown launch option '" + key + "'");
            }
        }
    } else if (verb == "relaunch" || verb == "crash" || verb == "dump") {
        c.kind = verb == "relaunch" ? CommandKind::Relaunch : verb == "crash" ? CommandKind::Crash : CommandKind::Dump;
    } else if (verb == "frames") {
        c.kind = CommandKind::Frames;
        // The count is stored in the double that all numeric commands share; a 32-bit integer fits
        // in it exactly.
        c.number = p.integer("frame count");
        if (c.number < 0) lex.fail("frame count is not negative");
        if (c.number > double(kMaxFrames)) lex.fail("frame count is at most " + std::to_string(kMaxFrames) + " (a day at 60 frames a second)");
    } else if (verb == "wait" || verb == "wait-game") {
        c.kind = verb == "wait" ? CommandKind::Wait : CommandKind::WaitGame;
        c.number = p.seconds("seconds");
    } else if (verb == "wait-for") {
        c.kind = CommandKind::WaitFor;
        // The expectation runs up to an optional trailing `within S`, found among the tokens so
        // that a quoted text holding the word is left alone.
        const std::vector<Token> tokens = lex.split(text);
        // Where the expectation ends, as an offset into text. For `wait-for scene Main within 10`
        // the tokens start at 0, 9, 15, 20 and 27, so stop becomes 20 and the eleven bytes from 9
        // on are parsed as `scene Main`.
        std::size_t stop = text.size();
        // The limit in seconds when the line has no `within`.
        c.number = 30;
        const auto is_within = [](const Token& t) { return !t.quoted && !t.punct && t.text == "within"; };
        // A bare `within` at the end is read as the keyword with its number missing; an object of
        // that name has to be quoted.
        if (tokens.size() >= 2 && is_within(tokens.back())) lex.fail("expected seconds after 'within'");
        if (tokens.size() >= 3 && is_within(tokens[tokens.size() - 2])) {
            if (!parse_finite(tokens.back().text, c.number) || c.number < 0)
                lex.fail("expected seconds after 'within', found '" + tokens.back().text + "'");
            if (c.number > kMaxSeconds) lex.fail("seconds after 'within' are at most 86400 (a day)");
            stop = tokens[tokens.size() - 2].pos;
        }
        // Also catches `wait-for within 5`, where the second token is the keyword itself and its
        // offset equals stop.
        if (tokens.size() < 2 || tokens[1].pos >= stop) lex.fail("missing the expectation to wait for");
        // The slice is tokenised afresh by a parser of its own. The outer one has consumed only
        // the verb, so reaching its done() would fail; hence the return.
        c.expect = parse_expectation(text.substr(tokens[1].pos, stop - tokens[1].pos), file, line);
        return c;
    } else if (verb == "press") {
        c.kind = CommandKind::Press;
        c.args.push_back(p.word("object name"));
    } else if (verb == "toggle") {
        c.kind = CommandKind::Toggle;
        c.args.push_back(p.word("object name"));
        const std::string state = p.word("on or off");
        if (state != "on" && state != "off") lex.fail("toggle takes on or off");
        c.flag = state == "on";
    } else if (verb == "slide") {
        c.kind = CommandKind::Slide;
        c.args.push_back(p.word("object name"));
        c.number = p.number("slider value");
    } else if (verb == "key") {
        c.kind = CommandKind::Key;
        c.args.push_back(p.word("key"));
        const std::string action = p.word("down, up or tap");
        if (action != "down" && action != "up" && action != "tap") lex.fail("key takes down, up or tap");
        c.args.push_back(action);
    } else if (verb == "host") {
        const std::string sub = p.word("host command");
        if (sub == "video") {
            c.kind = CommandKind::HostVideo;
            const std::string outcome = p.word("complete or skip");
            if (outcome != "complete" && outcome != "skip") lex.fail("host video takes complete or skip");
            c.flag = outcome == "complete";
            // Stands for no delay given. It cannot be mistaken for a real one, because seconds()
            // refuses negative numbers.
            c.number = -1;
            if (!p.at_end()) {
                p.expect_word("after");
                c.number = p.seconds("seconds");
            }
        } else if (sub == "answer") {
            c.kind = CommandKind::HostAnswer;
            c.args.push_back(p.word("method"));
            Token v = p.next();
            c.args.push_back(v.text);
        } else if (sub == "lacks" || sub == "has") {
            c.kind = sub == "lacks" ? CommandKind::HostLacks : CommandKind::HostHas;
            while (!p.at_end()) {
                Token t = p.next();
                // Commas between the names are optional, and only the bare mark is skipped.
                if (t.punct && t.text == ",") continue;
                c.args.push_back(t.text);
            }
            if (c.args.empty()) lex.fail("host " + sub + " needs at least one method");
        } else {
            lex.fail("unknown host command '" + sub + "' (video, answer, lacks, has)");
        }
    } else if (verb == "message") {
        c.kind = CommandKind::Message;
        c.args.push_back(p.word("object name"));
        c.args.push_back(p.word("method"));
        // An omitted argument becomes an empty string, so a message has three args in either case.
        c.args.push_back(p.at_end() ? std::string() : p.next().text);
    } else if (verb == "set") {
        // One write, or several separated by commas that land together in one transaction.
        c.kind = CommandKind::Set;
        // Each write adds three entries to args: type, key and value. `set int A 1, float B 0.5`
        // gives six, and whoever reads them steps by three.
        while (true) {
            const std::string type = p.word("int, float or string");
            if (type != "int" && type != "float" && type != "string") lex.fail("set takes int, float or string");
            c.args.push_back(type);
            c.args.push_back(p.word("key"));
            Token v = p.next();
            // The store holds 32-bit ints and floats; a value out of their range is a script error
            // here rather than a wrapped value or a stopped launch later.
            long long i = 0;
            double f = 0;
            // The float test goes beyond parse_finite: 1e39 is a finite double but exceeds the
            // largest float, about 3.4e38. A string value passes unchecked.
            if ((type == "int" && !parse_integer(v.text, INT32_MIN, INT32_MAX, i)) ||
                (type == "float" && (!parse_finite(v.text, f) || std::fabs(f) > double(std::numeric_limits<float>::max()))))
                lex.fail(std::string(type == "int" ? "expected an " : "expected a ") + type + " value, found '" + v.text + "'");
            c.args.push_back(v.text);
            if (p.at_end()) break;
            // Reading on after the comma means that a trailing one fails as a missing type.
            const Token comma = p.next();
            if (!comma.punct || comma.text != ",") lex.fail("expected ',' before the next write of the group");
        }
    } else if (verb == "mark") {
        c.kind = CommandKind::Mark;
        c.args.push_back(p.word("label"));
    } else if (verb == "expect") {
        c.kind = CommandKind::Expect;
        // The line arrives trimmed, so the first `expect` in it is the verb. Skipping its six
        // letters leaves the expectation as written, for reports: `expect scene Entry` keeps
        // `scene Entry`.
        c.expect = parse_expectation_tokens(p, lex, trim(text.substr(text.find("expect") + 6)));
        return c;
    } else {
        lex.fail("unknown command '" + verb + "'");
    }
    p.done();
    return c;
}

}  // namespace

// Entry point for an expectation without its verb; `wait-for` passes its slice through here. The
// file and line serve only the error messages.
Expectation parse_expectation(const std::string& text, const std::string& file, int line) {
    Lexer lex{file, line};
    Parser p(lex, lex.split(text));
    return parse_expectation_tokens(p, lex, trim(text));
}

Script parse_script(const std::string& text, const std::string& file) {
    Script script;
    script.file = file;
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so the numbers in messages match the
        // file.
        ++line;
        // getline leaves the carriage return of a CRLF line ending in place.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // The comment goes first, so that the blanks before a `#` are trimmed too and a line with
        // only a comment becomes empty.
        const std::string body = trim(strip_comment(raw));
        if (body.empty()) continue;
        script.commands.push_back(parse_line(body, file, line));
    }
    // A session begins with a launch; one is implied when the script does not start with one.
    if (script.commands.empty() || script.commands.front().kind != CommandKind::Launch) {
        Command launch;
        launch.kind = CommandKind::Launch;
        launch.file = file;
        launch.text = "launch";
        script.commands.insert(script.commands.begin(), launch);
    }
    // Starts at 1 because the front is a launch by now, whether written or implied.
    for (std::size_t i = 1; i < script.commands.size(); ++i)
        if (script.commands[i].kind == CommandKind::Launch)
            throw ScriptError(file + ":" + std::to_string(script.commands[i].line) +
                              ": launch may only start a session; use relaunch");
    return script;
}

Script load_script(const std::string& path) {
    // A folder opens and reads as empty, which would run an empty session and pass.
    std::error_code ec;
    // The error_code form does not throw for a missing path; that case falls through to the failed
    // open below and gets its message there.
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::is_directory(status)) throw ScriptError(path + ": is a folder, not a script file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError(path + ": cannot read the script file");
    std::ostringstream ss;
    // For an empty file this sets the fail bit on ss and not on in, so the read still counts as
    // good and the script becomes the implied launch alone.
    ss << in.rdbuf();
    if (in.bad()) throw ScriptError(path + ": cannot read the script file");
    return parse_script(ss.str(), path);
}

}  // namespace app
