// A finger on the screen: the widgets under a point, topmost first (canvases by kind and sorting
// order, ties to the canvas made later, later-drawn widgets first), the press that goes to the
// topmost one, and where a named widget would be pressed and what covers it there. What a finger
// meets first is what the screenshot shows on top at that pixel.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/image.h"
#include "engine/ui/screenshot.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_input.h"
#include "ui_fixture.h"

namespace engine::ui_test {
namespace {

class HitTest : public UiFixture {
public:
    HitTest() { world.screen().set_size(200, 100); }

    // Places the widget's lower-left corner at `at` inside its parent, `size` large.
    static void place(GameObject& go, Vector2 at, Vector2 size) {
        RectTransform& rect = *go.rect_transform();
        rect.set_anchor_min({0, 0});
        rect.set_anchor_max({0, 0});
        rect.set_pivot({0, 0});
        rect.set_anchored_position(at);
        rect.set_size(size.x, size.y);
    }
    // Stretches the widget over its parent.
    static void stretch(GameObject& go) {
        RectTransform& rect = *go.rect_transform();
        rect.set_anchor_min({0, 0});
        rect.set_anchor_max({1, 1});
        rect.set_size_delta({0, 0});
    }

    GameObject& image(const std::string& name, Vector2 at, Vector2 size, GameObject* parent = nullptr,
                      Color colour = Color::white()) {
        GameObject& go = ui(name, parent);
        place(go, at, size);
        go.add_component<Image>().set_color(colour);
        return go;
    }

    // An image with a button on it that counts its clicks under its name.
    Button& button(const std::string& name, Vector2 at, Vector2 size, GameObject* parent = nullptr) {
        Button& b = image(name, at, size, parent).add_component<Button>();
        b.onClick.add_listener([this, name] { clicks.push_back(name); });
        return b;
    }

    GameObject& root_canvas(const std::string& name, int sorting_order,
                            RenderMode mode = RenderMode::ScreenSpaceOverlay) {
        GameObject& go = world.create_ui_object(name);
        Canvas& c = go.add_component<Canvas>();
        c.set_sorting_order(sorting_order);
        c.set_render_mode(mode);
        return go;
    }

    std::vector<std::string> names_at(Vector2 point) {
        std::vector<std::string> out;
        for (const UiHit& hit : hits_at(world, point)) out.push_back(hit.object->name());
        return out;
    }

    std::string top_name(Vector2 point) {
        const std::vector<UiHit> hits = hits_at(world, point);
        return hits.empty() ? std::string() : hits.front().object->name();
    }

    static Raster shot(World& w) {
        static ScreenRenderer renderer;
        return renderer.render(w);
    }

    std::vector<std::string> clicks;
};

// ---- the stack of canvases ------------------------------------------------------------------

struct StackCase {
    const char* name;
    // Makes the canvases, each with one full-screen image of its own colour, bottom to top or not.
    std::function<void(HitTest&)> arrange;
    std::vector<std::string> expected;  // the hits at the centre, topmost first
};

void PrintTo(const StackCase& c, std::ostream* out) { *out << c.name; }

class CanvasStack : public HitTest, public ::testing::WithParamInterface<StackCase> {};

// A full-screen image named after its canvas, in a colour of its own.
GameObject& cover_canvas(HitTest& t, const std::string& name, int order, Color colour,
                         RenderMode mode = RenderMode::ScreenSpaceOverlay) {
    GameObject& canvas = t.root_canvas(name, order, mode);
    t.image(name + "Image", {0, 0}, {200, 100}, &canvas, colour);
    return canvas;
}

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

TEST_P(CanvasStack, HitsFollowTheOrderTheScreenIsDrawnIn) {
    GetParam().arrange(*this);
    const Vector2 centre{100, 50};
    EXPECT_EQ(names_at(centre), GetParam().expected);

    // The pixel under the finger shows the topmost hit's colour.
    const std::vector<UiHit> hits = hits_at(world, centre);
    ASSERT_FALSE(hits.empty());
    const Color top = hits.front().object->get_component<Image>()->color();
    const Color32 pixel = shot(world).pixel(100, 50);
    EXPECT_EQ(pixel, (Color32{std::uint8_t(top.r * 255), std::uint8_t(top.g * 255), std::uint8_t(top.b * 255), 255}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasStack,
    ::testing::Values(StackCase{"AHigherOrderIsAboveThoughMadeFirst",
                                [](HitTest& t) {
                                    cover_canvas(t, "High", 30000, kRed);
                                    cover_canvas(t, "Low", 0, kGreen);
                                },
                                {"HighImage", "LowImage"}},
                      StackCase{"EqualOrdersPutTheCanvasMadeLaterOnTop",
                                [](HitTest& t) {
                                    cover_canvas(t, "Entry", 32767, kRed);
                                    cover_canvas(t, "PauseManager", 32767, kGreen);
                                },
                                {"PauseManagerImage", "EntryImage"}},
                      StackCase{"OverlayCanvasesAreAboveCameraOnesWhateverTheirOrder",
                                [](HitTest& t) {
                                    cover_canvas(t, "Overlay", -5, kRed);
                                    cover_canvas(t, "CameraHigh", 100, kGreen, RenderMode::ScreenSpaceCamera);
                                    cover_canvas(t, "CameraLow", 50, kBlue, RenderMode::ScreenSpaceCamera);
                                },
                                {"OverlayImage", "CameraHighImage", "CameraLowImage"}},
                      StackCase{"WorldSpaceAndDisabledCanvasesAreNotOnTheScreen",
                                [](HitTest& t) {
                                    cover_canvas(t, "Shown", 0, kRed);
                                    cover_canvas(t, "InTheWorld", 10, kGreen, RenderMode::WorldSpace);
                                    cover_canvas(t, "Disabled", 20, kBlue).get_component<Canvas>()->set_enabled(false);
                                    cover_canvas(t, "Inactive", 30, kBlue).set_active(false);
                                },
                                {"ShownImage"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- what covers a button ---------------------------------------------------------------------

// A button in the fixture's canvas with a full-screen image drawn after it, changed by each case.
class CoveredButton : public HitTest {
public:
    CoveredButton() : play(button("Play", {80, 40}, {40, 20})) {
        cover = &image("Cover", {0, 0}, {200, 100}, nullptr, {0, 0, 0, 0.5f});
    }
    Image& cover_image() { return *cover->get_component<Image>(); }

    Button& play;
    GameObject* cover = nullptr;
};

struct CoverCase {
    const char* name;
    std::function<void(CoveredButton&)> arrange;
    bool covered;
};

void PrintTo(const CoverCase& c, std::ostream* out) { *out << c.name; }

class Cover : public CoveredButton, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(Cover, AFingerReachesTheButtonOnlyWhenNothingCatchesThePointAboveIt) {
    GetParam().arrange(*this);
    const FingerAim aim = aim_at(world, play.game_object());
    ASSERT_TRUE(aim.on_screen);
    EXPECT_EQ(aim.point, (Vector2{100, 50}));
    ASSERT_TRUE(aim.topmost);
    EXPECT_EQ(aim.cover, GetParam().covered ? aim.topmost->object : nullptr);
    EXPECT_EQ(aim.lands(), !GetParam().covered);

    const PointPress pressed = press_at(world, aim.point);
    ASSERT_TRUE(pressed.hit);
    EXPECT_EQ(pressed.hit->object, aim.topmost->object);
    EXPECT_EQ(pressed.reached, !GetParam().covered);
    EXPECT_EQ(clicks, GetParam().covered ? std::vector<std::string>{} : std::vector<std::string>{"Play"})
        << "nothing behind a blocking widget gets the press";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Cover,
    ::testing::Values(
        CoverCase{"ABlockingImageWithNoHandler", [](CoveredButton&) {}, true},
        CoverCase{"AnInvisibleImageStillBlocks", [](CoveredButton& t) { t.cover_image().set_alpha(0); }, true},
        CoverCase{"AnImageThatIsNoRaycastTarget", [](CoveredButton& t) { t.cover_image().set_raycast_target(false); },
                  false},
        CoverCase{"AnInactiveCover", [](CoveredButton& t) { t.cover->set_active(false); }, false},
        CoverCase{"ACoverWhoseImageIsDisabled", [](CoveredButton& t) { t.cover_image().set_enabled(false); }, false},
        CoverCase{"ACoverUnderAGroupThatLetsPressesThrough",
                  [](CoveredButton& t) { t.cover->add_component<CanvasGroup>().set_blocks_raycasts(false); }, false},
        CoverCase{"ACoverUnderAGroupThatBlocksButIsNotInteractable",
                  [](CoveredButton& t) { t.cover->add_component<CanvasGroup>().set_interactable(false); }, true},
        CoverCase{"ACoverInANestedCanvasThatIsDisabled",
                  [](CoveredButton& t) { t.cover->add_component<Canvas>().set_enabled(false); }, false},
        CoverCase{"ACoverBesideTheButton",
                  [](CoveredButton& t) {
                      CoveredButton::place(*t.cover, {0, 0}, {50, 100});
                  },
                  false},
        CoverCase{"ACoverThatIsAText",
                  [](CoveredButton& t) {
                      t.cover->add_component<Text>().set_text("");
                      t.cover_image().set_enabled(false);
                  },
                  true},
        CoverCase{"ACoverDrawnFirst", [](CoveredButton& t) { t.cover->transform().set_as_first_sibling(); }, false},
        CoverCase{"ACoverOnACanvasBelow",
                  [](CoveredButton& t) {
                      GameObject& below = t.root_canvas("Below", -1);
                      t.cover->transform().set_parent(&below.transform());
                  },
                  false},
        CoverCase{"ACoverOnACanvasAbove",
                  [](CoveredButton& t) {
                      GameObject& above = t.root_canvas("Above", 1);
                      t.cover->transform().set_parent(&above.transform());
                      t.cover->transform().set_as_first_sibling();
                  },
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HitTest, ANonInteractableButtonOnTopCatchesThePressAndRefusesIt) {
    button("Under", {40, 20}, {120, 60});
    Button& over = button("Over", {80, 40}, {40, 20});
    over.set_interactable(false);

    const PointPress pressed = press_at(world, {100, 50});
    ASSERT_TRUE(pressed.hit);
    EXPECT_EQ(pressed.hit->object, &over.game_object());
    EXPECT_FALSE(pressed.reached);
    EXPECT_TRUE(clicks.empty()) << "the button under it is not pressed either";
    EXPECT_EQ(aim_at(world, over.game_object()).cover, nullptr) << "it is not covered, only refusing";

    // Beside the refusing button the one under it is reached.
    EXPECT_TRUE(press_at(world, {50, 30}).reached);
    EXPECT_EQ(clicks, std::vector<std::string>{"Under"});
    over.set_interactable(true);
    EXPECT_TRUE(press_at(world, {100, 50}).reached);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Under", "Over"}));
}

// ---- nested children ----------------------------------------------------------------------------

TEST_F(HitTest, ChildrenAreAboveTheirParentAndLaterSiblingsAboveBoth) {
    GameObject& panel = image("Panel", {20, 20}, {100, 60});
    GameObject& child = image("Child", {10, 10}, {40, 20}, &panel);  // (30, 30) to (70, 50) on the screen
    GameObject& grandchild = image("Grandchild", {0, 0}, {10, 10}, &child);
    image("Later", {60, 40}, {100, 40});  // (60, 40) to (160, 80)

    EXPECT_EQ(names_at({32, 32}), (std::vector<std::string>{"Grandchild", "Child", "Panel"}));
    EXPECT_EQ(names_at({65, 45}), (std::vector<std::string>{"Later", "Child", "Panel"}));
    EXPECT_EQ(names_at({100, 70}), (std::vector<std::string>{"Later", "Panel"}));
    EXPECT_EQ(names_at({150, 50}), std::vector<std::string>{"Later"});
    EXPECT_EQ(names_at({5, 5}), std::vector<std::string>{});

    // The edges: left and bottom in, right and top out.
    EXPECT_EQ(top_name({30, 45}), "Child");
    EXPECT_EQ(top_name({70, 35}), "Panel");
    EXPECT_EQ(top_name({35, 50}), "Panel");

    // An inactive parent takes its children off the screen; a child that is no raycast target lets
    // the point through to its parent.
    grandchild.get_component<Image>()->set_raycast_target(false);
    EXPECT_EQ(top_name({32, 32}), "Child");
    panel.set_active(false);
    EXPECT_EQ(names_at({32, 32}), std::vector<std::string>{});
}

TEST_F(HitTest, ACaptionOverAButtonPassesThePressUpToTheButton) {
    Button& play = button("Play", {50, 25}, {100, 50});
    GameObject& caption = ui("Caption", &play.game_object());
    stretch(caption);
    caption.add_component<Text>().set_text("开始");

    const FingerAim aim = aim_at(world, play.game_object());
    ASSERT_TRUE(aim.topmost);
    EXPECT_EQ(aim.topmost->object, &caption) << "the caption is drawn over the button";
    EXPECT_EQ(aim.cover, nullptr) << "a part of the widget does not cover it";
    EXPECT_TRUE(aim.lands());
    const PointPress pressed = press_at(world, aim.point);
    EXPECT_TRUE(pressed.reached);
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});

    // The caption seen from itself: its button is behind it, not over it.
    EXPECT_TRUE(aim_at(world, caption).lands());
}

TEST_F(HitTest, TogglesAndSlidersCatchThePointWithoutGraphicsOfTheirOwn) {
    GameObject& toggle_object = ui("Music");
    place(toggle_object, {10, 10}, {40, 40});
    Toggle& toggle = toggle_object.add_component<Toggle>();
    GameObject& slider_object = ui("Volume");
    place(slider_object, {60, 10}, {100, 20});
    slider_object.add_component<Slider>();

    EXPECT_EQ(top_name({30, 30}), "Music");
    EXPECT_EQ(top_name({100, 20}), "Volume");
    ASSERT_TRUE(toggle.is_on());
    EXPECT_TRUE(press_at(world, {30, 30}).reached);
    EXPECT_FALSE(toggle.is_on()) << "the press flips the toggle";
    toggle.set_enabled(false);
    EXPECT_EQ(top_name({30, 30}), "") << "a disabled toggle draws nothing and catches nothing";
}

// ---- geometry -----------------------------------------------------------------------------------

TEST_F(HitTest, TheAimIsTheCentreOfTheRectangleOnTheScreenThroughTheScaler) {
    world.screen().set_size(1920, 1080);
    CanvasScaler& scaler = canvas_object->add_component<CanvasScaler>();
    scaler.set_ui_scale_mode(ScaleMode::ScaleWithScreenSize);
    scaler.set_reference_resolution({1280, 720});  // 1.5 screen pixels per unit
    GameObject& corner = ui("Corner");
    corner.add_component<Image>();
    RectTransform& rect = *corner.rect_transform();
    rect.set_anchor_min({1, 1});
    rect.set_anchor_max({1, 1});
    rect.set_pivot({1, 1});
    rect.set_anchored_position({-24, -24});
    rect.set_size(100, 50);

    // 150 × 75 pixels whose upper-right corner is 36 pixels in from the screen's.
    const FingerAim aim = aim_at(world, corner);
    ASSERT_TRUE(aim.on_screen);
    EXPECT_FLOAT_EQ(aim.point.x, 1920 - 36 - 75);
    EXPECT_FLOAT_EQ(aim.point.y, 1080 - 36 - 37.5f);
    EXPECT_EQ(top_name({1920 - 36 - 150, 1080 - 36 - 1}), "Corner");
    EXPECT_EQ(top_name({1920 - 36, 1080 - 36 - 1}), "") << "the right edge is out";

    // Half off the screen: the centre of the part that shows.
    rect.set_anchored_position({50, -24});
    const FingerAim half = aim_at(world, corner);
    ASSERT_TRUE(half.on_screen);
    EXPECT_FLOAT_EQ(half.point.x, 1920 - 75.0f / 2);
    EXPECT_EQ(half.topmost->object, &corner);

    // Wholly off the screen, or in a canvas with no place on it: nowhere to press.
    rect.set_anchored_position({500, 0});
    EXPECT_FALSE(aim_at(world, corner).on_screen);
    rect.set_anchored_position({-24, -24});
    canvas->set_render_mode(RenderMode::WorldSpace);
    EXPECT_FALSE(aim_at(world, corner).on_screen);
    EXPECT_EQ(top_name({1809, 1006}), "");
}

TEST_F(HitTest, NothingIsHitOffTheScreenAndAPressThereReachesNothing) {
    Button& everywhere = button("Everywhere", {-50, -50}, {300, 200});
    EXPECT_EQ(top_name({100, 50}), "Everywhere");
    for (Vector2 point : {Vector2{-1, 50}, Vector2{200, 50}, Vector2{100, 100}, Vector2{100, -0.5f}}) {
        EXPECT_TRUE(hits_at(world, point).empty()) << point.x << ", " << point.y;
        const PointPress pressed = press_at(world, point);
        EXPECT_FALSE(pressed.hit);
        EXPECT_FALSE(pressed.reached);
    }
    EXPECT_TRUE(clicks.empty());
    // Larger than the screen: aimed at the middle of the part on it.
    const FingerAim aim = aim_at(world, everywhere.game_object());
    EXPECT_EQ(aim.point, (Vector2{100, 50}));
    EXPECT_TRUE(aim.lands());
}

// ---- a house full screen over a menu -------------------------------------------------------------

// A menu canvas scaled from 1280 × 720 with a play button in its middle and an ad button in its
// upper-right corner, and later a full-screen canvas of order 30000 over it: a stretched image (the
// ad, a button) and a close button in the same corner.
class FullScreenOverMenu : public HitTest {
public:
    FullScreenOverMenu() {
        world.screen().set_size(1920, 1080);
        scaled(*canvas_object);
        play = &button("PlayButton", {540, 328}, {200, 64});
        home_ad = &corner_button("HomeAdButton", *canvas_object);
        GameObject& full = root_canvas("FullScreenCanvas", 30000);
        scaled(full);
        GameObject& ad = ui("FullInsterImage", &full);
        stretch(ad);
        ad_image = &ad.add_component<Image>();
        ad.add_component<Button>().onClick.add_listener([this] { clicks.push_back("FullInsterImage"); });
        close = &corner_button("FullInsterCloseButton", full);
    }

    static void scaled(GameObject& canvas) {
        CanvasScaler& scaler = canvas.add_component<CanvasScaler>();
        scaler.set_ui_scale_mode(ScaleMode::ScaleWithScreenSize);
        scaler.set_reference_resolution({1280, 720});
    }

    GameObject& corner_button(const std::string& name, GameObject& parent) {
        Button& b = button(name, {0, 0}, {120, 48}, &parent);
        RectTransform& rect = *b.game_object().rect_transform();
        rect.set_anchor_min({1, 1});
        rect.set_anchor_max({1, 1});
        rect.set_pivot({1, 1});
        rect.set_anchored_position({-24, -24});
        return b.game_object();
    }

    Button* play = nullptr;
    GameObject* home_ad = nullptr;
    Image* ad_image = nullptr;
    GameObject* close = nullptr;
};

TEST_F(FullScreenOverMenu, AFingerCannotReachTheMenuUnderTheFullScreen) {
    const FingerAim on_play = aim_at(world, play->game_object());
    EXPECT_EQ(on_play.point, (Vector2{960, 540}));
    ASSERT_TRUE(on_play.cover);
    EXPECT_EQ(on_play.cover->name(), "FullInsterImage");
    EXPECT_EQ(on_play.topmost->canvas->sorting_order(), 30000);
    const FingerAim on_ad = aim_at(world, *home_ad);
    ASSERT_TRUE(on_ad.cover);
    EXPECT_EQ(on_ad.cover->name(), "FullInsterCloseButton");

    // A finger where the play button is taps the ad; one on the ad button's place closes.
    press_at(world, on_play.point);
    press_at(world, on_ad.point);
    EXPECT_EQ(clicks, (std::vector<std::string>{"FullInsterImage", "FullInsterCloseButton"}));
    // Pressed by name, the covered button still takes the press: that path does not hit-test.
    EXPECT_TRUE(press(play->game_object()));
}

TEST_F(FullScreenOverMenu, UntilItsImageHasLoadedOnlyTheCloseButtonCovers) {
    ad_image->set_enabled(false);
    EXPECT_TRUE(aim_at(world, play->game_object()).lands());
    EXPECT_EQ(aim_at(world, *home_ad).cover, close);
    close->transform().parent()->game_object().set_active(false);  // the full screen goes
    EXPECT_TRUE(aim_at(world, *home_ad).lands());
    EXPECT_TRUE(press_at(world, aim_at(world, *home_ad).point).reached);
    EXPECT_EQ(clicks, std::vector<std::string>{"HomeAdButton"});
}

}  // namespace
}  // namespace engine::ui_test
