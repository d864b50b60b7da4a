/*
 * Starting the behaviour launches one coroutine that tweens the headers together and then the
 * columns a pair at a time. Every tween ends at anchored position (0, 0), so an element's starting
 * offset must already be set when it runs.
 */
#include "game/frontend/main_menu_animation_holder.h"

#include "game/frontend/scene_fields.h"
#include "kit/tween/tween.h"

namespace frontend {

namespace {

void slide_home(const std::vector<engine::Ref<engine::RectTransform>>& list, int index, double duration,
                const kit::tween::TweenOptions& options = {}) {
    if (engine::RectTransform* rt = element(list, index)) kit::tween::move_anchored(*rt, {0, 0}, duration, options);
}

}  // namespace

void MainMenuAnimationHolder::start() { start_routine(Animate()); }

engine::Routine MainMenuAnimationHolder::Animate() {
    co_await engine::wait_real_seconds(StartWait);
    for (int i = 0; i < int(headerObjects.size()); ++i)
        slide_home(headerObjects, i, HeaderMove, kit::tween::TweenOptions().ease(kit::tween::Ease::OutElastic));
    co_await engine::wait_real_seconds(HeaderSettle);
    // The 0.5 s settle wait outlasts the 0.45 s header move. Three right elements then start 0.1,
    // 0.2 and 0.3 s later; left elements beyond the right list's length stay where they are.
    for (int i = 0; i < int(objects_Right.size()); ++i) {
        co_await engine::wait_real_seconds(PairInterval);
        slide_home(objects_Right, i, PairMove);
        slide_home(objects_Left, i, PairMove);
    }
}

const engine::MethodTable& MainMenuAnimationHolder::methods() const {
    static const auto table = engine::MethodTable::of<MainMenuAnimationHolder>({
        {"Animate", &MainMenuAnimationHolder::Animate},
    });
    return table;
}

}  // namespace frontend
