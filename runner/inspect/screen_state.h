#pragma once
// What the inspector's page shows of a launch, read in the launch's process after every step:
// the clock, the object tree with each widget's state, and the line a click on the screen's
// picture stands for. Nothing here changes the world: reading it between two steps leaves the
// launch exactly as a script run without the inspector leaves it.

#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/screenshot.h"

namespace runner::inspector {

// The picture of the screen the page shows: the phone's screen fitted into 960 × 960 pixels
// (1920 × 1080 gives 960 × 540), never larger than the screen itself. The interface is laid out on
// the phone's whole screen and drawn smaller, as a reduced shot is (engine/ui/screenshot.h), so the
// picture shows what the phone shows; a point of the picture stands for the point of the screen
// at its share of each side, where a click is hit-tested.
struct PictureSize {
    int width = 0;
    int height = 0;
    float scale = 1;  // the shot's scale that draws the screen at this size
};
PictureSize picture_size(int screen_width, int screen_height);
PictureSize picture_size(engine::World& world);
// The shot of the world's screen at its picture's size.
engine::ShotOptions picture_shot(engine::World& world);

// How a script names each object of the world: the shortest name or path (Parent/Child) that
// names it alone among every object, active or not, as the runner resolves names, written as a
// token of a line (quoted when it holds a blank). "" for an object no name or path tells apart
// from another (two siblings of one name) or whose name holds a '/'.
class ObjectNames {
public:
    explicit ObjectNames(engine::World& world);
    const std::string& of(const engine::GameObject& go) const;

private:
    std::unordered_map<const engine::GameObject*, std::string> m_names;
};

// The clock: frame, game time, real time, time scale and the active scene.
nlohmann::json clock_state(engine::World& world);

// The loaded scenes, each with its build index and its hierarchy, the persistent scene last, as
// `dump` lists them. Each object is {name, ref (ObjectNames; null when none), active (in the
// hierarchy), self (its own flag), widgets (describe_widgets' text), children}, and where it has
// them: text, toggle {on, interactable}, slider {value, min, max, whole, interactable, line (the
// start of its slide line)}, button {interactable}, rect [x, y, width, height] on the picture
// (pixels from its top-left corner), and `act` and `expect`: the lines that operate it and the
// expectations that hold for it now, each {label, line}.
nlohmann::json object_tree(engine::World& world);

// What a click at (x, y) on the picture (pixels from its top-left corner) stands for: the line a
// finger there makes, `press NAME` on the nearest object that takes the press, `toggle NAME on|off`
// on a toggle, `slide NAME VALUE` on a slider at the point's share of its width; or no line and a
// note saying why (nothing there, nothing takes the press, the widget is not interactable, no
// name tells it apart).
struct ClickLine {
    std::string line;
    std::string note;
};
ClickLine click_line(engine::World& world, double x, double y);

}  // namespace runner::inspector
