#pragma once

// The blocked-word list of the sensitive-word filter: the entries of the "BadWord" text file and
// the two tests run against them. It promises exactly the answers of the plain per-entry search
// (byte-wise, case-sensitive), but finds them in one pass: a list of up to 32 words with a vector
// filter over the words' first bytes (bad_word_prefilter.h), a longer one with a prebuilt
// automaton, and on the avx512 path a list of up to 8,192 words of three bytes and more, whose
// tables let few enough positions through, with a vector filter over hashed windows of the text
// (bad_word_window_filter.h) instead. The exact test is a look-up in a hash set of the entries.
// Its limits: it answers only yes or no, never which entry or where; the automaton's tables grow
// with the list (automaton_size() tells how much), and a list too large for one automaton's
// 32-bit tables gets one automaton per part, each walked in turn.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace channel_ads {

class BadWordList {
public:
    // An empty list: blocks nothing.
    BadWordList();

    // Takes the entries as given, empty ones included (an empty entry is inside every text).
    explicit BadWordList(std::vector<std::string> entries);

    // Splits the file text at every separator (U+3001 "、", ',' and '\n'), strips one trailing
    // '\r' per entry and drops the entries left empty. Keeps file order; trims nothing else.
    static std::vector<std::string> split(std::string_view file_text);
    static BadWordList parse(std::string_view file_text) { return BadWordList(split(file_text)); }

    const std::vector<std::string>& entries() const { return m_entries; }
    bool empty() const { return m_entries.empty(); }

    // True when some entry occurs in the text as a byte substring.
    bool contains_any(std::string_view text) const;

    // True when the text equals some entry exactly.
    bool equals_any(std::string_view text) const;

    // The automaton's shape, for the benchmark and the tests. A list that takes a filter has no
    // automaton: only table_bytes is set, for its filter (and window_filter_bytes, for the
    // hashed-window one).
    struct AutomatonSize {
        std::size_t states = 0;               // trie states, the match state and the start included
        std::size_t byte_classes = 0;         // bytes that behave alike share a class
        std::size_t shallow_rows = 0;         // full rows, for the states at most two bytes deep
        std::size_t slots = 0;                // the table of the deeper states' own moves
        std::size_t table_bytes = 0;          // everything the automaton allocates
        std::size_t parts = 0;                // a list too large for one automaton gets several
        std::size_t window_filter_bytes = 0;  // the hashed-window filter's, if the list has one
    };
    AutomatonSize automaton_size() const;

private:
    struct Automaton;
    struct Matcher;

    std::vector<std::string> m_entries;
    // Open-addressing hash set over m_entries: a slot holds an entry's index + 1, 0 when free.
    // One flat allocation, so a long list builds it quickly.
    std::vector<std::uint32_t> m_exact_slots;
    // Immutable once built, so copies of the list share it.
    std::shared_ptr<const Matcher> m_matcher;
};

}  // namespace channel_ads
