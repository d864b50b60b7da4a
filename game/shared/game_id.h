#pragma once
// GameId stores the game's identifier under "GameId" at creation, so that screens reading it in
// their first frame (consent and privacy pictures are named after it) find it.

#include <string>

#include "engine/core/behaviour.h"

namespace shared {

class GameId : public engine::Behaviour {
public:
    std::string gameid;  // scene-configured

    void awake() override;
};

}  // namespace shared
