/*
 * Finds the running level's manager, counters, timer and cars in the world and turns them into
 * text or records. A GameManager instance is the sign that a level is running; without one the
 * readers return zeros, empty text or nothing. An end-of-frame callback stores the counters while
 * no result dialog holds the level, and level_counts falls back on that stored copy once one does.
 * So watch_level has to be registered before the frames whose counts will be asked for.
 */
#include "runner/session/level_view.h"

#include <cmath>
#include <cstdio>

#include "engine/core/launch_local.h"
#include "engine/core/service_room.h"

#include "game/gameplay/checkpoint.h"
#include "game/gameplay/countdown.h"
#include "game/gameplay/custom_game_manager.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/health_player.h"
#include "game/gameplay/result_dialogs.h"
#include "game/shared/tags.h"
#include "kit/vehicle/car_controller.h"
#include "kit/vehicle/ground_plane.h"
#include "kit/vehicle/player_car.h"
#include "runner/session/launch_context.h"

namespace runner {

// "player" is matched before any lookup, so an object with just that name is not reached by it.
// Other names go through resolve, which itself throws when none or several objects match.
kit::vehicle::CarController& script_car(LaunchContext& launch, const std::string& name) {
    if (name == "player") {
        if (kit::vehicle::CarController* car = kit::vehicle::player_car(launch.world())) return *car;
        throw CommandFailure{"there is no player's car (no level running, or it was wrecked)"};
    }
    engine::GameObject& go = launch.resolve(name);
    if (auto* car = go.get_component<kit::vehicle::CarController>()) return *car;
    throw CommandFailure{"'" + name + "' is not a car (it has no car controller)"};
}

namespace {

// The buffer holds 255 characters and the terminator; longer text is cut, not overflowed.
// Arguments pass through C varargs, so strings must be given as c_str().
std::string printf_text(const char* format, auto... values) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

// Speed and health are added only when the car has the component for them, so a car lacking both
// still gets its position and yaw.
std::string car_line(const char* role, engine::GameObject& car) {
    const engine::Vector3 at = car.transform().position();
    std::string line = printf_text("  %s %s at (%.2f, %.2f) yaw %.1f", role, car.name().c_str(), double(at.x),
                                   double(at.z), double(kit::vehicle::yaw_of(car.transform().rotation())));
    if (auto* controller = car.get_component<kit::vehicle::CarController>())
        line += printf_text(", speed %.2f m/s", double(controller->speed()));
    if (auto* health = car.get_component<gameplay::HealthPlayer>())
        line += printf_text(", health %d/%d", health->CurrentHealth, health->StartingHealth);
    return line + "\n";
}

}  // namespace

namespace {

// The counts of the last frame that ended with the level still running.
engine::LaunchLocal<LevelCounts> last_running_counts;

bool a_result_dialog_holds(engine::World& world) {
    for (gameplay::ResultDialog* dialog : world.find_objects_of_type<gameplay::ResultDialog>())
        if (dialog->holds_level()) return true;
    return false;
}

}  // namespace

void watch_level(engine::World& world) {
    engine::World* w = &world;
    // The callback keeps a bare pointer to the world, so the world must still exist whenever it
    // runs.
    world.services().call_at_end_of_frame([w] {
        // With no level the stored counts are reset, so the next level can't start with the last
        // one's numbers or its ended flag.
        if (!gameplay::GameManager::instance.get()) {
            *last_running_counts = {};
            return;
        }
        if (a_result_dialog_holds(*w)) {
            // Only the flag changes here: the counters may already be zeroed, and copying them
            // would lose the final counts.
            last_running_counts->ended = true;
            return;
        }
        const gameplay::CustomGameManager& counters = gameplay::CustomGameManager::Instance();
        *last_running_counts = {counters.checkPoints, counters.destroyedCars, false};
    });
}

LevelCounts level_counts(engine::World& world) {
    if (!gameplay::GameManager::instance.get()) return {};
    // The frame a dialog opens in has zeroed the counters before its end: the counts of the frame
    // before are the level's.
    if (last_running_counts->ended || a_result_dialog_holds(world)) {
        // Example: a frame ends with 3 checkpoints and 2 wrecks stored, then a dialog opens in the
        // next frame and zeroes the counters. A call in that frame sees the dialog though the
        // stored flag is still false, and returns 3, 2 and ended set to true.
        LevelCounts counts = *last_running_counts;
        counts.ended = true;
        return counts;
    }
    const gameplay::CustomGameManager& counters = gameplay::CustomGameManager::Instance();
    return {counters.checkPoints, counters.destroyedCars, false};
}

std::string describe_level(engine::World& world) {
    const gameplay::GameManager* manager = gameplay::GameManager::instance.get();
    if (!manager) return "";
    const gameplay::Mission* mission = manager->current_mission();
    const LevelCounts counts = level_counts(world);
    // The manager counts levels from 0, so level 0 prints as "level 1:".
    std::string out = printf_text("level %lld:", static_cast<long long>(manager->level) + 1);
    if (mission)
        out += printf_text(" %d of %d rivals left, %d of %d checkpoints reached", manager->RemainingCars,
                           mission->Enemy, counts.checkpoints, mission->chasepoint);
    if (const gameplay::Countdown* timer = gameplay::Countdown::instance.get())
        out += printf_text(", time left %.2f s%s", double(timer->timeLeft), timer->stop ? " (stopped)" : "");
    out += "\n";
    if (const auto* gate = world.find_object_of_type<gameplay::CHECKPOINT>()) {
        const engine::Vector3 at = gate->transform().position();
        out += printf_text("  checkpoint %d of %d at (%.2f, %.2f)\n", gate->spawncounter, int(gate->route().size()),
                           double(at.x), double(at.z));
    }
    if (kit::vehicle::CarController* player = kit::vehicle::player_car(world))
        out += car_line("player", player->game_object());
    for (engine::GameObject* rival : world.find_all_with_tag(shared::tags::Rival)) out += car_line("rival", *rival);
    return out;
}

// A running level without a mission still gives a record, with the rival and checkpoint fields
// left at their defaults; only a missing manager gives nullopt.
std::optional<LevelFacts> level_facts(engine::World& world) {
    const gameplay::GameManager* manager = gameplay::GameManager::instance.get();
    if (!manager) return std::nullopt;
    LevelFacts facts;
    if (const gameplay::Mission* mission = manager->current_mission()) {
        facts.rivals = manager->RemainingCars;
        facts.rivals_total = mission->Enemy;
        facts.checkpoints = gameplay::CustomGameManager::Instance().checkPoints;
        facts.checkpoints_total = mission->chasepoint;
    }
    // An infinite or NaN time is not copied, so time_left then keeps its default.
    if (const gameplay::Countdown* timer = gameplay::Countdown::instance.get(); timer && std::isfinite(timer->timeLeft))
        facts.time_left = double(timer->timeLeft);
    // After a wreck there may be no player car; the health fields then stay unset and the rest of
    // the record still goes out.
    if (kit::vehicle::CarController* player = kit::vehicle::player_car(world))
        if (auto* health = player->game_object().get_component<gameplay::HealthPlayer>()) {
            facts.health = health->CurrentHealth;
            facts.max_health = health->StartingHealth;
        }
    return facts;
}

std::vector<NamedValue> level_values(engine::World& world) {
    std::vector<NamedValue> values;
    if (!gameplay::GameManager::instance.get()) return values;
    // Rivals without a health component are skipped, and two rivals of the same name give two
    // entries with the same label.
    for (engine::GameObject* rival : world.find_all_with_tag(shared::tags::Rival))
        if (auto* health = rival->get_component<gameplay::HealthPlayer>())
            values.push_back({"rival " + rival->name(), "health " + std::to_string(health->CurrentHealth) + " of " +
                                                            std::to_string(health->StartingHealth)});
    return values;
}

}  // namespace runner
