// The vector kernels of the first-bytes filter. Each is compiled for its instruction set alone
// (a target attribute, not a flag for the whole build), so the program still runs on a processor
// without it; the list only calls a kernel whose path the processor supports.

#include "game/channel_ads/bad_word_prefilter.h"
#include "game/channel_ads/bad_word_window_filter.h"

#if defined(__x86_64__) && defined(__GNUC__)

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <utility>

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

// --- Hashed windows, 64 positions at a time ------------------------------------------------
//
// Each byte of the window is a vector of the text loaded from one byte further on; the affine
// instruction hashes all 64 of its bytes under one matrix, and the hashes of the window's bytes
// XOR into one byte per position. A 256-entry table is two 128-entry byte permutes, the hash's top
// bit picking between them. The matrices are read from the filter, broadcast as they are used.

#define WF_TARGET_HASH __attribute__((target("avx512f,avx512bw,avx512vbmi,gfni")))

using Kind = WindowHashFilter::Kind;
constexpr std::size_t kWindowBytes = WindowHashFilter::kLongKey;

// The affine instruction with its matrix broadcast from memory, which the compiler would
// otherwise broadcast into a register of its own first.
WF_TARGET_HASH __attribute__((always_inline)) inline V512 affine_512(V512 x, const std::uint64_t* matrix) {
    V512 out;
    asm("vgf2p8affineqb $0, %[m]%{1to8%}, %[x], %[out]" : [out] "=v"(out) : [x] "v"(x), [m] "m"(*matrix));
    return out;
}

// Byte i of the windows under each transform the first T tables take from it (kTransformOf);
// those no table takes are never computed.
template <std::size_t K, std::size_t T>
struct Transformed {
    V512 byte[K][WindowHashFilter::kTransforms];

    static constexpr bool used(std::size_t i, std::size_t which) {
        for (std::size_t t = 0; t < T; ++t) {
            if (WindowHashFilter::kTransformOf[t][i] == which) {
                return true;
            }
        }
        return false;
    }

    template <std::size_t I, std::size_t W>
    WF_TARGET_HASH __attribute__((always_inline)) inline void make(const V512 (&y)[kWindowBytes], const Kind& kind) {
        if constexpr (W == 0) {
            byte[I][0] = y[I];
        } else if constexpr (used(I, W)) {
            byte[I][W] = affine_512(y[I], &kind.transform[W - 1][I]);
        }
    }

    template <std::size_t... I>
    WF_TARGET_HASH __attribute__((always_inline)) inline Transformed(const V512 (&y)[kWindowBytes], const Kind& kind,
                                                                     std::index_sequence<I...>) {
        ((make<I / WindowHashFilter::kTransforms, I % WindowHashFilter::kTransforms>(y, kind)), ...);
    }

    // Table t's hash of the windows.
    template <std::size_t t>
    WF_TARGET_HASH __attribute__((always_inline)) inline V512 hash() const {
        constexpr auto& of = WindowHashFilter::kTransformOf[t];
        V512 h = _mm512_ternarylogic_epi64(byte[0][of[0]], byte[1][of[1]], byte[2][of[2]], 0x96);
        if constexpr (K == 5) {
            h = _mm512_ternarylogic_epi64(h, byte[3][of[3]], byte[4][of[4]], 0x96);
        }
        return h;
    }
};

WF_TARGET_HASH __attribute__((always_inline)) inline V512 lookup_256_512(V512 t0, V512 t1, V512 t2, V512 t3,
                                                                         V512 index) {
    const V512 low = _mm512_permutex2var_epi8(t0, index, t1);
    const V512 high = _mm512_permutex2var_epi8(t2, index, t3);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(index), low, high);
}

// One kind's tables: for a long text loaded once, to stay in registers (or on the stack, where
// the compiler runs out), the upper half of each XORed with the lower, so that a look-up is the
// lower half's entry XORed with the upper half's (zero where the index's top bit is clear), which
// folds into the AND of the tables; for a short one, where loading them all would cost more than
// the scan, read from the filter where they are used.
template <std::size_t K, std::size_t T, bool kLoaded>
struct KindTables {
    V512 table[kLoaded && T != 0 ? T : 1][4];
    const Kind* kind;

    WF_TARGET_HASH explicit KindTables(const Kind& k) : kind(&k) {
        if constexpr (kLoaded) {
            for (std::size_t t = 0; t < T; ++t) {
                for (std::size_t q = 0; q < 4; ++q) {
                    table[t][q] = _mm512_loadu_si512(k.entries.data() + 256 * t + 64 * q);
                }
                table[t][2] = _mm512_xor_si512(table[t][2], table[t][0]);
                table[t][3] = _mm512_xor_si512(table[t][3], table[t][1]);
            }
        }
    }

    // `acc` AND table I's entries at `index`.
    template <std::size_t I>
    WF_TARGET_HASH __attribute__((always_inline)) inline V512 and_lookup(V512 acc, V512 index) const {
        if constexpr (kLoaded) {
            const V512 low = _mm512_permutex2var_epi8(table[I][0], index, table[I][1]);
            const V512 high =
                _mm512_maskz_permutex2var_epi8(_mm512_movepi8_mask(index), table[I][2], index, table[I][3]);
            return _mm512_ternarylogic_epi64(acc, low, high, 0x60);  // acc & (low ^ high)
        } else {
            const std::uint8_t* e = kind->entries.data() + 256 * I;
            return _mm512_and_si512(
                acc, lookup_256_512(_mm512_loadu_si512(e), _mm512_loadu_si512(e + 64), _mm512_loadu_si512(e + 128),
                                    _mm512_loadu_si512(e + 192), index));
        }
    }

    template <std::size_t... I>
    WF_TARGET_HASH __attribute__((always_inline)) inline V512 all_tables(const V512 (&y)[kWindowBytes],
                                                                         std::index_sequence<I...>) const {
        const Transformed<K, T> bytes(y, *kind, std::make_index_sequence<K * WindowHashFilter::kTransforms>{});
        V512 acc = _mm512_set1_epi8(-1);
        ((acc = and_lookup<I>(acc, bytes.template hash<I>())), ...);
        return acc;
    }

    // The positions of the block that pass for the kind.
    WF_TARGET_HASH __attribute__((always_inline)) inline std::uint64_t passes(const V512 (&y)[kWindowBytes]) const {
        if constexpr (T == 0) {
            return 0;
        } else {
            const V512 acc = all_tables(y, std::make_index_sequence<T>{});
            // Byte n of each 16-byte lane is 1 << n for the bit numbers 0 to 7.
            const V512 powers = _mm512_set1_epi64(static_cast<long long>(0x8040201008040201ull));
            // (y[1] ^ y[K - 1]) & 7, WindowHashFilter::bit_number() of every position.
            const V512 number = _mm512_ternarylogic_epi64(y[1], y[K - 1], _mm512_set1_epi8(7), 0x28);
            const V512 bit = _mm512_shuffle_epi8(powers, number);
            return _mm512_test_epi8_mask(acc, bit);
        }
    }
};

template <bool kNearEnd>
WF_TARGET_HASH __attribute__((always_inline)) inline void load_window(V512 (&y)[kWindowBytes], const unsigned char* at,
                                                                      std::size_t room) {
    y[0] = load_512<kNearEnd>(at, room);
    y[1] = load_512<kNearEnd>(at + 1, room > 1 ? room - 1 : 0);
    y[2] = load_512<kNearEnd>(at + 2, room > 2 ? room - 2 : 0);
    y[3] = load_512<kNearEnd>(at + 3, room > 3 ? room - 3 : 0);
    y[4] = load_512<kNearEnd>(at + 4, room > 4 ? room - 4 : 0);
}

template <std::size_t ShortTables, std::size_t LongTables, bool kLoaded>
WF_TARGET_HASH bool window_scan_512(const WindowHashFilter& filter, const unsigned char* text, std::size_t length) {
    const KindTables<WindowHashFilter::kShortKey, ShortTables, kLoaded> short_kind(filter.short_kind());
    const KindTables<WindowHashFilter::kLongKey, LongTables, kLoaded> long_kind(filter.long_kind());
    auto confirm = [&](std::size_t at, std::uint64_t passed) {
        while (passed != 0) {
            const unsigned i = static_cast<unsigned>(__builtin_ctzll(passed));
            passed &= passed - 1;
            if (filter.confirm(text, length, at + i)) {
                return true;
            }
        }
        return false;
    };
    // Positions from 0 to `starts` - 1 can start a word; a block reads kWindowBytes - 1 bytes
    // past its end.
    const std::size_t starts = length - filter.min_length() + 1;
    std::size_t at = 0;
    V512 y[kWindowBytes];
    for (; at + 64 + kWindowBytes - 1 <= length; at += 64) {
        load_window<false>(y, text + at, 0);
        const std::uint64_t passed = short_kind.passes(y) | long_kind.passes(y);
        if (passed != 0 && confirm(at, passed)) {
            return true;
        }
    }
    for (; at < starts; at += 64) {
        const std::size_t left = starts - at;
        const std::uint64_t counted = left >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << left) - 1;
        load_window<true>(y, text + at, length - at);
        const std::uint64_t passed = (short_kind.passes(y) | long_kind.passes(y)) & counted;
        if (passed != 0 && confirm(at, passed)) {
            return true;
        }
    }
    return false;
}

// Texts shorter than this scan with the tables read where they are used.
constexpr std::size_t kLoadTablesFrom = 512;

template <std::size_t ShortTables, std::size_t LongTables>
WF_TARGET_HASH bool window_scan_512(const WindowHashFilter& filter, const unsigned char* text, std::size_t length) {
    return length < kLoadTablesFrom ? window_scan_512<ShortTables, LongTables, false>(filter, text, length)
                                    : window_scan_512<ShortTables, LongTables, true>(filter, text, length);
}

using WindowScan = bool (*)(const WindowHashFilter&, const unsigned char*, std::size_t);

// The kernels for ShortTables and each count of long tables.
template <std::size_t ShortTables, std::size_t... L>
constexpr std::array<WindowScan, sizeof...(L)> window_scans(std::index_sequence<L...>) {
    return {&window_scan_512<ShortTables, WindowHashFilter::kTableCounts[L]>...};
}

}  // namespace

bool window_hash_scan_avx512(const WindowHashFilter& filter, const unsigned char* text, std::size_t length) {
    static_assert(WindowHashFilter::kTableCounts.size() == 4, "a row of kernels for each count of tables");
    using Counts = std::make_index_sequence<WindowHashFilter::kTableCounts.size()>;
    static constexpr std::array<std::array<WindowScan, 4>, 4> kScans = {
        window_scans<WindowHashFilter::kTableCounts[0]>(Counts{}),
        window_scans<WindowHashFilter::kTableCounts[1]>(Counts{}),
        window_scans<WindowHashFilter::kTableCounts[2]>(Counts{}),
        window_scans<WindowHashFilter::kTableCounts[3]>(Counts{})};
    auto rank = [](std::size_t tables) {
        return static_cast<std::size_t>(
            std::find(WindowHashFilter::kTableCounts.begin(), WindowHashFilter::kTableCounts.end(), tables) -
            WindowHashFilter::kTableCounts.begin());
    };
    return kScans[rank(filter.short_kind().tables)][rank(filter.long_kind().tables)](filter, text, length);
}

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

bool window_hash_scan_avx512(const WindowHashFilter& filter, const unsigned char* text, std::size_t length) {
    for (std::size_t at = 0; at + filter.min_length() <= length; ++at) {
        if (filter.confirm(text, length, at)) {
            return true;
        }
    }
    return false;
}

}  // namespace channel_ads

#endif
