// The layout check: widgets of one canvas that cross are an overlap, one inside another sits on
// it, a widget over the whole canvas covers what came before it; a text whose lines do not fit
// its rectangle is cut; what is not drawn (inactive, disabled, transparent, empty) is not checked.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/screen.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_check.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace engine::ui_test {
namespace {

class LayoutCheck : public UiFixture {
public:
    LayoutCheck() : font(FontFace::find_cjk_font()) { world.screen().set_size(400, 200); }

    GameObject& image(const std::string& name, Vector2 at, Vector2 size, GameObject* parent = nullptr) {
        GameObject& go = ui(name, parent);
        RectTransform& rect = *go.rect_transform();
        rect.set_anchor_min({0, 0});
        rect.set_anchor_max({0, 0});
        rect.set_pivot({0, 0});
        rect.set_anchored_position(at);
        rect.set_size(size.x, size.y);
        go.add_component<Image>();
        return go;
    }
    Text& text(const std::string& name, const std::string& words, Vector2 size, GameObject* parent = nullptr) {
        GameObject& go = ui(name, parent);
        go.rect_transform()->set_size(size.x, size.y);
        Text& t = go.add_component<Text>();
        t.set_text(words);
        t.set_font_size(20);
        return t;
    }
    std::vector<std::string> findings() {
        std::vector<std::string> out;
        for (const LayoutFinding& f : check_layout(world, font)) out.push_back(f.describe());
        return out;
    }

    FontFace font;
};

TEST_F(LayoutCheck, CrossingWidgetsOverlapAndOneInsideAnotherSitsOnIt) {
    GameObject& panel = image("Panel", {10, 10}, {200, 100});
    image("Box", {20, 20}, {50, 50}, &panel);  // inside the panel: it sits on it
    image("Badge", {180, 80}, {60, 60});       // half off the panel's corner
    image("Beside", {210, 10}, {40, 40});      // touching the panel's edge only
    EXPECT_EQ(findings(), (std::vector<std::string>{"overlap Canvas: Panel / Badge"}));
}

TEST_F(LayoutCheck, AWidgetOverTheWholeCanvasCoversWhatCameBefore) {
    image("A", {10, 10}, {100, 100});
    image("B", {50, 50}, {100, 100});  // crosses A
    GameObject& cover = image("Cover", {0, 0}, {400, 200});
    image("Dialog", {100, 50}, {200, 100}, &cover);
    EXPECT_TRUE(findings().empty()) << findings().front();
    // Without the cover the two cross, and the dialog crosses both.
    cover.set_active(false);
    EXPECT_EQ(findings().size(), 1u);
}

TEST_F(LayoutCheck, WhatIsNotDrawnIsNotChecked) {
    image("A", {10, 10}, {100, 100});
    image("Hidden", {50, 50}, {100, 100}).set_active(false);
    image("Off", {50, 50}, {100, 100}).get_component<Image>()->set_enabled(false);
    image("Clear", {50, 50}, {100, 100}).get_component<Image>()->set_color(Color::clear());
    text("Empty", "", {400, 200});
    EXPECT_TRUE(findings().empty());
}

TEST_F(LayoutCheck, ATextThatDoesNotFitItsRectangleIsCut) {
    struct Case {
        const char* name;
        const char* words;
        Vector2 size;
        HorizontalWrapMode horizontal;
        VerticalWrapMode vertical;
        const char* expected;  // "" for a text that fits
    };
    for (const Case& c : std::vector<Case>{
             {"fits", "开始游戏", {120, 40}, HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, ""},
             {"too low for its line",
              "开始游戏",
              {120, 12},
              HorizontalWrapMode::Wrap,
              VerticalWrapMode::Truncate,
              "cut: 4 of 4 characters not shown"},
             {"wraps onto lines that are dropped",
              "撞毁对手赢取奖金解锁战车",
              {60, 30},
              HorizontalWrapMode::Wrap,
              VerticalWrapMode::Truncate,
              "characters not shown"},
             {"runs past the right",
              "撞毁对手赢取奖金解锁战车",
              {60, 30},
              HorizontalWrapMode::Overflow,
              VerticalWrapMode::Truncate,
              "px past the right"},
             {"runs below",
              "撞毁对手赢取奖金解锁战车",
              {60, 30},
              HorizontalWrapMode::Wrap,
              VerticalWrapMode::Overflow,
              "px below"},
         }) {
        SCOPED_TRACE(c.name);
        Text& t = text(c.name, c.words, c.size);
        t.set_alignment(TextAnchor::UpperLeft);
        t.set_horizontal_overflow(c.horizontal);
        t.set_vertical_overflow(c.vertical);
        const std::vector<std::string> found = findings();
        if (std::string(c.expected).empty()) {
            EXPECT_TRUE(found.empty()) << found.front();
        } else {
            ASSERT_EQ(found.size(), 1u);
            EXPECT_NE(found[0].find(std::string("text Canvas: ") + c.name), std::string::npos) << found[0];
            EXPECT_NE(found[0].find(c.expected), std::string::npos) << found[0];
        }
        t.game_object().set_active(false);
    }
}

}  // namespace
}  // namespace engine::ui_test
