// Scene files: what the reader refuses (every error with its file, line and column, a guess for a
// mistyped name) and what the builder makes of what it takes (the order objects and components
// come in, values after the editor set-ups, references to objects made later, repeats, extends,
// looks, listener bindings, the folders a scene comes from).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/json_fields.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_input.h"
#include "game/shared/scene_data/scene_builder.h"
#include "game/shared/scene_data/scene_classes.h"
#include "game/shared/scene_data/scene_document.h"
#include "scene_objects.h"
#include "test_world.h"

namespace {

namespace fs = std::filesystem;
using shared::scene_data::SceneLibrary;

// A behaviour with a set-up that makes a child and a canvas, fields of each kind and operations.
class Gadget final : public engine::Behaviour {
public:
    // The default of 0 matters: the last test of this suite checks that a null content value
    // leaves it at 0.
    int count = 0;
    std::string label;
    // A scene file gives this as a path such as "/Later", which may name an object further down
    // the file.
    engine::Ref<engine::GameObject> target;
    std::vector<engine::Ref<engine::GameObject>> parts;
    // Plain values rather than references; one test fills them from a content path with a
    // wildcard, "cars[*].price".
    std::vector<int> numbers;
    // What the set-up found when it ran.
    int children_at_setup = -1;
    // Static, so every Gadget of every test in the process writes to the same list. A test that
    // compares it has to clear it first, and again before it checks a second round of calls.
    static inline std::vector<std::string> calls;

    // Stands in for a component whose set-up changes its own object. It counts the children, makes
    // sure there is a canvas, gives it order 7 and adds a child "Made". Values from the file have
    // to land after this, or the 7 would overwrite the order the file asks for.
    void editor_setup() override {
        // Counted before "Made" is created below. Taken after it, the count would include the
        // set-up's own child and no longer tell whether the file's children were there first.
        children_at_setup = transform().child_count();
        engine::Canvas* canvas = game_object().get_component<engine::Canvas>();
        // An existing canvas is reused, so an object ends up with one canvas whether or not it had
        // one before the set-up.
        if (!canvas) canvas = &game_object().add_component<engine::Canvas>();
        canvas->set_sorting_order(7);
        world().create_ui_object("Made", &transform());
    }
    // The three operations take no argument, a number and an object, so that bindings can be tried
    // with each. Every one leaves a line in the shared list, which shows both the order of the
    // calls and the arguments that arrived.
    void Press() { calls.push_back("Press"); }
    void Add(int n) { calls.push_back("Add " + std::to_string(n)); }
    void Show(engine::GameObject& go) { calls.push_back("Show " + go.name()); }

    const engine::MethodTable& methods() const override {
        // A function-local static: the table is built on the first call and shared by all Gadgets.
        // An operation has to be listed here by name before a listener binding can find it.
        static const auto table = engine::MethodTable::of<Gadget>({
            {"Press", &Gadget::Press},
            {"Add", &Gadget::Add},
            {"Show", &Gadget::Show},
        });
        return table;
    }
};

// Runs in the fixture's constructor, and GoogleTest constructs the fixture anew for each test, so
// within one process the same classes are registered repeatedly and that has to be harmless.
void register_test_classes() {
    auto& classes = shared::scene_data::scene_classes();
    shared::scene_data::register_engine_classes(classes);
    // The strings are the names scene files use and the ones a guess for a mistyped field is drawn
    // from, so "cuont" leads to "count". children_at_setup is left out because only the set-up
    // writes it.
    classes.add<Gadget>("Gadget")
        .makes_objects()
        .field("count", &Gadget::count)
        .field("label", &Gadget::label)
        .field("target", &Gadget::target)
        .field("parts", &Gadget::parts)
        .field("numbers", &Gadget::numbers);
}

class SceneFiles : public ::testing::Test {
protected:
    SceneFiles() { register_test_classes(); }

    // Creates the folders on the way and replaces a file that is already there, which the tests
    // that write S.json several times count on. The stream is a temporary, so the text is flushed
    // and the file closed before the function returns and a reader opens it.
    void write(const fs::path& relative, const std::string& text) {
        const fs::path file = folder.path() / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // A style.json with a palette and two looks.
    void write_style() {
        // The palette has one colour in each notation, hex and a list of four channels. "accented"
        // sets an image colour and a caption size, "wide" only a rect, so an object can wear both
        // without the two looks touching the same value.
        write("scenes/style.json", R"({
  "palette": {"accent": "#ff8000", "ink": [0, 0, 0, 1]},
  "looks": {
    "accented": {"components": [{"type": "Image", "color": "accent"}], "caption": {"components": [{"type": "Text", "font_size": 30}]}},
    "wide": {"rect": {"size": [500, 50]}}
  }
})");
    }
    // Reads the one folder "scenes", where style.json lies beside the scenes. The test of several
    // folders calls SceneLibrary::read itself.
    std::shared_ptr<const SceneLibrary> read(const nlohmann::json& content = nlohmann::json::object()) {
        return SceneLibrary::read({folder.path() / "scenes"}, content);
    }
    // The reader's error text, or "" when it took the files.
    std::string errors(const nlohmann::json& content = nlohmann::json::object()) {
        // Only DataFileError becomes text. Any other exception leaves the function and fails the
        // test, so it can't pass for an ordinary refusal.
        try {
            read(content);
        } catch (const engine::DataFileError& e) {
            return e.what();
        }
        return "";
    }
    // Builds the scene "S" of the library into a launch.
    // A launch has one world at a time: a second build ends the first's.
    void build(const std::shared_ptr<const SceneLibrary>& library, const std::string& flavor = "channel") {
        m_world.reset();
        m_world.emplace();
        // The lambda holds its own shared_ptr to the library and its own copy of the flavour, so
        // both last as long as the world may call it, even when the caller passed a temporary as
        // in build(read()).
        m_world->launch({{"S", [library, flavor](engine::World& w, engine::Scene& s) {
                              shared::scene_data::build_scene(w, s, library, "S", {flavor});
                          }}});
    }
    // Needs a build() before it: until then the optional is empty and there is no world to refer
    // to. object() goes through here and has the same condition.
    wf_test::TestWorld& tw() { return *m_world; }
    engine::GameObject& object(const std::string& name) { return wf_test::object_named(tw().world(), name); }

    // Declared before m_world, so it is destroyed after it: the world is gone before its folder
    // is.
    wf_test::TemporaryFolder folder;

private:
    // Optional because the error tests never launch a world, while the flavour test launches two,
    // one after the other.
    std::optional<wf_test::TestWorld> m_world;
};

// The columns count from 1 and point at the key, also when its value is at fault. In the second
// case `  "objects": ` fills columns 1 to 13, the list opens at 14, "components" starts at 29 and
// "type" at 45, so the unknown class "Imag" is reported at 3:45.
TEST_F(SceneFiles, EachMistakeIsNamedAtItsLineAndColumnWithAGuess) {
    struct Case {
        const char* name;
        const char* objects;   // the scene's "objects"
        const char* expected;  // in the error text
    };
    const std::vector<Case> cases = {
        {"an object key", R"([{"name": "A", "compnents": []}])",
         "S.json:3:29: \"compnents\" is not a key of an object; did you mean \"components\"?"},
        {"a class", R"([{"name": "A", "components": [{"type": "Imag"}]}])",
         "S.json:3:45: \"Imag\" is no class a scene may put on an object; did you mean \"Image\"?"},
        {"a field", R"([{"name": "A", "components": [{"type": "Gadget", "cuont": 2}]}])",
         "\"cuont\" is no field of Gadget; did you mean \"count\"?"},
        {"a value of the wrong kind", R"([{"name": "A", "components": [{"type": "Gadget", "count": "two"}]}])",
         "\"count\": is a string, not a whole number"},
        {"a path", R"([{"name": "Box"}, {"name": "A", "components": [{"type": "Gadget", "target": "/Bx"}]}])",
         "\"target\": \"/Bx\" names no object here; did you mean \"Box\"?"},
        {"a method", R"([{"name": "A", "components": [{"type": "Gadget"}, {"type": "Button",
            "on_click": [{"target": ".", "method": "Pres"}]}]}])",
         "no operation \"Pres\" of 0 arguments on the target; did you mean \"Press\"?"},
        {"the arguments of a method", R"([{"name": "A", "components": [{"type": "Gadget"}, {"type": "Button",
            "on_click": [{"target": ".", "method": "Add"}]}]}])",
         "no operation \"Add\" of 0 arguments"},
        {"an extend of nothing", R"([{"name": "A"}, {"extend": "/A/Missing"}])", "\"/A/Missing\" names no object here"},
        {"a colour", R"([{"name": "A", "components": [{"type": "Image", "color": "acent"}]}])",
         "\"acent\" is no colour of the palette; did you mean \"accent\"?"},
        {"a look", R"([{"name": "A", "style": "acented"}])",
         "\"acented\" is no look of style.json; did you mean \"accented\"?"},
        {"a content list", R"([{"repeat": {"content": "levls"}, "object": {"name": "L{number}"}}])",
         "\"levls\" is no list of the content; did you mean \"levels\"?"},
    };
    // The colour and look cases need the palette and the looks, both for the refusal itself and
    // for the guess.
    write_style();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("scenes/S.json", std::string("{\n  \"scene\": \"S\",\n  \"objects\": ") + c.objects + "\n}\n");
        // The list "levels" is there for the last case, which misspells it; the other cases don't
        // use the content.
        const std::string text = errors({{"levels", nlohmann::json::array({1, 2})}});
        EXPECT_NE(text.find(c.expected), std::string::npos) << text;
        // Most expected texts hold only the message, so this checks separately that the error also
        // names the file.
        EXPECT_NE(text.find("S.json:"), std::string::npos) << text;
    }
}

TEST_F(SceneFiles, EveryErrorOfEveryFileIsListedAndASyntaxErrorIsLocated) {
    write_style();
    write("scenes/A.json", R"({"scene": "A", "objects": [{"name": "X", "ui": 1}, {"nam": "Y"}]})");
    write("scenes/B.json", "{\"scene\": \"B\",\n \"objects\": [,]}");
    // A single read has to report both mistakes of A.json and the one of B.json. A reader that
    // stopped at the first error would fail one of the checks below.
    const std::string text = errors();
    EXPECT_NE(text.find("A.json:1:42: \"ui\" is not true or false"), std::string::npos) << text;
    EXPECT_NE(text.find("A.json:1:53: \"nam\" is not a key of an object; did you mean \"name\"?"), std::string::npos)
        << text;
    // The stray comma is the 14th character of the second line, right after the opening bracket.
    // Only the position is checked, not the wording that follows it.
    EXPECT_NE(text.find("B.json:2:14:"), std::string::npos) << text;
}

TEST_F(SceneFiles, ObjectsComeInFileOrderChildrenBeforeTheComponentsAndValuesAfterTheSetUps) {
    write_style();
    write("scenes/S.json", R"({
  "scene": "S",
  "objects": [
    {"name": "Panel", "ui": true, "children": [{"name": "Kid"}],
     "components": [{"type": "Gadget", "count": 3, "target": "/Later", "parts": "/Panel/*"},
                    {"type": "Canvas", "sorting_order": 40}]},
    {"extend": "/Panel/Made", "name": "Renamed"},
    {"name": "Later"},
    {"name": "Late", "parent": "/Panel", "sibling": "first"}
  ]
})");
    // The file is arranged to fail under a simple top-to-bottom build: Panel refers to "/Later"
    // before that object exists, the third entry extends a child that only the set-up makes, and
    // "Late" joins Panel from the end of the list.
    build(read());
    engine::GameObject& panel = object("Panel");
    auto* gadget = panel.get_component<Gadget>();
    ASSERT_NE(gadget, nullptr);
    // The one child is Kid. "Made" did not exist yet when the set-up counted, and Late is placed
    // under the panel only at its own entry.
    EXPECT_EQ(gadget->children_at_setup, 1) << "the set-up finds the file's children";
    EXPECT_EQ(gadget->count, 3);
    // The canvas the set-up added is the file's canvas, with the designer's order.
    EXPECT_EQ(panel.get_components<engine::Canvas>().size(), 1u);
    // The set-up wrote 7 and the file says 40, so 40 shows that the file's values come after the
    // set-up.
    EXPECT_EQ(panel.get_component<engine::Canvas>()->sorting_order(), 40);
    EXPECT_EQ(gadget->target.get(), &object("Later"));
    // The children in the order of the tree: the file's, the set-up's, the late one moved first.
    std::vector<std::string> names;
    // Read after the whole build, so the child created as "Made" already carries the name its
    // extend entry gave it.
    for (engine::Transform* child : panel.transform().children()) names.push_back(child->game_object().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Late", "Kid", "Renamed"}));
    // Creation order: Panel, Kid, Made (by the set-up), Later, Late.
    std::vector<std::string> made;
    // Inactive objects are asked for as well, so that the list holds everything the build made and
    // not just what is active.
    for (engine::GameObject* go : tw()->all_objects(engine::IncludeInactive::Yes)) made.push_back(go->name());
    EXPECT_EQ(made, (std::vector<std::string>{"Panel", "Kid", "Renamed", "Later", "Late"}));
    // The three are Late, Kid and Renamed. Late stands after the panel in the file, so the pattern
    // can't have been resolved while the panel was being built.
    EXPECT_EQ(gadget->parts.size(), 3u) << "the wildcard takes every child the whole scene gives the panel";
}

TEST_F(SceneFiles, RepeatsTakeTheContentsItemsAndTheirOwnSideBySide) {
    write_style();
    write("scenes/S.json", R"({
  "scene": "S",
  "objects": [
    {"repeat": {"content": "cars", "items": [{"x": 10}, {"x": 20}]},
     "object": {"name": "Car{number}", "ui": true, "active": "{first}", "rect": {"position": ["{x}", 0]},
                "components": [{"type": "Text", "text": "{name} #{number}"}, {"type": "Gadget", "count": "{price}"}]}},
    {"name": "Shop", "components": [{"type": "Gadget", "parts": "/Car*", "numbers": {"content": "cars[*].price"}}]}
  ]
})");
    const nlohmann::json content = {
        {"cars", nlohmann::json::array({{{"name", "Red"}, {"price", 5}}, {{"name", "Blue"}, {"price", 7}}})}};
    // Each round sees one item of both lists merged. For the second car that is number 2, name
    // "Blue" and price 7 from the content, and x 20 from the file's own items, which gives the
    // text "Blue #2", count 7 and position 20.
    build(read(content));
    // "{first}" is written as a string but arrives as true or false: true for the first round,
    // false for the second.
    EXPECT_TRUE(object("Car1").active_self());
    EXPECT_FALSE(object("Car2").active_self());
    EXPECT_EQ(object("Car2").get_component<engine::Text>()->text(), "Blue #2");
    EXPECT_EQ(object("Car2").get_component<Gadget>()->count, 7);
    EXPECT_EQ(object("Car2").rect_transform()->anchored_position().x, 20);
    Gadget& shop = *object("Shop").get_component<Gadget>();
    // The pattern "/Car*" matches objects at the top level by the start of their name, here Car1
    // and Car2.
    EXPECT_EQ(shop.parts.size(), 2u);
    // The wildcard in "cars[*].price" gathers one value per item, in the order of the content
    // list.
    EXPECT_EQ(shop.numbers, (std::vector<int>{5, 7}));

    // Two lists of different lengths cannot go side by side.
    write("scenes/S.json", R"({"scene": "S", "objects": [
      {"repeat": {"content": "cars", "items": [{"x": 10}]}, "object": {"name": "C"}}]})");
    // The file has one item of its own and the content two cars. This is refused when the files
    // are read, before any world is built.
    EXPECT_NE(errors(content).find("has 1 items, and the content list 2"), std::string::npos);
}

TEST_F(SceneFiles, ALooksValuesComeFirstAndTheObjectsOwnAfter) {
    write_style();
    write("scenes/S.json", R"({
  "scene": "S",
  "objects": [
    {"name": "Button", "ui": true, "style": ["accented", "wide"], "rect": {"size": [80, 40]},
     "children": [{"name": "Caption", "components": [{"type": "Text", "text": "Go", "font_size": 12}]}],
     "components": [{"type": "Image"}]},
    {"name": "Other", "ui": true, "style": "accented", "caption": {"components": [{"type": "Text", "font_size": 44}]},
     "children": [{"name": "Caption2", "components": [{"type": "Text"}]}],
     "components": [{"type": "Image", "color": "ink"}]}
  ]
})");
    build(read());
    engine::GameObject& button = object("Button");
    // "wide" asks for a width of 500 and the object for 80.
    EXPECT_EQ(button.rect_transform()->size_delta().x, 80) << "the object's own rect wins over its look's";
    // The object's own Image names no colour, so the look's "accent" stays: #ff8000 is 255, 128
    // and 0 out of 255, with full alpha.
    EXPECT_EQ(button.get_component<engine::Image>()->color(), (engine::Color{1, 128.0f / 255.0f, 0, 1}));
    // The look's caption comes after the caption's own values; the object's "caption" after that.
    EXPECT_EQ(object("Caption").get_component<engine::Text>()->font_size(), 30);
    // Three values meet here: none on the caption itself, 30 from the look, then 44 from the
    // object's own "caption" entry, which comes last and wins.
    EXPECT_EQ(object("Caption2").get_component<engine::Text>()->font_size(), 44);
    // The look sets "accent" first and the object's own "ink" replaces it.
    EXPECT_EQ(object("Other").get_component<engine::Image>()->color(), engine::Color::black());
}

TEST_F(SceneFiles, ButtonsCallWhatTheirBindingsNameAndNothingOnceTheTargetIsGone) {
    write_style();
    write("scenes/S.json", R"({
  "scene": "S",
  "objects": [
    {"name": "Handler", "ui": true, "components": [{"type": "Gadget"}]},
    {"name": "Hide", "ui": true},
    {"name": "Knob", "ui": true, "components": [{"type": "Image"}, {"type": "Button", "target_graphic": ".",
      "on_click": [{"target": "/Handler", "method": "Press"}, {"target": "/Handler", "method": "Add", "args": [4]},
                   {"target": "/Handler", "method": "Show", "args": [{"object": "/Hide"}]},
                   {"target": "/Hide", "method": "SetActive", "args": [false]}]}]}
  ]
})");
    // The list is static and may still hold calls from a test that ran earlier in the same
    // process.
    Gadget::calls.clear();
    build(read());
    tw().frames(1);
    engine::Button& knob = *object("Knob").get_component<engine::Button>();
    knob.onClick.invoke();
    // The bindings run in the order of the file. The fourth, SetActive on Hide, leaves no line in
    // the list and is checked through the object's flag instead.
    EXPECT_EQ(Gadget::calls, (std::vector<std::string>{"Press", "Add 4", "Show Hide"}));
    EXPECT_FALSE(object("Hide").active_self());
    // Only Handler is destroyed. Knob lives on, so the reference taken above can still be used for
    // the second click.
    tw()->destroy(object("Handler"));
    tw().frames(1);
    Gadget::calls.clear();
    knob.onClick.invoke();
    // Three of the four bindings pointed at Handler. Invoking them must neither reach the
    // destroyed Gadget nor fail.
    EXPECT_TRUE(Gadget::calls.empty());
}

TEST_F(SceneFiles, AFlavoursObjectsAreLeftOutOfTheOtherFlavour) {
    write_style();
    write("scenes/S.json",
          R"({"scene": "S", "objects": [{"name": "Always"}, {"name": "StoreOnly", "only_in": "store"}]})");
    // One library serves both builds, so an object's "only_in" is applied while building and not
    // while reading.
    const auto library = read();
    build(library, "channel");
    EXPECT_EQ(wf_test::find_named(tw().world(), "StoreOnly"), nullptr);
    EXPECT_NE(wf_test::find_named(tw().world(), "Always"), nullptr);
    build(library, "store");
    EXPECT_NE(wf_test::find_named(tw().world(), "StoreOnly"), nullptr);
}

TEST_F(SceneFiles, AFolderTakesTheScenesItHasAndAddsToTheOthersThatExtend) {
    write_style();
    write("build/S.json", R"({"scene": "S", "objects": [{"name": "Base"}]})");
    write("build/T.json", R"({"scene": "T", "objects": [{"name": "BuildsT"}]})");
    write("mine/S.json", R"({"scene": "S", "extends": true, "objects": [{"name": "Mine", "parent": "/Base"}]})");
    write("mine/T.json", R"({"scene": "T", "objects": [{"name": "MyT"}]})");
    const auto library =
        SceneLibrary::read({folder.path() / "mine", folder.path() / "build", folder.path() / "scenes"}, {});
    // The folders go from strongest to weakest. S exists in "mine" and in "build", and the copy in
    // "mine" has "extends", so the two are combined. The parent "/Base" can be found only if the
    // build's objects are in the scene too.
    build(library);
    EXPECT_EQ(object("Mine").transform().parent(), &object("Base").transform());
    const shared::scene_data::SceneDocument* t = library->scene("T");
    ASSERT_NE(t, nullptr);
    // The T of "mine" has no "extends", so the T of "build" contributes nothing: one object, not
    // two.
    ASSERT_EQ(t->objects.size(), 1u);
    EXPECT_EQ(t->objects[0].name, "MyT") << "a scene of the first folder replaces the build's";
}

TEST_F(SceneFiles, AValueTheContentLeavesOutKeepsTheFieldsDefault) {
    write_style();
    write("scenes/S.json", R"({"scene": "S", "objects": [{"name": "A", "components": [
      {"type": "Gadget", "count": {"content": "tuning.count"}, "label": {"content": "tuning.label"}}]}]})");
    // A null in the content counts as present but leaves the field alone, so count stays 0, while
    // label, which has a value, is set.
    build(read({{"tuning", {{"count", nullptr}, {"label", "set"}}}}));
    EXPECT_EQ(object("A").get_component<Gadget>()->count, 0);
    EXPECT_EQ(object("A").get_component<Gadget>()->label, "set");
    // Here "tuning" is there but has no "count" at all. Unlike null, a missing path is an error,
    // so a misspelt one can't pass as a default.
    EXPECT_NE(errors({{"tuning", nlohmann::json::object()}}).find("\"tuning.count\" is no value of the content"),
              std::string::npos);
}

}  // namespace
