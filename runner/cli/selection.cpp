/*
 * Decides which scripts a run takes, by an expression over their paths and by a list of past
 * failures kept on disk. An expression is split into tokens, a recursive descent turns these into
 * nodes in a vector, and matching walks the nodes from the root for a path. The failure list is
 * read, merged with the outcome of a run and replaced through a temporary file.
 */
#include "runner/cli/selection.h"

#include <cctype>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace runner {

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool word_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("_-./:+[]\\").find(c) != std::string::npos ||
           static_cast<unsigned char>(c) >= 0x80;  // the bytes of a name that is not ASCII
}

struct Token {
    enum class Kind { Word, And, Or, Not, Open, Close, End } kind = Kind::End;
    std::string text;
    std::size_t at = 0;  // column from 1
};

// The list ends with an End token one column past the text, so the parser can look at tokens[pos]
// without a bounds check as long as it does not step over End. An empty text gives End alone, at
// column 1.
std::vector<Token> tokens_of(const std::string& text) {
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        if (c == '(' || c == ')') {
            out.push_back({c == '(' ? Token::Kind::Open : Token::Kind::Close, std::string(1, c), i + 1});
            ++i;
            continue;
        }
        if (!word_char(c))
            throw std::invalid_argument("-k '" + text + "': column " + std::to_string(i + 1) + ": unexpected '" +
                                        std::string(1, c) + "'");
        const std::size_t start = i;
        while (i < text.size() && word_char(text[i])) ++i;
        const std::string word = text.substr(start, i - start);
        // The whole run of word characters is compared, so `android` stays one word, and case
        // counts, so `AND` is a word to look for and not the operator.
        const Token::Kind kind = word == "and"   ? Token::Kind::And
                                 : word == "or"  ? Token::Kind::Or
                                 : word == "not" ? Token::Kind::Not
                                                 : Token::Kind::Word;
        out.push_back({kind, word, start + 1});
    }
    out.push_back({Token::Kind::End, "the end", text.size() + 1});
    return out;
}

}  // namespace

KeywordExpression::KeywordExpression(const std::string& text) {
    const std::vector<Token> tokens = tokens_of(text);
    std::size_t pos = 0;
    // Typed int although it always throws, so that the parsing functions can write `return
    // fail(...)`.
    const auto fail = [&](const std::string& what) -> int {
        const Token& t = tokens[pos];
        throw std::invalid_argument("-k '" + text + "': column " + std::to_string(t.at) + ": expected " + what +
                                    ", found " + (t.kind == Token::Kind::End ? "the end" : "'" + t.text + "'"));
    };
    // Nodes refer to each other by index, since the vector may move its elements as it grows.
    // Children are added before their parent: `a or b and not c` gives a=0, b=1, c=2, not=3 (on
    // 2), and=4 (on 1 and 3), or=5 (on 0 and 4), and the root is 5.
    const auto add = [this](Node n) {
        m_nodes.push_back(std::move(n));
        return int(m_nodes.size()) - 1;
    };
    // or_expr := and_expr ('or' and_expr)*; and_expr := not_expr ('and' not_expr)*;
    // not_expr := 'not' not_expr | '(' or_expr ')' | WORD
    std::function<int()> or_expr, and_expr, not_expr;
    not_expr = [&]() -> int {
        const Token& t = tokens[pos];
        if (t.kind == Token::Kind::Not) {
            ++pos;
            return add({Node::Kind::Not, "", not_expr(), -1});
        }
        if (t.kind == Token::Kind::Open) {
            ++pos;
            const int inner = or_expr();
            if (tokens[pos].kind != Token::Kind::Close) return fail("')'");
            ++pos;
            return inner;
        }
        if (t.kind == Token::Kind::Word) {
            ++pos;
            return add({Node::Kind::Word, lower(t.text), -1, -1});
        }
        return fail("a word, 'not' or '('");
    };
    and_expr = [&]() -> int {
        int left = not_expr();
        while (tokens[pos].kind == Token::Kind::And) {
            ++pos;
            left = add({Node::Kind::And, "", left, not_expr()});
        }
        return left;
    };
    or_expr = [&]() -> int {
        int left = and_expr();
        while (tokens[pos].kind == Token::Kind::Or) {
            ++pos;
            left = add({Node::Kind::Or, "", left, and_expr()});
        }
        return left;
    };
    m_root = or_expr();
    // or_expr stops at the first token it cannot use, so leftovers have to be caught here: `a b`
    // parses a and fails at column 3.
    if (tokens[pos].kind != Token::Kind::End) fail("'and', 'or' or the end");
}

bool KeywordExpression::eval(int node, const std::string& script) const {
    const Node& n = m_nodes[std::size_t(node)];
    switch (n.kind) {
        case Node::Kind::Word: return script.find(n.word) != std::string::npos;
        case Node::Kind::Not: return !eval(n.left, script);
        case Node::Kind::And: return eval(n.left, script) && eval(n.right, script);
        case Node::Kind::Or: return eval(n.left, script) || eval(n.right, script);
    }
    return false;
}

// The path is lowered once here, as the words were when parsed, so eval can compare bytes.
bool KeywordExpression::matches(const std::string& script) const { return eval(m_root, lower(script)); }

fs::path last_failed_file(const fs::path& folder) { return folder / ".wreckfield" / "lastfailed"; }

std::vector<std::string> read_last_failed(const fs::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        // The binary stream keeps the '\r' of CRLF line ends, which would otherwise become part of
        // the path.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        out.push_back(line);
    }
    return out;
}

bool same_script(const std::string& a, const std::string& b) {
    std::error_code ec;
    // equivalent follows symbolic links, and with ec given it returns false instead of throwing
    // when the files are missing. The lexical comparison then still makes `x/../a` and `a` one
    // script.
    if (fs::equivalent(a, b, ec)) return true;
    return fs::absolute(a, ec).lexically_normal() == fs::absolute(b, ec).lexically_normal();
}

bool write_last_failed(const fs::path& file, const std::vector<std::string>& ran,
                       const std::vector<std::string>& failed, std::string& error) {
    // With a, b, c listed, b and d run and d failed, the result is a, c, d. A script that fails
    // again leaves its old place and goes to the end.
    std::vector<std::string> kept;
    for (const std::string& listed : read_last_failed(file)) {
        bool was_run = false;
        for (const std::string& r : ran) was_run = was_run || same_script(listed, r);
        if (!was_run) kept.push_back(listed);
    }
    for (const std::string& f : failed) {
        // A path with a line break in it cannot be a line of the file.
        if (f.find_first_of("\r\n") == std::string::npos) kept.push_back(f);
    }
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot make " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    // The temporary stands beside the target, as rename replaces a file in one step only within a
    // file system; the process id keeps runs at the same time from sharing it.
    const fs::path temporary = file.string() + ".new-" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << "# the scripts that failed in the last `wreckfield check` in this folder (check --last-failed)\n";
        for (const std::string& s : kept) out << s << '\n';
        // Closing flushes the last buffered bytes, so the test below also sees a write error that
        // shows up only then.
        out.close();
        if (!out) {
            fs::remove(temporary, ec);
            error = "cannot write " + file.string();
            return false;
        }
    }
    fs::rename(temporary, file, ec);
    if (ec) {
        fs::remove(temporary, ec);
        error = "cannot write " + file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace runner
