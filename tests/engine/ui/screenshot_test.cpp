// Screenshots of the interface: what the renderer draws for small canvases built here, checked
// pixel by pixel where a rule is simple (placement, order, alpha, fill, state) and against one
// golden image for texts (tests/support/golden_image.h says how to regenerate it).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/media/sprite.h"
#include "engine/media/texture.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/screenshot.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "golden_image.h"
#include "test_world.h"
#include "ui_fixture.h"

namespace engine {
// Pixels print as their channels in failure messages.
inline void PrintTo(Color32 c, std::ostream* out) {
    *out << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace engine

namespace engine::ui_test {
namespace {

// Default shots have this opaque background, and ink() counts whatever differs from it. Tests that
// measure ink therefore rely on the background staying exactly this colour, alpha included.
constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// Where the pixels that differ from black are, inside a region of a picture.
struct Ink {
    int count = 0;
    // The limits start inverted, so the first pixel found sets all four. They are inclusive
    // indices: a 20 pixel wide box at x 10 gives 10 and 29, a difference of 19. With a count of 0
    // they keep their starting values, and neither extents nor centres mean anything.
    int min_x = 1 << 30, max_x = -1, min_y = 1 << 30, max_y = -1;
    // The middle of pixel indices, not of edges: pixels 10 to 29 give 19.5, half a pixel less than
    // the box's geometric centre of 20. The tolerances of the tests absorb this.
    float centre_x() const { return float(min_x + max_x) / 2; }
    float centre_y() const { return float(min_y + max_y) / 2; }
};

// Scans the part of the region that lies inside the picture; the far edges are exclusive and
// fractions are cut off. The default size of 1e9 still fits an int and is then limited to the
// picture. Row 0 is the bottom row, as in canvas coordinates, so a larger y is higher up.
Ink ink(const Raster& picture, Rect region = {0, 0, 1e9f, 1e9f}) {
    Ink out;
    for (int y = std::max(0, int(region.y)); y < std::min(picture.height(), int(region.y + region.height)); ++y)
        for (int x = std::max(0, int(region.x)); x < std::min(picture.width(), int(region.x + region.width)); ++x)
            if (picture.pixel(x, y) != kBlack) {
                // A pixel that differs in any channel counts once, however faint it is, so
                // antialiased edges belong to the ink too.
                ++out.count;
                out.min_x = std::min(out.min_x, x);
                out.max_x = std::max(out.max_x, x);
                out.min_y = std::min(out.min_y, y);
                out.max_y = std::max(out.max_y, y);
            }
    return out;
}

class ScreenshotTest : public UiFixture {
protected:
    // On a canvas without a scaler one unit is one pixel of this 200 by 100 screen, which is why
    // expected pixel positions can be read straight from the sizes given to the widgets. Tests
    // that need another size set it before they draw.
    ScreenshotTest() { world.screen().set_size(200, 100); }

    // Places the widget's lower-left corner at `at` on the screen, `size` large.
    static void place(GameObject& go, Vector2 at, Vector2 size) {
        // With both anchors and the pivot at the lower-left corner, the anchored position is the
        // offset between the parent's corner and the widget's. For a nested widget `at` is thus
        // relative to the parent: a child at {10, 10} in a parent at {120, 0} starts at x 130, y
        // 10.
        RectTransform& rect = *go.rect_transform();
        rect.set_anchor_min({0, 0});
        rect.set_anchor_max({0, 0});
        rect.set_pivot({0, 0});
        rect.set_anchored_position(at);
        rect.set_size(size.x, size.y);
    }

    // An image without a sprite is drawn as a plain rectangle of its colour, so each pixel can be
    // predicted. Without a parent the widget goes on the fixture's own canvas. Later siblings are
    // drawn over earlier ones, so the order of calls matters where boxes overlap.
    Image& box(const std::string& name, Vector2 at, Vector2 size, Color colour, GameObject* parent = nullptr) {
        GameObject& go = ui(name, parent);
        place(go, at, size);
        Image& image = go.add_component<Image>();
        image.set_color(colour);
        return image;
    }

    // Goes on the fixture's canvas. The alignment stays at the component's default, so a test that
    // depends on the position of the glyphs sets it on the returned text.
    Text& label(const std::string& name, const char* caption, Vector2 at, Vector2 size, int font_size,
                Color colour = Color::white()) {
        GameObject& go = ui(name);
        place(go, at, size);
        Text& text = go.add_component<Text>();
        text.set_text(caption);
        text.set_font_size(font_size);
        text.set_color(colour);
        return text;
    }

    // A second root canvas.
    GameObject& another_canvas(const std::string& name, int sorting_order) {
        // Created without a parent, which makes its canvas a root with a sorting order of its own.
        // The object is returned rather than the canvas, so that it can be passed to box() as a
        // parent.
        GameObject& go = world.create_ui_object(name);
        go.add_component<Canvas>().set_sorting_order(sorting_order);
        return go;
    }

    // Draws the world as it is at the moment of the call. A test that compares several pixels of
    // one state keeps the raster; one that changes a widget has to take a new shot to see the
    // effect.
    Raster shot() { return renderer().render(world); }

    // One renderer for the process: the font is opened once.
    static ScreenRenderer& renderer() {
        // Built on first use and kept until the process ends, so glyphs cached by one test are
        // still there in the next. The picture must not depend on that, which the test of the PNG
        // bytes checks with a second renderer.
        static ScreenRenderer shared;
        return shared;
    }
};

TEST_F(ScreenshotTest, AWidgetIsDrawnAtItsRectangleAndMovesWithItsAnchor) {
    GameObject& go = ui("Marker");
    go.add_component<Image>().set_color(kRed);
    RectTransform& rect = *go.rect_transform();
    rect.set_size(20, 30);
    rect.set_anchor_min({0, 0.5f});
    rect.set_anchor_max({0, 0.5f});
    rect.set_pivot({0, 0.5f});
    rect.set_anchored_position({10, 0});

    // The anchor is at half of the height, y 50, and the pivot at half of the widget, so its 30
    // rows run from 35 up to 65, the last one being 64. In x it starts 10 from the left edge.
    Ink at_left = ink(shot());
    EXPECT_EQ(at_left.count, 20 * 30);
    EXPECT_EQ(at_left.min_x, 10);
    EXPECT_EQ(at_left.max_x, 29);
    EXPECT_EQ(at_left.min_y, 35);
    EXPECT_EQ(at_left.max_y, 64);

    // Anchored to the right edge instead, the same offset comes in from the right.
    rect.set_anchor_min({1, 0.5f});
    rect.set_anchor_max({1, 0.5f});
    rect.set_pivot({1, 0.5f});
    // The pivot is now the widget's right side, so that side lies at 200 - 10 = 190 and the 20
    // columns are 170 to 189.
    rect.set_anchored_position({-10, 0});
    const Raster moved = shot();
    Ink at_right = ink(moved);
    EXPECT_EQ(at_right.count, 20 * 30);
    EXPECT_EQ(at_right.min_x, 170);
    EXPECT_EQ(at_right.max_x, 189);
    EXPECT_EQ(at_right.min_y, 35);
    EXPECT_EQ(moved.pixel(180, 50), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(moved.pixel(20, 50), kBlack) << "nothing is left where it was";
}

TEST_F(ScreenshotTest, TheScalerSizesWidgetsForTheScreen) {
    auto& scaler = canvas_object->add_component<CanvasScaler>();
    scaler.set_ui_scale_mode(ScaleMode::ScaleWithScreenSize);
    // Both axes give the same factor, 200 / 400 = 100 / 200 = 0.5, so the result does not depend
    // on how the scaler weighs width against height. The box at {100, 50} with size {100, 50}
    // becomes 50 by 25 pixels at {50, 25}.
    scaler.set_reference_resolution({400, 200});
    box("Box", {100, 50}, {100, 50}, kRed);
    const Ink drawn = ink(shot());  // a 200 × 100 screen: half the reference
    EXPECT_EQ(drawn.min_x, 50);
    EXPECT_EQ(drawn.max_x, 99);
    EXPECT_EQ(drawn.min_y, 25);
    EXPECT_EQ(drawn.max_y, 49);
    EXPECT_EQ(drawn.count, 50 * 25);
}

TEST_F(ScreenshotTest, CanvasesDrawInSortingOrderAndChildrenOverParents) {
    GameObject& top = another_canvas("Top", 5);
    GameObject& bottom = another_canvas("Bottom", 1);  // made later, drawn earlier
    // Red covers 0 to 59 and blue 30 to 89 on both axes, so (45, 45) lies in both and shows which
    // canvas is on top. Green covers x 80 to 99 and y 25 to 44: (85, 35) is also under blue, while
    // (85, 27) is below blue's lowest row and shows green alone.
    box("Red", {0, 0}, {60, 60}, kRed, &top);
    box("Blue", {30, 30}, {60, 60}, kBlue, &bottom);
    box("Green", {80, 25}, {20, 20}, {0, 1, 0, 1});  // the fixture's canvas, order 0, under both
    Image& parent = box("Parent", {120, 0}, {40, 40}, Color::white());
    box("Child", {10, 10}, {20, 20}, kRed, &parent.game_object());

    Raster picture = shot();
    EXPECT_EQ(picture.pixel(45, 45), (Color32{255, 0, 0, 255})) << "the higher order is on top";
    EXPECT_EQ(picture.pixel(85, 35), (Color32{0, 0, 255, 255})) << "order 1 covers order 0";
    EXPECT_EQ(picture.pixel(85, 27), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(picture.pixel(135, 15), (Color32{255, 0, 0, 255})) << "a child covers its parent";
    EXPECT_EQ(picture.pixel(125, 5), kWhite);

    // Swapping the orders of existing canvases must show in the next shot, so a draw order
    // remembered from the first one would fail here. Red now shares order 0 with the fixture's
    // canvas, but nothing of that canvas lies at (45, 45).
    top.get_component<Canvas>()->set_sorting_order(0);
    bottom.get_component<Canvas>()->set_sorting_order(9);
    EXPECT_EQ(shot().pixel(45, 45), (Color32{0, 0, 255, 255}));
}

TEST_F(ScreenshotTest, HiddenWidgetsAreNotDrawn) {
    struct Case {
        const char* what;
        // Receives the image and the root canvas of its case; what lies between them is reached
        // through the canvas's children.
        std::function<void(Image&, Canvas&)> hide;
    };
    // Each entry hides the same red box in one way. The holder is the root's child 0, so the
    // inactive parent case switches off the object between canvas and image and leaves the image
    // itself active.
    const std::vector<Case> cases{
        {"an inactive object", [](Image& i, Canvas&) { i.game_object().set_active(false); }},
        {"an inactive parent", [](Image&, Canvas& c) { c.transform().get_child(0)->game_object().set_active(false); }},
        {"a disabled image", [](Image& i, Canvas&) { i.set_enabled(false); }},
        {"a disabled canvas on the object",
         [](Image& i, Canvas&) { i.game_object().add_component<Canvas>().set_enabled(false); }},
        {"a disabled root canvas", [](Image&, Canvas& c) { c.set_enabled(false); }},
        {"an inactive root canvas", [](Image&, Canvas& c) { c.game_object().set_active(false); }},
        {"a world-space canvas", [](Image&, Canvas& c) { c.set_render_mode(RenderMode::WorldSpace); }},
        {"no alpha", [](Image& i, Canvas&) { i.set_alpha(0); }},
        {"a transparent canvas group",
         [](Image& i, Canvas& c) {
             // The group sits on the root, two levels above the image, so its alpha has to be
             // carried down through the holder to have an effect.
             c.game_object().add_component<CanvasGroup>().set_alpha(0);
             (void)i;
         }},
        {"no fill",
         [](Image& i, Canvas&) {
             // The fill amount counts for a filled image, so the type is changed along with it.
             i.set_type(ImageType::Filled);
             i.set_fill_amount(0);
         }},
    };
    for (const Case& c : cases) {
        // Each case on a canvas of its own, under a full-screen holder.
        GameObject& root = another_canvas("Case", 0);
        GameObject& holder = world.create_ui_object("Holder", &root.transform());
        // Anchors at opposite corners and no size delta stretch the holder over the whole canvas,
        // so the image's offset of {10, 10} is still measured from the corner of the screen.
        holder.rect_transform()->set_anchor_min({0, 0});
        holder.rect_transform()->set_anchor_max({1, 1});
        holder.rect_transform()->set_size_delta({0, 0});
        Image& image = box("Hidden", {10, 10}, {20, 20}, kRed, &holder);
        // 20 by 20 pixels. Without this check a box that had not been drawn in the first place
        // would pass as hidden.
        EXPECT_EQ(ink(shot()).count, 400) << "before hiding: " << c.what;
        c.hide(image, *root.get_component<Canvas>());
        EXPECT_EQ(ink(shot()).count, 0) << c.what;
        world.destroy(root);
        world.step_frame();
    }
}

TEST_F(ScreenshotTest, AlphaIsTheGraphicsTimesItsCanvasGroups) {
    struct Case {
        const char* what;
        float image_alpha, outer, inner;
        bool inner_ignores_parents;
        int expected;  // grey level over black
    };
    // Expected is 255 times the product of the alphas that apply, rounded: 0.5 gives 127.5, so
    // 128, and 0.5 × 0.5 gives 63.75, so 64. In the last row the outer 0.5 is left out and the
    // inner 0.5 remains, hence 128 and not 64.
    const std::vector<Case> cases{
        {"opaque", 1, 1, 1, false, 255},
        {"half the image", 0.5f, 1, 1, false, 128},
        {"half the image in a half group", 0.5f, 0.5f, 1, false, 64},
        {"two half groups", 1, 0.5f, 0.5f, false, 64},
        {"an inner group that ignores the outer", 1, 0.5f, 0.5f, true, 128},
    };
    for (const Case& c : cases) {
        // The outer widget is clear and adds no colour of its own; it is there to carry the outer
        // group above the image.
        Image& outer = box("Outer", {0, 0}, {200, 100}, Color::clear());
        outer.game_object().add_component<CanvasGroup>().set_alpha(c.outer);
        Image& image = box("Image", {10, 10}, {20, 20}, {1, 1, 1, c.image_alpha}, &outer.game_object());
        CanvasGroup& inner = image.game_object().add_component<CanvasGroup>();
        inner.set_alpha(c.inner);
        inner.set_ignore_parent_groups(c.inner_ignores_parents);
        // White over black makes each colour channel equal to the effective alpha, so red alone is
        // enough to read it. The picture's own alpha stays 255, because blending onto an opaque
        // background leaves it opaque.
        const Color32 p = shot().pixel(20, 20);
        EXPECT_NEAR(p.r, c.expected, 1) << c.what;
        EXPECT_EQ(p.a, 255) << c.what;
        world.destroy(outer.game_object());
        world.step_frame();
    }
}

TEST_F(ScreenshotTest, ASpriteIsStretchedOverTheRectangleAndTinted) {
    // Four texels: red, green along the bottom; blue, white along the top.
    auto texture = std::make_shared<Texture2D>(2, 2);
    // Point filtering gives each texel a flat block of 20 by 20 pixels in the 40 unit box. The
    // sampled pixels lie well inside the blocks, so no blended colour is read.
    texture->set_filter_mode(FilterMode::Point);
    texture->set_pixel(0, 0, {255, 0, 0, 255});
    texture->set_pixel(1, 0, {0, 255, 0, 255});
    texture->set_pixel(0, 1, {0, 0, 255, 255});
    texture->set_pixel(1, 1, {255, 255, 255, 255});
    Image& image = box("Picture", {20, 20}, {40, 40}, Color::white());
    image.set_sprite(Sprite::of_whole(texture, {0.5f, 0.5f}, 100));

    Raster picture = shot();
    EXPECT_EQ(picture.pixel(25, 25), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(picture.pixel(55, 25), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(picture.pixel(25, 55), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(picture.pixel(55, 55), kWhite);

    // The tint multiplies each channel: the white texel's green becomes 0.5 × 255 = 127.5, rounded
    // to 128, and the other channels keep 255.
    image.set_color({1, 0.5f, 1, 1});
    EXPECT_EQ(shot().pixel(55, 55), (Color32{255, 128, 255, 255})) << "the colour tints the sprite";

    // A sprite twice as wide as high keeps its shape in a square: bands above and below stay empty.
    auto wide = std::make_shared<Texture2D>(2, 1);
    wide->set_pixel(0, 0, {255, 255, 255, 255});
    wide->set_pixel(1, 0, {255, 255, 255, 255});
    image.set_sprite(Sprite::of_whole(wide, {0.5f, 0.5f}, 100));
    image.set_color(Color::white());
    // At 2 to 1 the picture is 40 wide and 20 high, which leaves 20 rows over. They are split
    // evenly, 10 below and 10 above, giving rows 30 to 49, even though the widget's pivot is at
    // its lower-left corner.
    image.set_preserve_aspect(true);
    const Ink fitted = ink(shot());
    EXPECT_EQ(fitted.min_x, 20);
    EXPECT_EQ(fitted.max_x, 59);
    EXPECT_EQ(fitted.min_y, 30);
    EXPECT_EQ(fitted.max_y, 49);
}

TEST_F(ScreenshotTest, TiledImagesRepeatTheSpriteAndRawImagesShowTheirUvRect) {
    // Red and green side by side; at 50 pixels per unit a texel covers two canvas units.
    auto texture = std::make_shared<Texture2D>(2, 1);
    texture->set_filter_mode(FilterMode::Point);
    texture->set_pixel(0, 0, {255, 0, 0, 255});
    texture->set_pixel(1, 0, {0, 255, 0, 255});
    Image& tiled = box("Tiled", {0, 0}, {40, 10}, Color::white());
    // Two texels of two units each repeat every 4 pixels: x modulo 4 is 0 or 1 for red and 2 or 3
    // for green. The 40 unit width holds ten whole repeats, so the last columns, 38 and 39, are
    // green.
    tiled.set_sprite(Sprite::of_whole(texture, {0.5f, 0.5f}, 50));
    tiled.set_type(ImageType::Tiled);
    Raster picture = shot();
    for (int x : {0, 1, 4, 5, 36, 37}) EXPECT_EQ(picture.pixel(x, 5), (Color32{255, 0, 0, 255})) << "x " << x;
    for (int x : {2, 3, 6, 7, 38, 39}) EXPECT_EQ(picture.pixel(x, 5), (Color32{0, 255, 0, 255})) << "x " << x;
    // Switched off so that the ink counted below comes from the raw image alone.
    tiled.set_enabled(false);

    GameObject& go = ui("Raw");
    place(go, {50, 50}, {40, 40});
    RawImage& raw = go.add_component<RawImage>();
    raw.set_color(Color::white());
    EXPECT_EQ(shot().pixel(70, 70), kWhite) << "without a texture, the colour";
    raw.set_texture(texture);
    raw.set_uv_rect({0.5f, 0, 0.5f, 1});  // the right half: green only
    const Ink green = ink(shot());
    // 40 × 40: the chosen half of the texture is stretched over the whole rectangle, not drawn at
    // half its width. The count does not look at colours, so the two pixels near opposite corners
    // check those.
    EXPECT_EQ(green.count, 1600);
    EXPECT_EQ(shot().pixel(52, 52), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(shot().pixel(88, 88), (Color32{0, 255, 0, 255}));
}

TEST_F(ScreenshotTest, AFilledImageShowsThePartItsFillAmountSays) {
    // A square of 100 pixels filled by the image turns a point between 0 and 1 into a pixel by
    // multiplying by 100.
    world.screen().set_size(100, 100);
    Image& image = box("Fill", {0, 0}, {100, 100}, Color::white());
    image.set_type(ImageType::Filled);
    struct Case {
        const char* what;
        FillMethod method;
        // The meaning depends on the method. In the rows below, 0 and 1 are left and right for
        // horizontal, bottom and top for vertical; a full turn uses 0 for bottom, 2 for top and 3
        // for left; a corner sweep uses 0 for lower left and 2 for upper right; a half turn uses 0
        // for the bottom edge and 1 for the left.
        int origin;
        // Varied by radial rows alone; the straight fills all pass true.
        bool clockwise;
        float amount;
        std::vector<Vector2> filled, empty;  // points across the image, 0..1
    };
    // Clockwise from the bottom moves towards the left, as a clock hand does after six, so the
    // first quarter is the lower-left quadrant. Three quarters from the left pass upper left,
    // upper right and lower right, and leave the lower left empty. A clockwise sweep about the
    // lower-left corner starts at the left edge, so its first half lies above the diagonal.
    const std::vector<Case> cases{
        {"horizontal from the left",
         FillMethod::Horizontal,
         0,
         true,
         0.5f,
         {{0.25f, 0.5f}, {0.45f, 0.9f}},
         {{0.55f, 0.5f}}},
        {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.5f, {{0.75f, 0.5f}}, {{0.25f, 0.5f}}},
        {"vertical from the bottom", FillMethod::Vertical, 0, true, 0.3f, {{0.5f, 0.2f}}, {{0.5f, 0.4f}}},
        {"vertical from the top", FillMethod::Vertical, 1, true, 0.3f, {{0.5f, 0.8f}}, {{0.5f, 0.6f}}},
        {"a quarter turn clockwise from the bottom",
         FillMethod::Radial360,
         0,
         true,
         0.25f,
         {{0.25f, 0.25f}},
         {{0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}}},
        {"a quarter turn anticlockwise from the bottom",
         FillMethod::Radial360,
         0,
         false,
         0.25f,
         {{0.75f, 0.25f}},
         {{0.25f, 0.25f}, {0.25f, 0.75f}}},
        {"half a turn clockwise from the top",
         FillMethod::Radial360,
         2,
         true,
         0.5f,
         {{0.75f, 0.75f}, {0.75f, 0.25f}},
         {{0.25f, 0.5f}}},
        {"three quarters clockwise from the left",
         FillMethod::Radial360,
         3,
         true,
         0.75f,
         {{0.25f, 0.75f}, {0.75f, 0.75f}, {0.75f, 0.25f}},
         {{0.25f, 0.25f}}},
        {"half of a corner sweep from the lower left",
         FillMethod::Radial90,
         0,
         true,
         0.5f,
         {{0.2f, 0.8f}},
         {{0.8f, 0.2f}}},
        {"half of a corner sweep from the upper right",
         FillMethod::Radial90,
         2,
         true,
         0.5f,
         {{0.8f, 0.2f}},
         {{0.2f, 0.8f}}},
        {"half of a half turn from the bottom edge",
         FillMethod::Radial180,
         0,
         true,
         0.5f,
         {{0.25f, 0.5f}},
         {{0.75f, 0.5f}}},
        {"half of a half turn from the left edge, anticlockwise",
         FillMethod::Radial180,
         1,
         false,
         0.5f,
         {{0.5f, 0.25f}},
         {{0.5f, 0.75f}}},
        {"full", FillMethod::Radial360, 0, true, 1, {{0.01f, 0.01f}, {0.99f, 0.99f}}, {}},
    };
    for (const Case& c : cases) {
        // One image serves all cases, so each sets all four fill properties; one left out would
        // carry over from the row before.
        image.set_fill_method(c.method);
        image.set_fill_origin(c.origin);
        image.set_fill_clockwise(c.clockwise);
        image.set_fill_amount(c.amount);
        const Raster picture = shot();
        // The points keep clear of the fill's border, where a pixel may be partly covered: half a
        // horizontal fill ends at 0.5 and is tested at 0.45 and 0.55.
        for (Vector2 p : c.filled)
            EXPECT_EQ(picture.pixel(int(p.x * 100), int(p.y * 100)), kWhite) << c.what << " at " << p.x << ", " << p.y;
        for (Vector2 p : c.empty)
            EXPECT_EQ(picture.pixel(int(p.x * 100), int(p.y * 100)), kBlack) << c.what << " at " << p.x << ", " << p.y;
    }
}

TEST_F(ScreenshotTest, AnOutlineGoesAroundAndUnderItsGraphic) {
    Image& image = box("Framed", {80, 30}, {40, 40}, Color::white());
    Outline& outline = image.game_object().add_component<Outline>();
    outline.set_effect_color(kRed);
    // Copies of the graphic shifted by 4 on both axes, in each combination of signs, reach from 76
    // to 123 in x and 26 to 73 in y, around a graphic at 80 to 119 and 30 to 69. So x 77 is inside
    // the outline and x 74 outside it.
    outline.set_effect_distance({4, 4});

    Raster picture = shot();
    EXPECT_EQ(picture.pixel(100, 50), kWhite) << "the graphic is drawn over its outline";
    EXPECT_EQ(picture.pixel(77, 50), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(picture.pixel(122, 72), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(picture.pixel(74, 50), kBlack) << "no further than its distance";

    // With the graphic's alpha the outline fades with it; without, it stays. (Below the lower-left
    // corner only one of the four shifted copies reaches.)
    image.set_alpha(0.5f);
    // At (77, 28) a single copy at half alpha gives 128. At (77, 50) two copies overlap, and
    // blending them would give 0.5 + 0.5 × 0.5 = 0.75, about 191, so that point would not show the
    // plain alpha.
    EXPECT_NEAR(shot().pixel(77, 28).r, 128, 1);
    outline.set_use_graphic_alpha(false);
    EXPECT_EQ(shot().pixel(77, 28).r, 255);

    outline.set_enabled(false);
    EXPECT_EQ(shot().pixel(77, 50), kBlack);
}

TEST_F(ScreenshotTest, TextsAreDrawnInTheirColourAndSize) {
    Text& text = label("Caption", "字", {0, 0}, {200, 100}, 40, {0, 1, 0, 1});
    text.set_alignment(TextAnchor::MiddleCenter);
    const Raster picture = shot();
    const Ink drawn = ink(picture);
    // Stops the test if hardly anything was drawn, since the extents and the loop below need real
    // limits.
    ASSERT_GT(drawn.count, 100);
    EXPECT_NEAR(drawn.max_x - drawn.min_x, 36, 5) << "one ideograph is about as wide as its size";
    EXPECT_NEAR(drawn.centre_x(), 100, 3);
    EXPECT_NEAR(drawn.centre_y(), 50, 4);
    int pure = 0;
    for (int y = drawn.min_y; y <= drawn.max_y; ++y)
        for (int x = drawn.min_x; x <= drawn.max_x; ++x) {
            // Antialiasing may darken the green at the edges, but with green text on black neither
            // red nor blue may appear in any pixel.
            const Color32 p = picture.pixel(x, y);
            EXPECT_EQ(p.r, 0);
            EXPECT_EQ(p.b, 0);
            if (p == Color32{0, 255, 0, 255}) ++pure;
        }
    EXPECT_GT(pure, 20) << "the strokes' insides are the text's colour";

    text.set_font_size(20);
    // Half the font size gives half the width, with a smaller tolerance to match. Glyphs must
    // therefore not be reused from the size drawn before.
    EXPECT_NEAR(ink(shot()).max_x - ink(shot()).min_x, 18, 3);
}

TEST_F(ScreenshotTest, AlignmentPlacesTheTextInItsRectangle) {
    Text& text = label("Caption", "中文", {0, 0}, {200, 100}, 20);
    struct Case {
        TextAnchor alignment;
        // Rows count downwards from the top while pixels count upwards, which is why row 0 is
        // expected near y 100 and row 2 near 0.
        int column, row;  // 0, 1, 2: left / centre / right, upper / middle / lower
    };
    const std::vector<Case> cases{
        {TextAnchor::UpperLeft, 0, 0},  {TextAnchor::UpperCenter, 1, 0},  {TextAnchor::UpperRight, 2, 0},
        {TextAnchor::MiddleLeft, 0, 1}, {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
        {TextAnchor::LowerLeft, 0, 2},  {TextAnchor::LowerCenter, 1, 2},  {TextAnchor::LowerRight, 2, 2},
    };
    for (const Case& c : cases) {
        text.set_alignment(c.alignment);
        const Ink drawn = ink(shot());
        const float width = float(drawn.max_x - drawn.min_x);
        // The expected centre follows from the measured ink, so no glyph width is fixed here: ink
        // 38 wide should be centred at 19 on the left, 100 in the middle and 181 on the right.
        const float expected_x = c.column == 0 ? width / 2 : c.column == 1 ? 100 : 200 - width / 2;
        EXPECT_NEAR(drawn.centre_x(), expected_x, 4) << "alignment " << int(c.alignment);
        const float height = float(drawn.max_y - drawn.min_y);
        const float expected_y = c.row == 0 ? 100 - height / 2 : c.row == 1 ? 50 : height / 2;
        // The tolerance is wider than in x, because the ink of a glyph does not fill the height of
        // its line, and the blank part shifts the centre.
        EXPECT_NEAR(drawn.centre_y(), expected_y, 6) << "alignment " << int(c.alignment);
    }
}

TEST_F(ScreenshotTest, BoldAndItalicAreSynthesized) {
    // Two letters made mainly of upright strokes, so added weight shows in the ink count and a
    // slant shows in the left limit.
    Text& text = label("Caption", "Il", {0, 0}, {200, 100}, 60);
    text.set_alignment(TextAnchor::MiddleCenter);
    const Ink normal = ink(shot());
    text.set_font_style(FontStyle::Bold);
    const Ink bold = ink(shot());
    // At least a quarter more ink, so a difference in antialiasing alone is not enough to pass.
    EXPECT_GT(bold.count, normal.count * 5 / 4) << "bold strokes are heavier";

    // Italic slants: the top of a vertical stroke moves right of its foot.
    text.set_font_style(FontStyle::Italic);
    const Raster slanted = shot();
    // The top five and the bottom five rows of the upright text. Its limits are reused for the
    // slanted picture, as slanting moves ink sideways and leaves the height alone. The leftmost
    // ink in each band is compared.
    const Ink top = ink(slanted, {0, float(normal.max_y - 4), 200, 5});
    const Ink foot = ink(slanted, {0, float(normal.min_y), 200, 5});
    EXPECT_GT(top.min_x, foot.min_x + 4);
    // The same measurement on upright text is the control: its two bands must agree within a
    // pixel, so the shift found above comes from the slant and not from the shape of the letters.
    // The style has to be reset before the shot, hence the function called on the spot.
    const Raster upright = [&] {
        text.set_font_style(FontStyle::Normal);
        return shot();
    }();
    const Ink upright_top = ink(upright, {0, float(normal.max_y - 4), 200, 5});
    const Ink upright_foot = ink(upright, {0, float(normal.min_y), 200, 5});
    EXPECT_NEAR(upright_top.min_x, upright_foot.min_x, 1);
}

TEST_F(ScreenshotTest, TogglesAndSlidersShowTheirState) {
    GameObject& toggle_object = ui("Toggle");
    place(toggle_object, {10, 30}, {40, 40});
    Toggle& toggle = toggle_object.add_component<Toggle>();
    GameObject& slider_object = ui("Slider");
    place(slider_object, {80, 40}, {100, 20});
    Slider& slider = slider_object.add_component<Slider>();
    slider.set_value(0.25f);
    // Without interaction no handle is drawn, so the track and its filled part can be read without
    // anything on top.
    slider.set_interactable(false);

    toggle.set_is_on(true);
    Raster on = shot();
    toggle.set_is_on(false);
    Raster off = shot();
    // The middle of the toggle, which covers x 10 to 49 and y 30 to 69. The two shots differ in
    // the toggle's state alone.
    const Color32 ticked = on.pixel(30, 50), unticked = off.pixel(30, 50);
    EXPECT_NE(ticked, unticked);
    EXPECT_LT(ticked.r, 100) << "a tick is dark";
    EXPECT_GT(unticked.r, 200) << "an empty box is light";
    EXPECT_LT(on.pixel(14, 50).r, 100) << "the box has a frame";

    // The track spans the slider, filled from the left to a quarter.
    const Color32 filled = off.pixel(90, 50), unfilled = off.pixel(150, 50);
    EXPECT_NE(filled, unfilled);
    EXPECT_NE(unfilled, kBlack);
    // The track runs from 80 to 180, so a quarter ends at 80 + 25 = 105. Pixels 103 and 107 lie
    // close on either side and hold the border to within a few pixels.
    EXPECT_EQ(off.pixel(103, 50), filled);
    EXPECT_EQ(off.pixel(107, 50), unfilled);
    // The slider is 20 high from y 40, so the middle half is 45 to 55 and y 42 lies below it.
    EXPECT_EQ(off.pixel(150, 42), kBlack) << "the track is the middle half of the height";

    slider.set_value(0.75f);
    // The filled part now ends at 80 + 75 = 155, so the pixel that was unfilled at a quarter has
    // taken the fill colour.
    EXPECT_EQ(shot().pixel(150, 50), filled);
    // A slider that can be dragged shows its handle at the value.
    slider.set_interactable(true);
    const Raster draggable = shot();
    // The handle is centred on 155, where the fill ends. At y 43, below the track, a light pixel
    // can come from the handle alone.
    EXPECT_GT(draggable.pixel(155, 50).r, 200);
    EXPECT_GT(draggable.pixel(155, 43).r, 200) << "the handle is taller than the track";

    toggle.set_enabled(false);
    slider.set_enabled(false);
    EXPECT_EQ(ink(shot()).count, 0) << "disabled widgets draw nothing of their own";
}

TEST_F(ScreenshotTest, TheSameStateGivesTheSamePngBytes) {
    box("Back", {0, 0}, {200, 100}, {0.2f, 0.3f, 0.4f, 1});
    label("Caption", "健康游戏提醒 Health", {0, 0}, {200, 100}, 16).set_alignment(TextAnchor::MiddleCenter);
    Image& half = box("Bar", {20, 10}, {160, 10}, {1, 0.5f, 0, 0.7f});
    // Partial fill and partial alpha bring fractional edges and blending into the comparison, and
    // the caption mixes Chinese with Latin letters, so rounding and glyph handling have to repeat
    // exactly too.
    half.set_type(ImageType::Filled);
    half.set_fill_amount(0.4f);
    const std::vector<std::uint8_t> first = renderer().render_png(world);
    // Nothing in this scene changes with time, so frames passing must leave the picture and its
    // encoding as they were.
    world.run_frames(3);
    EXPECT_EQ(renderer().render_png(world), first);
    ScreenRenderer second;
    // The shared renderer may hold glyphs from earlier tests, in an order that depends on which
    // tests ran. Equal bytes from an empty cache show that neither matters.
    EXPECT_EQ(second.render_png(world), first) << "a renderer of its own, its glyph cache fresh";
}

TEST_F(ScreenshotTest, TheShotTakesTheWorldsScreenSizeOrTheOnesAsked) {
    box("Box", {0, 0}, {10, 10}, kRed);
    const Raster own = shot();
    EXPECT_EQ(own.width(), 200);
    EXPECT_EQ(own.height(), 100);
    // The options replace the world's screen size for one render. The box stays 10 pixels large at
    // the lower-left corner, so (5, 5) is inside it and (40, 40) is bare background.
    ShotOptions options;
    options.width = 64;
    options.height = 48;
    options.background = {0, 0, 0, 0};
    const Raster asked = renderer().render(world, options);
    EXPECT_EQ(asked.width(), 64);
    EXPECT_EQ(asked.pixel(40, 40), (Color32{0, 0, 0, 0})) << "a transparent background stays transparent";
    EXPECT_EQ(asked.pixel(5, 5), (Color32{255, 0, 0, 255}));
    // One pixel over the limit, with the height still small, so the width alone has to cause the
    // refusal.
    options.width = Raster::max_side + 1;
    EXPECT_THROW(renderer().render(world, options), std::invalid_argument);
}

TEST_F(ScreenshotTest, AReducedShotIsTheWholeScreenLaidOutAndDrawnSmaller) {
    // The scaler lays the canvas out for the screen's size, not the picture's.
    auto& scaler = canvas_object->add_component<CanvasScaler>();
    scaler.set_ui_scale_mode(ScaleMode::ScaleWithScreenSize);
    scaler.set_reference_resolution({400, 200});
    // The scaler's factor is 200 / 400 = 0.5, so the box covers x 100 to 200 and y 50 to 100 on
    // the full screen.
    box("Box", {200, 100}, {200, 100}, kRed);  // the upper right quarter of the screen
    label("Caption", "Health", {0, 0}, {200, 100}, 40).set_alignment(TextAnchor::MiddleCenter);
    const Raster full = shot();

    const Raster reduced = renderer().render(world, ShotOptions::reduced());
    // A quarter of 200 by 100. Later checks use regions of this size, so a wrong size ends the
    // test here.
    ASSERT_EQ(reduced.width(), 50);
    ASSERT_EQ(reduced.height(), 25);
    // The box covers x from 25 and y from 12.5: its lowest row is half covered.
    const Ink box_ink = ink(reduced, {25, 13, 25, 12});
    EXPECT_EQ(box_ink.count, 25 * 12);
    EXPECT_EQ(reduced.pixel(37, 20), (Color32{255, 0, 0, 255}));
    // Half coverage of full red over black is 0.5 × 255 = 127.5, rounded to 128.
    EXPECT_EQ(reduced.pixel(37, 12), (Color32{128, 0, 0, 255})) << "a pixel half under the box";
    EXPECT_EQ(reduced.pixel(24, 20), kBlack);
    // The caption is in the lower left quarter, as on the whole screen, at a quarter of its size.
    const Ink caption = ink(reduced, {0, 0, 25, 12});
    const Ink whole_caption = ink(full, {0, 0, 100, 50});
    ASSERT_GT(caption.count, 0);
    EXPECT_NEAR(caption.centre_x(), whole_caption.centre_x() / 4, 1.5f);
    EXPECT_NEAR(caption.centre_y(), whole_caption.centre_y() / 4, 1.5f);
    EXPECT_NEAR(float(caption.max_x - caption.min_x), float(whole_caption.max_x - whole_caption.min_x) / 4, 2.0f);

    // A given size and a reduction combine: the size stands for the screen that is laid out, and
    // the picture is half of it, 1920 × 0.5 = 960 by 1080 × 0.5 = 540.
    ShotOptions other = ShotOptions::reduced(0.5f);
    other.width = 1920;
    other.height = 1080;
    EXPECT_EQ(renderer().render(world, ShotOptions::reduced()).width(), 50);
    const Raster half = renderer().render(world, other);
    EXPECT_EQ(half.width(), 960);
    EXPECT_EQ(half.height(), 540);
    // Comparisons with NaN are false, so a plain test for a scale of zero or less would let it
    // through; it needs to be refused as well.
    for (const float wrong : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_THROW(renderer().render(world, ShotOptions::reduced(wrong)), std::invalid_argument) << wrong;
    // 200 × 1e9 does not fit a 32-bit int, so the size has to be judged before it is converted to
    // whole pixels.
    EXPECT_THROW(renderer().render(world, ShotOptions::reduced(1e9f)), std::invalid_argument);
}

TEST_F(ScreenshotTest, WritingAShotLeavesTheWholeFileOrNothing) {
    box("Box", {0, 0}, {10, 10}, kRed);
    wf_test::TemporaryFolder folder;
    const std::filesystem::path file = folder.path() / "menu.png";
    renderer().write_png(world, file);
    // Opened as binary, since text mode may change line-end bytes on some platforms and the
    // comparison is byte for byte.
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes, renderer().render_png(world));
    DecodedImage decoded;
    std::string error;
    // Must succeed before a pixel is read, because a failed decode need not leave any pixels to
    // index.
    ASSERT_TRUE(decode_image(bytes, 4096, decoded, error)) << error;
    // PNG stores the top row first, so this also checks that rows are turned over on the way out
    // and back. The red box in the lower-left corner makes the two ends differ.
    EXPECT_EQ(decoded.pixels[0], (Color32{255, 0, 0, 255})) << "the first pixel held is the bottom-left one";

    const std::filesystem::path nowhere = folder.path() / "missing" / "menu.png";
    // Caught by hand rather than with a throw macro, because the message is checked too: it must
    // name the path that could not be written.
    try {
        renderer().write_png(world, nowhere);
        ADD_FAILURE() << "no error for a missing folder";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(nowhere.string()), std::string::npos) << e.what();
    }
    // A failed write must not have created the folder on its way.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing"));
}

// A plain test without the fixture, as no world is needed: the constructor itself has to fail, not
// the first text drawn.
TEST(ScreenRendererFont, AFontFileThatCannotBeReadIsAClearError) {
    try {
        ScreenRenderer renderer("/nonexistent/font.ttc");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/font.ttc"), std::string::npos) << e.what();
    }
    const std::filesystem::path found = FontFace::find_cjk_font();
    EXPECT_TRUE(std::filesystem::is_regular_file(found));
    // The family is fixed because the golden image and the measured glyph sizes depend on the
    // font. On a machine where another font is found, this check points to the cause.
    EXPECT_EQ(FontFace(found).family_name(), "WenQuanYi Micro Hei");
}

TEST_F(ScreenshotTest, ChineseTextsMatchTheirGolden) {
    world.screen().set_size(360, 200);
    // Created with no size at the lower left, then stretched by moving the upper anchor to the
    // opposite corner, so it covers the whole 360 by 200 screen. It comes first, so everything
    // else is drawn over it.
    Image& back = box("Back", {0, 0}, {0, 0}, {0.12f, 0.16f, 0.3f, 1});
    back.game_object().rect_transform()->set_anchor_max({1, 1});

    Text& title = label("Title", "健康游戏提醒", {0, 150}, {360, 44}, 28);
    title.set_font_style(FontStyle::Bold);
    title.set_alignment(TextAnchor::MiddleCenter);
    Outline& outline = title.game_object().add_component<Outline>();
    outline.set_effect_color({0.8f, 0.2f, 0.1f, 1});
    outline.set_effect_distance({2, -2});

    // 24 full-width characters at size 18 need about 432 units and the rectangle has 320, so the
    // golden image also records how a text too long for one line is laid out.
    Text& body =
        label("Body", "请合理安排游戏时间，适度游戏益脑，沉迷游戏伤身。", {20, 70}, {320, 70}, 18, {1, 0.92f, 0.6f, 1});
    body.set_alignment(TextAnchor::UpperLeft);

    // Made before its caption, which has the same rectangle and would otherwise be hidden under
    // the button.
    box("Button", {120, 12}, {120, 44}, {0.95f, 0.6f, 0.1f, 1});
    label("Caption", "开始游戏", {120, 12}, {120, 44}, 20, Color::black()).set_alignment(TextAnchor::MiddleCenter);
    // The markup asks for italics on Latin and Chinese letters together, so the tags have to be
    // read as style and not drawn.
    label("Mixed", "<i>Italic 斜体</i>", {250, 12}, {100, 44}, 14, {0.7f, 0.9f, 1, 1})
        .set_alignment(TextAnchor::MiddleRight);

    wf_test::expect_matches_golden(shot(), "chinese_texts");
}

}  // namespace
}  // namespace engine::ui_test
