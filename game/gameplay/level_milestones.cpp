/*
 * Writes each milestone as one Level event on the world's trace: a fixed name, then its values as
 * text in the order of the parameters. The functions all go through record, which sets the event's
 * kind in one place.
 */
#include "game/gameplay/level_milestones.h"

#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "game/gameplay/health_player.h"

namespace gameplay::milestones {

namespace {

void record(engine::World& world, const char* name, std::vector<std::string> args = {}) {
    world.trace().record(engine::TraceKind::Level, name, std::move(args));
}

}  // namespace

// The seconds go through float_text because std::to_string would pad a float to six decimals, 90
// becoming "90.000000".
void started(engine::World& world, long long level_number, int rivals, int checkpoints, float seconds) {
    record(world, "started",
           {std::to_string(level_number), std::to_string(rivals), std::to_string(checkpoints), float_text(seconds)});
}

void checkpoint(engine::World& world, int reached, int to_reach) {
    record(world, "checkpoint", {std::to_string(reached), std::to_string(to_reach)});
}

void rival_wrecked(engine::World& world, const std::string& car, int wrecked, int to_wreck) {
    record(world, "rival_wrecked", {car, std::to_string(wrecked), std::to_string(to_wreck)});
}

void player_wrecked(engine::World& world, const std::string& car) { record(world, "player_wrecked", {car}); }

void time_up(engine::World& world) { record(world, "time_up"); }

// A lost level records its reward too, since checkpoints and wrecked rivals pay either way.
void result(engine::World& world, bool won, int reward) {
    record(world, "result", {won ? "won" : "lost", std::to_string(reward)});
}

}  // namespace gameplay::milestones
