#include "game/channel_ads/bad_word_list.h"

#include "game/channel_ads/bad_word_prefilter.h"
#include "game/channel_ads/bad_word_window_filter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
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
constexpr unsigned kValueBits = 32 - kKeyBits;
constexpr std::uint32_t kKeyMask = (1u << kKeyBits) - 1;
constexpr std::uint32_t kFreeSlot = kKeyMask;
constexpr std::size_t kValueLimit = std::size_t{1} << kValueBits;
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

    std::size_t bytes() const { return table.capacity() * sizeof(std::uint32_t) + sizeof(*this); }
};

namespace {

// A deep move while building: the class it is for and the id of the state it leads to, split
// as in a slot.
struct Move {
    std::uint32_t bits;
    Move(std::uint32_t cls, std::uint32_t target) : bits(target << kKeyBits | cls) {}
    std::uint32_t cls() const { return bits & kKeyMask; }
    std::uint32_t target() const { return bits >> kKeyBits; }
};

// The deep moves are placed first fit: a state takes the lowest base at which all its classes find
// free slots, and that no other state has. Both are kept as bits, so 64 bases are tried at once:
// the free slots seen from each class of the state, shifted by that class, and the unused bases,
// all ANDed. The search starts at the first free slot; a free slot there that stays unusable
// for many states in a row is given up, so the start keeps moving. A state with more than one
// move rarely fits among the scattered free slots left behind, so its search starts shortly
// before the highest base so far. The slots are the end of the automaton's table, from `at` on.
class SlotPlacer {
public:
    // `limit` bounds the slots: past it, a value no longer fits in a slot.
    SlotPlacer(std::vector<std::uint32_t>& table, std::size_t at, std::size_t width, std::size_t expected,
               std::size_t limit)
        : m_table(table), m_at(at), m_width(width), m_limit(limit) {
        grow(std::min(expected, limit));
    }

    void reserve_base(std::size_t base) {
        grow(base + m_width);
        m_base_used[base / 64] |= bit(base);
        m_end_of_bases = std::max(m_end_of_bases, base + 1);
    }

    void occupy(std::size_t slot, std::uint32_t cls) {
        m_table[m_at + slot] = cls;
        m_free[slot / 64] &= ~bit(slot);
    }

    // The base for a state whose moves are `moves` (ascending by class), its slots taken.
    std::size_t place(const Move* moves, std::size_t count) {
        advance_front();
        const std::size_t first = moves[0].cls();
        const std::size_t behind = count >= kManyMoves ? kManyMovesLookBack : m_end_of_bases;
        std::size_t base =
            std::max({m_front, first, m_end_of_bases - std::min(m_end_of_bases, behind) + first}) - first;
        const bool from_front = base + first == m_front;
        for (bool at_front = from_front;; base += 64, at_front = false) {
            if (base + 64 + m_width > m_size) {
                grow(base + 64 + m_width);
            }
            const std::uint64_t* free = m_free.data();
            std::uint64_t fits = ~window(m_base_used.data(), base);
            for (std::size_t i = 0; i < count && fits != 0; ++i) {
                fits &= window(free, base + moves[i].cls());
            }
            if (fits != 0) {
                base += static_cast<std::size_t>(__builtin_ctzll(fits));
                if (from_front) {
                    m_front_misses = at_front ? 0 : m_front_misses + 1;
                }
                reserve_base(base);
                for (std::size_t i = 0; i < count; ++i) {
                    occupy(base + moves[i].cls(), moves[i].cls());
                }
                return base;
            }
        }
    }

    // The slots in use: a lookup reads up to `width` slots past a base, nothing beyond.
    std::size_t used() const { return m_end_of_bases + m_width; }

private:
    static constexpr std::size_t kMaxFrontMisses = 16;
    static constexpr std::size_t kManyMoves = 2;
    static constexpr std::size_t kManyMovesLookBack = 32;

    static std::uint64_t bit(std::size_t i) { return std::uint64_t{1} << (i % 64); }

    // The 64 bits from bit `from` on. (The high word is shifted in two steps, so that a shift of
    // 64 comes out as zero.)
    static std::uint64_t window(const std::uint64_t* bits, std::size_t from) {
        const unsigned shift = from % 64;
        return (bits[from / 64] >> shift) | ((bits[from / 64 + 1] << 1) << (63 - shift));
    }

    void advance_front() {
        if (m_front_misses >= kMaxFrontMisses) {
            m_front = (m_front / 64 + 1) * 64;  // the free slots of the front word are given up
            m_front_misses = 0;
        }
        std::size_t w = m_front / 64;
        std::uint64_t free = m_free[w] & (~std::uint64_t{0} << (m_front % 64));
        while (free == 0) {
            grow((++w + 2) * 64 + m_width);
            free = m_free[w];
        }
        m_front = w * 64 + static_cast<std::size_t>(__builtin_ctzll(free));
    }

    // New slots are free; the bits reach a word past the slots, for `window`.
    void grow(std::size_t size) {
        if (size <= m_size) {
            return;
        }
        if (size > m_limit) {
            throw TooLarge{};
        }
        m_size = std::min(m_limit, std::max(size, m_size + m_size / 8));
        m_table.resize(m_at + m_size, kFreeSlot);
        m_free.resize(m_size / 64 + 2, ~std::uint64_t{0});
        m_base_used.resize(m_size / 64 + 2, 0);
    }

    std::vector<std::uint32_t>& m_table;
    std::size_t m_at;
    std::size_t m_width;
    std::size_t m_limit;
    std::size_t m_size = 0;
    std::vector<std::uint64_t> m_free;
    std::vector<std::uint64_t> m_base_used;
    std::size_t m_front = 0;  // no free slot lies below it
    std::size_t m_front_misses = 0;
    std::size_t m_end_of_bases = 0;
};

// The entries sorted and packed into one buffer. In sorted order, the entries below a trie node
// are one contiguous range, and its children split that range by the byte at its depth, so each
// level of the trie is a forward sweep over the buffer; the trie is never built as nodes.
struct SortedEntries {
    std::string packed;
    std::vector<std::uint32_t> start;  // entry i is packed[start[i], start[i + 1])

    std::size_t length(std::size_t i) const { return start[i + 1] - start[i]; }
    unsigned char at(std::size_t i, std::size_t depth) const {
        return static_cast<unsigned char>(packed[start[i] + depth]);
    }
};

SortedEntries sort_entries(const std::string* entries, std::size_t count, std::size_t total_length) {
    // The first eight bytes as one big-endian number, zero-padded, order the entries as their
    // bytes do as far as they reach; a radix sort on it, a byte at a time from the last, leaves
    // only entries that share those eight bytes to compare as strings.
    struct SortKey {
        std::uint64_t prefix;
        std::uint32_t index;
    };
    std::vector<SortKey> order(count);
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char head[8] = {};
        std::memcpy(head, entries[i].data(), std::min<std::size_t>(8, entries[i].size()));
        std::uint64_t prefix = 0;
        for (unsigned char b : head) {
            prefix = (prefix << 8) | b;
        }
        order[i] = {prefix, static_cast<std::uint32_t>(i)};
    }
    std::vector<SortKey> spare(count);
    for (unsigned shift = 0; shift < 64; shift += 8) {
        std::array<std::uint32_t, 257> at{};
        for (const SortKey& key : order) {
            ++at[((key.prefix >> shift) & 0xFF) + 1];
        }
        if (std::any_of(at.begin() + 1, at.end(), [&](std::uint32_t n) { return n == count; })) {
            continue;  // every entry has the same byte here
        }
        for (std::size_t d = 1; d < at.size(); ++d) {
            at[d] += at[d - 1];
        }
        for (const SortKey& key : order) {
            spare[at[(key.prefix >> shift) & 0xFF]++] = key;
        }
        order.swap(spare);
    }
    for (std::size_t i = 0; i < count;) {
        std::size_t j = i + 1;
        while (j < count && order[j].prefix == order[i].prefix) {
            ++j;
        }
        if (j - i > 1) {
            std::sort(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(j),
                      [&](const SortKey& a, const SortKey& b) {
                          return std::string_view(entries[a.index]) < std::string_view(entries[b.index]);
                      });
        }
        i = j;
    }
    SortedEntries sorted;
    sorted.packed.resize(total_length);
    sorted.start.resize(count + 1);
    std::size_t end = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& e = entries[order[i].index];
        sorted.start[i] = static_cast<std::uint32_t>(end);
        std::memcpy(sorted.packed.data() + end, e.data(), e.size());
        end += e.size();
    }
    sorted.start[count] = static_cast<std::uint32_t>(end);
    return sorted;
}

// The states of the automaton while it is built, by id: 0 the match state, 1 the root, then the
// trie states breadth first, so that a state's suffix link, always shallower, is complete when
// the state is reached.
struct Trie {
    struct State {
        std::uint32_t row;                 // its own row in `shallow` if at most two bytes deep, else its window's;
                                           // its value once the moves are placed
        std::uint32_t moves : kValueBits;  // its deep moves in `deep`, if deeper
        std::uint32_t move_count : 32 - kValueBits;  // at most one per class

        std::uint32_t moves_begin() const { return moves; }
        std::uint32_t moves_end() const { return static_cast<std::uint32_t>(moves + move_count); }
    };
    std::vector<State> states;
    std::vector<Move> deep;
    std::vector<std::uint32_t> shallow;   // rows of state ids; row 0 the match state's, row 1 the root's
    std::vector<std::uint32_t> pair_row;  // the window row of each pair of classes
};

Trie walk_trie(const SortedEntries& sorted, const std::array<std::uint8_t, 256>& byte_class, std::uint32_t k) {
    Trie trie;
    std::vector<Trie::State>& st = trie.states;
    std::vector<Move>& deep = trie.deep;
    std::vector<std::uint32_t>& shallow = trie.shallow;
    const std::size_t count = sorted.start.size() - 1;
    // Reserved, not touched: growing would copy them and touch fresh memory a second time.
    st.reserve(sorted.packed.size() + 2);
    deep.reserve(2 * sorted.packed.size() + 1024);

    // The shallow states: every distinct first byte and first two bytes, at most.
    std::size_t shallow_states = 2;
    for (std::size_t i = 0; i < count; ++i) {
        const bool new_one = i == 0 || sorted.at(i, 0) != sorted.at(i - 1, 0);
        shallow_states += new_one;
        if (sorted.length(i) >= 2) {
            shallow_states += new_one || sorted.length(i - 1) < 2 || sorted.at(i, 1) != sorted.at(i - 1, 1);
        }
    }
    shallow.reserve(shallow_states * k);
    shallow.assign(2 * std::size_t{k}, kMatchId);
    const std::uint32_t root = k;
    std::fill_n(shallow.begin() + root, k, 1u);
    st.push_back({0, 0, 0});
    st.push_back({root, 0, 0});

    // The window rows of the pairs of classes: the row of the state that the two bytes lead to
    // from the start. Known once the states one byte deep are done, before any deeper state is
    // made; the rows of the states two bytes deep are reserved when they are made.
    auto make_pair_rows = [&] {
        trie.pair_row.resize(std::size_t{k} * k);
        for (std::uint32_t a = 0; a < k; ++a) {
            const std::uint32_t one_row = st[shallow[root + a]].row;
            for (std::uint32_t b = 0; b < k; ++b) {
                trie.pair_row[std::size_t{a} * k + b] = st[shallow[one_row + b]].row;
            }
        }
    };

    // The states waiting to be expanded, one level at a time.
    struct Pending {
        std::uint32_t id;
        std::uint32_t lo;  // its entries in the sorted order; none ends above its depth
        std::uint32_t hi;
        std::uint32_t fail;  // its suffix link
    };
    std::vector<Pending> level;
    std::vector<Pending> next;
    level.reserve(count + 1);
    next.reserve(count + 1);
    level.push_back({1, 0, static_cast<std::uint32_t>(count), 1});
    for (std::uint32_t depth = 0; !level.empty(); ++depth) {
        if (depth == 2) {
            make_pair_rows();
        }
        next.clear();
        for (const Pending& s : level) {
            const std::uint32_t s_row = st[s.id].row;
            if (depth == 1 || depth == 2) {
                std::copy_n(shallow.begin() + st[s.fail].row, k, shallow.begin() + s_row);
            }
            // Where the suffix link goes on a class: its deep move, if it has one, else its row.
            // Its deep moves ascend by class, as the children do, so one pass serves all children;
            // a deeper state also keeps, for the classes without a child, the link's deep moves,
            // which share its window when the link is three or more bytes deep.
            const Trie::State f = st[s.fail];
            std::uint32_t fi = f.moves_begin();
            const std::uint32_t fend = f.moves_end();
            const bool deep_state = depth >= 3;
            const std::uint32_t begin = static_cast<std::uint32_t>(deep.size());
            std::size_t i = s.lo;
            while (i < s.hi) {
                const unsigned char b = sorted.at(i, depth);
                std::size_t j = i + 1;
                while (j < s.hi && sorted.at(j, depth) == b) {
                    ++j;
                }
                const std::uint32_t c = byte_class[b];
                for (; fi < fend && deep[fi].cls() < c; ++fi) {
                    if (deep_state) {
                        const Move inherited = deep[fi];
                        deep.push_back(inherited);
                    }
                }
                // The child's suffix link is where its parent's suffix link goes on the same byte.
                std::uint32_t child_fail = 1;
                if (s.id != 1) {
                    child_fail = fi < fend && deep[fi].cls() == c ? deep[fi++].target() : shallow[f.row + c];
                }
                // The shortest entry of a range sorts first; if it ends at the child, the child is
                // a match, and the longer entries below it are never needed.
                std::uint32_t target = kMatchId;
                if (sorted.length(i) != depth + 1 && child_fail != kMatchId) {
                    target = static_cast<std::uint32_t>(st.size());
                    std::uint32_t row = 0;
                    if (depth + 1 <= 2) {
                        row = static_cast<std::uint32_t>(shallow.size());
                        shallow.resize(shallow.size() + k);
                    } else {
                        // Its window: where its last two bytes lead from the start.
                        row = trie.pair_row[std::size_t{byte_class[sorted.at(i, depth - 1)]} * k + c];
                    }
                    if (target >= kValueLimit) {
                        throw TooLarge{};
                    }
                    st.push_back({row, 0, 0});
                    next.push_back({target, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j), child_fail});
                }
                if (!deep_state) {
                    shallow[s_row + c] = target;
                } else if (target != shallow[s_row + c]) {
                    // Its own move, where the window gets it wrong.
                    deep.emplace_back(c, target);
                }
                i = j;
            }
            if (deep_state) {
                for (; fi < fend; ++fi) {
                    const Move inherited = deep[fi];
                    deep.push_back(inherited);
                }
                st[s.id].moves = begin & (kValueLimit - 1);
                st[s.id].move_count = (static_cast<std::uint32_t>(deep.size()) - begin) & kKeyMask;
                if (deep.size() >= kValueLimit) {
                    throw TooLarge{};
                }
            }
        }
        level.swap(next);
    }
    if (trie.pair_row.empty()) {
        make_pair_rows();
    }
    return trie;
}

// Appends the window part: for each pair of bytes as byte_pair() reads them, the row of the state
// they lead to from the start. In the order of the numbers, the pairs run in lines of 256 that
// share the byte in the number's high half; the lines of bytes of one class are the same.
void append_window(std::vector<std::uint32_t>& table, const std::vector<std::uint32_t>& pair_row,
                   const std::array<std::uint8_t, 256>& byte_class, std::uint32_t k) {
    static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);
    constexpr bool kFirstByteLow = std::endian::native == std::endian::little;
    std::array<std::size_t, 256> line_of_class;
    line_of_class.fill(SIZE_MAX);
    for (unsigned high = 0; high < 256; ++high) {
        const std::size_t line = table.size();
        const std::uint32_t c = byte_class[high];
        if (line_of_class[c] != SIZE_MAX) {
            table.resize(line + 256);
            std::memcpy(table.data() + line, table.data() + line_of_class[c], 256 * sizeof(std::uint32_t));
            continue;
        }
        line_of_class[c] = line;
        for (unsigned low = 0; low < 256; ++low) {
            const std::uint32_t first = kFirstByteLow ? byte_class[low] : c;
            const std::uint32_t second = kFirstByteLow ? c : byte_class[low];
            table.push_back(static_cast<std::uint32_t>(kShallowAt + pair_row[std::size_t{first} * k + second]));
        }
    }
}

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
    if (min_length == 0) {
        matches_everything = true;
        states = 1;
        return;
    }
    // Ids are 32-bit; there is a state for at most every byte of the entries.
    if (total_length + 2 > UINT32_MAX) {
        throw TooLarge{};
    }

    Trie trie = walk_trie(sort_entries(entries, count, total_length), byte_class, k);
    states = trie.states.size();
    shallow_rows = trie.shallow.size() / k;

    // Values: every state's value is its base among the slots, which follow the shallow rows in
    // the table. The match state sits at base 0 and keeps to itself on every class, so a hit
    // stays a hit. The shared value of the states without deep moves comes right after it.
    const std::size_t slots_at = kShallowAt + trie.shallow.size();
    if (slots_at + 2 * std::size_t{k} >= kValueLimit) {
        throw TooLarge{};
    }
    // The moves fill their slots almost without gaps; the placer looks up to 64 bases and a row
    // of classes ahead of the last one.
    const std::size_t expected_slots = 3 * std::size_t{k} + 64 + trie.deep.size() + trie.deep.size() / 16;
    table.reserve(slots_at + expected_slots + trie.deep.size() / 16);
    append_window(table, trie.pair_row, byte_class, k);
    table.resize(kClassAt + 256 / 4);
    std::memcpy(table.data() + kClassAt, byte_class.data(), byte_class.size());
    table.insert(table.end(), trie.shallow.begin(), trie.shallow.end());  // ids until the values are known
    {
        SlotPlacer placer(table, slots_at, k, expected_slots, kValueLimit - slots_at);
        placer.reserve_base(0);
        for (std::uint32_t c = 0; c < k; ++c) {
            placer.occupy(c, c);
        }
        placer.reserve_base(k);
        for (Trie::State& s : trie.states) {
            const std::size_t base =
                s.move_count == 0 ? k : placer.place(trie.deep.data() + s.moves_begin(), s.move_count);
            s.row = static_cast<std::uint32_t>(slots_at + base);
        }
        slot_count = placer.used();
    }
    // The placer grows the slots ahead of need; a large excess is given back.
    table.resize(slots_at + slot_count);
    if (table.capacity() - table.size() > table.size() / 8) {
        table.shrink_to_fit();
    }
    std::vector<Trie::State>& st = trie.states;
    st[kMatchId].row = static_cast<std::uint32_t>(slots_at);
    match_value = st[kMatchId].row;
    shallow_value = st[1].row;

    // The shallow rows and the slots' targets, by value.
    root_row = static_cast<std::uint32_t>(kShallowAt + k);
    for (std::size_t i = kShallowAt; i < slots_at; ++i) {
        table[i] = st[table[i]].row;
    }
    std::uint32_t* slot = table.data() + slots_at;
    for (std::uint32_t c = 0; c < k; ++c) {
        slot[c] |= match_value << kKeyBits;
    }
    for (const Trie::State& s : st) {
        std::uint32_t* own = table.data() + s.row;
        for (std::uint32_t i = s.moves_begin(); i < s.moves_end(); ++i) {
            own[trie.deep[i].cls()] |= st[trie.deep[i].target()].row << kKeyBits;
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
// of dependent steps, so the load waits on nothing but the previous state; on x86-64 the load is
// spelled out, as the compiler would otherwise add the two on the chain. Nothing writes the table
// while texts are scanned.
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
    if (length < overlap + (kStreams - 1) * (kStreams - 1) ||
        length < kStreams * std::max<std::size_t>(3, 2 * max_length)) {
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

// What a list matches with: nothing, when a word is empty (it is inside every text); the
// first-bytes filter, for a short list; on the avx512 path, the hashed-window filter for a longer
// list that it takes; else the automata.
struct BadWordList::Matcher {
    bool matches_everything = false;
    std::optional<FirstBytesFilter> filter;
    std::unique_ptr<const WindowHashFilter> windows;  // apart, so that other lists stay small
    std::vector<Automaton> automata;
};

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
    auto matcher = std::make_shared<Matcher>();
    if (std::any_of(m_entries.begin(), m_entries.end(), [](const std::string& e) { return e.empty(); })) {
        matcher->matches_everything = true;
    } else if (m_entries.size() <= FirstBytesFilter::kMaxWords) {
        matcher->filter.emplace(m_entries.data(), m_entries.size(), current_scan_path());
    } else {
        if (current_scan_path() == ScanPath::avx512) {
            if (std::optional<WindowHashFilter> windows = WindowHashFilter::build(m_entries.data(), m_entries.size())) {
                matcher->windows = std::make_unique<const WindowHashFilter>(std::move(*windows));
            }
        }
        if (!matcher->windows) {
            Automaton::build(m_entries.data(), m_entries.size(), matcher->automata);
        }
    }
    m_matcher = std::move(matcher);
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
    if (m_matcher == nullptr) {
        return false;
    }
    if (m_matcher->matches_everything) {
        return true;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    if (m_matcher->filter) {
        return m_matcher->filter->contains_any(bytes, text.size());
    }
    if (m_matcher->windows) {
        return m_matcher->windows->contains_any(bytes, text.size());
    }
    return std::any_of(m_matcher->automata.begin(), m_matcher->automata.end(),
                       [&](const Automaton& a) { return a.scan(bytes, text.size()); });
}

bool BadWordList::equals_any(std::string_view text) const {
    if (m_exact_slots.empty()) {
        return false;
    }
    const std::size_t mask = m_exact_slots.size() - 1;
    for (std::size_t h = std::hash<std::string_view>{}(text)&mask; m_exact_slots[h] != 0; h = (h + 1) & mask) {
        if (m_entries[m_exact_slots[h] - 1] == text) {
            return true;
        }
    }
    return false;
}

BadWordList::AutomatonSize BadWordList::automaton_size() const {
    AutomatonSize size;
    if (m_matcher == nullptr) {
        return size;
    }
    size.table_bytes = sizeof(Matcher);
    if (m_matcher->filter) {
        size.table_bytes += m_matcher->filter->bytes() - sizeof(FirstBytesFilter);
    }
    if (m_matcher->windows) {
        size.window_filter_bytes = m_matcher->windows->bytes();
        size.table_bytes += size.window_filter_bytes;
    }
    size.parts = m_matcher->automata.size();
    for (const Automaton& a : m_matcher->automata) {
        size.states += a.states;
        size.byte_classes = std::max<std::size_t>(size.byte_classes, a.classes);
        size.shallow_rows += a.shallow_rows;
        size.slots += a.slot_count;
        size.table_bytes += a.bytes();
    }
    size.table_bytes +=
        m_matcher->automata.capacity() * sizeof(Automaton) - m_matcher->automata.size() * sizeof(Automaton);
    return size;
}

}  // namespace channel_ads
