#pragma once
// CustomGameManager carries the mission counters of a level between the gameplay pieces and into
// the result dialogs: rivals destroyed, checkpoints reached, the completion bonus and the level's
// time limit. It is a plain object, not a scene object, made on first use, so it outlives every
// scene change of its launch; the next launch starts with a new one.

#include <memory>

#include "engine/core/launch_local.h"

namespace gameplay {

class CustomGameManager {
public:
    static constexpr int kMissionReward = 1000;
    static constexpr float kMissionTime = 90;

    // The launch's instance, made with the initial values on first use.
    static CustomGameManager& Instance();

    int destroyedCars = 0;
    int checkPoints = 0;
    int missionReward = kMissionReward;
    float missionTime = kMissionTime;

    // Both counters back to 0 (the result dialogs, restarts, and the start of a level).
    void zero_counters() {
        destroyedCars = 0;
        checkPoints = 0;
    }

private:
    static engine::LaunchLocal<std::shared_ptr<CustomGameManager>> instance;
};

}  // namespace gameplay
