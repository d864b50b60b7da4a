#pragma once
// The one seeded generator of a launch, so every session replays exactly. range(int) excludes
// the upper bound and range(float) includes it, as game code expects of a game engine.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0) : m_engine(seed) {}
    void seed(std::uint64_t seed) { m_engine.seed(seed); }
    // An integer in [min, max); min when max <= min.
    int range(int min, int max) {
        if (max <= min) return min;
        return min + int(m_engine() % std::uint64_t(std::int64_t(max) - min));
    }
    // A float in [min, max].
    float range(float min, float max) { return min + float(value()) * (max - min); }
    // A value in [0, 1].
    double value() { return double(m_engine() >> 11) * (1.0 / 9007199254740991.0); }

private:
    std::mt19937_64 m_engine;
};

}  // namespace engine
