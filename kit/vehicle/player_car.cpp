/*
 * Instantiates a car template, switches its controller's driving control and engine as asked, and
 * only then registers it with the world's VehicleKit as the player's car; the lookup at the end
 * reads that registration back, so neither function keeps state here.
 */
#include "kit/vehicle/player_car.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "kit/vehicle/vehicle_kit.h"

namespace kit::vehicle {

engine::Ref<engine::GameObject> spawn_player_car(engine::World& world, std::string_view template_name,
                                                 engine::Vector3 position, engine::Quaternion rotation,
                                                 Controllable controllable, EngineState engine) {
    engine::Ref<engine::GameObject> car = world.instantiate(template_name, position, rotation);
    if (!car) return car;
    CarController* controller = car->get_component<CarController>();
    if (!controller) {
        engine::log_error("The template '" + std::string(template_name) +
                          "' has no CarController; it is spawned, but not as the player's car");
        // Returning here leaves the kit's current player car in place, since set_player_car has
        // not run.
        return car;
    }
    controller->set_driving_control(controllable == Controllable::Yes ? DrivingControl::On : DrivingControl::Off);
    controller->set_engine(engine);
    VehicleKit::of(world).set_player_car(controller);
    return car;
}

CarController* player_car(engine::World& world) {
    VehicleKit* kit = VehicleKit::find(world);
    // Null both without a kit and with no player car.
    return kit ? kit->player_car().get() : nullptr;
}

}  // namespace kit::vehicle
