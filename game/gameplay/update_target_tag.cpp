#include "game/gameplay/update_target_tag.h"

#include <vector>

#include "engine/core/world.h"
#include "game/gameplay/game_manager.h"

namespace gameplay {

namespace {

// A car of the level other than `self`, picked uniformly at random; nullptr when there is none.
engine::Transform* pick_target(const kit::vehicle::AiCarController& self) {
    const GameManager* manager = GameManager::instance.get();
    if (!manager || !manager->carHolder) return nullptr;
    std::vector<engine::Transform*> others;
    for (engine::Transform* car : manager->carHolder->children())
        if (car != &self.transform()) others.push_back(car);
    if (others.empty()) return nullptr;
    return others[std::size_t(self.world().random().range(0, int(others.size())))];
}

}  // namespace

engine::Routine UpdateTargetTag(kit::vehicle::AiCarController& self) {
    // The routine ends with its behaviour, so `self` is alive whenever it resumes.
    for (;;) {
        co_await engine::wait_seconds(kTargetSwitchSeconds);
        if (engine::Transform* target = pick_target(self)) self.set_chase_target(target);
    }
}

void add_update_target_tag(kit::vehicle::AiCarController& ai) {
    ai.set_start_hook([](kit::vehicle::AiCarController& self) { self.start_routine(UpdateTargetTag(self)); });
}

}  // namespace gameplay
