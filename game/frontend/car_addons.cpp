/*
 * Changes a car's look, its chassis material and one part per slot, either from a list of themes
 * or at random. update() decides when, by timer or key press; carSet() and RandomizeCar() decide
 * what. Both follow the same order: paint, hide all parts, emit particles, show the chosen parts.
 */
#include "game/frontend/car_addons.h"

#include "engine/core/world.h"
#include "engine/media/renderer.h"
#include "engine/platform/input.h"
#include "game/frontend/scene_fields.h"

namespace frontend {

namespace {

using Parts = std::vector<engine::Ref<engine::GameObject>>;

// Toggles the renderer and not the object, so a hidden part stays active. A missing part or
// renderer is skipped.
void show_part(const Parts& parts, int index, bool shown) {
    if (engine::GameObject* part = element(parts, index))
        if (engine::Renderer* renderer = part->get_component<engine::Renderer>()) renderer->set_enabled(shown);
}

}  // namespace

// Three modes: themes on a timer, themes on a key, or random looks on a timer when themes are off.
// The two timed modes count down the same `time`.
void carAddons::update() {
    const float dt = float(world().time().delta_time());
    if (useThemes && jumpThroughThemes) {
        time -= dt;
        // With 0.01 s left and a frame of 0.016 s, `time` becomes -0.006 and the look changes. The
        // timer then restarts at its full length, dropping the overshoot.
        if (time < 0) {
            next_theme();
            time = RandomizeCarTimer;
        }
    } else if (useThemes) {
        if (world().input().get_key_down(NextThemeKey)) next_theme();
    } else {
        time -= dt;
        if (time < 0) {
            RandomizeCar();
            time = RandomizeCarTimer;
        }
    }
}

void carAddons::next_theme() {
    if (Theme.empty()) return;
    // Moves on first and then shows, wrapping at the end: with 3 themes, index 2 goes to 0, since
    // 2 + 1 >= 3.
    nextTheme = nextTheme + 1 >= int(Theme.size()) ? 0 : nextTheme + 1;
    carSet(Theme[std::size_t(nextTheme)]);
}

void carAddons::carSet(const carTheme& theme) {
    paint(theme.Mat);
    // Has to come before the show_part() calls, or it would hide the new parts again.
    disableAllObjects();
    burst();
    // A negative index leaves its slot empty; element() reaches nothing for it.
    show_part(AddonFront, theme.aFront, true);
    show_part(AddonMiddle, theme.aMiddle, true);
    show_part(AddonBack, theme.aBack, true);
    show_part(WheelFront, theme.wheelF, true);
    show_part(WheelBack, theme.wheelB, true);
}

void carAddons::RandomizeCar() {
    engine::Random& random = world().random();
    if (!ChassisMaterials.empty()) paint(random.range(0, int(ChassisMaterials.size())));
    disableAllObjects();
    burst();
    // Each slot draws its own index, so front and back wheels may differ; an empty slot has
    // nothing to draw from and is passed over.
    for (const Parts* parts : {&AddonFront, &AddonMiddle, &AddonBack, &WheelFront, &WheelBack})
        if (!parts->empty()) show_part(*parts, random.range(0, int(parts->size())), true);
}

void carAddons::disableAllObjects() {
    for (const Parts* parts : {&AddonFront, &AddonMiddle, &AddonBack, &WheelFront, &WheelBack})
        for (int i = 0; i < int(parts->size()); ++i) show_part(*parts, i, false);
}

// An index without a material, or an unset car, leaves the chassis as it is, and the caller still
// goes on to change the parts.
void carAddons::paint(int material) {
    const std::shared_ptr<engine::Material>* paint = value_at(ChassisMaterials, material);
    engine::GameObject* chassis = field(car, "carAddons", "car");
    if (!paint || !chassis) return;
    if (engine::Renderer* renderer = chassis->get_component<engine::Renderer>()) renderer->set_shared_material(*paint);
}

void carAddons::burst() {
    if (engine::ParticleSystem* p = changeParticle.get()) p->emit(ChangeParticles);
    if (engine::ParticleSystem* p = flashParticle.get()) p->emit(FlashParticles);
}

const engine::MethodTable& carAddons::methods() const {
    static const auto table = engine::MethodTable::of<carAddons>({
        {"RandomizeCar", &carAddons::RandomizeCar},
        {"disableAllObjects", &carAddons::disableAllObjects},
    });
    return table;
}

}  // namespace frontend
