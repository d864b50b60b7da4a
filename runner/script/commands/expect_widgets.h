#pragma once
// What the expectations on what the player sees and hears parse into: every one of them (slider,
// toggle, button, image, canvas, object, audio, listener, rect) reads a property of the component
// on the named object, as a flag or as values after ==.

#include <string>
#include <vector>

namespace runner::expectations {

struct Observation {
    std::string object;  // "" for the listener, which has none
    std::string property;
    bool negated = false;        // `not FLAG`
    std::vector<double> values;  // PROPERTY == V[, V...]
};

}  // namespace runner::expectations
