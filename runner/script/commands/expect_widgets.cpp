// Expectations on what the player sees and hears: a widget's state, an object's existence, an
// audio source, the listener, a rect transform. Each reads the component on the named object
// itself (names and paths as everywhere) and says in its report the whole state it found.
//
//     expect slider NAME value == 0.5        expect slider NAME [not] interactable
//     expect toggle NAME on|off              expect toggle NAME [not] interactable
//     expect button NAME [not] interactable
//     expect image NAME [not] enabled        expect image NAME fill|alpha == V
//     expect canvas NAME order == N
//     expect object NAME exists|absent|active|inactive
//     expect audio NAME [not] playing|paused|stopped|loop|muted     expect audio NAME volume == V
//     expect listener volume == V            expect listener [not] paused
//     expect rect NAME position == X, Y      expect rect NAME scale == X, Y[, Z]

#include "runner/script/commands/expect_widgets.h"

#include <cmath>
#include <functional>

#include "engine/core/world.h"
#include "engine/media/audio_listener.h"
#include "engine/media/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "runner/report/report_text.h"
#include "runner/script/command_registry.h"
#include "runner/session/launch_context.h"

namespace runner::expectations {
namespace {

// One property an expectation can check: a flag (`not` turns it around) or values after `==`.
struct Property {
    // The word as the script writes it. It is copied into Observation::property, and the check
    // functions compare against the same spelling, so a rename must be made in both places.
    const char* name;
    int values = 0;      // 0 for a flag; else how many numbers (rect scale: 2 or 3)
    bool whole = false;  // the values are whole numbers
};

// Joins the names for a message: one gives `interactable`, two give `volume or paused`, three give
// `on, off or interactable`. The test for the first item comes before the test for the last, so a
// single name gets no leading `or`.
std::string property_list(const std::vector<Property>& properties) {
    std::string list;
    for (std::size_t i = 0; i < properties.size(); ++i)
        list += (i == 0 ? "" : i + 1 == properties.size() ? " or " : ", ") + std::string(properties[i].name);
    return list;
}

// Reads `[not] FLAG` or `PROPERTY == V[, V...]` into `data`.
void read_state(ScriptReader& r, const std::string& what, const std::vector<Property>& properties, Observation& data) {
    data.negated = r.accept("not");
    // At the end of the line there is no token to peek at, so the word stays empty and the search
    // below finds nothing.
    const std::string word = r.at_end() ? std::string() : r.peek().text;
    const Property* found = nullptr;
    // A quoted word is not taken for a property, even if its text is the same.
    for (const Property& p : properties)
        if (!r.at_end() && !r.peek().quoted && word == p.name) found = &p;
    // Both messages list what the widget accepts. The lines below use `found` without another
    // test, so they depend on r.fail not returning.
    if (!found) {
        if (r.at_end()) r.fail("missing what to expect of the " + what + " (" + property_list(properties) + ")");
        r.fail("expect " + what + " takes " + property_list(properties) + ", found '" + word + "'");
    }
    r.next();
    data.property = found->name;
    // A flag ends here with `values` empty; from here on the property takes numbers.
    if (found->values == 0) return;
    if (data.negated) r.fail("'not' goes with a flag, not with " + data.property + " == VALUE");
    r.expect_word("==");
    // The parentheses are optional: `position == 10, 20` and `position == (10, 20)` give the same
    // values. An opening one must be closed after the last value.
    const bool parens = r.peek_punct("(");
    if (parens) r.next();
    const char* number_what = found->whole ? "whole number" : "number";
    while (true) {
        // A whole-number property is read with r.integer instead of r.number, although both end up
        // in the same vector of doubles.
        if (found->whole)
            data.values.push_back(r.integer(data.property.c_str()));
        else
            data.values.push_back(r.number(data.property.c_str()));
        if (!r.peek_punct(",")) break;
        r.next();
    }
    if (parens) {
        if (!r.peek_punct(")")) r.fail("expected ')' after the values of " + data.property + ", found " + r.found());
        r.next();
    }
    // The check functions index `values` without looking at its size, so this count is what keeps
    // them in range: `position` leaves with exactly 2 values, `volume` with 1. Only `scale` has a
    // choice, 2 or 3, and is recognised by its name, not by the number in its Property.
    const std::size_t n = data.values.size();
    const bool scale = data.property == "scale";
    if (scale ? (n != 2 && n != 3) : n != std::size_t(found->values))
        r.fail(data.property + " takes " +
               (scale ? std::string("2 or 3 numbers")
                      : std::to_string(found->values) + " " + number_what + (found->values == 1 ? "" : "s")) +
               ", found " + std::to_string(n));
}

// The tolerance is absolute, the same for a slider value and a position in the hundreds. Against
// 0.5, a value of 0.50005 holds and 0.5002 does not.
bool near(double a, double b) { return std::fabs(a - b) < 1e-4; }

std::string flag(bool on, const char* name) { return (on ? "" : "not ") + std::string(name); }

// A disabled component is reported as such whatever is_interactable says. The checks agree with
// this: they ask for enabled and interactable together, so `not interactable` also holds for a
// disabled widget.
std::string interactable_state(const engine::Selectable& s) {
    if (!s.enabled()) return "disabled";
    return s.is_interactable() ? "interactable" : "not interactable";
}

// A flag's answer, turned around by `not`.
bool answer(const Observation& d, bool value) { return value != d.negated; }

// The component T on the named object; nullptr (with `found` saying so) when it has none.
template <typename T>
T* component(LaunchContext& launch, const Observation& x, const char* what, std::string& found) {
    // The component must sit on the named object itself; no parent or child is searched.
    engine::GameObject& go = launch.resolve(x.object);
    T* t = go.get_component<T>();
    if (!t) found = LaunchContext::path_of(go) + " has no " + what;
    return t;
}

using Check = std::function<bool(LaunchContext&, const Observation&, std::string&)>;

// Turns one row of the table at the end of the file into a registered expectation. All rows share
// the Observation type and read_state; they differ in their properties and their check. With
// `named` false no object name is read from the script and `object` stays empty.
void register_state(const char* name, const char* synopsis, const char* summary, int order,
                    std::vector<Property> properties, Check check, bool named = true) {
    // The static vector keeps the registrations alive after this function returns, and holding
    // them by pointer means that they stay at their address when the vector grows.
    static std::vector<std::unique_ptr<ExpectationRegistration<Observation>>> registrations;
    registrations.push_back(std::make_unique<ExpectationRegistration<Observation>>(ExpectationEntry<Observation>{
        .name = name,
        .synopsis = synopsis,
        .summary = summary,
        .order = order,
        .parse =
            [name = std::string(name), properties, named](ScriptReader& r) {
                // This lambda runs long after register_state has returned, so it holds its own
                // copies of the name and the property list.
                Observation e;
                if (named) e.object = r.word((name + " name").c_str());
                read_state(r, name, properties, e);
                return e;
            },
        .check = std::move(check),
        // An object that need not exist for the expectation to hold is not checked.
        .names =
            [named](const Observation& e) {
                // `absent` and `not exists` ask the same thing, and so do `exists` and `not
                // absent`. Only the first pair holds without the object, so only there is the name
                // left out of the check.
                const bool may_be_missing =
                    (e.property == "absent" && !e.negated) || (e.property == "exists" && e.negated);
                if (!named || may_be_missing) return std::vector<NameUse>{};
                return std::vector<NameUse>{{NameKind::Object, e.object}};
            },
    }));
}

bool check_slider(LaunchContext& launch, const Observation& d, std::string& found) {
    const engine::Slider* s = component<engine::Slider>(launch, d, "slider", found);
    // A missing component fails the expectation before `not` is applied: `slider NAME not
    // interactable` does not hold for an object that has no slider. The other component checks do
    // the same.
    if (!s) return false;
    // The state is written before the property is looked at, so the report is complete whichever
    // property the script asked for.
    found = "slider value " + format_number(s->value()) + " (" + format_number(s->min_value()) + ".." +
            format_number(s->max_value()) + "), " + interactable_state(*s);
    if (d.property == "value") return near(s->value(), d.values[0]);
    // The last property of the table has no test of its own and falls through to here. A property
    // added to the table needs its own branch above, or it would be answered as `interactable`.
    return answer(d, s->enabled() && s->is_interactable());
}

bool check_toggle(LaunchContext& launch, const Observation& d, std::string& found) {
    const engine::Toggle* t = component<engine::Toggle>(launch, d, "toggle", found);
    if (!t) return false;
    found = std::string("toggle ") + (t->is_on() ? "on" : "off") + ", " + interactable_state(*t);
    if (d.property == "on") return answer(d, t->is_on());
    // `off` is the reverse of `on`, so `not off` gives the same answer as `on`.
    if (d.property == "off") return answer(d, !t->is_on());
    return answer(d, t->enabled() && t->is_interactable());
}

bool check_button(LaunchContext& launch, const Observation& d, std::string& found) {
    const engine::Button* b = component<engine::Button>(launch, d, "button", found);
    if (!b) return false;
    found = "button " + interactable_state(*b);
    return answer(d, b->enabled() && b->is_interactable());
}

bool check_image(LaunchContext& launch, const Observation& d, std::string& found) {
    const engine::Image* i = component<engine::Image>(launch, d, "image", found);
    if (!i) return false;
    found = "image " + std::string(i->enabled() ? "enabled" : "disabled") + ", fill " +
            format_number(i->fill_amount()) + ", alpha " + format_number(i->alpha());
    if (d.property == "fill") return near(i->fill_amount(), d.values[0]);
    if (d.property == "alpha") return near(i->alpha(), d.values[0]);
    // Reached for `enabled`, the one flag of an image.
    return answer(d, i->enabled());
}

bool check_canvas(LaunchContext& launch, const Observation& d, std::string& found) {
    const engine::Canvas* c = component<engine::Canvas>(launch, d, "canvas", found);
    if (!c) return false;
    found = "canvas sorting order " + std::to_string(c->sorting_order());
    // The table marks `order` as a whole number, so the value came from r.integer and the
    // conversion back to int loses nothing.
    return c->sorting_order() == int(d.values[0]);
}

bool check_object(LaunchContext& launch, const Observation& d, std::string& found) {
    // For exists and absent, finding no object is an ordinary answer, so this works on a list that
    // may be empty. The active states need one object and go through resolve further down.
    const std::vector<engine::GameObject*> objects = launch.find_objects(d.object);
    if (d.property == "exists" || d.property == "absent") {
        found = objects.empty()
                    ? "no object is named '" + d.object + "'"
                    : std::to_string(objects.size()) + (objects.size() == 1 ? " object: " : " objects, the first: ") +
                          LaunchContext::path_of(*objects.front());
        // With no object found, `absent` compares true with true and holds, while `exists`
        // compares true with false and fails. `not` is applied after that.
        return answer(d, objects.empty() == (d.property == "absent"));
    }
    engine::GameObject& go = launch.resolve(d.object);
    found = LaunchContext::path_of(go) + (go.active_in_hierarchy() ? " is active" : " is inactive");
    // The object's own switch is on but it is still inactive in the hierarchy, so the cause lies
    // above it; the note saves looking for it on the object.
    if (!go.active_in_hierarchy() && go.active_self()) found += " (a parent is inactive)";
    return answer(d, go.active_in_hierarchy() == (d.property == "active"));
}

bool check_audio(LaunchContext& launch, const Observation& d, std::string& found) {
    const engine::AudioSource* a = component<engine::AudioSource>(launch, d, "audio source", found);
    if (!a) return false;
    // A source can be started, not paused and still not playing, which the report calls `held
    // silent`. In that state `playing`, `paused` and `stopped` are all false, so `not playing`
    // does not imply `stopped`.
    const bool stopped = !a->is_started() && !a->is_paused();
    found = std::string("audio ") +
            (a->is_playing()   ? "playing"
             : a->is_paused()  ? "paused"
             : a->is_started() ? "held silent"
                               : "stopped") +
            ", volume " + format_number(a->volume()) + ", " + flag(a->loop(), "loop") + ", " + flag(a->mute(), "muted");
    if (d.property == "volume") return near(a->volume(), d.values[0]);
    if (d.property == "playing") return answer(d, a->is_playing());
    if (d.property == "paused") return answer(d, a->is_paused());
    if (d.property == "stopped") return answer(d, stopped);
    if (d.property == "loop") return answer(d, a->loop());
    return answer(d, a->mute());
}

// The listener's volume and pause are read from the class, not from an object, so the launch goes
// unused and no name is resolved.
bool check_listener(LaunchContext&, const Observation& d, std::string& found) {
    found = "listener volume " + format_number(engine::AudioListener::volume()) + ", " +
            flag(engine::AudioListener::pause(), "paused");
    if (d.property == "volume") return near(engine::AudioListener::volume(), d.values[0]);
    return answer(d, engine::AudioListener::pause());
}

// Position and scale come from different places: the anchored position from the rect transform,
// the scale from the plain transform that the object has in any case.
bool check_rect(LaunchContext& launch, const Observation& d, std::string& found) {
    engine::GameObject& go = launch.resolve(d.object);
    const engine::RectTransform* rect = go.rect_transform();
    const engine::Vector3 s = go.transform().local_scale();
    const std::string scale =
        "scale (" + format_number(s.x) + ", " + format_number(s.y) + ", " + format_number(s.z) + ")";
    // Without a rect transform only `position` fails; `scale` is still compared at the end.
    if (!rect) {
        found = LaunchContext::path_of(go) + " has no rect transform; " + scale;
        if (d.property == "position") return false;
    } else {
        const engine::Vector2 p = rect->anchored_position();
        found = "anchored position (" + format_number(p.x) + ", " + format_number(p.y) + "), " + scale;
        if (d.property == "position") return near(p.x, d.values[0]) && near(p.y, d.values[1]);
    }
    // z is compared only when the script gives it. For a scale of (1, 1, 2), `scale == 1, 1` holds
    // and `scale == 1, 1, 1` does not.
    return near(s.x, d.values[0]) && near(s.y, d.values[1]) && (d.values.size() < 3 || near(s.z, d.values[2]));
}

// Registered when the program starts, in one place so that their order is the documentation's.
const bool registered = [] {
    // An entry with a name alone is a flag, since its number of values defaults to 0; `{"value",
    // 1}` takes one number after ==.
    register_state("slider", "slider NAME value == V | slider NAME [not] interactable",
                   "the slider's value, or whether a finger can move it", 50, {{"value", 1}, {"interactable"}},
                   check_slider);
    register_state("toggle", "toggle NAME on|off | toggle NAME [not] interactable",
                   "the toggle's state, or whether a finger can switch it", 51, {{"on"}, {"off"}, {"interactable"}},
                   check_toggle);
    register_state("button", "button NAME [not] interactable", "whether a press reaches the button", 52,
                   {{"interactable"}}, check_button);
    register_state("image", "image NAME [not] enabled | image NAME fill|alpha == V",
                   "the image component: enabled, its fill amount, its colour's alpha", 53,
                   {{"enabled"}, {"fill", 1}, {"alpha", 1}}, check_image);
    register_state("canvas", "canvas NAME order == N", "the canvas's sorting order", 54, {{"order", 1, true}},
                   check_canvas);
    register_state("object", "object NAME [not] exists|absent|active|inactive",
                   "an object by name or path: there at all (active or not), or active in the hierarchy", 55,
                   {{"exists"}, {"absent"}, {"active"}, {"inactive"}}, check_object);
    register_state("audio", "audio NAME [not] playing|paused|stopped|loop|muted | audio NAME volume == V",
                   "the audio source on the object: audibly playing, paused, stopped, looping, muted, its volume", 56,
                   {{"playing"}, {"paused"}, {"stopped"}, {"loop"}, {"muted"}, {"volume", 1}}, check_audio);
    // The final `false` says that no object name follows the word `listener`.
    register_state("listener", "listener volume == V | listener [not] paused", "the audio listener of the launch", 57,
                   {{"volume", 1}, {"paused"}}, check_listener, false);
    register_state("rect", "rect NAME position == X, Y | rect NAME scale == X, Y[, Z]",
                   "the rect transform's anchored position, the transform's local scale", 58,
                   {{"position", 2}, {"scale", 3}}, check_rect);
    // The value itself means nothing; initialising a constant is what makes the calls above run at
    // program start.
    return true;
}();

}  // namespace
}  // namespace runner::expectations
