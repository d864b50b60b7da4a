#include "channel_ads/bad_word_list.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace channel_ads {

namespace {

constexpr std::string_view kIdeographicComma = "\xE3\x80\x81";  // U+3001

// Two text bytes read as one number, the same way when the tables are built and when a text is
// scanned, so the machine's byte order does not matter.
inline std::uint16_t byte_pair(const unsigned char* p) {
    std::uint16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// A slot of the deep moves (below) holds the value of the state a move leads to, above the class
// the move is for. A free slot's class is one that no byte has.
constexpr unsigned kKeyBits = 9;
constexpr std::uint32_t kKeyMask = (1u << kKeyBits) - 1;
constexpr std::uint32_t kFreeSlot = kKeyMask;
constexpr std::size_t kValueLimit = std::size_t{1} << (32 - kKeyBits);
constexpr std::uint32_t kMatchId = 0;  // the match state while building

// Where the parts of the automaton's one table begin, in 32-bit words.
constexpr std::size_t kWindowAt = 0;
constexpr std::size_t kWindowWords = std::size_t{1} << 16;
constexpr std::size_t kClassAt = kWindowAt + kWindowWords;  // the byte classes, four to a word
constexpr std::size_t kShallowAt = kClassAt + 256 / 4;

// Thrown while building when the tables outgrow what a slot can address; the list is then split
// and each part gets an automaton of its own.
struct TooLarge {};

// Long texts are scanned in sections that double in size, so a word near the start is found
// without walking the whole text; each section is cut into kStreams pieces walked side by side.
// Short texts are walked in one piece, where a branch that guesses "the window is right" lets
// the processor run ahead, which on short texts gains more than its mispredictions cost.
constexpr std::size_t kStreams = 5;
constexpr std::size_t kFirstSection = std::size_t{4} << 10;
constexpr std::size_t kStreamsFrom = 512;

}  // namespace

// The substring automaton over the trie of the entries: one state per entry prefix, and a move
// on a byte goes to the longest entry prefix that ends the text read so far. Every state from
// which an entry ends (directly or through its suffix links) is folded into one match state: the
// first hit ends the search, so what follows it never matters, and states below it are never
// built. The automaton is kept in two parts instead of one full table:
//
// - The window: the state that the last three bytes alone lead to from the start. Wherever the
//   true move leads at most three bytes deep, that is the true move (the target is the longest
//   entry prefix ending the text, and it lies inside those three bytes). The window part maps
//   the two bytes before the current one to a row of the shallow part, the full rows of the
//   states at most two bytes deep, and the current byte's class picks the entry; none of it
//   depends on the state, so the window of the next byte is ready before the current step is.
// - The deep moves: the moves the window gets wrong, which lead deeper than three bytes. They
//   sit in the slot part, a double array: a state's value is its base, and its move on class c
//   is in the slot at base + c, marked with c. Bases are distinct, so a slot there marked with c
//   belongs to this state and no other; any other mark means "take the window".
//
// All states without deep moves (every state at most two bytes deep, and a few deeper ones)
// share one value, whose slots belong to no one: nothing but the window decides where they go.
// The four parts share one table and every value in it is an index into that table, so a step
// is two loads for the window, one for the slot, a compare and a select.
struct BadWordList::Automaton {
    std::array<std::uint8_t, 256> byte_class{};
    std::uint32_t classes = 0;
    std::uint32_t root_row = 0;       // in `table`, like every row, value and slot below
    std::uint32_t match_value = 0;    // the match state keeps to itself on every class
    std::uint32_t shallow_value = 0;  // the value of every state without deep moves
    std::size_t min_length = 0;
    std::size_t max_length = 0;
    std::size_t states = 0;
    std::size_t shallow_rows = 0;
    std::size_t slot_count = 0;
    bool matches_everything = false;  // an empty entry is inside every text
    // The window, the byte classes again, the shallow rows, the slots.
    std::vector<std::uint32_t> table;

    Automaton(const std::string* entries, std::size_t count);
    // One automaton for the entries, or, when they are too many for one, one for each part.
    static void build(const std::string* entries, std::size_t count, std::vector<Automaton>& out);

    bool scan(const unsigned char* text, std::size_t length) const;
    bool scan_one(const unsigned char* text, std::size_t length) const;
    bool scan_streams(const unsigned char* text, std::size_t length) const;

    std::size_t bytes() const { return table.size() * sizeof(std::uint32_t) + sizeof(*this); }
};

namespace {

// A growable array of bits that finds its next set bit quickly: each level above the bits marks
// which words of the level below have any bit set.
class Bits {
public:
    bool test(std::size_t i) const { return (m_levels[0][i / 64] >> (i % 64)) & 1u; }
    void set(std::size_t i) {
        for (std::vector<std::uint64_t>& level : m_levels) {
            level[i / 64] |= std::uint64_t{1} << (i % 64);
            i /= 64;
        }
    }
    void clear(std::size_t i) {
        for (std::vector<std::uint64_t>& level : m_levels) {
            std::uint64_t& word = level[i / 64];
            word &= ~(std::uint64_t{1} << (i % 64));
            if (word != 0) {
                return;
            }
            i /= 64;
        }
    }
    // New bits are `value`.
    void resize(std::size_t size, bool value) {
        std::vector<std::uint64_t> bits = m_levels.empty() ? std::vector<std::uint64_t>{} : std::move(m_levels[0]);
        bits.resize((size + 63) / 64, 0);
        if (value) {
            for (std::size_t i = m_size; i < size; ++i) {
                bits[i / 64] |= std::uint64_t{1} << (i % 64);
            }
        }
        m_size = size;
        m_levels.clear();
        m_levels.push_back(std::move(bits));
        while (m_levels.back().size() > 1) {
            const std::vector<std::uint64_t>& below = m_levels.back();
            std::vector<std::uint64_t> above((below.size() + 63) / 64, 0);
            for (std::size_t w = 0; w < below.size(); ++w) {
                if (below[w] != 0) {
                    above[w / 64] |= std::uint64_t{1} << (w % 64);
                }
            }
            m_levels.push_back(std::move(above));
        }
    }
    // The first set bit at or after `i`, or size() when there is none.
    std::size_t next_set(std::size_t i) const { return i < m_size ? std::min(m_size, next_at(0, i)) : m_size; }
    std::size_t size() const { return m_size; }

private:
    static constexpr std::size_t kNone = SIZE_MAX;

    std::size_t next_at(std::size_t level, std::size_t i) const {
        const std::vector<std::uint64_t>& words = m_levels[level];
        std::size_t w = i / 64;
        if (w >= words.size()) {
            return kNone;
        }
        const std::uint64_t word = words[w] & (~std::uint64_t{0} << (i % 64));
        if (word != 0) {
            return w * 64 + static_cast<std::size_t>(__builtin_ctzll(word));
        }
        if (level + 1 == m_levels.size()) {
            return kNone;
        }
        w = next_at(level + 1, w + 1);
        return w == kNone ? kNone : w * 64 + static_cast<std::size_t>(__builtin_ctzll(words[w]));
    }

    std::vector<std::vector<std::uint64_t>> m_levels;
    std::size_t m_size = 0;
};

struct Move {
    std::uint32_t cls;
    std::uint32_t target;  // a state id while building
};

// The deep moves are placed first fit: a state takes the lowest base at which all its classes find
// free slots. The candidates for a state's first class are the free slots; one that keeps failing
// as a candidate stops being one (it stays free, and a later state may still land on it through
// another class), so placing stays close to linear in the number of moves.
class SlotPlacer {
public:
    // `limit` bounds the slots: past it, a value no longer fits in a slot.
    SlotPlacer(std::vector<std::uint32_t>& slots, std::size_t width, std::size_t expected, std::size_t limit)
        : m_slots(slots), m_width(width), m_limit(limit) {
        grow(std::min(expected, limit));
    }

    void reserve_base(std::size_t base) {
        grow(base + m_width);
        m_base_used.set(base);
        m_end_of_bases = std::max(m_end_of_bases, base + 1);
    }

    void occupy(std::size_t slot, std::uint32_t cls) {
        m_slots[slot] = cls;
        m_candidate.clear(slot);
    }

    // The base for a state whose moves are `moves` (ascending by class), its slots taken.
    std::size_t place(const Move* moves, std::size_t count) {
        const std::size_t first = moves[0].cls;
        const bool from_front = m_front >= first;
        std::size_t p = next_candidate(std::max(m_front, first));
        if (from_front) {
            m_front = p;
        }
        for (;;) {
            const std::size_t base = p - first;
            if (!m_base_used.test(base) && fits(moves, count, base)) {
                reserve_base(base);
                for (std::size_t i = 0; i < count; ++i) {
                    occupy(base + moves[i].cls, moves[i].cls);
                }
                return base;
            }
            if (++m_misses[p] == kMaxMisses) {
                m_candidate.clear(p);
            }
            p = next_candidate(p + 1);
        }
    }

    std::size_t end_of_bases() const { return m_end_of_bases; }

private:
    static constexpr std::uint8_t kMaxMisses = 8;

    bool fits(const Move* moves, std::size_t count, std::size_t base) {
        grow(base + m_width);
        for (std::size_t i = 1; i < count; ++i) {
            if (m_slots[base + moves[i].cls] != kFreeSlot) {
                return false;
            }
        }
        return true;
    }

    std::size_t next_candidate(std::size_t p) {
        for (;;) {
            const std::size_t found = m_candidate.next_set(p);
            if (found < m_candidate.size()) {
                return found;
            }
            p = std::max(p, m_candidate.size());
            grow(m_slots.size() + m_width);
        }
    }

    // New slots are free candidates. Every base may read `width` slots from it.
    void grow(std::size_t size) {
        if (size <= m_slots.size()) {
            return;
        }
        if (size > m_limit) {
            throw TooLarge{};
        }
        size = std::min(m_limit, std::max(size, m_slots.size() + m_slots.size() / 2));
        m_slots.resize(size, kFreeSlot);
        m_candidate.resize(size, true);
        m_base_used.resize(size, false);
        m_misses.resize(size, 0);
    }

    std::vector<std::uint32_t>& m_slots;
    std::size_t m_width;
    std::size_t m_limit;
    Bits m_candidate;
    Bits m_base_used;
    std::vector<std::uint8_t> m_misses;
    std::size_t m_front = 0;  // no candidate lies below it
    std::size_t m_end_of_bases = 0;
};

}  // namespace

BadWordList::Automaton::Automaton(const std::string* entries, std::size_t count) {
    // Bytes that occur in no entry all behave alike, so they share class 0.
    std::array<bool, 256> used{};
    std::size_t total_length = 0;
    min_length = SIZE_MAX;
    for (std::size_t i = 0; i < count; ++i) {
        for (unsigned char b : entries[i]) {
            used[b] = true;
        }
        total_length += entries[i].size();
        min_length = std::min(min_length, entries[i].size());
        max_length = std::max(max_length, entries[i].size());
    }
    classes = std::all_of(used.begin(), used.end(), [](bool u) { return u; }) ? 0 : 1;
    for (int b = 0; b < 256; ++b) {
        if (used[b]) {
            byte_class[b] = static_cast<std::uint8_t>(classes++);
        }
    }
    const std::uint32_t k = classes;

    // The trie is never built as nodes: in the sorted entries, the entries below a trie node
    // are one contiguous range, and its children split that range by the byte at its depth.
    // Packing the sorted entries into one buffer makes each level of the walk a forward sweep.
    // Sorting on the first eight bytes as one big-endian number settles most comparisons
    // without touching the strings; zero padding keeps the order that of the bytes.
    struct SortKey {
        std::uint64_t prefix;
        std::uint32_t index;
    };
    std::vector<SortKey> order(count);
    for (std::size_t i = 0; i < count; ++i) {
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

    if (length_of(0) == 0) {
        matches_everything = true;
        states = 1;
        return;
    }
    // Ids are 32-bit; there is a state for at most every byte of the entries.
    if (total_length + 2 > UINT32_MAX) {
        throw TooLarge{};
    }

    // Ids while building: 0 the match state, 1 the root, then the trie states breadth first, so
    // a state's suffix link, always shallower, is complete when the state is reached.
    struct State {
        std::uint32_t lo;     // its entries in the sorted order; none ends above its depth
        std::uint32_t hi;
        std::uint32_t depth;
        std::uint32_t fail;   // its suffix link
        std::uint32_t row;    // its own row in `shallow` if at most two bytes deep, else its window's
        std::uint32_t moves;  // its deep moves in `deep`, if deeper
        std::uint32_t move_count;
    };
    std::vector<State> st;
    st.reserve(total_length / 2 + 2);
    std::vector<Move> deep;
    deep.reserve(total_length);
    // The shallow rows hold ids while building, row 0 the match state's and row 1 the root's.
    std::vector<std::uint32_t> shallow(2 * std::size_t{k}, kMatchId);
    const std::uint32_t root = k;
    std::fill_n(shallow.begin() + root, k, 1u);
    st.push_back({0, 0, 0, 0, kMatchId, 0, 0});
    st.push_back({0, static_cast<std::uint32_t>(order.size()), 0, 1, root, 0, 0});

    // Where state f goes on class c, from the parts built so far.
    auto move_of = [&](std::uint32_t f, std::uint32_t c) {
        const State& s = st[f];
        for (std::uint32_t i = s.moves; i < s.moves + s.move_count && deep[i].cls <= c; ++i) {
            if (deep[i].cls == c) {
                return deep[i].target;
            }
        }
        return shallow[s.row + c];
    };

    std::vector<Move> children;
    for (std::uint32_t id = 1; id < st.size(); ++id) {
        const State s = st[id];
        if (s.depth == 1 || s.depth == 2) {
            std::copy_n(shallow.begin() + st[s.fail].row, k, shallow.begin() + s.row);
        }
        children.clear();
        std::size_t i = s.lo;
        while (i < s.hi) {
            const unsigned char b = byte_at(i, s.depth);
            std::size_t j = i + 1;
            while (j < s.hi && byte_at(j, s.depth) == b) {
                ++j;
            }
            const std::uint32_t c = byte_class[b];
            // The child's suffix link is where its parent's suffix link goes on the same byte.
            const std::uint32_t child_fail = id == 1 ? 1 : move_of(s.fail, c);
            // The shortest entry of a range sorts first; if it ends at the child, the child is a
            // match, and the longer entries below it are never needed.
            std::uint32_t target = kMatchId;
            if (length_of(i) != s.depth + 1 && child_fail != kMatchId) {
                target = static_cast<std::uint32_t>(st.size());
                State t{static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j), s.depth + 1, child_fail, 0, 0, 0};
                if (t.depth <= 2) {
                    t.row = static_cast<std::uint32_t>(shallow.size());
                    shallow.resize(shallow.size() + k);
                } else {
                    // Its window: where its last two bytes lead from the start.
                    const std::uint32_t one = shallow[root + byte_class[byte_at(i, s.depth - 1)]];
                    t.row = st[shallow[st[one].row + c]].row;
                }
                st.push_back(t);
            }
            children.push_back({c, target});
            i = j;
        }
        if (s.depth <= 2) {
            for (const Move& m : children) {
                shallow[s.row + m.cls] = m.target;
            }
            continue;
        }
        // Deep moves: its own moves, where the window gets them wrong, and for the other classes
        // those of its suffix link, which shares its window when it is three or more bytes deep.
        // Both lists ascend by class, and so does the result.
        const State& f = st[s.fail];
        std::uint32_t fi = f.depth >= 3 ? f.moves : 0;
        const std::uint32_t fend = f.depth >= 3 ? f.moves + f.move_count : 0;
        const std::uint32_t begin = static_cast<std::uint32_t>(deep.size());
        for (const Move& m : children) {
            while (fi < fend && deep[fi].cls < m.cls) {
                const Move inherited = deep[fi++];
                deep.push_back(inherited);
            }
            if (fi < fend && deep[fi].cls == m.cls) {
                ++fi;
            }
            if (m.target != shallow[s.row + m.cls]) {
                deep.push_back(m);
            }
        }
        while (fi < fend) {
            const Move inherited = deep[fi++];
            deep.push_back(inherited);
        }
        st[id].moves = begin;
        st[id].move_count = static_cast<std::uint32_t>(deep.size()) - begin;
        if (deep.size() >= kValueLimit) {
            throw TooLarge{};
        }
    }
    states = st.size();

    // Values: every state's value is its base among the slots. The match state sits at base 0
    // and keeps to itself on every class, so a hit stays a hit. The shared value of the states
    // without deep moves comes right after it.
    const std::size_t slots_at = kShallowAt + shallow.size();
    if (slots_at + 2 * std::size_t{k} >= kValueLimit) {
        throw TooLarge{};
    }
    std::vector<std::uint32_t> slots;
    std::vector<std::uint32_t> value(st.size(), 0);
    SlotPlacer placer(slots, k, 2 * std::size_t{k} + deep.size() + deep.size() / 16, kValueLimit - slots_at);
    placer.reserve_base(0);
    for (std::uint32_t c = 0; c < k; ++c) {
        placer.occupy(c, c);
    }
    placer.reserve_base(k);
    for (std::uint32_t id = 1; id < st.size(); ++id) {
        const State& s = st[id];
        value[id] = static_cast<std::uint32_t>(slots_at + (s.move_count == 0 ? k : placer.place(deep.data() + s.moves, s.move_count)));
    }
    value[kMatchId] = static_cast<std::uint32_t>(slots_at);
    match_value = value[kMatchId];
    shallow_value = value[1];

    // The one table. A lookup reads up to `classes` slots past a base; nothing lies beyond that.
    slot_count = placer.end_of_bases() + k;
    shallow_rows = shallow.size() / k;
    table.resize(slots_at + slot_count);
    for (int a = 0; a < 256; ++a) {
        const std::uint32_t one_row = st[shallow[root + byte_class[a]]].row;
        for (int b = 0; b < 256; ++b) {
            const unsigned char pair[2] = {static_cast<unsigned char>(a), static_cast<unsigned char>(b)};
            table[kWindowAt + byte_pair(pair)] = static_cast<std::uint32_t>(kShallowAt + st[shallow[one_row + byte_class[b]]].row);
        }
    }
    std::memcpy(table.data() + kClassAt, byte_class.data(), byte_class.size());
    root_row = static_cast<std::uint32_t>(kShallowAt + root);
    for (std::size_t i = 0; i < shallow.size(); ++i) {
        table[kShallowAt + i] = value[shallow[i]];
    }
    std::copy_n(slots.begin(), slot_count, table.begin() + static_cast<std::ptrdiff_t>(slots_at));
    std::uint32_t* slot = table.data() + slots_at;
    for (std::uint32_t c = 0; c < k; ++c) {
        slot[c] |= match_value << kKeyBits;
    }
    for (std::uint32_t id = 1; id < st.size(); ++id) {
        const State& s = st[id];
        for (std::uint32_t i = s.moves; i < s.moves + s.move_count; ++i) {
            slot[value[id] - slots_at + deep[i].cls] |= value[deep[i].target] << kKeyBits;
        }
    }
}

namespace {

unsigned class_of(const std::uint32_t* table, unsigned char byte) {
    return reinterpret_cast<const unsigned char*>(table + kClassAt)[byte];
}

// The window's state for the byte at `at`, whose class is `c`: where the three bytes ending
// there lead from the start.
std::uint32_t window_guess(const std::uint32_t* table, const unsigned char* at, unsigned c) {
    return table[table[kWindowAt + byte_pair(at - 2)] + c];
}

// The slot at `state` past `base`. The caller adds the class to the table first, off the chain
// of dependent steps, so the load waits on nothing but the previous state.
std::uint32_t slot_of(const std::uint32_t* base, std::size_t state) {
#if defined(__GNUC__) && defined(__x86_64__)
    std::uint32_t own;
    asm("movl (%[base],%[state],4), %[own]" : [own] "=r"(own) : [base] "r"(base), [state] "r"(state), "m"(*base));
    return own;
#else
    return base[state];
#endif
}

// The move in slot `own` if it is the state's own move on class `c`, else the window's guess;
// without a branch, for the walk of long texts, where the choice follows the text and a branch
// would be mispredicted often, each time waiting for the slot load. Full-width, so the result
// is an index as it is.
std::size_t own_or_guess(std::uint32_t own, unsigned c, std::size_t guess) {
    const std::size_t marked = own ^ c;  // its class bits are zero when the move is the state's
#if defined(__GNUC__) && defined(__x86_64__)
    const std::size_t next = marked >> kKeyBits;
    asm("testl %[mask], %k[marked]\n\tcmovzq %[next], %[guess]"
        : [guess] "+r"(guess)
        : [marked] "r"(marked), [next] "r"(next), [mask] "i"(kKeyMask)
        : "cc");
    return guess;
#else
    const std::size_t keep = 0 - static_cast<std::size_t>((marked & kKeyMask) == 0);
    return ((marked >> kKeyBits) & keep) | (guess & ~keep);
#endif
}

}  // namespace

bool BadWordList::Automaton::scan(const unsigned char* text, std::size_t length) const {
    if (matches_everything) {
        return true;
    }
    if (length < min_length) {
        return false;
    }
    if (length < 3) {
        // What one or two bytes lead to from the start is in the tables as it is.
        if (table[root_row + byte_class[text[0]]] == match_value) {
            return true;
        }
        return length == 2 && table[kWindowAt + byte_pair(text)] == kShallowAt;
    }
    if (length < kStreamsFrom) {
        return scan_one(text, length);
    }
    // Each section starts far enough back to hold any word that crosses into it.
    const std::size_t overlap = max_length - 1;
    std::size_t from = 0;
    std::size_t size = std::max(kFirstSection, 8 * max_length);
    while (length - from > size + size / 2) {
        if (scan_streams(text + from, size)) {
            return true;
        }
        from += size - overlap;
        size *= 2;
    }
    return scan_streams(text + from, length - from);
}

bool BadWordList::Automaton::scan_one(const unsigned char* text, std::size_t length) const {
    const std::uint32_t* t = table.data();
    // The first step's window covers the first three bytes, and the state before it is one of
    // the shallow states, which all share one value.
    std::uint32_t s = shallow_value;
    for (std::size_t i = 2; i < length; ++i) {
        const unsigned c = class_of(t, text[i]);
        const std::uint32_t own = t[s + c];
        // A branch on purpose: the processor goes on with the window's guess before the slot
        // is loaded.
        s = ((own ^ c) & kKeyMask) == 0 ? own >> kKeyBits : window_guess(t, text + i, c);
        if (s == match_value) {
            return true;
        }
    }
    return false;
}

namespace {

template <std::size_t... K>
bool walk_streams(const std::uint32_t* t, std::uint32_t start, std::uint32_t match,
                  const unsigned char* const (&p)[sizeof...(K)], std::size_t span, std::index_sequence<K...>) {
    constexpr std::size_t kBlock = 16;
    // Full-width states, so no step spends an instruction widening one into an index.
    std::size_t s[sizeof...(K)] = {((void)K, start)...};
    auto advance = [t](std::size_t& state, const unsigned char* at) {
        const unsigned c = class_of(t, at[0]);
        state = own_or_guess(slot_of(t + c, state), c, window_guess(t, at, c));
    };
    // The match state keeps to itself, so the check can wait for the end of a block.
    auto any_match = [&] { return ((s[K] == match) | ...); };
    std::size_t i = 2;
    for (; i + kBlock <= span; i += kBlock) {
        for (std::size_t j = 0; j < kBlock; ++j) {
            (advance(s[K], p[K] + i + j), ...);
        }
        if (any_match()) {
            return true;
        }
    }
    for (; i < span; ++i) {
        (advance(s[K], p[K] + i), ...);
    }
    return any_match();
}

}  // namespace

bool BadWordList::Automaton::scan_streams(const unsigned char* text, std::size_t length) const {
    // The text is cut into kStreams pieces that overlap by max_length - 1 bytes, so every
    // occurrence lies wholly inside one piece; each piece is walked from the start. All pieces
    // have the same span, the last one ending exactly at the end of the text.
    const std::size_t overlap = max_length - 1;
    if (length < overlap + (kStreams - 1) * (kStreams - 1) || length < kStreams * std::max<std::size_t>(3, 2 * max_length)) {
        return scan_one(text, length);
    }
    const std::size_t span = (length + (kStreams - 1) * overlap + kStreams - 1) / kStreams;
    const std::size_t stride = span - overlap;
    const unsigned char* p[kStreams];
    for (std::size_t k = 0; k + 1 < kStreams; ++k) {
        p[k] = text + k * stride;
    }
    p[kStreams - 1] = text + (length - span);
    return walk_streams(table.data(), shallow_value, match_value, p, span, std::make_index_sequence<kStreams>{});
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
    auto automata = std::make_shared<std::vector<Automaton>>();
    Automaton::build(m_entries.data(), m_entries.size(), *automata);
    m_automata = std::move(automata);
}

void BadWordList::Automaton::build(const std::string* entries, std::size_t count, std::vector<Automaton>& out) {
    try {
        out.emplace_back(entries, count);
    } catch (const TooLarge&) {
        if (count == 1) {
            throw std::length_error("blocked word too long for the automaton's 32-bit tables");
        }
        build(entries, count / 2, out);
        build(entries + count / 2, count - count / 2, out);
    }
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
    if (m_automata == nullptr) {
        return false;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    return std::any_of(m_automata->begin(), m_automata->end(),
                       [&](const Automaton& a) { return a.scan(bytes, text.size()); });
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
    AutomatonSize size;
    if (m_automata == nullptr) {
        return size;
    }
    size.parts = m_automata->size();
    for (const Automaton& a : *m_automata) {
        size.states += a.states;
        size.byte_classes = std::max<std::size_t>(size.byte_classes, a.classes);
        size.shallow_rows += a.shallow_rows;
        size.slots += a.slot_count;
        size.table_bytes += a.bytes();
    }
    return size;
}

}  // namespace channel_ads
