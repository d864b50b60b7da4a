/*
 * Checks how a slider turns written values into its stored value and when it tells its listeners.
 * The fixture records each notification in a list, so the tests compare the final value as well as
 * the exact sequence of changes. Writes go through the component directly, except in the last
 * test, which goes through the input helper that can refuse them.
 */
#include "engine/ui/slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/ui_input.h"
#include "ui_fixture.h"

namespace engine::ui_test {
namespace {

class SliderTest : public UiFixture {
protected:
    SliderTest() : slider(ui("Volume").add_component<Slider>()) {
        // The list is a member and already constructed when the body runs. The listener captures
        // this, so it must not be called after the fixture is gone.
        slider.onValueChanged.add_listener([this](float v) { changes.push_back(v); });
    }
    Slider& slider;
    std::vector<float> changes;
};

struct ClampCase {
    float min, max;
    bool whole;
    float input, expected;
};

class SliderClamp : public SliderTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(SliderClamp, ValueIsClampedAndRoundedOnWrite) {
    const ClampCase& c = GetParam();
    slider.set_max_value(c.max);
    slider.set_min_value(c.min);
    slider.set_whole_numbers(c.whole);
    // Starts each case from the minimum, whatever the range changes did to the value.
    slider.set_value_without_notify(c.min);
    slider.set_value(c.input);
    EXPECT_FLOAT_EQ(slider.value(), c.expected);
}

// Whole-number rounding of exact halves is pinned by two cases: rounding up would turn 2.5 into 3.
INSTANTIATE_TEST_SUITE_P(Cases, SliderClamp,
                         ::testing::Values(ClampCase{0, 1, false, 0.3f, 0.3f},  //
                                           ClampCase{0, 1, false, -2, 0},       //
                                           ClampCase{0, 1, false, 7, 1},        //
                                           ClampCase{0, 10, true, 6.4f, 6},     //
                                           ClampCase{0, 10, true, 6.6f, 7},     //
                                           ClampCase{0, 10, true, 2.5f, 2},     // halves go to even
                                           ClampCase{0, 10, true, 3.5f, 4},     //
                                           ClampCase{0, 10, true, 11, 10},      //
                                           ClampCase{-5, 5, false, -9, -5}));

TEST_F(SliderTest, ValueChangedOnlyOnARealChange) {
    slider.set_value(0.5f);
    slider.set_value(0.5f);
    slider.set_value(3);     // clamps to 1
    slider.set_value(1.5f);  // clamps to 1 again: no change
    slider.set_value_without_notify(0.2f);
    slider.set_value(0.2f);
    // The silent write already stored 0.2, so repeating it with notification is no change.
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 1}));
    EXPECT_FLOAT_EQ(slider.value(), 0.2f);
}

TEST_F(SliderTest, WholeNumbersMakeNearbyWritesTheSameValue) {
    slider.set_max_value(10);
    slider.set_whole_numbers(true);
    slider.set_value(6);
    slider.set_value(6.3f);
    slider.set_value(5.8f);
    // 6.3 and 5.8 both round to 6 before the comparison with the stored value.
    EXPECT_EQ(changes, (std::vector<float>{6}));
}

TEST_F(SliderTest, NarrowingTheRangeMovesTheValueAndSaysSo) {
    slider.set_max_value(10);
    slider.set_value(8);
    slider.set_max_value(5);
    EXPECT_FLOAT_EQ(slider.value(), 5);
    slider.set_max_value(20);  // widening leaves it where it is
    slider.set_min_value(6);
    EXPECT_FLOAT_EQ(slider.value(), 6);
    EXPECT_EQ(changes, (std::vector<float>{8, 5, 6}));
    EXPECT_FLOAT_EQ(slider.normalized_value(), 0);
    // Half of the range 6 to 20 is 6 + 0.5 × 14 = 13.
    slider.set_normalized_value(0.5f);
    EXPECT_FLOAT_EQ(slider.value(), 13);
}

TEST_F(SliderTest, DraggingIsRefusedWhileNotInteractable) {
    GameObject& go = slider.game_object();
    EXPECT_TRUE(set_slider(go, 0.7f));
    slider.set_interactable(false);
    EXPECT_FALSE(set_slider(go, 0.1f));
    slider.set_interactable(true);
    slider.set_enabled(false);
    EXPECT_FALSE(set_slider(go, 0.1f));
    // Refused drags must leave no notification behind.
    EXPECT_EQ(changes, (std::vector<float>{0.7f}));
}

}  // namespace
}  // namespace engine::ui_test
