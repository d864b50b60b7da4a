/*
 * Keeps one kit per launch and drives its physics world from the engine's physics step. of() makes
 * the holder object, marks it to survive scene loads and records the component in current_kit,
 * where find() looks it up afterwards. awake() connects the step handler and on_destroy() drops
 * the physics world; from then on the counters read 0 and find() returns nullptr.
 */
#include "kit/vehicle/vehicle_kit.h"

#include "engine/core/game_object.h"
#include "engine/core/launch_local.h"
#include "engine/core/world.h"
#include "kit/vehicle/car_controller.h"
#include "kit/vehicle/physics_world.h"

namespace kit::vehicle {

namespace {

// The kit of the running launch; it turns false when the launch's world destroys the kit's object.
engine::LaunchLocal<engine::Ref<VehicleKit>> current_kit;

}  // namespace

VehicleKit::VehicleKit() : m_physics(std::make_unique<PhysicsWorld>()) {}

VehicleKit::~VehicleKit() = default;

VehicleKit& VehicleKit::of(engine::World& world) {
    if (VehicleKit* kit = find(world)) return *kit;
    engine::GameObject& holder = world.create_object("VehicleKit");
    world.dont_destroy_on_load(holder);
    VehicleKit& kit = holder.add_component<VehicleKit>();
    current_kit = engine::Ref<VehicleKit>(&kit);
    return kit;
}

VehicleKit* VehicleKit::find(engine::World& world) {
    VehicleKit* kit = current_kit->get();
    // A kit recorded for a different world is not handed out, and an empty m_physics marks a kit
    // whose on_destroy() has already run.
    if (!kit || !kit->m_physics || &kit->world() != &world) return nullptr;
    return kit;
}

// The subscription ends with the behaviour, before its destroy call.
void VehicleKit::awake() { connect(world().physics_step(), &VehicleKit::on_physics_step); }

void VehicleKit::on_destroy() { m_physics.reset(); }

std::uint64_t VehicleKit::step_count() const { return m_physics ? m_physics->step_count() : 0; }

std::size_t VehicleKit::body_count() const { return m_physics ? m_physics->body_count() : 0; }

std::uint64_t VehicleKit::state_hash() const { return m_physics ? m_physics->state_hash() : 0; }

void VehicleKit::on_physics_step(double dt) {
    if (!m_physics) return;
    // The controls are read before the physics world steps, so that fresh input acts in this step
    // rather than the next.
    if (CarController* player = m_player.get(); player && player->is_active_and_enabled() && !player->input_held())
        player->set_input(read_controls(world().input(), world().screen(), m_controls, player->forward_speed()));
    m_physics->step(float(dt));
}

}  // namespace kit::vehicle
