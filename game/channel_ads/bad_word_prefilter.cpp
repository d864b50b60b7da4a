/*
 * Finds out whether a text contains any of 1 to 32 non-empty words, testing the words' first bytes
 * before comparing whole words. The constructor spreads the words over at most eight groups and
 * gives each group one bit in tables kept per byte position. A scan ANDs the entries of
 * neighbouring text bytes, and a position where some bit survives goes to confirm(), which
 * compares that group's words in full. The scan path is passed in and fixed at construction.
 * current_scan_path() offers one: a process-wide forced value if set, else the fastest the CPU
 * supports.
 */
#include "game/channel_ads/bad_word_prefilter.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <numeric>
#include <stdexcept>
#include <string_view>

namespace channel_ads {

namespace {

// -1 while no ForcedScanPath is alive.
std::atomic<int> g_forced_path{-1};

ScanPath fastest_supported_path() {
    for (ScanPath path : {ScanPath::avx512, ScanPath::avx2}) {
        if (scan_path_supported(path)) {
            return path;
        }
    }
    return ScanPath::portable;
}

}  // namespace

const char* scan_path_name(ScanPath path) {
    switch (path) {
        case ScanPath::portable: return "portable";
        case ScanPath::avx2: return "avx2";
        case ScanPath::avx512: return "avx512";
    }
    return "unknown";
}

bool scan_path_supported(ScanPath path) {
    switch (path) {
        case ScanPath::portable: return true;
#if defined(__x86_64__) && defined(__GNUC__)
        case ScanPath::avx2: __builtin_cpu_init(); return __builtin_cpu_supports("avx2");
        case ScanPath::avx512:
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                   __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("gfni");
#else
        case ScanPath::avx2:
        case ScanPath::avx512: return false;
#endif
    }
    return false;
}

// The forced value is read on each call, so an override takes effect at once, while CPU detection
// runs once and is kept in the static. Relaxed order is enough because the integer publishes no
// other data.
ScanPath current_scan_path() {
    const int forced = g_forced_path.load(std::memory_order_relaxed);
    if (forced >= 0) {
        return static_cast<ScanPath>(forced);
    }
    static const ScanPath fastest = fastest_supported_path();
    return fastest;
}

ForcedScanPath::ForcedScanPath(ScanPath path) : m_previous(g_forced_path.load()) {
    // Checked before the store: a constructor that throws gets no destructor call, so nothing
    // would undo the override.
    if (!scan_path_supported(path)) {
        throw std::invalid_argument(std::string("scan path not supported here: ") + scan_path_name(path));
    }
    g_forced_path.store(static_cast<int>(path));
}

// Restores the value seen at construction, so nested overrides must end in reverse order.
ForcedScanPath::~ForcedScanPath() { g_forced_path.store(m_previous); }

FirstBytesFilter::FirstBytesFilter(const std::string* words, std::size_t count, ScanPath path) : m_path(path) {
    if (count == 0 || count > kMaxWords) {
        throw std::invalid_argument("first-bytes filter takes 1 to 32 words");
    }
    m_min_length = SIZE_MAX;
    for (std::size_t i = 0; i < count; ++i) {
        m_min_length = std::min(m_min_length, words[i].size());
    }
    if (m_min_length == 0) {
        throw std::invalid_argument("first-bytes filter takes no empty word");
    }
    // Bounded by the shortest word, so every word has a byte at each tested position.
    m_width = std::min(kMaxWidth, m_min_length);

    // Up to eight words get a group each. More are sorted and cut into eight runs, so that words
    // that start alike share a group and mark few table entries between them.
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    if (count > kGroups) {
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return std::string_view(words[a]) < std::string_view(words[b]);
        });
    }
    const std::size_t groups = std::min(count, kGroups);
    std::size_t total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        total += words[i].size();
    }
    m_packed.reserve(total);
    m_start.reserve(count + 1);
    // Entries past the last group keep `count`, which closes that group and leaves unused ones
    // empty: three words give 0, 1, 2, 3, 3 and so on.
    m_group.fill(static_cast<std::uint8_t>(count));
    for (std::size_t g = 0; g < groups; ++g) {
        // Integer division spreads the remainder: ten words in eight groups put two words in
        // groups 3 and 7 and one in each other group.
        const std::size_t from = g * count / groups;
        const std::size_t to = (g + 1) * count / groups;
        m_group[g] = static_cast<std::uint8_t>(from);
        for (std::size_t i = from; i < to; ++i) {
            const std::string& w = words[order[i]];
            m_start.push_back(static_cast<std::uint32_t>(m_packed.size()));
            m_packed += w;
            for (std::size_t j = 0; j < m_width; ++j) {
                const auto b = static_cast<unsigned char>(w[j]);
                const auto bit = static_cast<std::uint8_t>(1u << g);
                // The nibble and seven-bit tables are coarser than m_byte: 0xE3 and 0x63 share an
                // entry in m_seven. They may pass extra positions but cannot lose a word.
                m_low[j][b & 0x0F] |= bit;
                m_high[j][b >> 4] |= bit;
                m_seven[j][b & 0x7F] |= bit;
                m_byte[j][b] |= bit;
            }
        }
    }
    // Closing offset, so that the last word's size is also a difference of two neighbours.
    m_start.push_back(static_cast<std::uint32_t>(m_packed.size()));
}

std::size_t FirstBytesFilter::bytes() const {
    return sizeof(*this) + m_packed.capacity() + m_start.capacity() * sizeof(std::uint32_t);
}

// Needs `at` <= `length`, or `room` wraps. Groups are taken from the lowest bit up: 0b1010 tries
// group 1, then group 3.
bool FirstBytesFilter::confirm(const unsigned char* text, std::size_t length, std::size_t at, unsigned groups) const {
    const std::size_t room = length - at;
    while (groups != 0) {
        const unsigned g = static_cast<unsigned>(__builtin_ctz(groups));
        groups &= groups - 1;
        for (std::size_t i = m_group[g]; i < m_group[g + 1]; ++i) {
            const std::size_t size = m_start[i + 1] - m_start[i];
            // The size test comes first to keep memcmp inside the text.
            if (size <= room && std::memcmp(text + at, m_packed.data() + m_start[i], size) == 0) {
                return true;
            }
        }
    }
    return false;
}

bool FirstBytesFilter::contains_any(const unsigned char* text, std::size_t length) const {
    // Also protects the portable scan, whose `length - m_width` would wrap on a shorter text.
    if (length < m_min_length) {
        return false;
    }
    switch (m_path) {
        case ScanPath::avx512: return first_bytes_scan_avx512(*this, text, length);
        case ScanPath::avx2: return first_bytes_scan_avx2(*this, text, length);
        case ScanPath::portable: break;
    }
    return scan_portable(text, length);
}

bool FirstBytesFilter::scan_portable(const unsigned char* text, std::size_t length) const {
    // No word starts past `last`: every word is at least `width` bytes long. Eight positions a
    // turn without a branch between them, so that the common passes of a single byte (a lead byte
    // that a word starts with, say) cost no mispredicted branch each.
    const std::size_t last = length - m_width;
    // For narrower widths the spare look-ups repeat the last real one at the same offset. ANDing a
    // value with itself changes nothing, so one loop serves each width without reading further
    // ahead.
    const std::uint8_t* t0 = m_byte[0].data();
    const std::uint8_t* t1 = m_width >= 2 ? m_byte[1].data() : t0;
    const std::uint8_t* t2 = m_width >= 3 ? m_byte[2].data() : t1;
    const std::size_t o1 = m_width >= 2 ? 1 : 0;
    const std::size_t o2 = m_width >= 3 ? 2 : o1;
    std::size_t at = 0;
    std::uint8_t groups[8];
    // With length 12 and width 3, `last` is 9: one turn covers positions 0 to 7, and the loop
    // below takes 8 and 9.
    for (; at + 8 <= last + 1; at += 8) {
        unsigned any = 0;
        for (std::size_t k = 0; k < 8; ++k) {
            const unsigned char* p = text + at + k;
            groups[k] = t0[p[0]] & t1[p[o1]] & t2[p[o2]];
            any |= groups[k];
        }
        if (any != 0) {
            for (std::size_t k = 0; k < 8; ++k) {
                if (groups[k] != 0 && confirm(text, length, at + k, groups[k])) {
                    return true;
                }
            }
        }
    }
    for (; at <= last; ++at) {
        const unsigned char* p = text + at;
        const unsigned g = t0[p[0]] & t1[p[o1]] & t2[p[o2]];
        if (g != 0 && confirm(text, length, at, g)) {
            return true;
        }
    }
    return false;
}

}  // namespace channel_ads
