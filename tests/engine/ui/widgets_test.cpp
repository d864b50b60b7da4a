/*
 * Sets widget state through the public calls and reads it back, either as plain values or as the
 * text of describe_widgets. Each test gets its own world and canvas from the fixture, so no state
 * passes between them. Nearly everything is read at once, without a frame; only the scroll test
 * steps one, after destroying an object. The description texts are compared whole, so their
 * wording, order and number format are part of what these tests hold fixed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/describe_widgets.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui_fixture.h"

namespace engine::ui_test {
namespace {

class WidgetsTest : public UiFixture {};

TEST_F(WidgetsTest, ImageFillAmountIsClampedToTheUnitRange) {
    auto& image = ui("Spark").add_component<Image>();
    // Below the range, inside it, on its upper edge, just past it and far past it: -0.5 reads back
    // as 0, and 1.09 as 1.
    const std::vector<std::pair<float, float>> cases{{-0.5f, 0}, {0.25f, 0.25f}, {1, 1}, {1.09f, 1}, {40, 1}};
    for (auto [input, expected] : cases) {
        image.set_fill_amount(input);
        EXPECT_FLOAT_EQ(image.fill_amount(), expected) << "input " << input;
    }
}

TEST_F(WidgetsTest, ScrollPositionIsClampedAndReportedOnlyWhenItMoves) {
    GameObject& view = ui("scrollview");
    GameObject& content = ui("Content", &view);
    auto& scroll = view.add_component<ScrollRect>();
    scroll.set_content(content.rect_transform());
    std::vector<Vector2> moves;
    scroll.onValueChanged.add_listener([&](Vector2 p) { moves.push_back(p); });

    EXPECT_EQ(scroll.normalized_position(), (Vector2{0, 1}));
    scroll.set_vertical_normalized_position(1.5f);  // already at the top
    scroll.set_vertical_normalized_position(-1);
    scroll.set_horizontal_normalized_position(0.25f);
    // Three calls give two reports: 1.5 clamps to 1, where the view already stands, and -1 clamps
    // to 0. A report carries the whole position, so the horizontal move brings the vertical 0
    // along.
    EXPECT_EQ(moves, (std::vector<Vector2>{{0, 0}, {0.25f, 0}}));

    world.destroy(content);
    world.step_frame();
    EXPECT_EQ(scroll.content(), nullptr);
}

TEST_F(WidgetsTest, ScalerMatchesWidthHeightOrABlend) {
    auto& scaler = canvas_object->add_component<CanvasScaler>();
    scaler.set_ui_scale_mode(ScaleMode::ScaleWithScreenSize);
    scaler.set_reference_resolution({1280, 720});
    const Vector2 screen{1280, 1440};  // same width, twice the height
    // Width gives 1280/1280 = 1 and height 1440/720 = 2; a match of 0 takes the first, 1 the
    // second.
    scaler.set_match_width_or_height(0);
    EXPECT_FLOAT_EQ(scaler.scale_factor(screen), 1);
    scaler.set_match_width_or_height(1);
    EXPECT_FLOAT_EQ(scaler.scale_factor(screen), 2);
    scaler.set_match_width_or_height(0.5f);
    // The blend is geometric, not linear: half-way between 1 and 2 is sqrt(1 * 2), about 1.414,
    // and not 1.5.
    EXPECT_FLOAT_EQ(scaler.scale_factor(screen), std::sqrt(2.0f));
    scaler.set_ui_scale_mode(ScaleMode::ConstantPixelSize);
    EXPECT_FLOAT_EQ(scaler.scale_factor(screen), 1);
}

TEST_F(WidgetsTest, CanvasGroupAlphaMultipliesDownTheTree) {
    GameObject& panel = ui("Panel");
    GameObject& inner = ui("Inner", &panel);
    panel.add_component<CanvasGroup>().set_alpha(0.5f);
    inner.add_component<CanvasGroup>().set_alpha(0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::group_alpha(inner), 0.25f);
    // Cuts the inner group off from the panel: its own 0.5 is left instead of 0.5 * 0.5.
    inner.get_component<CanvasGroup>()->set_ignore_parent_groups(true);
    EXPECT_FLOAT_EQ(CanvasGroup::group_alpha(inner), 0.5f);
}

TEST_F(WidgetsTest, DescribeWidgetsGivesTheStateOfEachWidget) {
    GameObject& label = ui("Label");
    label.add_component<Text>().set_text("进入游戏");
    EXPECT_EQ(describe_widgets(label), "text \"进入游戏\"");

    GameObject& start = ui("Start");
    auto& image = start.add_component<Image>();
    image.set_fill_amount(0.5f);
    auto& button = start.add_component<Button>();
    EXPECT_EQ(describe_widgets(start), "image fill=0.50 alpha=1.00; button interactable");
    button.set_interactable(false);
    image.set_enabled(false);
    EXPECT_EQ(describe_widgets(start), "image disabled fill=0.50 alpha=1.00; button not interactable");

    GameObject& volume = ui("Volume");
    auto& slider = volume.add_component<Slider>();
    slider.set_value(0.3f);
    auto& toggle = volume.add_component<Toggle>();
    EXPECT_EQ(describe_widgets(volume), "slider 0..1 = 0.3; toggle on");
    // The range grows before the value is set, since 6 lies outside the first range of 0..1.
    slider.set_max_value(10);
    slider.set_whole_numbers(true);
    slider.set_value(6);
    toggle.set_is_on(false);
    volume.set_active(false);
    EXPECT_EQ(describe_widgets(volume), "inactive; slider 0..10 = 6; toggle off");

    GameObject& quote = ui("Quote");
    // A quote and a line break in the text come out escaped, which keeps the description on one
    // line.
    quote.add_component<Text>().set_text("say \"hi\"\nbye");
    EXPECT_EQ(describe_widgets(quote), "text \"say \\\"hi\\\"\\nbye\"");

    // The canvas has a component but no widget, and its children are not listed, so the text is
    // empty.
    EXPECT_EQ(describe_widgets(*canvas_object), "");
}

TEST_F(WidgetsTest, ButtonUnderAGroupIsDescribedAsNotInteractable) {
    GameObject& panel = ui("Panel");
    panel.add_component<CanvasGroup>().set_interactable(false);
    GameObject& start = ui("Start", &panel);
    start.add_component<Button>();
    // The button's own flag was never touched; the group above it is what turns it off.
    EXPECT_EQ(describe_widgets(start), "button not interactable");
    EXPECT_EQ(describe_widgets(panel), "group alpha=1.00 not interactable");
}

}  // namespace
}  // namespace engine::ui_test
