/*
 * Turns the linear progress of a tween into eased progress, using fixed formulas and no stored
 * state. evaluate settles both ends itself and passes only values strictly between 0 and 1 to
 * shaped, which picks the formula for the ease. The polynomial and bounce curves share small
 * helpers, where the out and in-out forms are mirrored or half-size copies of the in form, or the
 * reverse for bounce. ease_name is a separate switch over the same enumerators, so a new ease
 * needs a case in both.
 */
#include "kit/tween/ease.h"

#include <cmath>
#include <numbers>

namespace kit::tween {

namespace {

constexpr float pi = std::numbers::pi_v<float>;
// Back: how far the curve pulls back before it goes (about 10 % of the way).
constexpr float back_pull = 1.70158f;
// Each half of the in-out curve is drawn at half height, so a larger pull is needed to keep the
// dip near 10 % of the whole way.
constexpr float back_pull_in_out = back_pull * 1.525f;
// Elastic: one period is a third of the duration (a ninth of each half for in-out).
constexpr float elastic_turn = 2 * pi / 3;
constexpr float elastic_turn_in_out = 2 * pi / 4.5f;

// Multiplies n - 1 times, so n must be at least 1; the callers here pass 2 to 5.
float power(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i) r *= t;
    return r;
}

float in_power(float t, int n) { return power(t, n); }
// The in curve turned half round: for t = 0.25 and n = 2 it gives 1 - 0.75 * 0.75 = 0.4375.
float out_power(float t, int n) { return 1 - power(1 - t, n); }
// Two half-size curves that meet at 0.5: with n = 2, t = 0.25 gives 0.125 and t = 0.75 gives
// 0.875.
float in_out_power(float t, int n) { return t < 0.5f ? power(2 * t, n) / 2 : 1 - power(2 - 2 * t, n) / 2; }

// Four parabolas of one steepness. As k is d squared, the first reaches 1 at t = 1 / d. Each later
// one is centred between two landings and raised so that it touches 1 at both: the second spans
// 0.5 / d either side of its centre, and 0.25 + 0.75 = 1. The tests must stay in ascending order.
float out_bounce(float t) {
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

// Expects t strictly between 0 and 1, since some formulas miss the ends: InExpo at 0 would give
// about 0.001.
float shaped(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return in_power(t, 2);
        case Ease::OutQuad: return out_power(t, 2);
        case Ease::InOutQuad: return in_out_power(t, 2);
        case Ease::InCubic: return in_power(t, 3);
        case Ease::OutCubic: return out_power(t, 3);
        case Ease::InOutCubic: return in_out_power(t, 3);
        case Ease::InQuart: return in_power(t, 4);
        case Ease::OutQuart: return out_power(t, 4);
        case Ease::InOutQuart: return in_out_power(t, 4);
        case Ease::InQuint: return in_power(t, 5);
        case Ease::OutQuint: return out_power(t, 5);
        case Ease::InOutQuint: return in_out_power(t, 5);
        case Ease::InSine: return 1 - std::cos(t * pi / 2);
        case Ease::OutSine: return std::sin(t * pi / 2);
        case Ease::InOutSine: return (1 - std::cos(t * pi)) / 2;
        case Ease::InExpo: return std::exp2(10 * t - 10);
        case Ease::OutExpo: return 1 - std::exp2(-10 * t);
        case Ease::InOutExpo: return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            // Both square roots reach 0 at t = 0.5, so the halves join at 0.5.
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
        case Ease::InBack: return (back_pull + 1) * t * t * t - back_pull * t * t;
        case Ease::OutBack: {
            // u runs from -1 to 0, which mirrors InBack; t = 0.5 gives about 1.088, already past
            // the end.
            const float u = t - 1;
            return 1 + (back_pull + 1) * u * u * u + back_pull * u * u;
        }
        case Ease::InOutBack: {
            constexpr float k = back_pull_in_out;
            if (t < 0.5f) {
                const float u = 2 * t;
                return u * u * ((k + 1) * u - k) / 2;
            }
            const float u = 2 * t - 2;
            return (u * u * ((k + 1) * u + k) + 2) / 2;
        }
        case Ease::InElastic: return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * elastic_turn);
        case Ease::OutElastic: return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * elastic_turn) + 1;
        case Ease::InOutElastic: {
            // The phase offset makes the wave -1 at t = 0.5, so both branches give 0.5 there.
            const float wave = std::sin((20 * t - 11.125f) * elastic_turn_in_out);
            return t < 0.5f ? -std::exp2(20 * t - 10) * wave / 2 : std::exp2(10 - 20 * t) * wave / 2 + 1;
        }
        case Ease::InBounce: return 1 - out_bounce(1 - t);
        case Ease::OutBounce: return out_bounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - out_bounce(1 - 2 * t)) / 2 : (1 + out_bounce(2 * t - 1)) / 2;
        // The cosine first crosses zero at t = 0.2, where the curve reaches 1; at t = 0.4 it is
        // -1, giving 1 + 0.6 * exp(-1.6), about 1.12.
        case Ease::Spring:
            // A damped swing about the end whose amplitude also shrinks linearly to nothing, so
            // the curve lands on exactly 1 at the end instead of merely close to it.
            return 1 - (1 - t) * std::exp(-4 * t) * std::cos(2.5f * pi * t);
    }
    // Reached only by a value that is no enumerator, which then moves linearly.
    return t;
}

}  // namespace

// The negated comparison also sends NaN to 0.
float evaluate(Ease ease, float t) {
    // The ends are exact for every curve, whatever rounding the formulas have there.
    if (!(t > 0)) return 0;
    // Also keeps the circular curves from taking the root of a negative number.
    if (t >= 1) return 1;
    return shaped(ease, t);
}

// The views point at string literals, so they stay valid for the whole run.
std::string_view ease_name(Ease ease) {
    switch (ease) {
        case Ease::Linear: return "Linear";
        case Ease::InQuad: return "InQuad";
        case Ease::OutQuad: return "OutQuad";
        case Ease::InOutQuad: return "InOutQuad";
        case Ease::InCubic: return "InCubic";
        case Ease::OutCubic: return "OutCubic";
        case Ease::InOutCubic: return "InOutCubic";
        case Ease::InQuart: return "InQuart";
        case Ease::OutQuart: return "OutQuart";
        case Ease::InOutQuart: return "InOutQuart";
        case Ease::InQuint: return "InQuint";
        case Ease::OutQuint: return "OutQuint";
        case Ease::InOutQuint: return "InOutQuint";
        case Ease::InSine: return "InSine";
        case Ease::OutSine: return "OutSine";
        case Ease::InOutSine: return "InOutSine";
        case Ease::InExpo: return "InExpo";
        case Ease::OutExpo: return "OutExpo";
        case Ease::InOutExpo: return "InOutExpo";
        case Ease::InCirc: return "InCirc";
        case Ease::OutCirc: return "OutCirc";
        case Ease::InOutCirc: return "InOutCirc";
        case Ease::InBack: return "InBack";
        case Ease::OutBack: return "OutBack";
        case Ease::InOutBack: return "InOutBack";
        case Ease::InElastic: return "InElastic";
        case Ease::OutElastic: return "OutElastic";
        case Ease::InOutElastic: return "InOutElastic";
        case Ease::InBounce: return "InBounce";
        case Ease::OutBounce: return "OutBounce";
        case Ease::InOutBounce: return "InOutBounce";
        case Ease::Spring: return "Spring";
    }
    return "Unknown";
}

}  // namespace kit::tween
