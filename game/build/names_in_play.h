#pragma once
// Names objects take while the game is played that no scene builds at its start and no object
// template copies, for tools that check a script's names before it runs: the channel framework's
// reward manager, made on the first rewarded video, the word filter's manager, made on its first
// test, and the pause panel's renaming of the object whose tip callback waits (its name with a
// suffix, until the callback).

#include <string>
#include <vector>

namespace game {

struct NamesMadeInPlay {
    std::vector<std::string> names;
    std::vector<std::string> suffixes;  // an object's name with one of these after it
};

NamesMadeInPlay names_made_in_play();

}  // namespace game
