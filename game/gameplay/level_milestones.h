#pragma once
// The milestones of a level as the trace records them (`level` events, engine/core/trace.h): one
// function per milestone, so that every place that reaches one writes the same name and numbers.
// Levels are numbered from 1 here, as the mission panel shows them.

#include <string>

namespace engine {
class World;
}

namespace gameplay::milestones {

// The level is set up: `rivals` to wreck, `checkpoints` to reach, `seconds` on the timer.
void started(engine::World& world, long long level_number, int rivals, int checkpoints, float seconds);
// The player's car passed the checkpoint: `reached` of `to_reach`.
void checkpoint(engine::World& world, int reached, int to_reach);
// A rival's health reached zero: `wrecked` of `to_wreck` so far.
void rival_wrecked(engine::World& world, const std::string& car, int wrecked, int to_wreck);
// The player's car's health reached zero.
void player_wrecked(engine::World& world, const std::string& car);
// The mission timer ran out.
void time_up(engine::World& world);
// A result dialog showed, paying `reward`.
void result(engine::World& world, bool won, int reward);

}  // namespace gameplay::milestones
