#pragma once
// MenuMusic carries the menu's music through the selection screens and the level: at creation it
// marks its own scene object to survive scene loads. The first one of a launch stays; the copy a
// later visit to the menu brings switches its object off at once, before the music on it can
// start, and has it destroyed, so one music object plays and never two. Limit: the survivor is
// never given back; it plays until the launch ends.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace frontend {

class MenuMusic : public engine::Behaviour {
public:
    // The music object that survives; it goes with its launch.
    static engine::Ref<MenuMusic> instance;

    void awake() override;
};

}  // namespace frontend
