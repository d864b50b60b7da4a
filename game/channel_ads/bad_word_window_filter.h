#pragma once

// The fast path of the blocked-word list for lists of a few dozen to a few thousand words, on
// processors with the avx512 scan path: a filter over hashed windows of the text's bytes that
// looks at 64 positions in about a hundred vector instructions, and an exact look-up of the words
// at the rare positions it lets through. It promises exactly the answers of the plain search; its
// limits: every word must be at least kShortKey bytes long, the list at most kMaxWords (8,192)
// words, and as the tables fill up they let more positions through, so build() declines a list
// whose tables would let through too many (the list then takes the automaton).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace channel_ads {

// The words fall in two kinds by length: short ones (kShortKey to kLongKey - 1 bytes) are keyed
// by their first kShortKey bytes, long ones by their first kLongKey bytes. Each kind has a few
// tables of 256 bytes. A window of text (the key's length of bytes from a position) is hashed
// once for each table, and gets a bit number from 0 to 7 (bit_number()); the position passes for
// the kind when that bit is set in the table entry that each table's hash picks. A word's key sets
// its bit in each of its entries, so every position where a word starts passes. The hashes are
// linear over the bits of the window: a 64-bit matrix for each byte of it, XORed together, just
// as the processor's GF(2) affine instruction computes them for 64 bytes at once.
class WindowHashFilter {
public:
    static constexpr std::size_t kShortKey = 3;
    static constexpr std::size_t kLongKey = 5;
    // A kind has one of these counts of tables (0: the list has no word of the kind), the fewest
    // that let few enough positions through.
    static constexpr std::array<std::size_t, 4> kTableCounts = {0, 2, 4, 6};
    static constexpr std::size_t kMaxTables = kTableCounts.back();
    // The tables share their matrices, so that a block of positions costs up to three affine
    // instructions a byte rather than one a table and byte: byte i of every window is hashed under
    // a few matrices of its own (number 0 the identity), and table t takes byte i's hash under the
    // one kTransformOf[t][i] names. The rows are those of an orthogonal array over GF(4) (row
    // (a, b) is a, b, a + b, a + 2b, a + 3b): no two tables take the same pair of matrices for any
    // two bytes, so a window that differs from a key in two bytes meets it in one table no more
    // often than by chance, whatever it does in the others.
    static constexpr std::size_t kTransforms = 4;
    static constexpr std::array<std::array<std::uint8_t, kLongKey>, kMaxTables> kTransformOf = {{
        {1, 0, 1, 1, 1},  // (1, 0)
        {0, 1, 1, 2, 3},  // (0, 1)
        {1, 1, 0, 3, 2},  // (1, 1)
        {1, 2, 3, 2, 0},  // (1, 2)
        {2, 1, 3, 0, 1},  // (2, 1)
        {3, 1, 2, 1, 0},  // (3, 1)
    }};
    // Words of a list it takes; past that, build() does not try.
    static constexpr std::size_t kMaxWords = 8192;

    struct Kind {
        std::size_t key_bytes = 0;
        std::size_t tables = 0;  // 0: the list has no word of this kind
        // matrix[t][i] hashes byte i of the window for table t: the identity where
        // kTransformOf[t][i] is 0, else transform[kTransformOf[t][i] - 1][i].
        std::array<std::array<std::uint64_t, kLongKey>, kMaxTables> matrix{};
        std::array<std::array<std::uint64_t, kLongKey>, kTransforms - 1> transform{};
        // Table t is entries[256 * t .. 256 * t + 255]; bit b of an entry is set when a key with
        // bit number b hashes there.
        std::vector<std::uint8_t> entries;
    };

    // The filter for the words, or nothing when some word is shorter than kShortKey, they are
    // more than kMaxWords, or its tables would let through more than a small share of the
    // positions of a text that holds none of them.
    static std::optional<WindowHashFilter> build(const std::string* words, std::size_t count);

    // True when some word occurs in the text (the avx512 kernel; only for a processor with it).
    bool contains_any(const unsigned char* text, std::size_t length) const;

    const Kind& short_kind() const { return m_short; }
    const Kind& long_kind() const { return m_long; }
    std::size_t min_length() const { return m_min_length; }
    std::size_t bytes() const;

    // Whether a word starts at `at`.
    bool confirm(const unsigned char* text, std::size_t length, std::size_t at) const;

    // The bit number of a window: the low three bits of its second and last bytes, XORed (in
    // text, the bytes that vary most).
    static unsigned bit_number(const unsigned char* window, std::size_t key_bytes) {
        return (window[1] ^ window[key_bytes - 1]) & 7u;
    }

    // The hash of the processor's affine instruction for one byte: bit i of the result is the
    // parity of `x` AND byte 7 - i of the matrix.
    static std::uint8_t affine(std::uint64_t matrix, std::uint8_t x);

private:
    WindowHashFilter() = default;

    // An open-addressing table from a key (its bytes, read little-endian, tagged with its length)
    // to the words that start with it, which are stored one after the other.
    struct Slot {
        std::uint64_t key = kFree;
        std::uint32_t first = 0;  // into m_start
        std::uint32_t count = 0;
    };
    static constexpr std::uint64_t kFree = ~std::uint64_t{0};
    static std::uint64_t key_of(const unsigned char* p, std::size_t key_bytes);
    const Slot* find(std::uint64_t key) const;

    Kind m_short;
    Kind m_long;
    std::size_t m_min_length = 0;
    std::vector<Slot> m_slots;
    std::string m_packed;
    std::vector<std::uint32_t> m_start;  // word i is m_packed[m_start[i], m_start[i + 1])
};

// The vector kernel (bad_word_prefilter_x86.cpp), only where the avx512 path is supported.
bool window_hash_scan_avx512(const WindowHashFilter& filter, const unsigned char* text, std::size_t length);

}  // namespace channel_ads
