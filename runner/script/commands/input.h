#pragma once
// What the input commands parse into: a finger on an object (press, toggle, slide, and their
// strict forms press!, toggle!, slide!, which parse alike) and a key of the runtime's.

#include <string>

namespace runner::commands {

struct Press {
    std::string object;  // a name or a path
};

struct Toggle {
    std::string object;
    bool on = false;
};

struct Slide {
    std::string object;
    double value = 0;
};

enum class KeyAction { Down, Up, Tap };

// `key KEY down|up|tap`: KEY is one of the runtime's key names.
struct Key {
    std::string key;
    KeyAction action = KeyAction::Tap;
};

}  // namespace runner::commands
