#pragma once
// MainMenuAnimationHolder slides the main menu's interface elements in when the menu starts. The
// elements are laid out away from their anchors in the scene and move to their anchored position
// (0, 0): first the header elements all at once with an elastic ease, then the right and left
// elements in pairs, one pair every 0.1 s. The waits and the moves follow real time, so the menu
// animates while the game is still frozen behind the entry canvas. Limit: a left element is needed
// for every right one; a pair without its left element moves its right element alone.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"

namespace frontend {

class MainMenuAnimationHolder : public engine::Behaviour {
public:
    // Scene-configured.
    std::vector<engine::Ref<engine::RectTransform>> headerObjects;
    std::vector<engine::Ref<engine::RectTransform>> objects_Right;
    std::vector<engine::Ref<engine::RectTransform>> objects_Left;

    static constexpr double StartWait = 0.3;
    static constexpr double HeaderMove = 0.45;
    static constexpr double HeaderSettle = 0.5;
    static constexpr double PairInterval = 0.1;
    static constexpr double PairMove = 0.1;

    void start() override;
    engine::Routine Animate();

    const engine::MethodTable& methods() const override;
};

}  // namespace frontend
