#pragma once

// The fast path of the blocked-word list for short lists: a filter over the first bytes of every
// word that looks at a whole block of text positions in a few vector instructions, and a plain
// comparison of the words at the rare positions it lets through. It promises exactly the answers
// of the plain search, on every scan path (the portable one and each vector one that the processor
// runs); its limit is the list's size: past kMaxWords words in eight groups the filter lets too
// many positions through, and the list takes the automaton instead.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace channel_ads {

// The ways a text can be scanned, slowest first. A list picks the path when it is built. avx512
// wants the byte permutes (VBMI) and the GF(2) affine instruction (GFNI) besides the foundation
// and the byte and word instructions.
enum class ScanPath : std::uint8_t { portable, avx2, avx512 };

const char* scan_path_name(ScanPath path);
// Whether this processor (and its operating system) can run the path.
bool scan_path_supported(ScanPath path);
// The path lists take when they are built: the fastest one supported, unless a ForcedScanPath is
// alive.
ScanPath current_scan_path();

// Makes lists built while it lives take `path` (which must be supported), so tests and benchmarks
// can hold every path to the same answers on any processor. Not for use by several threads at once.
class ForcedScanPath {
public:
    explicit ForcedScanPath(ScanPath path);
    ~ForcedScanPath();
    ForcedScanPath(const ForcedScanPath&) = delete;
    ForcedScanPath& operator=(const ForcedScanPath&) = delete;

private:
    int m_previous;
};

// The words sit in eight groups; each of the first `width` bytes of a word (at most three, and no
// more than the shortest word has) marks its group in tables of that byte position. A position
// passes for a group when each of the `width` bytes from it is marked for that group; then the
// group's words are compared there in full. The tables differ by path, as each suits the
// instructions at hand: 16-entry tables for the byte's low and high four bits (avx2), a
// 128-entry table for its low seven bits (avx512), a 256-entry table of the byte itself
// (portable). Each lets through every position where a word starts, so all give the same answers.
class FirstBytesFilter {
public:
    static constexpr std::size_t kMaxWords = 32;
    static constexpr std::size_t kGroups = 8;
    static constexpr std::size_t kMaxWidth = 3;

    // The words must be non-empty and at most kMaxWords.
    FirstBytesFilter(const std::string* words, std::size_t count, ScanPath path);

    // True when some word occurs in the text.
    bool contains_any(const unsigned char* text, std::size_t length) const;

    std::size_t width() const { return m_width; }
    std::size_t min_length() const { return m_min_length; }
    ScanPath path() const { return m_path; }
    std::size_t bytes() const;

    // The nibble tables of byte `i` of the words: bit g of entry n is set when a word of group g
    // has n as that byte's low (high) half.
    const std::uint8_t* low_table(std::size_t i) const { return m_low[i].data(); }
    const std::uint8_t* high_table(std::size_t i) const { return m_high[i].data(); }
    // Bit g of entry n is set when a word of group g has a byte `i` whose low seven bits are n.
    const std::uint8_t* seven_bit_table(std::size_t i) const { return m_seven[i].data(); }

    // Whether a word of one of the groups in `groups` starts at `at`.
    bool confirm(const unsigned char* text, std::size_t length, std::size_t at, unsigned groups) const;

    // The scan without vector instructions; `length` is at least min_length().
    bool scan_portable(const unsigned char* text, std::size_t length) const;

private:
    alignas(16) std::array<std::array<std::uint8_t, 16>, kMaxWidth> m_low{};
    alignas(16) std::array<std::array<std::uint8_t, 16>, kMaxWidth> m_high{};
    std::array<std::array<std::uint8_t, 128>, kMaxWidth> m_seven{};
    std::array<std::array<std::uint8_t, 256>, kMaxWidth> m_byte{};
    std::size_t m_width = 0;
    std::size_t m_min_length = 0;
    ScanPath m_path = ScanPath::portable;
    // The words group by group: group g's words are m_start[m_group[g]] .. m_start[m_group[g + 1]].
    std::string m_packed;
    std::vector<std::uint32_t> m_start;
    std::array<std::uint8_t, kGroups + 1> m_group{};
};

// The vector kernels (bad_word_prefilter_x86.cpp); each runs only where its path is supported.
bool first_bytes_scan_avx2(const FirstBytesFilter& filter, const unsigned char* text, std::size_t length);
bool first_bytes_scan_avx512(const FirstBytesFilter& filter, const unsigned char* text, std::size_t length);

}  // namespace channel_ads
