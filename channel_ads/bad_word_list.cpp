#include "channel_ads/bad_word_list.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace channel_ads {

namespace {

constexpr std::string_view kIdeographicComma = "\xE3\x80\x81";  // U+3001

// Long texts are scanned as several interleaved streams: each step's table load depends on the
// previous one, so one stream waits on memory while several keep the core busy.
constexpr std::size_t kStreams = 12;

struct FreeDeleter {
    void operator()(std::uint32_t* p) const { std::free(p); }
};

// The table can be tens of megabytes; huge pages keep the walk off the page-table walker.
std::uint32_t* allocate_table(std::size_t count) {
    std::size_t bytes = count * sizeof(std::uint32_t);
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    if (bytes >= kHugePage) {
        bytes = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* p = std::aligned_alloc(kHugePage, bytes);
#if defined(__linux__)
        if (p != nullptr) {
            madvise(p, bytes, MADV_HUGEPAGE);
        }
#endif
        if (p != nullptr) {
            return static_cast<std::uint32_t*>(p);
        }
    }
    void* p = std::malloc(std::max<std::size_t>(bytes, sizeof(std::uint32_t)));
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return static_cast<std::uint32_t*>(p);
}

inline void pin(std::uint32_t& state) { asm volatile("" : "+r"(state)); }

// Walks kStreams pieces of the text side by side; the fold expressions spell the streams out, so
// each state stays in a register and the loads of different streams overlap. The byte classes
// of a block are looked up first, into a small buffer that one pointer reaches, which leaves
// enough registers for all the states.
template <std::size_t... K>
bool walk_streams(const std::uint32_t* t, const std::uint8_t* cls, std::uint32_t root,
                  const unsigned char* const (&p)[sizeof...(K)], std::size_t span,
                  std::index_sequence<K...>) {
    constexpr std::size_t kBlock = 64;
    std::uint32_t s[sizeof...(K)] = {((void)K, root)...};
    alignas(64) std::uint8_t block_class[kBlock][sizeof...(K)];
    // The match state loops onto itself, so the check can wait for the end of a block.
    auto any_match = [&] { return ((s[K] == 0) | ...); };
    std::size_t i = 0;
    for (; i + kBlock <= span; i += kBlock) {
        for (std::size_t j = 0; j < kBlock; ++j) {
            ((block_class[j][K] = cls[p[K][i + j]]), ...);
        }
        for (std::size_t j = 0; j < kBlock; ++j) {
            ((s[K] = t[s[K] + block_class[j][K]]), ...);
            // Keeps the compiler from regrouping the steps stream by stream, which would put
            // the dependent loads of one stream back to back.
            (pin(s[K]), ...);
        }
        if (any_match()) {
            return true;
        }
    }
    for (; i < span; ++i) {
        ((s[K] = t[s[K] + cls[p[K][i]]]), ...);
    }
    return any_match();
}

}  // namespace

// A dense DFA over byte classes. Every transition is the row offset (state × classes) of its
// target, so a step is one add and one load. Row 0 is the match state and loops onto itself,
// row 1 is the root. Any state from which a pattern ends (directly or through its suffix links)
// is folded into the match state: the first hit ends the search, so what follows it never
// matters, and states below it are never built.
struct BadWordList::Automaton {
    std::array<std::uint8_t, 256> byte_class{};
    std::uint32_t classes = 0;
    std::uint32_t root = 0;
    std::size_t min_length = 0;
    std::size_t max_length = 0;
    std::size_t rows = 0;
    std::unique_ptr<std::uint32_t[], FreeDeleter> table;

    explicit Automaton(const std::vector<std::string>& entries);

    bool scan(const unsigned char* text, std::size_t length) const;
    bool scan_one(const unsigned char* text, std::size_t length) const;
    bool scan_interleaved(const unsigned char* text, std::size_t length) const;
};

BadWordList::Automaton::Automaton(const std::vector<std::string>& entries) {
    // Bytes that occur in no entry all behave alike, so they share class 0.
    std::array<bool, 256> used{};
    std::size_t total_length = 0;
    min_length = SIZE_MAX;
    for (const std::string& e : entries) {
        for (unsigned char b : e) {
            used[b] = true;
        }
        total_length += e.size();
        min_length = std::min(min_length, e.size());
        max_length = std::max(max_length, e.size());
    }
    classes = std::all_of(used.begin(), used.end(), [](bool u) { return u; }) ? 0 : 1;
    for (int b = 0; b < 256; ++b) {
        if (used[b]) {
            byte_class[b] = static_cast<std::uint8_t>(classes++);
        }
    }

    // The trie is never built as nodes: in the sorted entries, the entries below a trie node
    // are one contiguous range, and its children split that range by the byte at its depth.
    // Packing the sorted entries into one buffer makes each level of the walk a forward sweep.
    // Sorting on the first eight bytes as one big-endian number settles most comparisons
    // without touching the strings; zero padding keeps the order that of the bytes.
    struct SortKey {
        std::uint64_t prefix;
        std::uint32_t index;
    };
    std::vector<SortKey> order(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::uint64_t prefix = 0;
        const std::string& e = entries[i];
        for (std::size_t j = 0; j < 8; ++j) {
            prefix = (prefix << 8) | (j < e.size() ? static_cast<unsigned char>(e[j]) : 0u);
        }
        order[i] = {prefix, static_cast<std::uint32_t>(i)};
    }
    std::sort(order.begin(), order.end(), [&](const SortKey& a, const SortKey& b) {
        if (a.prefix != b.prefix) {
            return a.prefix < b.prefix;
        }
        return std::string_view(entries[a.index]) < std::string_view(entries[b.index]);
    });
    std::string packed;
    packed.reserve(total_length);
    std::vector<std::size_t> start;
    start.reserve(order.size() + 1);
    for (const SortKey& key : order) {
        start.push_back(packed.size());
        packed += entries[key.index];
    }
    start.push_back(packed.size());
    auto length_of = [&](std::size_t i) { return start[i + 1] - start[i]; };
    auto byte_at = [&](std::size_t i, std::size_t depth) {
        return static_cast<unsigned char>(packed[start[i] + depth]);
    };

    const std::size_t k = classes;
    // Rows: the match state, then at most one per byte of the entries, the root included.
    const std::size_t row_bound = total_length + 2;
    if (row_bound * k > UINT32_MAX) {
        throw std::length_error("blocked-word list too large for the automaton's 32-bit table");
    }
    table.reset(allocate_table(row_bound * k));
    std::uint32_t* t = table.get();
    std::fill_n(t, k, 0u);  // the match state stays put
    root = static_cast<std::uint32_t>(k);

    if (length_of(0) == 0) {
        // An empty entry is inside every text: the root itself is the match state.
        root = 0;
        rows = 1;
        return;
    }

    // A trie node that is no match yet: its entries, its depth, its row and its suffix link's row.
    // No entry in its range ends at its depth, or it would be a match.
    struct Pending {
        std::uint32_t lo;
        std::uint32_t hi;
        std::uint32_t depth;
        std::uint32_t row;
        std::uint32_t fail;
    };
    std::vector<Pending> queue;
    queue.reserve(row_bound);
    std::uint32_t next_row = 2 * static_cast<std::uint32_t>(k);
    auto expand = [&](const Pending& p) {
        std::size_t i = p.lo;
        while (i < p.hi) {
            const unsigned char b = byte_at(i, p.depth);
            std::size_t j = i + 1;
            while (j < p.hi && byte_at(j, p.depth) == b) {
                ++j;
            }
            const std::uint8_t c = byte_class[b];
            // The child's suffix link is where its parent's suffix link goes on the same byte.
            const std::uint32_t child_fail = p.depth == 0 ? root : t[p.fail + c];
            // The shortest entry of a range sorts first; if it ends at the child, the child is a
            // match, and the longer entries below it are never needed.
            if (length_of(i) == p.depth + 1 || child_fail == 0) {
                t[p.row + c] = 0;
            } else {
                t[p.row + c] = next_row;
                queue.push_back({static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j), p.depth + 1,
                                 next_row, child_fail});
                next_row += static_cast<std::uint32_t>(k);
            }
            i = j;
        }
    };

    std::fill_n(t + root, k, root);
    expand({0, static_cast<std::uint32_t>(order.size()), 0, root, root});
    // Breadth-first, so a state's suffix link, always shallower, has its row filled already,
    // and the shallow states that nearly every text walks sit together at the table's start.
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const Pending p = queue[i];
        std::memcpy(t + p.row, t + p.fail, k * sizeof(std::uint32_t));
        expand(p);
    }
    rows = next_row / k;
}

bool BadWordList::Automaton::scan(const unsigned char* text, std::size_t length) const {
    if (root == 0) {
        return true;
    }
    if (length < min_length) {
        return false;
    }
    // The first bound keeps the pieces' overlap below half the text; the second is what the cut
    // into pieces needs for every piece to stay inside the text.
    if (length >= 2 * kStreams * max_length && length >= max_length - 1 + (kStreams - 1) * (kStreams - 1)) {
        return scan_interleaved(text, length);
    }
    return scan_one(text, length);
}

bool BadWordList::Automaton::scan_one(const unsigned char* text, std::size_t length) const {
    const std::uint32_t* t = table.get();
    std::uint32_t s = root;
    for (std::size_t i = 0; i < length; ++i) {
        s = t[s + byte_class[text[i]]];
        if (s == 0) {
            return true;
        }
    }
    return false;
}

bool BadWordList::Automaton::scan_interleaved(const unsigned char* text, std::size_t length) const {
    // The text is cut into kStreams pieces that overlap by max_length - 1 bytes, so every
    // occurrence lies wholly inside one piece; each piece is walked from the root. All pieces
    // have the same span, the last one ending exactly at the end of the text.
    const std::size_t overlap = max_length - 1;
    const std::size_t span = (length + (kStreams - 1) * overlap + kStreams - 1) / kStreams;
    const std::size_t stride = span - overlap;
    const unsigned char* p[kStreams];
    for (std::size_t k = 0; k + 1 < kStreams; ++k) {
        p[k] = text + k * stride;
    }
    p[kStreams - 1] = text + (length - span);
    return walk_streams(table.get(), byte_class.data(), root, p, span, std::make_index_sequence<kStreams>{});
}

BadWordList::BadWordList() = default;

BadWordList::BadWordList(std::vector<std::string> entries) : m_entries(std::move(entries)) {
    if (m_entries.empty()) {
        return;
    }
    if (m_entries.size() > UINT32_MAX / 4) {
        throw std::length_error("blocked-word list has too many entries");
    }
    std::size_t slots = 2;
    while (slots < 2 * m_entries.size()) {
        slots *= 2;
    }
    m_exact_slots.assign(slots, 0);
    const std::size_t mask = slots - 1;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        std::size_t h = std::hash<std::string_view>{}(m_entries[i]) & mask;
        while (m_exact_slots[h] != 0 && m_entries[m_exact_slots[h] - 1] != m_entries[i]) {
            h = (h + 1) & mask;
        }
        m_exact_slots[h] = static_cast<std::uint32_t>(i + 1);
    }
    m_automaton = std::make_shared<const Automaton>(m_entries);
}

std::vector<std::string> BadWordList::split(std::string_view file_text) {
    std::vector<std::string> entries;
    auto keep = [&](std::string_view entry) {
        // Windows line ends leave a '\r' before each '\n'; an entry ending in it would only
        // match texts that carry that '\r'.
        if (!entry.empty() && entry.back() == '\r') {
            entry.remove_suffix(1);
        }
        // An empty entry would be inside every text and block everything.
        if (!entry.empty()) {
            entries.emplace_back(entry);
        }
    };
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < file_text.size()) {
        if (file_text[i] == ',' || file_text[i] == '\n') {
            keep(file_text.substr(start, i - start));
            start = ++i;
        } else if (file_text.substr(i, kIdeographicComma.size()) == kIdeographicComma) {
            keep(file_text.substr(start, i - start));
            i += kIdeographicComma.size();
            start = i;
        } else {
            ++i;
        }
    }
    keep(file_text.substr(start));
    return entries;
}

bool BadWordList::contains_any(std::string_view text) const {
    return m_automaton != nullptr &&
           m_automaton->scan(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

bool BadWordList::equals_any(std::string_view text) const {
    if (m_exact_slots.empty()) {
        return false;
    }
    const std::size_t mask = m_exact_slots.size() - 1;
    for (std::size_t h = std::hash<std::string_view>{}(text) & mask; m_exact_slots[h] != 0; h = (h + 1) & mask) {
        if (m_entries[m_exact_slots[h] - 1] == text) {
            return true;
        }
    }
    return false;
}

BadWordList::AutomatonSize BadWordList::automaton_size() const {
    if (m_automaton == nullptr) {
        return {};
    }
    return {m_automaton->rows, m_automaton->classes,
            m_automaton->rows * m_automaton->classes * sizeof(std::uint32_t)};
}

}  // namespace channel_ads
