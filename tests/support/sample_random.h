#pragma once
// SampleRandom is the generator tests and benchmarks draw their sample data from (random word
// lists, texts, pictures): splitmix64, small, seeded, and the same sequence on every platform and
// standard library, so a failing case or a benchmark input can be made again from its seed.
// Limit: for sample data only; the game's own randomness is the launch's engine::Random.

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace wf_test {

class SampleRandom {
public:
    explicit SampleRandom(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A value in [0, n).
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
    // A value in [lo, hi].
    std::size_t between(std::size_t lo, std::size_t hi) { return lo + below(hi - lo + 1); }
    // A whole number in [lo, hi], which may be negative.
    int in_range(int lo, int hi) { return lo + static_cast<int>(below(static_cast<std::size_t>(hi - lo) + 1)); }
    // A value in [0, n) skewed towards small ones, as character use is in real text.
    std::size_t skewed(std::size_t n) {
        const double u = static_cast<double>(next() >> 11) / 9007199254740992.0;
        return std::min(n - 1, static_cast<std::size_t>(u * u * static_cast<double>(n)));
    }

private:
    std::uint64_t m_state;
};

}  // namespace wf_test
