#pragma once
// carAddons restyles a car of the showroom: a theme (carTheme) gives the chassis a paint and turns
// on at most one part in each of five slots (front, middle and back add-ons, front and back
// wheels); without themes the car is put together at random. With themes the car either steps
// through them on a timer or on the A key; each change bursts the change and flash particles.
// Limit: an index outside its array (a theme's paint or part, a negative one meaning "none")
// changes nothing in that slot.

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/media/material.h"
#include "engine/media/particle_system.h"

namespace frontend {

// One theme: the chassis paint and the part shown in each slot (negative: none).
struct carTheme {
    int Mat = 0;
    int aFront = -1;
    int aMiddle = -1;
    int aBack = -1;
    int wheelF = -1;
    int wheelB = -1;
};

class carAddons : public engine::Behaviour {
public:
    // The key that steps to the next theme when the themes do not run on the timer.
    static constexpr const char* NextThemeKey = "A";
    static constexpr int ChangeParticles = 30;
    static constexpr int FlashParticles = 2;

    float time = 0;                  // countdown to the next change
    float RandomizeCarTimer = 1.0f;  // seconds between changes
    engine::Ref<engine::ParticleSystem> changeParticle;
    engine::Ref<engine::ParticleSystem> flashParticle;
    engine::Ref<engine::GameObject> car;  // the chassis; its renderer takes the paint
    std::vector<std::shared_ptr<engine::Material>> ChassisMaterials;
    std::vector<engine::Ref<engine::GameObject>> AddonFront;
    std::vector<engine::Ref<engine::GameObject>> AddonMiddle;
    std::vector<engine::Ref<engine::GameObject>> AddonBack;
    std::vector<engine::Ref<engine::GameObject>> WheelFront;
    std::vector<engine::Ref<engine::GameObject>> WheelBack;
    std::vector<carTheme> Theme;
    int nextTheme = 0;
    bool useThemes = false;
    bool jumpThroughThemes = false;

    void update() override;

    void carSet(const carTheme& theme);
    void RandomizeCar();
    void disableAllObjects();

    const engine::MethodTable& methods() const override;

private:
    void next_theme();
    void paint(int material);
    void burst();
};

}  // namespace frontend
