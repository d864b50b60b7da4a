#pragma once
// Which of the scripts given to `check` run: `-k EXPR` selects by the script's path, and
// `--last-failed` the scripts that failed in the last run in the current folder.
//
// EXPR is as test runners take it: words (letters, digits and `_ - . / : + [ ] \`) that match
// where they occur in the path, without case, joined by `and`, `or`, `not` and parentheses, `not`
// binding closest and `and` before `or`: `menu and not store`, `(level or reward) and -lost`.
//
// The last run's failures are kept in .wreckfield/lastfailed of the current folder, one script a
// line as `check` was given it. After a run the
// scripts that ran are taken out and those that failed put back in; scripts that did not run keep
// their place. A script is the same script as a line when both name the same file.

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace runner {

// A parsed -k expression.
class KeywordExpression {
public:
    // Throws std::invalid_argument saying what is wrong and where.
    explicit KeywordExpression(const std::string& text);
    bool matches(const std::string& script) const;

private:
    struct Node {
        enum class Kind { Word, Not, And, Or } kind = Kind::Word;
        std::string word;  // lower case
        int left = -1, right = -1;
    };
    bool eval(int node, const std::string& lower) const;
    std::vector<Node> m_nodes;
    int m_root = -1;
};

// The state file of the current folder: .wreckfield/lastfailed.
std::filesystem::path last_failed_file(const std::filesystem::path& folder = std::filesystem::current_path());

// The scripts the state file lists (as written there); nothing when there is no file.
std::vector<std::string> read_last_failed(const std::filesystem::path& file);

// Writes the state after a run: `ran` are the scripts that ran, `failed` those of them that did not
// pass. The file goes in whole or not at all; false with `error` set when it cannot be written.
bool write_last_failed(const std::filesystem::path& file, const std::vector<std::string>& ran,
                       const std::vector<std::string>& failed, std::string& error);

// Whether two script paths name the same file (or, for files that are not there, the same path).
bool same_script(const std::string& a, const std::string& b);

}  // namespace runner
