/*
 * Finds the known names nearest to a mistyped word. closest_names measures each candidate with
 * edit_distance, drops those beyond a limit that grows with length, and sorts the rest by edits.
 */
#include "engine/core/similar_names.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// Folds A to Z only; other bytes, such as those of UTF-8 letters, compare as they are.
char fold(char c, bool fold_case) { return fold_case && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Lengths 4, 8 and 12 allow 1, 2 and 3 edits.
std::size_t allowed_edits(std::size_t length) {
    if (length <= 4) return 1;
    if (length <= 8) return 2;
    return length / 4;
}

bool equal_but_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return fold(x, true) == fold(y, true); });
}

}  // namespace

std::size_t edit_distance(std::string_view a, std::string_view b, bool fold_case) {
    // Optimal string alignment over three rows: the one before the previous is what a swap of
    // two neighbours refers to.
    const std::size_t n = b.size();
    std::vector<std::size_t> before(n + 1), previous(n + 1), current(n + 1);
    for (std::size_t j = 0; j <= n; ++j) previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= n; ++j) {
            const bool same = fold(a[i - 1], fold_case) == fold(b[j - 1], fold_case);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
            // Counts swapped neighbours as one edit: "form" to "from" costs 1 instead of 2.
            if (i > 1 && j > 1 && fold(a[i - 1], fold_case) == fold(b[j - 2], fold_case) &&
                fold(a[i - 2], fold_case) == fold(b[j - 1], fold_case))
                current[j] = std::min(current[j], before[j - 2] + 1);
        }
        // Rotates the rows: the finished one becomes previous, and the oldest is reused for the
        // next letter.
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return previous[n];
}

std::vector<std::string> closest_names(std::string_view word, const std::vector<std::string>& known,
                                       std::size_t count) {
    std::vector<std::pair<std::size_t, std::size_t>> ranked;  // (edits, index); 0 edits: same but case
    for (std::size_t i = 0; i < known.size(); ++i) {
        if (known[i] == word) continue;
        if (equal_but_case(known[i], word)) {
            ranked.emplace_back(0, i);
            continue;
        }
        const std::size_t edits = edit_distance(word, known[i], true);
        // The second test drops names that would have to change entirely: "b" for "a" is one edit,
        // but "a" has only one letter.
        if (edits <= allowed_edits(std::max(word.size(), known[i].size())) && edits < known[i].size())
            ranked.emplace_back(edits, i);
    }
    // Stable, so names with equal edits keep their order in `known`.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<std::string> out;
    for (const auto& [edits, index] : ranked) {
        if (out.size() == count) break;
        // A name listed twice in `known` is returned once and uses up one place of `count`.
        if (std::find(out.begin(), out.end(), known[index]) == out.end()) out.push_back(known[index]);
    }
    return out;
}

std::string closest_name(std::string_view word, const std::vector<std::string>& known) {
    const std::vector<std::string> best = closest_names(word, known, 1);
    return best.empty() ? std::string() : best.front();
}

}  // namespace engine
