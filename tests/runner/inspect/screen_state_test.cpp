// What the inspector reads of a launch between steps: the names a script gives each object, the
// line a click on the screen's picture stands for, and the object tree with the lines that
// operate each widget and the expectations that hold for it. A small interface of buttons, a
// toggle and a slider on a 200 × 100 screen, drawn at that size; and a phone's screen, drawn
// smaller.

#include "runner/inspect/screen_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/launch/launch_services.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/screenshot.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace {

using runner::inspector::ClickLine;
using runner::inspector::PictureSize;

class ScreenState : public ::testing::Test {
public:
    ScreenState() {
        engine::install_launch_services(world);
        world.screen().set_size(200, 100);
        canvas = &world.create_ui_object("Canvas");
        canvas->add_component<engine::Canvas>();
        // A backdrop over the top half that takes no press, then the widgets along the bottom.
        image("Backdrop", nullptr, {0, 60}, {200, 40});
        engine::GameObject& panel = ui("Panel", nullptr, {0, 0}, {200, 60});
        engine::GameObject& other = ui("Other", nullptr, {0, 0}, {0, 0});
        play = &button("Play", &panel, {10, 10}, {40, 20});
        engine::GameObject& label = ui("Text", play, {0, 0}, {40, 20});
        label.add_component<engine::Text>().set_text("开始");
        button("Play", &other, {0, 0}, {1, 1});
        engine::GameObject& music = image("Music", &panel, {60, 10}, {30, 20});
        music.add_component<engine::Toggle>().set_is_on(true);
        engine::GameObject& volume = image("Volume", &panel, {100, 10}, {80, 20});
        volume.add_component<engine::Slider>().set_value(0.25f);
        button("Locked", &panel, {10, 35}, {20, 20}).get_component<engine::Button>()->set_interactable(false);
        button("Twin", &panel, {40, 35}, {20, 20});
        button("Twin", &panel, {70, 35}, {20, 20});
        button("Zelk_BGM Manager", &panel, {100, 35}, {20, 20});
        hidden = &button("Hidden", &panel, {130, 35}, {20, 20});
        hidden->set_active(false);
    }

    engine::GameObject& ui(const std::string& name, engine::GameObject* parent, engine::Vector2 at,
                           engine::Vector2 size) {
        engine::GameObject& go = world.create_ui_object(name, &(parent ? *parent : *canvas).transform());
        engine::RectTransform& rect = *go.rect_transform();
        rect.set_anchor_min({0, 0});
        rect.set_anchor_max({0, 0});
        rect.set_pivot({0, 0});
        rect.set_anchored_position(at);
        rect.set_size(size.x, size.y);
        return go;
    }
    engine::GameObject& image(const std::string& name, engine::GameObject* parent, engine::Vector2 at,
                              engine::Vector2 size) {
        engine::GameObject& go = ui(name, parent, at, size);
        go.add_component<engine::Image>();
        return go;
    }
    engine::GameObject& button(const std::string& name, engine::GameObject* parent, engine::Vector2 at,
                               engine::Vector2 size) {
        engine::GameObject& go = image(name, parent, at, size);
        go.add_component<engine::Button>();
        return go;
    }

    // The node of the tree whose object has this name and path.
    static const nlohmann::json* node(const nlohmann::json& nodes, const std::string& path,
                                      const std::string& at = "") {
        for (const nlohmann::json& n : nodes) {
            const std::string here =
                at.empty() ? n["name"].get<std::string>() : at + "/" + n["name"].get<std::string>();
            if (here == path) return &n;
            if (const nlohmann::json* found = node(n["children"], path, here)) return found;
        }
        return nullptr;
    }

    ClickLine click(double x, double y) { return runner::inspector::click_line(world, x, y); }

    engine::World world{engine::WorldConfig{}};
    engine::GameObject* canvas = nullptr;
    engine::GameObject* play = nullptr;
    engine::GameObject* hidden = nullptr;
};

TEST_F(ScreenState, ThePictureIsTheScreenFittedInto960Pixels) {
    const std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> sizes = {
        {{1920, 1080}, {960, 540}}, {{1080, 1920}, {540, 960}}, {{800, 450}, {800, 450}}, {{3000, 1000}, {960, 320}}};
    for (const auto& [screen, picture] : sizes) {
        const PictureSize p = runner::inspector::picture_size(screen.first, screen.second);
        EXPECT_EQ(std::make_pair(p.width, p.height), picture) << screen.first << "x" << screen.second;
    }
}

TEST_F(ScreenState, EachObjectIsNamedByTheShortestNameOrPathThatTellsItApart) {
    const runner::inspector::ObjectNames names(world);
    const auto name_of = [&](const std::string& path) {
        for (engine::GameObject* go : world.all_objects(engine::IncludeInactive::Yes)) {
            std::string p = go->name();
            for (const engine::Transform* t = go->transform().parent(); t; t = t->parent()) p = t->name() + "/" + p;
            if (p == path) return names.of(*go);
        }
        ADD_FAILURE() << "no object " << path;
        return std::string("?");
    };
    EXPECT_EQ(name_of("Canvas/Panel/Music"), "Music");
    EXPECT_EQ(name_of("Canvas/Panel/Play"), "Panel/Play");
    EXPECT_EQ(name_of("Canvas/Other/Play"), "Other/Play");
    EXPECT_EQ(name_of("Canvas/Panel/Play/Text"), "Text");
    EXPECT_EQ(name_of("Canvas/Panel/Twin"), "");  // two siblings of one name: no path tells them apart
    EXPECT_EQ(name_of("Canvas/Panel/Zelk_BGM Manager"), "\"Zelk_BGM Manager\"");
    EXPECT_EQ(name_of("Canvas/Panel/Hidden"), "Hidden");  // inactive objects have names too
}

TEST_F(ScreenState, AClickStandsForTheLineAFingerThereMakes) {
    struct Case {
        double x, y;  // from the picture's top-left corner
        std::string line;
        std::string note;
    };
    const std::vector<Case> cases = {
        {20, 80, "press Panel/Play", ""},  // on the button's label: the button takes the press
        {45, 75, "press Panel/Play", ""},
        {70, 80, "toggle Music off", ""},   // the toggle is on
        {100, 80, "slide Volume 0", ""},    // the slider's left edge
        {140, 80, "slide Volume 0.5", ""},  // its middle
        {179.5, 80, "slide Volume 0.994", ""},
        {110, 55, "press \"Zelk_BGM Manager\"", ""},
        {100, 20, "", "Canvas/Backdrop catches the finger there, and nothing on it or above it takes a press"},
        {20, 55, "", "Canvas/Panel/Locked is not interactable: a press there reaches nothing"},
        {50, 55, "", "no name or path tells Canvas/Panel/Twin apart from another object, so no line can press it"},
        {140, 55, "", "nothing on the screen there catches a finger"},  // the inactive button is not there
        {250, 50, "", "nothing on the screen there catches a finger"},
    };
    for (const Case& c : cases) {
        const ClickLine got = click(c.x, c.y);
        EXPECT_EQ(got.line, c.line) << c.x << ", " << c.y << ": " << got.note;
        EXPECT_EQ(got.note, c.note) << c.x << ", " << c.y;
    }
    hidden->set_active(true);
    EXPECT_EQ(click(140, 55).line, "press Hidden");
}

TEST_F(ScreenState, TheTreeHoldsEachWidgetWithItsPlaceAndTheLinesThatOperateAndExpectIt) {
    const nlohmann::json tree = runner::inspector::object_tree(world);
    ASSERT_FALSE(tree.empty());
    nlohmann::json objects = nlohmann::json::array();
    for (const nlohmann::json& scene : tree)
        for (const nlohmann::json& o : scene["objects"]) objects.push_back(o);

    const nlohmann::json* play_node = node(objects, "Canvas/Panel/Play");
    ASSERT_TRUE(play_node);
    EXPECT_EQ((*play_node)["ref"], "Panel/Play");
    EXPECT_EQ((*play_node)["rect"], nlohmann::json::array({10.0, 70.0, 40.0, 20.0}));  // from the top-left
    EXPECT_EQ((*play_node)["button"]["interactable"], true);
    EXPECT_EQ((*play_node)["act"], nlohmann::json::array({{{"label", "press"}, {"line", "press Panel/Play"}}}));
    std::vector<std::string> expects;
    for (const auto& e : (*play_node)["expect"]) expects.push_back(e["line"]);
    EXPECT_EQ(expects, (std::vector<std::string>{"expect active Panel/Play", "expect button Panel/Play interactable"}));

    const nlohmann::json* label = node(objects, "Canvas/Panel/Play/Text");
    ASSERT_TRUE(label);
    EXPECT_EQ((*label)["text"], "开始");
    EXPECT_EQ((*label)["expect"][1]["line"], "expect text Text == \"开始\"");

    const nlohmann::json* music = node(objects, "Canvas/Panel/Music");
    ASSERT_TRUE(music);
    EXPECT_EQ((*music)["toggle"]["on"], true);
    EXPECT_EQ((*music)["act"].size(), 2u);
    EXPECT_EQ((*music)["expect"][1]["line"], "expect toggle Music on");

    const nlohmann::json* volume = node(objects, "Canvas/Panel/Volume");
    ASSERT_TRUE(volume);
    EXPECT_EQ((*volume)["slider"]["line"], "slide Volume");
    EXPECT_EQ((*volume)["expect"][1]["line"], "expect slider Volume value == 0.25");

    const nlohmann::json* locked = node(objects, "Canvas/Panel/Locked");
    ASSERT_TRUE(locked);
    EXPECT_EQ((*locked)["expect"][1]["line"], "expect button Locked not interactable");

    const nlohmann::json* twin = node(objects, "Canvas/Panel/Twin");
    ASSERT_TRUE(twin);
    EXPECT_TRUE((*twin)["ref"].is_null());
    EXPECT_TRUE((*twin)["act"].empty());
    EXPECT_TRUE((*twin)["expect"].empty());

    const nlohmann::json* hidden_node = node(objects, "Canvas/Panel/Hidden");
    ASSERT_TRUE(hidden_node);
    EXPECT_EQ((*hidden_node)["active"], false);
    EXPECT_FALSE(hidden_node->contains("rect"));  // an inactive object has no place on the screen
    EXPECT_EQ((*hidden_node)["expect"][0]["line"], "expect inactive Hidden");
}

// The phone's 1920 × 1080 screen is laid out at its size and drawn at 960 × 540: a widget of a
// canvas without a scaler keeps its pixels on the phone, and the picture, the tree's rectangle and
// a click all put it where the phone has it, at half its size.
TEST_F(ScreenState, APhonesScreenIsLaidOutWholeAndDrawnSmaller) {
    world.screen().set_size(1920, 1080);
    canvas->set_active(false);
    canvas = &world.create_ui_object("PhoneCanvas");
    canvas->add_component<engine::Canvas>();
    button("Centre", nullptr, {910, 490}, {100, 100});  // x 910..1010, y 490..590 on the phone

    const PictureSize picture = runner::inspector::picture_size(world);
    EXPECT_EQ(std::make_pair(picture.width, picture.height), std::make_pair(960, 540));
    engine::ScreenRenderer renderer;
    const engine::Raster shot = renderer.render(world, runner::inspector::picture_shot(world));
    ASSERT_EQ(std::make_pair(shot.width(), shot.height()), std::make_pair(960, 540));
    EXPECT_EQ(shot.pixel(480, 270), (engine::Color32{255, 255, 255, 255}));  // the button's middle
    EXPECT_EQ(shot.pixel(520, 270), (engine::Color32{0, 0, 0, 255}));        // past its right edge

    const nlohmann::json tree = runner::inspector::object_tree(world);
    const nlohmann::json* centre = nullptr;
    for (const nlohmann::json& scene : tree)
        if (!centre) centre = node(scene["objects"], "PhoneCanvas/Centre");
    ASSERT_TRUE(centre);
    EXPECT_EQ((*centre)["rect"], nlohmann::json::array({455.0, 245.0, 50.0, 50.0}));

    EXPECT_EQ(click(480, 270).line, "press Centre");
    EXPECT_EQ(click(456, 294).line, "press Centre");  // just inside its bottom-left corner
    EXPECT_EQ(click(520, 270).note, "nothing on the screen there catches a finger");
}

}  // namespace
