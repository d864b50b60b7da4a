#include "engine/media/run_deflate.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <queue>
#include <utility>

#include <libdeflate.h>

namespace engine {

namespace {

constexpr std::size_t kMaxDistance = 32768;
constexpr std::size_t kMinMatch = 3, kMaxMatch = 258;
constexpr std::size_t kBlockTokens = std::size_t(1) << 16;
constexpr int kLiteralCodes = 286, kDistanceCodes = 30, kLengthCodes = 19;

// A token: a literal byte (length 0), or `length` bytes repeated from `distance` back.
struct Token {
    std::uint16_t length;
    std::uint16_t value;  // the literal, or the distance
};

// The length code of a match (3 to 258 bytes), its extra bits and their value.
struct Coded {
    int code;
    int extra_bits;
    int extra;
};

Coded compute_length_code(int length) {
    const int x = length - 3;
    if (x < 8) return {257 + x, 0, 0};
    if (x == 255) return {285, 0, 0};
    const int bits = std::bit_width(unsigned(x)) - 1;  // x in [2^bits, 2^(bits+1))
    return {257 + 4 * (bits - 1) + ((x >> (bits - 2)) & 3), bits - 2, x & ((1 << (bits - 2)) - 1)};
}

struct LengthCodes {
    Coded of[kMaxMatch + 1];
    LengthCodes() {
        for (int length = int(kMinMatch); length <= int(kMaxMatch); ++length) of[length] = compute_length_code(length);
    }
};

const Coded& length_code(std::size_t length) {
    static const LengthCodes codes;
    return codes.of[length];
}

Coded distance_code(std::size_t distance) {
    const int x = int(distance - 1);
    if (x < 4) return {x, 0, 0};
    const int bits = std::bit_width(unsigned(x)) - 1;
    return {2 * bits + ((x >> (bits - 1)) & 1), bits - 1, x & ((1 << (bits - 1)) - 1)};
}

// Huffman code lengths of at most `limit` bits for the frequencies; symbols of frequency 0 get
// none. Frequencies are halved until the tree fits the limit.
void code_lengths(const std::uint32_t* frequencies, int count, int limit, std::uint8_t* lengths) {
    std::vector<std::uint64_t> f(frequencies, frequencies + count);
    struct Node {
        std::uint64_t weight;
        int left, right;  // -1 for a leaf
    };
    std::vector<Node> nodes;
    std::vector<int> depth;
    for (;;) {
        nodes.clear();
        using Entry = std::pair<std::uint64_t, int>;  // weight, node
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
        std::vector<int> leaf_of(std::size_t(count), -1);
        for (int s = 0; s < count; ++s) {
            if (f[std::size_t(s)] == 0) continue;
            leaf_of[std::size_t(s)] = int(nodes.size());
            queue.push({f[std::size_t(s)], int(nodes.size())});
            nodes.push_back({f[std::size_t(s)], -1, -1});
        }
        std::fill(lengths, lengths + count, std::uint8_t(0));
        if (nodes.size() == 1) {
            for (int s = 0; s < count; ++s)
                if (leaf_of[std::size_t(s)] >= 0) lengths[s] = 1;
            return;
        }
        while (queue.size() > 1) {
            const Entry a = queue.top();
            queue.pop();
            const Entry b = queue.top();
            queue.pop();
            queue.push({a.first + b.first, int(nodes.size())});
            nodes.push_back({a.first + b.first, a.second, b.second});
        }
        // Depths from the root, the last node made, down.
        depth.assign(nodes.size(), 0);
        int deepest = 0;
        for (int i = int(nodes.size()) - 1; i >= 0; --i) {
            const Node& n = nodes[std::size_t(i)];
            if (n.left < 0) continue;
            depth[std::size_t(n.left)] = depth[std::size_t(n.right)] = depth[std::size_t(i)] + 1;
            deepest = std::max(deepest, depth[std::size_t(i)] + 1);
        }
        if (deepest <= limit) {
            for (int s = 0; s < count; ++s)
                if (leaf_of[std::size_t(s)] >= 0)
                    lengths[s] = std::uint8_t(depth[std::size_t(leaf_of[std::size_t(s)])]);
            return;
        }
        for (std::uint64_t& w : f)
            if (w) w = (w >> 1) | 1;
    }
}

// The canonical codes of the lengths, bit-reversed for the stream's least-significant-bit-first order.
void canonical_codes(const std::uint8_t* lengths, int count, std::uint16_t* codes) {
    int per_length[16] = {};
    for (int s = 0; s < count; ++s) ++per_length[lengths[s]];
    per_length[0] = 0;
    int next[16] = {};
    int code = 0;
    for (int bits = 1; bits < 16; ++bits) {
        code = (code + per_length[bits - 1]) << 1;
        next[bits] = code;
    }
    for (int s = 0; s < count; ++s) {
        const int bits = lengths[s];
        if (!bits) continue;
        int c = next[bits]++, reversed = 0;
        for (int i = 0; i < bits; ++i, c >>= 1) reversed = (reversed << 1) | (c & 1);
        codes[s] = std::uint16_t(reversed);
    }
}

class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : m_out(out) {}

    void put(std::uint32_t bits, int count) {
        m_bits |= std::uint64_t(bits) << m_count;
        m_count += count;
        if (m_count >= 32) {
            const std::uint8_t bytes[4] = {std::uint8_t(m_bits), std::uint8_t(m_bits >> 8), std::uint8_t(m_bits >> 16),
                                           std::uint8_t(m_bits >> 24)};
            m_out.insert(m_out.end(), bytes, bytes + 4);
            m_bits >>= 32;
            m_count -= 32;
        }
    }
    // Pads the last byte with zero bits.
    void finish() {
        for (; m_count > 0; m_count -= 8, m_bits >>= 8) m_out.push_back(std::uint8_t(m_bits));
        m_count = 0;
        m_bits = 0;
    }

private:
    std::vector<std::uint8_t>& m_out;
    std::uint64_t m_bits = 0;
    int m_count = 0;
};

// Makes sure a code has at least two symbols, so that it is complete and every inflater takes it.
void at_least_two(std::uint32_t* frequencies, int count) {
    int used = 0;
    for (int s = 0; s < count; ++s) used += frequencies[s] ? 1 : 0;
    for (int s = 0; s < count && used < 2; ++s)
        if (!frequencies[s]) {
            frequencies[s] = 1;
            ++used;
        }
}

// One block with dynamic Huffman codes (BTYPE 2).
// The code of the distance, kept for the two distances a stream uses.
struct DistanceCodes {
    std::size_t distance[2] = {0, 0};
    Coded coded[2] = {};
    const Coded& of(std::size_t d) {
        if (d == distance[0]) return coded[0];
        if (d != distance[1]) {
            distance[1] = distance[0];
            coded[1] = coded[0];
            distance[0] = d;
            coded[0] = distance_code(d);
            return coded[0];
        }
        return coded[1];
    }
};

void write_block(BitWriter& w, const std::vector<Token>& tokens, bool last) {
    DistanceCodes distances_coded;
    std::uint32_t literal_frequency[kLiteralCodes] = {}, distance_frequency[kDistanceCodes] = {};
    for (const Token& t : tokens) {
        if (t.length == 0) {
            ++literal_frequency[t.value];
        } else {
            ++literal_frequency[length_code(t.length).code];
            ++distance_frequency[distances_coded.of(t.value).code];
        }
    }
    literal_frequency[256] = 1;  // the end of the block
    at_least_two(literal_frequency, kLiteralCodes);
    at_least_two(distance_frequency, kDistanceCodes);
    std::uint8_t literal_length[kLiteralCodes], distance_length[kDistanceCodes];
    std::uint16_t literal_code[kLiteralCodes] = {}, distance_code_of[kDistanceCodes] = {};
    code_lengths(literal_frequency, kLiteralCodes, 15, literal_length);
    code_lengths(distance_frequency, kDistanceCodes, 15, distance_length);
    canonical_codes(literal_length, kLiteralCodes, literal_code);
    canonical_codes(distance_length, kDistanceCodes, distance_code_of);

    int literals = kLiteralCodes, distances = kDistanceCodes;
    while (literals > 257 && literal_length[literals - 1] == 0) --literals;
    while (distances > 1 && distance_length[distances - 1] == 0) --distances;

    // Both code-length lists, run-length coded: 16 repeats the last length 3 to 6 times, 17 and 18
    // give 3 to 10 and 11 to 138 zeros.
    std::vector<std::uint8_t> all(literal_length, literal_length + literals);
    all.insert(all.end(), distance_length, distance_length + distances);
    struct LengthSymbol {
        std::uint8_t symbol, extra;
    };
    std::vector<LengthSymbol> runs;
    for (std::size_t i = 0; i < all.size();) {
        const std::uint8_t v = all[i];
        std::size_t run = 1;
        while (i + run < all.size() && all[i + run] == v) ++run;
        i += run;
        if (v == 0) {
            while (run >= 11) {
                const std::size_t r = std::min<std::size_t>(run, 138);
                runs.push_back({18, std::uint8_t(r - 11)});
                run -= r;
            }
            if (run >= 3) {
                runs.push_back({17, std::uint8_t(run - 3)});
                run = 0;
            }
        } else {
            runs.push_back({v, 0});
            --run;
            while (run >= 3) {
                const std::size_t r = std::min<std::size_t>(run, 6);
                runs.push_back({16, std::uint8_t(r - 3)});
                run -= r;
            }
        }
        for (; run > 0; --run) runs.push_back({v, 0});
    }
    std::uint32_t length_frequency[kLengthCodes] = {};
    for (const LengthSymbol& r : runs) ++length_frequency[r.symbol];
    at_least_two(length_frequency, kLengthCodes);
    std::uint8_t length_length[kLengthCodes];
    std::uint16_t length_code_of[kLengthCodes] = {};
    code_lengths(length_frequency, kLengthCodes, 7, length_length);
    canonical_codes(length_length, kLengthCodes, length_code_of);
    static constexpr int order[kLengthCodes] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    int lengths_sent = kLengthCodes;
    while (lengths_sent > 4 && length_length[order[lengths_sent - 1]] == 0) --lengths_sent;

    w.put(last ? 1 : 0, 1);
    w.put(2, 2);
    w.put(std::uint32_t(literals - 257), 5);
    w.put(std::uint32_t(distances - 1), 5);
    w.put(std::uint32_t(lengths_sent - 4), 4);
    for (int i = 0; i < lengths_sent; ++i) w.put(length_length[order[i]], 3);
    for (const LengthSymbol& r : runs) {
        w.put(length_code_of[r.symbol], length_length[r.symbol]);
        if (r.symbol == 16) w.put(r.extra, 2);
        if (r.symbol == 17) w.put(r.extra, 3);
        if (r.symbol == 18) w.put(r.extra, 7);
    }
    for (const Token& t : tokens) {
        if (t.length == 0) {
            w.put(literal_code[t.value], literal_length[t.value]);
            continue;
        }
        const Coded& l = length_code(t.length);
        w.put(literal_code[l.code], literal_length[l.code]);
        if (l.extra_bits) w.put(std::uint32_t(l.extra), l.extra_bits);
        const Coded& d = distances_coded.of(t.value);
        w.put(distance_code_of[d.code], distance_length[d.code]);
        if (d.extra_bits) w.put(std::uint32_t(d.extra), d.extra_bits);
    }
    w.put(literal_code[256], literal_length[256]);
}

// How many of the first `most` bytes at `a` and `b` are equal.
std::size_t match_length(const std::uint8_t* a, const std::uint8_t* b, std::size_t most) {
    std::size_t n = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; n + 8 <= most; n += 8) {
            std::uint64_t x, y;
            std::memcpy(&x, a + n, 8);
            std::memcpy(&y, b + n, 8);
            if (const std::uint64_t d = x ^ y) return n + std::size_t(std::countr_zero(d) / 8);
        }
    }
    while (n < most && a[n] == b[n]) ++n;
    return n;
}

}  // namespace

void run_deflate(std::span<const std::uint8_t> data, std::size_t near, std::size_t far,
                 std::vector<std::uint8_t>& out) {
    if (near > kMaxDistance) near = 0;
    if (far > kMaxDistance) far = 0;
    out.push_back(0x78);  // deflate, 32 KiB window
    out.push_back(0x01);  // fastest; the header is a multiple of 31
    BitWriter w(out);
    std::vector<Token> tokens;
    tokens.reserve(std::min(kBlockTokens, data.size() + 1));
    const std::uint8_t* s = data.data();
    const std::size_t n = data.size();
    for (std::size_t i = 0; i < n;) {
        const std::size_t most = std::min(kMaxMatch, n - i);
        std::size_t best = 0, distance = 0;
        if (most >= kMinMatch) {
            if (far && i >= far) best = match_length(s + i, s + i - far, most), distance = far;
            if (best < most && near && i >= near) {
                const std::size_t length = match_length(s + i, s + i - near, most);
                if (length > best) best = length, distance = near;
            }
        }
        if (best >= kMinMatch) {
            tokens.push_back({std::uint16_t(best), std::uint16_t(distance)});
            i += best;
        } else {
            tokens.push_back({0, s[i]});
            ++i;
        }
        if (tokens.size() == kBlockTokens) {
            write_block(w, tokens, false);
            tokens.clear();
        }
    }
    write_block(w, tokens, true);
    w.finish();
    const std::uint32_t adler = libdeflate_adler32(1, data.data(), data.size());
    const std::uint8_t tail[4] = {std::uint8_t(adler >> 24), std::uint8_t(adler >> 16), std::uint8_t(adler >> 8),
                                  std::uint8_t(adler)};
    out.insert(out.end(), tail, tail + 4);
}

}  // namespace engine
