// The first scene of the store build (build index 0): the framework objects and a boot object
// that loads build index 1 at its first frame, until the consent screen takes index 0 over.

#include "engine/core/behaviour.h"
#include "game/scenes/scene_builders.h"

namespace game {

namespace {

class LoadMainMenuAtStart : public engine::Behaviour {
public:
    void start() override { world().load_scene(1); }
};

}  // namespace

void build_store_boot_scene(engine::World& world, engine::Scene&, const Content& content) {
    build_framework_objects(world, content);
    world.create_object("StoreBoot").add_component<LoadMainMenuAtStart>();
}

}  // namespace game
