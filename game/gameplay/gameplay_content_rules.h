#pragma once
// The rules of the "gameplay" section of assets/game.json that its schema (assets/game.schema.json)
// cannot say, because they tie one value to another: each level has a spawn point for every rival
// it spawns, a route for its rivals to drive when it has any, a checkpoint route when it asks for
// checkpoints, an arena whose walls the kit can build (corners more than 1 cm apart, a loop that
// does not cross itself) with everyone starting inside it; and every car template's name is its
// own. Values of the wrong shape are left to the schema's check and skipped here, so both checks
// can run on the same document and every problem is listed at once; so is an arena of more corners
// than the schema allows (kMaxArenaCorners), whose walls are not looked at: the walls' check
// compares every wall with every other, and the cost of the whole check stays in proportion to
// the file's size, however many corners a file holds.

#include <cstddef>
#include <vector>

#include "engine/io/json_document.h"
#include "engine/io/json_schema.h"

namespace gameplay {

// The most corners an arena has: the schema's maxItems of "arena".
constexpr std::size_t kMaxArenaCorners = 64;

// Appends the problems of `document`'s "gameplay" section to `problems`.
void check_gameplay_rules(const engine::JsonDocument& document, std::vector<engine::JsonProblem>& problems);

}  // namespace gameplay
