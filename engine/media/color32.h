#pragma once
// One pixel of a texture: red, green, blue and alpha as bytes, in that order in memory, so a row
// of Color32 is an RGBA8 row. Limit: no colour space; values are stored as given.

#include <cstdint>

namespace engine {

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(Color32, Color32) = default;
};

static_assert(sizeof(Color32) == 4);

}  // namespace engine
