#pragma once
// `street3` marks an object of a street scene and does nothing: its first-frame and per-frame
// calls are empty. Scenes attach it; it is kept so they build as authored.

#include "engine/core/behaviour.h"

namespace behaviours {

class street3 : public engine::Behaviour {
public:
    void start() override {}
    void update() override {}
};

}  // namespace behaviours
