// Paths of scene files ("Canvas/Panel/Button") and names of content values ("frontend.vehicles")
// cut into their parts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shared::scene_data {

// The parts of `text` between `separator`s, empty ones kept: "a//b" gives "a", "", "b".
inline std::vector<std::string> split_at(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

}  // namespace shared::scene_data
