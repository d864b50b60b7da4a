#include "game/gameplay/car_templates.h"

#include "engine/core/collider.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/media/particle_system.h"
#include "engine/ui/slider.h"
#include "game/gameplay/collision_damage.h"
#include "game/gameplay/health_player.h"
#include "game/gameplay/update_target_tag.h"
#include "game/shared/tags.h"
#include "kit/vehicle/ai_car_controller.h"
#include "kit/vehicle/car_controller.h"
#include "kit/vehicle/rigidbody.h"

namespace gameplay {

std::string wreck_template(const std::string& car) { return car + "Wreck"; }

namespace {

engine::GameObject& effect(engine::World& world, const char* name, engine::Transform& car, double rate) {
    engine::GameObject& go = world.create_object(name, &car);
    go.transform().set_local_position({0, 1, 0.8f});
    engine::ParticleSystem& particles = go.add_component<engine::ParticleSystem>();
    particles.set_loop(true);
    particles.set_play_on_awake(true);
    particles.set_rate_over_time(rate);
    particles.set_start_lifetime(0.8);
    particles.set_max_particles(int(rate));
    return go;
}

HealthPlayer& health(engine::World& world, engine::GameObject& car, const CarSpec& model) {
    HealthPlayer& h = car.add_component<HealthPlayer>();
    h.StartingHealth = model.health;
    h.destroyedCar = wreck_template(model.name);
    engine::GameObject& small_fire = effect(world, car_parts::SmallFire, car.transform(), 20);
    engine::GameObject& large_fire = effect(world, car_parts::LargeFire, car.transform(), 60);
    small_fire.set_active(false);
    large_fire.set_active(false);
    h.smallFire = small_fire;
    h.largeFire = large_fire;
    return h;
}

kit::vehicle::CarController& car_body(engine::GameObject& car, const CarSpec& model, const char* tag) {
    car.set_tag(tag);
    kit::vehicle::CarController& controller = kit::vehicle::make_car(car, model.settings, model.body);
    controller.set_minimum_collision_force(model.minimum_collision_force);
    add_collision_damage(controller);
    return controller;
}

void build_player_car(engine::World& world, engine::GameObject& car, const CarSpec& model) {
    car_body(car, model, shared::tags::Player);
    // No bar of its own: it drives the player's bar of the in-level interface.
    health(world, car, model);
}

void build_rival_car(engine::World& world, engine::GameObject& car, const CarSpec& model) {
    car_body(car, model, shared::tags::Rival);
    kit::vehicle::AiCarController& ai = car.add_component<kit::vehicle::AiCarController>(model.ai);
    ai.settings() = model.ai_settings;
    add_rival_collision_damage(ai);
    add_update_target_tag(ai);
    HealthPlayer& h = health(world, car, model);
    // The bar over the car fills with the damage it takes.
    engine::GameObject& bar = world.create_ui_object(car_parts::HealthBar, &car.transform());
    bar.transform().set_local_position({0, 2.2f, 0});
    engine::Slider& slider = bar.add_component<engine::Slider>();
    slider.set_interactable(false);
    slider.set_max_value(float(model.health));
    h.PlayerHealthBar = slider;
}

// A wreck is a heavy, burnt-out body that cars can still shove about.
void build_wreck(engine::World& world, engine::GameObject& wreck, const CarSpec& model) {
    engine::Collider& box = wreck.add_component<engine::Collider>();
    box.size = model.body.size;
    kit::vehicle::Rigidbody& body = wreck.add_component<kit::vehicle::Rigidbody>(kit::vehicle::BodyType::Dynamic);
    body.set_mass(model.body.mass * 1.5f);
    body.linear_damping = 1.5f;
    body.angular_damping = 2.0f;
    effect(world, car_parts::Smoke, wreck.transform(), 10);
}

}  // namespace

void register_car_templates(engine::World& world, const GameplayContent& content) {
    for (const CarSpec& model : content.player_cars)
        world.register_template(
            model.name, [model](engine::World& w, engine::GameObject& car) { build_player_car(w, car, model); });
    for (const CarSpec& model : content.rival_cars)
        world.register_template(model.name,
                                [model](engine::World& w, engine::GameObject& car) { build_rival_car(w, car, model); });
    for (const auto* list : {&content.player_cars, &content.rival_cars})
        for (const CarSpec& model : *list)
            world.register_template(wreck_template(model.name), [model](engine::World& w, engine::GameObject& wreck) {
                build_wreck(w, wreck, model);
            });
}

}  // namespace gameplay
