#pragma once
// An ease shapes a tween's progress: it maps the share of the duration that has passed (0 to 1)
// to the share of the way from the start value to the end value. Every ease starts at 0 and ends
// at exactly 1; in between, back, elastic and spring go past the ends (a move overshoots and
// comes back). The set is the usual one of in, out and in-out forms of the polynomial, sine,
// exponential, circular, back, elastic and bounce curves, plus a spring that settles onto the end.
// Limit: the curves are fixed; an ease takes no parameters (overshoot, period).

#include <array>
#include <string_view>

namespace kit::tween {

enum class Ease : unsigned char {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    // Overshoots by about 12 % at 40 % of the way and rings out onto the end.
    Spring,
};

inline constexpr std::array all_eases = {
    Ease::Linear,      Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,    Ease::InCubic,  Ease::OutCubic,
    Ease::InOutCubic,  Ease::InQuart,   Ease::OutQuart,   Ease::InOutQuart,   Ease::InQuint,  Ease::OutQuint,
    Ease::InOutQuint,  Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce, Ease::Spring,
};

// The eased share for progress `t`; `t` is clamped to [0, 1] first.
float evaluate(Ease ease, float t);

// "OutElastic", "InOutSine"...: the enumerator's name, for messages and test names.
std::string_view ease_name(Ease ease);

}  // namespace kit::tween
