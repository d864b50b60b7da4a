#pragma once
// What the expectations on the game's state now parse into: the settings store, objects, the
// scene, the time scale.

#include <string>

namespace runner::expectations {

// `prefs KEY == [int|float|string] VALUE | prefs KEY absent`. A quoted value is a string; a bare
// whole number an int (or a float, which it can be written as); a bare number with a point or an
// exponent a float; any other bare word a string. A type written before the value (int 5,
// float 5, string 5) is the one type that holds.
struct Prefs {
    enum class Want { Int, Float, String, Number };
    std::string key;
    bool absent = false;  // `absent`: nothing below counts
    Want want = Want::String;
    std::string value;    // as written
    long long whole = 0;  // the value, when it is written as a whole number
};

// `text NAME == "TEXT"`
struct Text {
    std::string object;
    std::string text;
};

// `active NAME`, `inactive NAME`
struct Active {
    std::string object;
};
struct Inactive {
    std::string object;
};

// `scene NAME`
struct Scene {
    std::string name;
};

// `timescale VALUE`
struct TimeScale {
    double value = 1;
};

}  // namespace runner::expectations
