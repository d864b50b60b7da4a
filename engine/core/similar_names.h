#pragma once
// Similar names, for messages that say "did you mean …?": of the names a thing could be, the one
// a typing mistake most likely came from. A name that differs only in case is the best guess;
// otherwise the closest by edits (a letter added, dropped, changed, or two neighbours swapped),
// compared without case, as long as the edits are few for the name's length. Limit: it knows
// nothing of meaning, so "Frozen" is no guess for "Ice".

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The edits between `a` and `b`: insertions, deletions, substitutions and swaps of neighbouring
// characters (bytes), each counting one; `fold_case` compares ASCII letters without case.
std::size_t edit_distance(std::string_view a, std::string_view b, bool fold_case = false);

// The name of `known` that `word` is most likely a mistyping of, or "" when none is close: a name
// equal but for case first; else the fewest edits without case, at most 1 for a word of up to 4
// characters, 2 up to 8, and a quarter of its length beyond (the first of equals wins). `word`
// itself, when it is known, is no suggestion.
std::string closest_name(std::string_view word, const std::vector<std::string>& known);

// Up to `count` of `known`, the closest first, by the same rule as closest_name.
std::vector<std::string> closest_names(std::string_view word, const std::vector<std::string>& known, std::size_t count);

}  // namespace engine
