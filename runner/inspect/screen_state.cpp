/*
 * Turns the running world into the JSON the inspector's page shows, and a click on the picture
 * back into a script line. One scale ties the two together: picture_size picks it, picture_shot
 * asks for a shot at it, and PictureMap uses the same sizes to place rectangles and convert
 * clicks, so they must change together. object_tree and click_line each build an ObjectNames for
 * the world as it stands, since names depend on which other objects exist. An object that no path
 * tells apart still shows in the tree, but gets no script lines.
 */
#include "runner/inspect/screen_state.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/scene.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/describe_widgets.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/screen_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_input.h"
#include "runner/inspect/script_words.h"
#include "runner/session/launch_context.h"

namespace runner::inspector {

namespace {

// The longest side, in pixels, that a picture may have; a screen that fits already is not
// enlarged.
constexpr int kPictureBox = 960;

// The object's names from itself up to its root.
std::vector<const std::string*> chain_of(const engine::GameObject& go) {
    // Holds pointers to the transforms' own names rather than copies, so a chain must not outlive
    // its objects. The object itself is at index 0 and its root is last.
    std::vector<const std::string*> chain;
    for (const engine::Transform* t = &go.transform(); t; t = t->parent()) chain.push_back(&t->name());
    return chain;
}

// The path of the last `parts` names of a chain: "Parent/Child".
std::string suffix(const std::vector<const std::string*>& chain, std::size_t parts) {
    std::string path;
    // Counts down because the chain starts at the object: for {Label, Button, Canvas} and two
    // parts it gives "Button/Label", with no slash after index 0.
    for (std::size_t i = parts; i-- > 0;) path += *chain[i] + (i ? "/" : "");
    return path;
}

// Finds who would take a press that lands on this object: the nearest object, itself included,
// with an active and enabled component that handles a click, a down or an up. Disabled handlers
// are passed over, so a label inside a button leads to the button, and a disabled button to
// whatever above it takes presses.
const engine::GameObject* press_target(const engine::GameObject& go) {
    for (const engine::Transform* t = &go.transform(); t; t = t->parent()) {
        const engine::GameObject& candidate = t->game_object();
        for (const auto& c : candidate.components()) {
            const auto* b = dynamic_cast<const engine::Behaviour*>(c.get());
            if (!b || !b->is_active_and_enabled()) continue;
            if (dynamic_cast<const engine::IPointerClickHandler*>(c.get()) ||
                dynamic_cast<const engine::IPointerDownHandler*>(c.get()) ||
                dynamic_cast<const engine::IPointerUpHandler*>(c.get()))
                return &candidate;
        }
    }
    return nullptr;
}

// The phone's screen and its picture: each side of the picture is the screen's side drawn at the
// picture's share of it, as the renderer scales a shot.
struct PictureMap {
    // The order of these members matters: the picture's sizes and the two factors are initialised
    // in it, and the factors read both the screen and the picture.
    engine::Vector2 screen;
    PictureSize picture;
    double fx = 1, fy = 1;  // picture pixels per screen pixel

    explicit PictureMap(engine::World& world)
        : screen{float(world.screen().width()), float(world.screen().height())},
          picture(picture_size(world)),
          fx(screen.x > 0 ? picture.width / double(screen.x) : 1),
          fy(screen.y > 0 ? picture.height / double(screen.y) : 1) {}

    // The point of the screen (y up from its bottom) that a point of the picture (from its
    // top-left corner) stands for.
    engine::Vector2 screen_point(double x, double y) const {
        // On a 1080x1920 screen with a 540x960 picture both factors are 0.5, so picture point
        // (270, 240) is screen point (540, 1440).
        return {float(x / fx), float((double(picture.height) - y) / fy)};
    }

    // A rectangle of the screen (y up from its bottom) as the page draws it on the picture: from
    // the picture's top-left corner.
    nlohmann::json page_rect(engine::Rect r) const {
        const auto round1 = [](double v) { return std::round(v * 10) / 10; };
        // The top edge, y plus height, is what gets flipped, since the page measures from the top.
        // With the same sizes, a rectangle at (100, 200) of 300x80 becomes [50, 820, 150, 40].
        // Values are rounded to a tenth of a pixel.
        return nlohmann::json::array({round1(r.x * fx), round1((double(screen.y) - (r.y + r.height)) * fy),
                                      round1(r.width * fx), round1(r.height * fy)});
    }
};

nlohmann::json option(const std::string& label, const std::string& line) { return {{"label", label}, {"line", line}}; }

// A number as the page shows it and a script line takes it: three decimals at most.
std::string short_number(double v) { return number_token(std::round(v * 1000) / 1000); }

nlohmann::json describe(const engine::GameObject& go, const ObjectNames& names, const PictureMap& map) {
    nlohmann::json node = {{"name", go.name()},
                           {"active", go.active_in_hierarchy()},
                           {"self", go.active_self()},
                           {"widgets", engine::describe_widgets(go)}};
    // An empty name means no script line can point at this object: its state is still described,
    // but every `act` and `expect` option below is left out.
    const std::string& ref = names.of(go);
    node["ref"] = ref.empty() ? nlohmann::json(nullptr) : nlohmann::json(ref);
    nlohmann::json act = nlohmann::json::array(), expect = nlohmann::json::array();
    if (!ref.empty()) {
        expect.push_back(option(go.active_in_hierarchy() ? "active" : "inactive",
                                std::string("expect ") + (go.active_in_hierarchy() ? "active " : "inactive ") + ref));
    }
    if (const auto* text = go.get_component<engine::Text>()) {
        node["text"] = text->text();
        if (!ref.empty())
            expect.push_back(option("this text", "expect text " + ref + " == " + quoted_token(text->text())));
    }
    // An object is described as one kind of control at most, a toggle before a slider before a
    // button, while its text is reported beside any of them.
    if (const auto* toggle = go.get_component<engine::Toggle>()) {
        node["toggle"] = {{"on", toggle->is_on()}, {"interactable", toggle->enabled() && toggle->is_interactable()}};
        if (!ref.empty()) {
            act.push_back(option("on", "toggle " + ref + " on"));
            act.push_back(option("off", "toggle " + ref + " off"));
            expect.push_back(
                option(toggle->is_on() ? "on" : "off", "expect toggle " + ref + (toggle->is_on() ? " on" : " off")));
        }
    } else if (const auto* slider = go.get_component<engine::Slider>()) {
        node["slider"] = {{"value", slider->value()},
                          {"min", slider->min_value()},
                          {"max", slider->max_value()},
                          {"whole", slider->whole_numbers()},
                          {"interactable", slider->enabled() && slider->is_interactable()}};
        if (!ref.empty()) {
            // The line stops before the value, which has to be added before it can run.
            node["slider"]["line"] = "slide " + ref;
            // Only the label is rounded; the expectation is written from the slider's unrounded
            // value.
            expect.push_back(option("value " + short_number(slider->value()),
                                    "expect slider " + ref + " value == " + number_token(slider->value())));
        }
    } else if (const auto* button = go.get_component<engine::Button>()) {
        const bool interactable = button->enabled() && button->is_interactable();
        node["button"] = {{"interactable", interactable}};
        if (!ref.empty()) {
            act.push_back(option("press", "press " + ref));
            expect.push_back(option(interactable ? "interactable" : "not interactable",
                                    "expect button " + ref + (interactable ? " interactable" : " not interactable")));
        }
    }
    // The `rect` key is absent, not null, for an inactive object, one without a RectTransform or
    // one with no placement on the screen.
    if (go.active_in_hierarchy())
        if (const engine::RectTransform* rect = go.rect_transform())
            if (const std::optional<engine::ScreenPlacement> placed = engine::screen_placement(*rect, map.screen))
                node["rect"] = map.page_rect(placed->rect());
    node["act"] = std::move(act);
    node["expect"] = std::move(expect);
    nlohmann::json children = nlohmann::json::array();
    for (const engine::Transform* child : go.transform().children())
        children.push_back(describe(child->game_object(), names, map));
    node["children"] = std::move(children);
    return node;
}

nlohmann::json describe_scene(engine::Scene& scene, bool active, const ObjectNames& names, const PictureMap& map) {
    nlohmann::json objects = nlohmann::json::array();
    for (const engine::GameObject* root : scene.root_game_objects()) objects.push_back(describe(*root, names, map));
    return {{"name", scene.name()},
            {"build_index", scene.build_index() >= 0 ? nlohmann::json(scene.build_index()) : nlohmann::json(nullptr)},
            {"active", active},
            {"objects", std::move(objects)}};
}

}  // namespace

// A screen with no area gives a 1x1 picture at scale 1, which avoids dividing by zero below.
PictureSize picture_size(int screen_width, int screen_height) {
    if (screen_width <= 0 || screen_height <= 0) return {1, 1, 1};
    // The sides the renderer gives a shot at this scale (engine/ui/screenshot.cpp).
    const float scale = float(std::min({1.0, double(kPictureBox) / screen_width, double(kPictureBox) / screen_height}));
    // At scale 1 the side is returned untouched. Otherwise it is rounded but kept at 1 or more: a
    // 9600x3 screen has scale 0.1, and its height of 0.3 would round to 0.
    const auto side = [scale](int s) { return scale == 1 ? s : std::max(1, int(std::round(double(s) * scale))); };
    return {side(screen_width), side(screen_height), scale};
}

PictureSize picture_size(engine::World& world) { return picture_size(world.screen().width(), world.screen().height()); }

engine::ShotOptions picture_shot(engine::World& world) {
    engine::ShotOptions shot;
    shot.scale = picture_size(world).scale;
    return shot;
}

// Works in two passes, because whether a path is unique is known only once every object has been
// counted. The first counts each object's path endings of every length; the second gives each
// object its shortest ending counted once. With Menu/Play and Shop/Play, "Play" counts twice, so
// the names are "Menu/Play" and "Shop/Play".
ObjectNames::ObjectNames(engine::World& world) {
    std::vector<std::pair<const engine::GameObject*, std::vector<const std::string*>>> objects;
    std::unordered_map<std::string, int> uses;
    for (const engine::GameObject* go : world.all_objects(engine::IncludeInactive::Yes)) {
        // An object about to be destroyed neither gets a name nor makes another's ambiguous.
        // Inactive objects do count.
        if (go->is_pending_destroy()) continue;
        std::vector<const std::string*> chain = chain_of(*go);
        for (std::size_t parts = 1; parts <= chain.size(); ++parts) ++uses[suffix(chain, parts)];
        objects.emplace_back(go, std::move(chain));
    }
    for (const auto& [go, chain] : objects) {
        std::string name;
        // A slash inside a name would read as a step between parent and child, so an object with
        // one anywhere in its chain stays nameless. Its endings were still counted, which keeps
        // others from taking a path that also reads as its own.
        const bool slash = std::any_of(chain.begin(), chain.end(),
                                       [](const std::string* part) { return part->find('/') != std::string::npos; });
        for (std::size_t parts = 1; !slash && parts <= chain.size() && name.empty(); ++parts) {
            std::string path = suffix(chain, parts);
            if (uses[path] == 1) name = word_token(path);
        }
        m_names.emplace(go, std::move(name));
    }
}

const std::string& ObjectNames::of(const engine::GameObject& go) const {
    // Static, so the reference returned stays valid. An object created after the names were built
    // gets the same empty answer as an ambiguous one.
    static const std::string none;
    const auto it = m_names.find(&go);
    return it == m_names.end() ? none : it->second;
}

nlohmann::json clock_state(engine::World& world) {
    const engine::Time& time = world.time();
    const engine::Scene* scene = world.active_scene();
    return {{"frame", time.frame_count()},
            {"game_time", time.time()},
            {"real_time", time.realtime_since_startup()},
            {"time_scale", time.time_scale()},
            {"scene", scene ? nlohmann::json(scene->name()) : nlohmann::json(nullptr)}};
}

nlohmann::json object_tree(engine::World& world) {
    // One map and one set of names serve all scenes: a name has to be unique across the whole
    // world, not just within its scene.
    const PictureMap map(world);
    const ObjectNames names(world);
    nlohmann::json scenes = nlohmann::json::array();
    for (engine::Scene* scene : world.loaded_scenes())
        scenes.push_back(describe_scene(*scene, scene == world.active_scene(), names, map));
    // The persistent scene is added last and is not marked active.
    scenes.push_back(describe_scene(world.persistent_scene(), false, names, map));
    return scenes;
}

// Goes from picture point to screen point, to the first hit, to the object that takes the press,
// and stops with a note at the first step that fails. It only writes the line and changes nothing
// in the world.
ClickLine click_line(engine::World& world, double x, double y) {
    const PictureMap map(world);
    const engine::Vector2 point = map.screen_point(x, y);
    const std::vector<engine::UiHit> hits = engine::hits_at(world, point, map.screen);
    if (hits.empty()) return {"", "nothing on the screen there catches a finger"};
    // Only the first hit counts: if nothing on it or above it takes a press, the objects behind it
    // are not tried.
    const engine::UiHit& hit = hits.front();
    const std::string hit_path = LaunchContext::path_of(*hit.object);
    const engine::GameObject* target = press_target(*hit.object);
    if (!target) return {"", hit_path + " catches the finger there, and nothing on it or above it takes a press"};
    const std::string target_path = LaunchContext::path_of(*target);
    // Tested before a name is looked for, so the tester hears that the control is not interactable
    // even when it could not be named either.
    if (const auto* selectable = target->get_component<engine::Selectable>();
        selectable && selectable->enabled() && !selectable->is_interactable())
        return {"", target_path + " is not interactable: a press there reaches nothing"};
    const ObjectNames names(world);
    const std::string& ref = names.of(*target);
    if (ref.empty())
        return {"", "no name or path tells " + target_path + " apart from another object, so no line can press it"};
    // The line names the state to reach, the opposite of the present one, so a toggle that is on
    // gives "toggle NAME off".
    if (const auto* toggle = target->get_component<engine::Toggle>(); toggle && toggle->is_active_and_enabled())
        return {"toggle " + ref + (toggle->is_on() ? " off" : " on"), ""};
    if (const auto* slider = target->get_component<engine::Slider>(); slider && slider->is_active_and_enabled()) {
        const engine::RectTransform* rect = target->rect_transform();
        const std::optional<engine::ScreenPlacement> placed =
            rect ? engine::screen_placement(*rect, map.screen) : std::nullopt;
        // The middle of the range is used when the slider has no placement or no width to measure
        // the click against.
        double share = 0.5;
        if (placed && placed->rect().width > 0)
            share = std::clamp((double(point.x) - placed->rect().x) / placed->rect().width, 0.0, 1.0);
        // For a range of 0 to 10 on a slider from x 100 to 300, a click at x 150 is a share of
        // 0.25 and gives 2.5, or 3 when the slider takes whole numbers. Clicks past either end
        // were clamped to it.
        double value = slider->min_value() + share * (double(slider->max_value()) - slider->min_value());
        value = slider->whole_numbers() ? std::round(value) : std::round(value * 1000) / 1000;
        return {"slide " + ref + " " + number_token(value), ""};
    }
    // Whatever else takes a press ends here, including a toggle or slider that is not active and
    // enabled but shares its object with another handler.
    return {"press " + ref, ""};
}

}  // namespace runner::inspector
