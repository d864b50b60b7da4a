// The eases: every curve starts at 0 and ends at exactly 1, and each has the value the usual
// formulas give inside the range (worked out by hand, so a slip in a constant or a branch shows).

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kit/tween/ease.h"
#include "kit/tween/tween.h"

namespace {

using kit::tween::Ease;
using kit::tween::evaluate;

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (Ease ease : kit::tween::all_eases) {
        SCOPED_TRACE(std::string(kit::tween::ease_name(ease)));
        EXPECT_EQ(evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(evaluate(ease, 1.0f), 1.0f);
        // Progress outside the range is clamped onto it.
        EXPECT_EQ(evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(evaluate(ease, 1.5f), 1.0f);
    }
}

struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

// Mid-points, and quarter points for the in-out forms (whose mid-point is 0.5 by symmetry).
const EasePoint kEasePoints[] = {
    {Ease::Linear, 0.5f, 0.5f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.5f, 0.5f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.5f, 0.5f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.5f, 0.5f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.5f, 0.5f},
    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InSine, 0.5f, 0.2928932f},   // 1 - cos(pi/4)
    {Ease::OutSine, 0.5f, 0.7071068f},  // sin(pi/4)
    {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::InOutSine, 0.25f, 0.1464466f},  // (1 - cos(pi/4)) / 2
    {Ease::InExpo, 0.5f, 0.03125f},        // 2^-5
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.5f, 0.5f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InCirc, 0.5f, 0.1339746f},  // 1 - sqrt(3/4)
    {Ease::OutCirc, 0.5f, 0.8660254f},
    {Ease::InOutCirc, 0.5f, 0.5f},
    {Ease::InOutCirc, 0.25f, 0.0669873f},
    {Ease::InBack, 0.5f, -0.0876975f},  // pulls back below 0 first
    {Ease::OutBack, 0.5f, 1.0876975f},  // overshoots 1
    {Ease::InOutBack, 0.5f, 0.5f},
    {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InElastic, 0.5f, -0.015625f},  // -2^-5 * sin(pi/6)
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.5f, 0.5f},
    {Ease::InOutElastic, 0.25f, 0.0119694f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutBounce, 0.5f, 0.765625f},  // on the second bounce
    {Ease::InOutBounce, 0.5f, 0.5f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
    {Ease::Spring, 0.5f, 1.0478493f},  // 1 + e^-2 cos(pi/4) / 2: past the end, coming back
};

TEST(EaseTest, ValuesInsideTheRange) {
    for (const EasePoint& point : kEasePoints) {
        SCOPED_TRACE(std::string(kit::tween::ease_name(point.ease)) + " at " + std::to_string(point.t));
        EXPECT_NEAR(evaluate(point.ease, point.t), point.expected, 2e-6f);
    }
}

TEST(EaseTest, EveryEaseHasAPointInTheTable) {
    for (Ease ease : kit::tween::all_eases) {
        bool listed = false;
        for (const EasePoint& point : kEasePoints) listed = listed || point.ease == ease;
        EXPECT_TRUE(listed) << kit::tween::ease_name(ease);
    }
}

TEST(EaseTest, SpringOvershootsThenSettles) {
    EXPECT_NEAR(evaluate(Ease::Spring, 0.4f), 1 + 0.6f * std::exp(-1.6f), 1e-6f);  // the big swing
    EXPECT_NEAR(evaluate(Ease::Spring, 0.95f), 1.0f, 0.01f);
}

TEST(EaseTest, PunchCurveSwingsOutAndBack) {
    EXPECT_EQ(kit::tween::punch_curve(0.0f), 0.0f);
    EXPECT_NEAR(kit::tween::punch_curve(0.1f), 1.0f, 1e-6f);
    EXPECT_LT(kit::tween::punch_curve(0.3f), 0.0f);  // the swing back goes past the start
    EXPECT_GT(kit::tween::punch_curve(0.5f), 0.0f);
    EXPECT_LT(std::abs(kit::tween::punch_curve(0.9f)), 0.02f);
    EXPECT_EQ(kit::tween::punch_curve(1.0f), 0.0f);
}

}  // namespace
