/*
 * Turns each CarSpec into world templates whose builders run whenever a copy is made. A car's
 * builder makes the tagged body with its damage hook, has the scene's parts put on, and then
 * writes the car's numbers into the HealthPlayer those parts bring. A wreck gets only a box
 * collider, a dynamic body and its parts, with no controller. The name made by wreck_template ties
 * the two together: it is registered here and stored in each car's destroyedCar.
 */
#include "game/gameplay/car_templates.h"

#include "engine/core/collider.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/slider.h"
#include "game/gameplay/collision_damage.h"
#include "game/gameplay/health_player.h"
#include "game/gameplay/update_target_tag.h"
#include "game/shared/tags.h"
#include "kit/vehicle/ai_car_controller.h"
#include "kit/vehicle/car_controller.h"
#include "kit/vehicle/rigidbody.h"

namespace gameplay {

// Registration and health() both use this, so the two names cannot drift apart: "Van" gives
// "VanWreck".
std::string wreck_template(const std::string& car) { return car + "Wreck"; }

namespace {

kit::vehicle::CarController& car_body(engine::GameObject& car, const CarSpec& model, const char* tag) {
    car.set_tag(tag);
    kit::vehicle::CarController& controller = kit::vehicle::make_car(car, model.settings, model.body);
    // The damage hook also reads this number, as the speed the car must exceed before it hurts a
    // rival.
    controller.set_minimum_collision_force(model.minimum_collision_force);
    add_collision_damage(controller);
    return controller;
}

// The parts' HealthPlayer, with the car's numbers.
void health(engine::GameObject& car, const CarSpec& model) {
    // Finds nothing until the parts are on the car, so the builders call this after parts(). A car
    // whose parts have no HealthPlayer is left as it is.
    if (HealthPlayer* h = car.get_component<HealthPlayer>()) {
        h->StartingHealth = model.health;
        h->destroyedCar = wreck_template(model.name);
    }
}

void build_player_car(engine::World& world, engine::GameObject& car, const CarSpec& model, const CarParts& parts) {
    car_body(car, model, shared::tags::Player);
    // No bar of its own: it drives the player's bar of the in-level interface.
    parts(world, car, "PlayerCarParts");
    health(car, model);
}

void build_rival_car(engine::World& world, engine::GameObject& car, const CarSpec& model, const CarParts& parts) {
    car_body(car, model, shared::tags::Rival);
    kit::vehicle::AiCarController& ai = car.add_component<kit::vehicle::AiCarController>(model.ai);
    ai.settings() = model.ai_settings;
    // Comes on top of the hook from car_body, which hurts only rivals; this one lets the rival
    // hurt the player's car.
    add_rival_collision_damage(ai);
    add_update_target_tag(ai);
    parts(world, car, "RivalCarParts");
    health(car, model);
    // The bar over the car fills with the damage it takes.
    if (HealthPlayer* h = car.get_component<HealthPlayer>())
        if (engine::Slider* bar = h->PlayerHealthBar.get()) bar->set_max_value(float(model.health));
}

// A wreck is a heavy, burnt-out body that cars can still shove about.
void build_wreck(engine::World& world, engine::GameObject& wreck, const CarSpec& model, const CarParts& parts) {
    engine::Collider& box = wreck.add_component<engine::Collider>();
    box.size = model.body.size;
    kit::vehicle::Rigidbody& body = wreck.add_component<kit::vehicle::Rigidbody>(kit::vehicle::BodyType::Dynamic);
    // Half as heavy again as the car it replaces: a mass of 1000 becomes 1500.
    body.set_mass(model.body.mass * 1.5f);
    body.linear_damping = 1.5f;
    body.angular_damping = 2.0f;
    parts(world, wreck, "WreckParts");
}

}  // namespace

void register_car_templates(engine::World& world, const GameplayContent& content, CarParts parts) {
    // The builders capture the spec and the parts function by value, because they run at later
    // instantiations and must not depend on `content` or `parts` still being there.
    for (const CarSpec& model : content.player_cars)
        world.register_template(model.name, [model, parts](engine::World& w, engine::GameObject& car) {
            build_player_car(w, car, model, parts);
        });
    for (const CarSpec& model : content.rival_cars)
        world.register_template(model.name, [model, parts](engine::World& w, engine::GameObject& car) {
            build_rival_car(w, car, model, parts);
        });
    // Both lists are needed, since health() names a wreck for player cars and rivals alike.
    for (const auto* list : {&content.player_cars, &content.rival_cars})
        for (const CarSpec& model : *list)
            world.register_template(
                wreck_template(model.name),
                [model, parts](engine::World& w, engine::GameObject& wreck) { build_wreck(w, wreck, model, parts); });
}

}  // namespace gameplay
