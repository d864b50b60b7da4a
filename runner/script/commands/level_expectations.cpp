// Expectations on the level being played: a car's health and place, the rivals left, the
// checkpoint's index and the checkpoints reached, the time left.

#include "runner/script/commands/level_expectations.h"

#include <cmath>
#include <memory>

#include "engine/core/world.h"
#include "game/gameplay/checkpoint.h"
#include "game/gameplay/countdown.h"
#include "game/gameplay/custom_game_manager.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/health_player.h"
#include "kit/vehicle/car_controller.h"
#include "runner/report/report_text.h"
#include "runner/script/command_registry.h"
#include "runner/session/launch_context.h"
#include "runner/session/level_view.h"

namespace runner::expectations {

// The comparison is exact, with no tolerance. A number kept as a float is widened first, so a
// float 0.1 does not equal a script's 0.1, while 2.5 or any small whole number does. The last line
// stands for ">=", which relies on read_comparison having let only the six operators through.
bool Compared::holds(double found) const {
    if (op == "==") return found == value;
    if (op == "!=") return found != value;
    if (op == "<") return found < value;
    if (op == "<=") return found <= value;
    if (op == ">") return found > value;
    return found >= value;
}

namespace {

// Reads the operator, then the number: "health player >= 50" leaves op ">=" and value 50. `what`
// names the number for the reader's messages.
void read_comparison(ScriptReader& r, Compared& c, const char* what) {
    c.op = r.word("==, !=, <, <=, > or >=");
    if (c.op != "==" && c.op != "!=" && c.op != "<" && c.op != "<=" && c.op != ">" && c.op != ">=")
        r.fail("expected one of ==, !=, <, <=, > and >=, found '" + c.op + "'");
    c.value = r.number(what);
}

// The car a line names, for the check before anything runs: "player" is no object's name.
std::vector<NameUse> car_names(const std::string& car) {
    // An empty car means the expectation is not about one, so neither case gives a name to look
    // up.
    if (car.empty() || car == "player") return {};
    return {{NameKind::Object, car}};
}

// An expectation OP VALUE on a number the level keeps; `car` when it is about a car.
ExpectationEntry<Compared> compared(const char* name, const char* synopsis, const char* summary, bool about_car,
                                    double (*read)(LaunchContext&, const Compared&)) {
    // Builds the entry shared by the five numeric expectations, which differ only in their texts,
    // in whether a car comes first and in `read`. `read` is a plain function pointer, so the
    // lambdas passed for it cannot capture anything. `name` is captured as a pointer and must
    // outlive the entry, as the string literals passed below do.
    return {
        .name = name,
        .synopsis = synopsis,
        .summary = summary,
        .parse =
            [about_car](ScriptReader& r) {
                Compared c;
                // The car comes before the operator; when the expectation is not about a car,
                // `car` stays "" and the text in `.check` leaves it out.
                if (about_car) c.car = r.word("car: player or an object name");
                read_comparison(r, c, "number");
                return c;
            },
        .check =
            [name, read](LaunchContext& launch, const Compared& c, std::string& found) {
                const double value = read(launch, c);
                // Set whether or not the comparison holds, for example "health player is 40" or
                // "rivals is 3".
                found = std::string(name) + (c.car.empty() ? "" : " " + c.car) + " is " + format_number(value);
                return c.holds(value);
            },
        .names = [](const Compared& c) { return car_names(c.car); },
    };
}

// The level is found through the manager's static instance, so the parameter goes unused. A null
// instance is a command failure, not an expectation that does not hold.
const gameplay::GameManager& level(LaunchContext&) {
    if (const gameplay::GameManager* manager = gameplay::GameManager::instance.get()) return *manager;
    throw CommandFailure{"no level is running"};
}

// Does not go through level(): the car is looked up directly, and one without a HealthPlayer fails
// with its own message.
const ExpectationRegistration<Compared> health_expectation{compared(
    "health", "health CAR OP N", "the health of a car (player, or a car's object name); OP is ==, !=, <, <=, > or >=",
    true, [](LaunchContext& launch, const Compared& c) {
        kit::vehicle::CarController& car = script_car(launch, c.car);
        const auto* health = car.game_object().get_component<gameplay::HealthPlayer>();
        if (!health) throw CommandFailure{"'" + c.car + "' has no health"};
        return double(health->CurrentHealth);
    })};

const ExpectationRegistration<Compared> rivals_expectation{
    compared("rivals", "rivals OP N", "the rivals the level still has to wreck (the count on screen)", false,
             [](LaunchContext& launch, const Compared&) { return double(level(launch).RemainingCars); })};

const ExpectationRegistration<Compared> checkpoint_expectation{compared(
    "checkpoint", "checkpoint OP N", "where the checkpoint stands along its route (0 is its first position)", false,
    [](LaunchContext& launch, const Compared&) {
        // Called only for its failure: without a level, the script is told so and not that a
        // checkpoint is missing.
        level(launch);
        // Inactive objects are searched too, so a checkpoint that is switched off still gives its
        // index.
        const auto* gate = launch.world().find_object_of_type<gameplay::CHECKPOINT>(engine::IncludeInactive::Yes);
        if (!gate) throw CommandFailure{"the level has no checkpoint"};
        return double(gate->spawncounter);
    })};

// A count taken from level_counts, separate from `checkpoint` above, which reads the index kept by
// the checkpoint object itself.
const ExpectationRegistration<Compared> checkpoints_expectation{
    compared("checkpoints", "checkpoints OP N", "the checkpoints the player's car has reached in this level", false,
             [](LaunchContext& launch, const Compared&) {
                 level(launch);
                 return double(level_counts(launch.world()).checkpoints);
             })};

const ExpectationRegistration<Compared> time_left_expectation{
    compared("time-left", "time-left OP S", "the seconds left on the mission timer", false,
             [](LaunchContext& launch, const Compared&) {
                 level(launch);
                 // A level can run without a countdown, so a null timer has its own message, apart
                 // from level()'s.
                 const gameplay::Countdown* timer = gameplay::Countdown::instance.get();
                 if (!timer) throw CommandFailure{"the level has no timer"};
                 return double(timer->timeLeft);
             })};

const ExpectationRegistration<Position> position_expectation{{
    .name = "position",
    .synopsis = "position CAR near X Z within D",
    .summary = "a car (player, or a car's object name) is within D metres of the point (X, Z) of the ground plane",
    .parse =
        [](ScriptReader& r) {
            Position c;
            c.car = r.word("car: player or an object name");
            r.expect_word("near");
            c.x = r.number("x");
            c.z = r.number("z");
            r.expect_word("within");
            c.within = r.number("distance");
            // A distance is never below 0, so a negative D could never hold; it is refused while
            // parsing. 0 is allowed and asks for the exact point.
            if (c.within < 0) r.fail("the distance is not negative, found " + format_number(c.within));
            return c;
        },
    .check =
        [](LaunchContext& launch, const Position& c, std::string& found) {
            const engine::Vector3 at = script_car(launch, c.car).transform().position();
            // Height is left out. For "position player near 10 20 within 5", a car at x 13, z 24
            // is off by 3 and 4, so 5 away, and the expectation just holds because the bound is
            // included.
            const double distance = std::hypot(double(at.x) - c.x, double(at.z) - c.z);
            found = c.car + " is at (" + format_number(at.x) + ", " + format_number(at.z) + "), " +
                    format_number(distance) + " m away";
            return distance <= c.within;
        },
    .names = [](const Position& c) { return car_names(c.car); },
}};

}  // namespace
}  // namespace runner::expectations
