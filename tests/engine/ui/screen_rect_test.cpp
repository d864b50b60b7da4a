// Where widgets land: a rect transform's rectangle inside its parent (anchors, pivot, anchored
// position, size delta), and on the screen through the canvas scaler and the local scales above it.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/canvas_scaler.h"
#include "engine/ui/screen_rect.h"
#include "ui_fixture.h"

namespace engine::ui_test {
namespace {

::testing::AssertionResult same_rect(Rect actual, Rect expected) {
    // Absolute, in the rectangle's own units, to absorb float rounding. A NaN fails the
    // comparisons below and so counts as a mismatch.
    const float tolerance = 1e-3f;
    if (std::abs(actual.x - expected.x) < tolerance && std::abs(actual.y - expected.y) < tolerance &&
        std::abs(actual.width - expected.width) < tolerance && std::abs(actual.height - expected.height) < tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << ", " << actual.width << " x "
                                         << actual.height << "), expected (" << expected.x << ", " << expected.y << ", "
                                         << expected.width << " x " << expected.height << ")";
}

// The expected rectangle is in the same space as the parent, with x and y at its lower-left
// corner.
struct LayoutCase {
    std::string what;
    Vector2 anchor_min, anchor_max, pivot, position, size_delta;
    Rect expected;
};

TEST(RectInParent, AnchorsPivotPositionAndSizePlaceTheRectangle) {
    // The parent is off the origin so that a lost parent offset shows. Size is the anchor span
    // plus the size delta; the pivot point is the pivot's share of the span plus the position. For
    // the strip, the size is 400 + 0 by 0 + 30, the pivot point lands at (300, 50 + 150 + 10 =
    // 210), and taking off half the size gives (100, 195).
    const Rect parent{100, 50, 400, 300};
    const std::vector<LayoutCase> cases{
        {"centred, the default", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {250, 150, 100, 100}},
        {"moved from the centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {30, -20},
         {100, 100},
         {280, 130, 100, 100}},
        {"lower-left anchor and pivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {60, 40}, {110, 70, 60, 40}},
        {"upper-right anchor and pivot", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 40}, {445, 305, 50, 40}},
        {"pivot at a corner, centre anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {0, 0}, {50, 40}, {250, 200, 50, 40}},
        {"stretched both ways, inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {110, 55, 380, 290}},
        {"stretched across, a strip", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 10}, {0, 30}, {100, 195, 400, 30}},
        {"stretched, pivot low, moved", {0, 0}, {1, 1}, {0, 0}, {5, 5}, {-10, -10}, {105, 55, 390, 290}},
        {"a quarter of the parent", {0.5f, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {300, 200, 200, 150}},
    };
    for (const LayoutCase& c : cases) {
        // A new world for each case keeps settings from one out of the next. The widget needs no
        // parent object, because rect_in takes the parent's rectangle as an argument.
        World world{WorldConfig{}};
        RectTransform& rect = *world.create_ui_object("Widget").rect_transform();
        rect.set_anchor_min(c.anchor_min);
        rect.set_anchor_max(c.anchor_max);
        rect.set_pivot(c.pivot);
        rect.set_anchored_position(c.position);
        rect.set_size_delta(c.size_delta);
        EXPECT_TRUE(same_rect(rect.rect_in(parent), c.expected)) << c.what;
    }
}

TEST(RectInParent, OffsetsAreTheCornersFromTheAnchors) {
    World world{WorldConfig{}};
    RectTransform& rect = *world.create_ui_object("Widget").rect_transform();
    rect.set_anchor_min({0.25f, 0});
    rect.set_anchor_max({0.75f, 1});
    rect.set_pivot({0.2f, 0.7f});
    // The y anchors are at 0 and 200, so the corners are (104, 6) and (292, 198), which is 188 ×
    // 192. The uneven pivot must leave no trace in that result, and setting the upper corner must
    // not move the lower one.
    rect.set_offset_min({4, 6});
    rect.set_offset_max({-8, -2});
    // Anchors at x 100 and 300 of a 400 × 200 parent; the corners are the anchors plus the offsets.
    EXPECT_TRUE(same_rect(rect.rect_in({0, 0, 400, 200}), {104, 6, 188, 192}));
}

class ScreenPlacementTest : public UiFixture {
protected:
    RectTransform& widget(const std::string& name, Vector2 size, GameObject* parent = nullptr) {
        RectTransform& rect = *ui(name, parent).rect_transform();
        rect.set_size(size.x, size.y);
        return rect;
    }
    Rect on_screen(const RectTransform& rect, Vector2 screen) {
        // The check below cannot be an ASSERT, which needs a function returning void. Without a
        // placement an empty rectangle goes back, instead of an empty optional being read.
        const std::optional<ScreenPlacement> placement = screen_placement(rect, screen);
        EXPECT_TRUE(placement.has_value());
        return placement ? placement->rect() : Rect{};
    }
};

TEST_F(ScreenPlacementTest, TheScalerSizesTheCanvasInScreenPixels) {
    auto& scaler = canvas_object->add_component<CanvasScaler>();
    scaler.set_ui_scale_mode(ScaleMode::ScaleWithScreenSize);
    scaler.set_reference_resolution({1280, 720});
    // At 640 × 360 the scale is 0.5: 200 × 100 becomes 100 × 50, and around the centre (320, 180)
    // that starts at (270, 155).
    RectTransform& rect = widget("Centred", {200, 100});
    // Half the reference resolution: everything is half as large, still centred.
    EXPECT_TRUE(same_rect(on_screen(rect, {640, 360}), {270, 155, 100, 50}));
    // A corner widget stays at its corner whatever the screen.
    rect.set_anchor_min({1, 0});
    // Both anchors meet in one point, so the size stays 200 × 100 and is not stretched. At 2560 ×
    // 1440 the scale is 2, and the left edge is 2560 - 400 = 2160.
    rect.set_anchor_max({1, 0});
    rect.set_pivot({1, 0});
    EXPECT_TRUE(same_rect(on_screen(rect, {2560, 1440}), {2160, 0, 400, 200}));

    scaler.set_ui_scale_mode(ScaleMode::ConstantPixelSize);
    // This factor replaces the one worked out from the screen: 200 × 100 becomes 600 × 300, and x
    // is 2560 - 600.
    scaler.set_constant_scale_factor(3);
    EXPECT_TRUE(same_rect(on_screen(rect, {2560, 1440}), {1960, 0, 600, 300}));
}

TEST_F(ScreenPlacementTest, ALocalScaleGrowsTheWidgetAndItsChildrenAboutItsPivot) {
    RectTransform& panel = widget("Panel", {200, 100});
    panel.set_pivot({0, 0});
    panel.set_local_scale({2, 0.5f, 1});
    RectTransform& child = widget("Child", {50, 50}, &panel.game_object());
    // The panel's upper-right corner is at (500 + 400, 400 + 50). The child's 50 × 50 becomes 100
    // × 25, so it starts at (800, 425).
    child.set_anchor_min({1, 1});
    child.set_anchor_max({1, 1});
    child.set_pivot({1, 1});
    const Vector2 screen{1000, 800};
    // The panel's pivot (its lower-left corner) stays at the screen centre.
    EXPECT_TRUE(same_rect(on_screen(panel, screen), {500, 400, 400, 50}));
    // The child keeps to the panel's upper-right corner and takes the panel's scale.
    EXPECT_TRUE(same_rect(on_screen(child, screen), {800, 425, 100, 25}));
}

TEST_F(ScreenPlacementTest, OnlyScreenSpaceCanvasesPlaceWidgets) {
    RectTransform& rect = widget("Widget", {10, 10});
    canvas->set_render_mode(RenderMode::WorldSpace);
    EXPECT_FALSE(screen_placement(rect, {100, 100}).has_value());
    canvas->set_render_mode(RenderMode::ScreenSpaceCamera);
    // Checks that a placement exists, not where it lies.
    EXPECT_TRUE(screen_placement(rect, {100, 100}).has_value());

    GameObject& loose = world.create_ui_object("NoCanvas");
    EXPECT_FALSE(screen_placement(*loose.rect_transform(), {100, 100}).has_value());
    // A plain transform between the canvas and the widget breaks the chain.
    GameObject& plain = world.create_object("Plain", &canvas_object->transform());
    // Has a rect transform and a canvas further up, yet its direct parent has no rectangle to
    // place it in.
    GameObject& below = world.create_ui_object("Below", &plain.transform());
    EXPECT_FALSE(screen_placement(*below.rect_transform(), {100, 100}).has_value());
}

}  // namespace
}  // namespace engine::ui_test
