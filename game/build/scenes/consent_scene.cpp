// The first scene of the store build (build index 0): the framework objects and the consent
// screen, whose loading splash asks for the privacy text and the splash picture at its first
// frame. The game id is stored at creation, before the consent screen's first frame reads it.

#include "engine/core/behaviour.h"
#include "game/build/scenes/scene_builders.h"
#include "game/consent/consent_builders.h"
#include "game/consent/privacy_text_getter.h"

namespace game {

namespace {

// Starts the loading screen's work once the scene is up.
class LoadingSplashStart : public engine::Behaviour {
public:
    engine::Ref<consent::PrivacyTextGetter> getter;

    void start() override {
        if (consent::PrivacyTextGetter* g = getter.get()) g->onloadprivacycontent();
    }
};

}  // namespace

void build_consent_scene(engine::World& world, engine::Scene&, const Content& content) {
    build_framework_objects(world, content);
    consent::ConsentScreen screen = consent::build_consent_screen(world);
    screen.loading.game_object().add_component<LoadingSplashStart>().getter = screen.loading;
}

}  // namespace game
