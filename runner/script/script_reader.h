#pragma once
// The token reader a command's parser reads its line with. A line is split into tokens: bare
// words, quoted strings ("…" with \" \\ \n \t \r inside) and the marks , ( ). Every read either
// gives what was asked for or fails with a ScriptError naming the file, the line, what was found
// and what was expected, so a command's parser is a straight run of reads:
//
//     slide.object = r.word("object name");
//     slide.value = r.number("slider value");
//
// The reader does not know the commands; runner/script/command_registry.h does.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace runner {

struct CallPattern;

struct Token {
    std::string text;
    bool quoted = false;
    bool punct = false;
    std::size_t pos = 0;  // where it starts in the line
};

// Script times are bounded, so that a typing slip such as `wait 1e300` is an error rather than a
// launch that never ends: a day of simulated time, and a day's frames at 60 frames a second.
constexpr double kMaxScriptSeconds = 86400;
constexpr long long kMaxScriptFrames = 86400LL * 60;

// A finite number, the whole of `text` (a NUL byte inside is part of it). Infinities and NaN are
// refused: a wait for them would never end, and the settings store cannot hold them.
bool parse_finite(const std::string& text, double& out);
// A decimal integer in [lo, hi], the whole of `text`.
bool parse_integer(const std::string& text, long long lo, long long hi, long long& out);

class ScriptReader {
public:
    // Splits `text` (one line, comment stripped and trimmed); fails on an unterminated string.
    ScriptReader(std::string text, std::string file, int line);

    const std::string& text() const { return m_text; }
    const std::string& file() const { return m_file; }
    int line() const { return m_line; }
    const std::vector<Token>& tokens() const { return m_tokens; }
    std::size_t position() const { return m_pos; }
    // The line from the next token to its end ("" at the end).
    std::string rest() const;

    [[noreturn]] void fail(const std::string& what) const;
    // What stands at the reader's position, for messages: "'word'", "'\"text\"'" or "the end of
    // the line".
    std::string found() const;

    bool at_end() const { return m_pos >= m_tokens.size(); }
    // The next token; fails at the end of the line.
    const Token& peek() const;
    // Whether the next token is the bare word `word`.
    bool peek_is(const char* word) const;
    // Whether the next token is the mark `mark` (",", "(" or ")").
    bool peek_punct(const char* mark) const;
    Token next();
    // Takes the next token when it is the bare word `word` (an optional keyword); whether it did.
    bool accept(const char* word);
    // A bare word or a quoted string: "missing WHAT" at the end, "expected WHAT, found ','" on a mark.
    std::string word(const char* what);
    // A quoted string: `what` names it in the message.
    std::string quoted(const char* what);
    // A bare word or a quoted string, as a value: "missing WHAT" at the end.
    std::string value(const char* what);
    void expect_word(const char* word);
    // One of `words`, which name it in the messages ("missing on or off"); any other word fails
    // with "COMMAND takes on or off, found 'x'".
    std::string one_of(const std::string& command, std::initializer_list<const char*> words);
    // Nothing may follow.
    void done();
    double number(const char* what);
    // Seconds of a wait or delay: not negative, at most a day.
    double seconds(const char* what);
    int integer(const char* what);
    // `since LABEL`, or "" when the next word is not `since`.
    std::string since();
    // M1, M2("a","b"), ... to the end of the line; nothing is an empty list.
    std::vector<CallPattern> call_list();

private:
    std::string m_text;
    std::string m_file;
    int m_line;
    std::vector<Token> m_tokens;
    std::size_t m_pos = 0;
};

// Strips a comment: `#` outside a quoted string.
std::string strip_comment(const std::string& line);
std::string trim(const std::string& s);

}  // namespace runner
