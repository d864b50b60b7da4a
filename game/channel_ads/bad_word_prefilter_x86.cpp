// The vector kernels of the first-bytes filter. Each is compiled for its instruction set alone
// (a target attribute, not a flag for the whole build), so the program still runs on a processor
// without it; the list only calls a kernel whose path the processor supports.

#include "game/channel_ads/bad_word_prefilter.h"

#if defined(__x86_64__) && defined(__GNUC__)

#include <immintrin.h>

#include <cstring>

namespace channel_ads {

namespace {

// Reports the positions of a block that passed, lowest first: `passed` has bit i set for the block's
// position i, and `groups` holds the groups each position passed for, one byte per position.
template <std::size_t N>
bool confirm_block(const FirstBytesFilter& filter, const unsigned char* text, std::size_t length, std::size_t at,
                   std::uint64_t passed, const std::uint8_t (&groups)[N]) {
    while (passed != 0) {
        const unsigned i = static_cast<unsigned>(__builtin_ctzll(passed));
        passed &= passed - 1;
        if (filter.confirm(text, length, at + i, groups[i])) {
            return true;
        }
    }
    return false;
}

// The tables of the first three bytes, each broadcast to every 16-byte lane; unused ones stay
// zero. Kept in registers for the whole scan: the kernels unroll every loop over the bytes.

// --- 32 positions at a time ----------------------------------------------------------------

using V256 = __m256i;

struct Tables256 {
    V256 low0, high0, low1, high1, low2, high2;
};

__attribute__((target("avx2"), always_inline)) inline V256 lookup_256(V256 v, V256 low, V256 high) {
    const V256 nibble = _mm256_set1_epi8(0x0F);
    return _mm256_and_si256(_mm256_shuffle_epi8(low, _mm256_and_si256(v, nibble)),
                            _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble)));
}

__attribute__((target("avx2"), always_inline)) inline V256 load_256(const unsigned char* at) {
    return _mm256_loadu_si256(reinterpret_cast<const V256*>(at));
}

// The groups each of the 32 positions from `at` passes for (W bytes are read past the last).
template <std::size_t W>
__attribute__((target("avx2"), always_inline)) inline V256 groups_256(const Tables256& t, const unsigned char* at) {
    V256 acc = lookup_256(load_256(at), t.low0, t.high0);
    if constexpr (W >= 2) {
        acc = _mm256_and_si256(acc, lookup_256(load_256(at + 1), t.low1, t.high1));
    }
    if constexpr (W >= 3) {
        acc = _mm256_and_si256(acc, lookup_256(load_256(at + 2), t.low2, t.high2));
    }
    return acc;
}

// Bit i set when position i passed for some group.
__attribute__((target("avx2"), always_inline)) inline std::uint32_t passed_of(V256 acc) {
    return static_cast<std::uint32_t>(~_mm256_movemask_epi8(_mm256_cmpeq_epi8(acc, _mm256_setzero_si256())));
}

__attribute__((target("avx2"))) V256 table_256(const std::uint8_t* table) {
    return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(table)));
}

template <std::size_t W>
__attribute__((target("avx2"))) bool scan_256(const FirstBytesFilter& filter, const unsigned char* text,
                                              std::size_t length) {
    const Tables256 t{table_256(filter.low_table(0)), table_256(filter.high_table(0)),
                      table_256(filter.low_table(1)), table_256(filter.high_table(1)),
                      table_256(filter.low_table(2)), table_256(filter.high_table(2))};
    // Positions from 0 to `starts` - 1 can start a word; a block reads W - 1 bytes past its end.
    const std::size_t starts = length - W + 1;
    alignas(32) std::uint8_t groups[32];
    std::size_t at = 0;
    for (; at + 64 + W - 1 <= length; at += 64) {
        const V256 a = groups_256<W>(t, text + at);
        const V256 b = groups_256<W>(t, text + at + 32);
        if (!_mm256_testz_si256(_mm256_or_si256(a, b), _mm256_or_si256(a, b))) {
            _mm256_store_si256(reinterpret_cast<V256*>(groups), a);
            if (confirm_block(filter, text, length, at, passed_of(a), groups)) {
                return true;
            }
            _mm256_store_si256(reinterpret_cast<V256*>(groups), b);
            if (confirm_block(filter, text, length, at + 32, passed_of(b), groups)) {
                return true;
            }
        }
    }
    for (; at < starts; at += 32) {
        V256 acc;
        if (at + 32 + W - 1 <= length) {
            acc = groups_256<W>(t, text + at);
        } else {
            // The last positions, from a copy padded with zeros.
            alignas(32) unsigned char tail[64] = {};
            std::memcpy(tail, text + at, length - at);
            acc = groups_256<W>(t, tail);
        }
        const std::size_t left = starts - at;
        const std::uint32_t counted = left >= 32 ? ~0u : static_cast<std::uint32_t>((1u << left) - 1);
        const std::uint32_t passed = passed_of(acc) & counted;
        if (passed != 0) {
            _mm256_store_si256(reinterpret_cast<V256*>(groups), acc);
            if (confirm_block(filter, text, length, at, passed, groups)) {
                return true;
            }
        }
    }
    return false;
}

// --- 64 positions at a time ----------------------------------------------------------------
//
// One byte permute per text byte: the low seven bits of the byte pick an entry of a 128-entry
// table, so bytes that differ only in the top bit share their entry. That costs little in text:
// an ASCII byte shares its entry with a UTF-8 lead or continuation byte, and UTF-8 never has
// three lead bytes, or a lead byte and two ASCII bytes, in a row.

#define WF_TARGET_512 __attribute__((target("avx512f,avx512bw,avx512vbmi")))

using V512 = __m512i;

struct Tables512 {
    V512 low0, high0, low1, high1, low2, high2;  // entries 0-63 and 64-127 of each table
};

// `room` is how many bytes of text there are from `at` on; with kNearEnd, bytes past them are not
// read and come in as zeros.
template <bool kNearEnd>
WF_TARGET_512 __attribute__((always_inline)) inline V512 load_512(const unsigned char* at, std::size_t room) {
    if constexpr (kNearEnd) {
        return _mm512_maskz_loadu_epi8(room >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << room) - 1, at);
    } else {
        (void)room;
        return _mm512_loadu_si512(at);
    }
}

template <std::size_t W, bool kNearEnd>
WF_TARGET_512 __attribute__((always_inline)) inline V512 groups_512(const Tables512& t, const unsigned char* at,
                                                                    std::size_t room) {
    V512 acc = _mm512_permutex2var_epi8(t.low0, load_512<kNearEnd>(at, room), t.high0);
    if constexpr (W >= 2) {
        acc = _mm512_and_si512(acc, _mm512_permutex2var_epi8(t.low1, load_512<kNearEnd>(at + 1, room - 1), t.high1));
    }
    if constexpr (W >= 3) {
        acc = _mm512_and_si512(acc, _mm512_permutex2var_epi8(t.low2, load_512<kNearEnd>(at + 2, room - 2), t.high2));
    }
    return acc;
}

WF_TARGET_512 V512 table_512(const std::uint8_t* table) { return _mm512_loadu_si512(table); }

template <std::size_t W>
WF_TARGET_512 bool scan_512(const FirstBytesFilter& filter, const unsigned char* text, std::size_t length) {
    const Tables512 t{table_512(filter.seven_bit_table(0)), table_512(filter.seven_bit_table(0) + 64),
                      table_512(filter.seven_bit_table(1)), table_512(filter.seven_bit_table(1) + 64),
                      table_512(filter.seven_bit_table(2)), table_512(filter.seven_bit_table(2) + 64)};
    const std::size_t starts = length - W + 1;
    alignas(64) std::uint8_t groups[64];
    std::size_t at = 0;
    // Two blocks a turn, with one branch for both.
    for (; at + 128 + W - 1 <= length; at += 128) {
        const V512 a = groups_512<W, false>(t, text + at, 0);
        const V512 b = groups_512<W, false>(t, text + at + 64, 0);
        if (_mm512_test_epi8_mask(_mm512_or_si512(a, b), _mm512_or_si512(a, b)) != 0) {
            _mm512_store_si512(groups, a);
            if (confirm_block(filter, text, length, at, _mm512_test_epi8_mask(a, a), groups)) {
                return true;
            }
            _mm512_store_si512(groups, b);
            if (confirm_block(filter, text, length, at + 64, _mm512_test_epi8_mask(b, b), groups)) {
                return true;
            }
        }
    }
    for (; at < starts; at += 64) {
        const std::size_t left = starts - at;
        const std::uint64_t counted = left >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << left) - 1;
        const V512 acc = groups_512<W, true>(t, text + at, length - at);
        const std::uint64_t passed = _mm512_test_epi8_mask(acc, acc) & counted;
        if (passed != 0) {
            _mm512_store_si512(groups, acc);
            if (confirm_block(filter, text, length, at, passed, groups)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

static_assert(FirstBytesFilter::kMaxWidth == 3, "a kernel for each width");

bool first_bytes_scan_avx2(const FirstBytesFilter& filter, const unsigned char* text, std::size_t length) {
    switch (filter.width()) {
        case 1: return scan_256<1>(filter, text, length);
        case 2: return scan_256<2>(filter, text, length);
        default: return scan_256<3>(filter, text, length);
    }
}

bool first_bytes_scan_avx512(const FirstBytesFilter& filter, const unsigned char* text, std::size_t length) {
    switch (filter.width()) {
        case 1: return scan_512<1>(filter, text, length);
        case 2: return scan_512<2>(filter, text, length);
        default: return scan_512<3>(filter, text, length);
    }
}

}  // namespace channel_ads

#else

namespace channel_ads {

// No vector path is supported here, so these are never chosen; they scan as the portable path does.
bool first_bytes_scan_avx2(const FirstBytesFilter& filter, const unsigned char* text, std::size_t length) {
    return filter.scan_portable(text, length);
}

bool first_bytes_scan_avx512(const FirstBytesFilter& filter, const unsigned char* text, std::size_t length) {
    return filter.scan_portable(text, length);
}

}  // namespace channel_ads

#endif
