/*
 * Sorts the blocked words by a key made of their first bytes, packs them behind an open-addressing
 * table, and marks each key in small hash tables with which a scan can discard positions cheaply.
 * build() does all of this or returns nothing; the non-static methods are const and only read the
 * result. contains_any() passes the text to the vector kernel, while confirm() settles one
 * position exactly through key_of() and find(). Hashing may let a wrong position through but must
 * not drop a right one, so keys and windows have to be hashed with the same matrices and bit
 * number.
 */
#include "game/channel_ads/bad_word_window_filter.h"

#include "game/channel_ads/bad_word_prefilter.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string_view>

namespace channel_ads {

namespace {

// Past this share of positions let through, confirming them costs more than the filter saves;
// each kind takes tables until its share is below kEnoughPassRate, if its tables reach it.
constexpr double kMaxPassRate = 1.0 / 64;
constexpr double kEnoughPassRate = 1.0 / 512;

// The matrix whose hash of a byte is the byte itself: row 7 - i picks bit i.
constexpr std::uint64_t kIdentity = 0x0102040810204080ull;

// A fixed sequence, so that a list hashes the same way in every run.
std::uint64_t next_random(std::uint64_t& state) {
    // The added constant is odd, so `state` runs through all 2^64 values before one repeats; the
    // caller's variable carries the sequence from call to call.
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Whether the eight bytes of the matrix, as rows over GF(2), are independent: then the hash of a
// byte alone loses none of its bits.
bool invertible(std::uint64_t matrix) {
    std::uint8_t rows[8];
    for (int i = 0; i < 8; ++i) {
        rows[i] = static_cast<std::uint8_t>(matrix >> (8 * i));
    }
    // Gauss-Jordan elimination, one column at a time. With no pivot left at or below row `bit`,
    // the column depends on earlier ones and the matrix is singular. affine() numbers the rows the
    // other way round, which does not change their independence.
    for (int bit = 0; bit < 8; ++bit) {
        int pivot = -1;
        for (int r = bit; r < 8; ++r) {
            if ((rows[r] >> bit) & 1) {
                pivot = r;
                break;
            }
        }
        if (pivot < 0) {
            return false;
        }
        std::swap(rows[bit], rows[pivot]);
        for (int r = 0; r < 8; ++r) {
            if (r != bit && ((rows[r] >> bit) & 1)) {
                rows[r] ^= rows[bit];
            }
        }
    }
    return true;
}

// The hash of a key's bytes under one matrix per byte.
std::uint8_t hash_of(const unsigned char* key, std::size_t key_bytes, const std::uint64_t* matrices) {
    std::uint8_t h = 0;
    for (std::size_t i = 0; i < key_bytes; ++i) {
        h ^= WindowHashFilter::affine(matrices[i], key[i]);
    }
    return h;
}

// `mask` must be a power of two minus one. The shift takes higher bits of the product, because its
// low bits depend only on the low bits of the key, that is, on its first bytes.
std::size_t slot_hash(std::uint64_t key, std::size_t mask) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

}  // namespace

// With kIdentity and x = 0x05, the top matrix byte 0x01 picks bit 0 and the byte 0x04 picks bit 2,
// so the result is 0x05 again.
std::uint8_t WindowHashFilter::affine(std::uint64_t matrix, std::uint8_t x) {
    unsigned out = 0;
    for (unsigned i = 0; i < 8; ++i) {
        const auto row = static_cast<unsigned>((matrix >> (8 * (7 - i))) & 0xFF);
        out |= static_cast<unsigned>(__builtin_parity(row & x)) << i;
    }
    return static_cast<std::uint8_t>(out);
}

// Reads `key_bytes` bytes, which must exist at `p`. "abc" gives 0x0300000000636261. The tag 3 or 5
// in the top byte keeps keys of the two kinds apart and makes a key equal to kFree impossible.
std::uint64_t WindowHashFilter::key_of(const unsigned char* p, std::size_t key_bytes) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < key_bytes; ++i) {
        key |= std::uint64_t{p[i]} << (8 * i);
    }
    return key | std::uint64_t{key_bytes} << 56;
}

std::optional<WindowHashFilter> WindowHashFilter::build(const std::string* words, std::size_t count) {
    if (count == 0 || count > kMaxWords) {
        return std::nullopt;
    }
    WindowHashFilter f;
    f.m_min_length = SIZE_MAX;
    for (std::size_t i = 0; i < count; ++i) {
        f.m_min_length = std::min(f.m_min_length, words[i].size());
    }
    // Every word must fill a short key, since key_of() below reads that many bytes of it; an empty
    // word ends the build here too.
    if (f.m_min_length < kShortKey) {
        return std::nullopt;
    }
    f.m_short.key_bytes = kShortKey;
    f.m_long.key_bytes = kLongKey;

    // The words by key, so that the words of one key lie together.
    auto kind_bytes = [&](std::size_t i) { return words[i].size() < kLongKey ? kShortKey : kLongKey; };
    std::vector<std::uint64_t> keys(count);
    for (std::size_t i = 0; i < count; ++i) {
        keys[i] = key_of(reinterpret_cast<const unsigned char*>(words[i].data()), kind_bytes(i));
    }
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    // The length tag puts all short keys before the long ones. The order of words within one key
    // is arbitrary, which is harmless because confirm() tries the whole run.
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
    std::size_t total = 0;
    std::size_t distinct = 0;
    for (std::size_t i = 0; i < count; ++i) {
        total += words[i].size();
        distinct += i == 0 || keys[order[i]] != keys[order[i - 1]];
    }
    f.m_packed.reserve(total);
    f.m_start.reserve(count + 1);
    std::size_t slots = 4;
    // Five distinct keys take 4, 8, then 16 slots. At least half the slots stay free, so the
    // probing below and in find() always reaches a free one and ends.
    while (slots < 2 * distinct) {
        slots *= 2;
    }
    f.m_slots.assign(slots, Slot{});
    const std::size_t mask = slots - 1;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t key = keys[order[i]];
        if (i == 0 || key != keys[order[i - 1]]) {
            std::size_t s = slot_hash(key, mask);
            while (f.m_slots[s].key != kFree) {
                s = (s + 1) & mask;
            }
            f.m_slots[s] = {key, static_cast<std::uint32_t>(i), 0};
        }
        f.m_start.push_back(static_cast<std::uint32_t>(f.m_packed.size()));
        f.m_packed += words[order[i]];
    }
    // Closing entry: it gives the last word an end, as confirm() reads m_start[i + 1].
    f.m_start.push_back(static_cast<std::uint32_t>(f.m_packed.size()));
    for (Slot& s : f.m_slots) {
        if (s.key == kFree) {
            continue;
        }
        std::uint32_t end = s.first;
        while (end < count && keys[order[end]] == s.key) {
            ++end;
        }
        s.count = end - s.first;
    }

    // The tables of each kind, from one fixed sequence of matrices.
    std::uint64_t random = 0x5F3C8E2D9A1B4C07ull;
    // A singular matrix would give some different bytes the same hash, so it is drawn again. Both
    // kinds draw from the one `random`, the short kind first, so changing the number of draws
    // there changes the long kind's matrices.
    auto matrix = [&] {
        std::uint64_t m;
        do {
            m = next_random(random);
        } while (!invertible(m));
        return m;
    };
    double pass_rate = 0;
    for (Kind* kind : {&f.m_short, &f.m_long}) {
        for (auto& row : kind->transform) {
            for (std::uint64_t& m : row) {
                m = matrix();
            }
        }
        for (std::size_t t = 0; t < kMaxTables; ++t) {
            for (std::size_t i = 0; i < kind->key_bytes; ++i) {
                const std::uint8_t which = kTransformOf[t][i];
                kind->matrix[t][i] = which == 0 ? kIdentity : kind->transform[which - 1][i];
            }
        }
        std::vector<std::uint8_t> entries(kMaxTables * 256, 0);
        std::size_t keys_of_kind = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // Sorting has put equal keys side by side, so a look at the predecessor is enough to
            // take each key once.
            if (kind_bytes(order[i]) != kind->key_bytes || (i > 0 && keys[order[i]] == keys[order[i - 1]])) {
                continue;
            }
            ++keys_of_kind;
            const auto* key = reinterpret_cast<const unsigned char*>(words[order[i]].data());
            const auto bit = static_cast<std::uint8_t>(1u << bit_number(key, kind->key_bytes));
            for (std::size_t t = 0; t < kMaxTables; ++t) {
                entries[256 * t + hash_of(key, kind->key_bytes, kind->matrix[t].data())] |= bit;
            }
        }
        // `tables` stays 0 and `entries` empty, by which confirm() knows to skip the kind; it adds
        // nothing to the pass rate.
        if (keys_of_kind == 0) {
            continue;
        }
        // A position unlike every key passes table t for bit b with the share of entries that
        // have bit b; the bit numbers are taken as even.
        std::array<double, 8> passes;
        passes.fill(1.0);
        double rate = 1.0;
        std::size_t tables = 0;
        for (std::size_t option : kTableCounts) {
            // `tables` and `passes` carry over from one option to the next, so only the added
            // tables are counted. If every bit were marked in 64 of 256 entries, the rate would be
            // 1/16 after two tables, 1/256 after four and 1/4096 after six, so all six would be
            // kept.
            for (; tables < option; ++tables) {
                for (unsigned b = 0; b < 8; ++b) {
                    std::size_t marked = 0;
                    for (std::size_t e = 0; e < 256; ++e) {
                        marked += (entries[256 * tables + e] >> b) & 1;
                    }
                    passes[b] *= static_cast<double>(marked) / 256;
                }
            }
            rate = 0;
            for (double p : passes) {
                rate += p / 8;
            }
            if (option != 0 && rate <= kEnoughPassRate) {
                break;
            }
        }
        kind->tables = tables;
        entries.resize(256 * tables);
        kind->entries = std::move(entries);
        pass_rate += rate;
    }
    // The sum bounds the share passing for either kind. Two kinds that both reach kEnoughPassRate
    // add up to at most 1/256, so a list is declined only when a kind has used all its tables and
    // still lets too much through.
    if (pass_rate > kMaxPassRate) {
        return std::nullopt;
    }
    return f;
}

std::size_t WindowHashFilter::bytes() const {
    return sizeof(*this) + m_short.entries.capacity() + m_long.entries.capacity() + m_slots.capacity() * sizeof(Slot) +
           m_packed.capacity() + m_start.capacity() * sizeof(std::uint32_t);
}

const WindowHashFilter::Slot* WindowHashFilter::find(std::uint64_t key) const {
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t s = slot_hash(key, mask);; s = (s + 1) & mask) {
        if (m_slots[s].key == key) {
            return &m_slots[s];
        }
        if (m_slots[s].key == kFree) {
            return nullptr;
        }
    }
}

// `at` must not exceed `length`, or `room` wraps round to a huge value. Both kinds are tried,
// since a long key that misses says nothing about a three- or four-byte word at the same place.
bool WindowHashFilter::confirm(const unsigned char* text, std::size_t length, std::size_t at) const {
    const std::size_t room = length - at;
    for (const Kind* kind : {&m_long, &m_short}) {
        if (kind->tables == 0 || room < kind->key_bytes) {
            continue;
        }
        const Slot* slot = find(key_of(text + at, kind->key_bytes));
        if (slot == nullptr) {
            continue;
        }
        for (std::uint32_t i = slot->first; i < slot->first + slot->count; ++i) {
            const std::size_t size = m_start[i + 1] - m_start[i];
            // The key covers only the first bytes, so the whole word is compared, and only if it
            // fits into the remaining text.
            if (size <= room && std::memcmp(text + at, m_packed.data() + m_start[i], size) == 0) {
                return true;
            }
        }
    }
    return false;
}

bool WindowHashFilter::contains_any(const unsigned char* text, std::size_t length) const {
    if (length < m_min_length) {
        return false;
    }
    return window_hash_scan_avx512(*this, text, length);
}

}  // namespace channel_ads
