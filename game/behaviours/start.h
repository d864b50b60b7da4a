#pragma once
// `start` spawns one copy of the object template `prefebnew` at its object's world position and
// world rotation, without a parent, at its first frame and never again: moving the object later,
// or switching it off and on, spawns nothing more. Limit: a template name that is not registered
// is logged by the engine and nothing is spawned.
//
// The class shares its name with the behaviour's first-frame call, which C++ would read as a
// constructor inside the class; the call is therefore taken by a small base, SpawnAtFirstFrame,
// and handed on as spawn().

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace behaviours {

class SpawnAtFirstFrame : public engine::Behaviour {
public:
    void start() final { spawn(); }

protected:
    virtual void spawn() = 0;
};

class start : public SpawnAtFirstFrame {
public:
    std::string prefebnew;  // name of the object template; set in the scene

    // The copy made at the first frame, empty before it (or when the template is missing).
    const engine::Ref<engine::GameObject>& spawned() const { return m_spawned; }

protected:
    void spawn() override;

private:
    engine::Ref<engine::GameObject> m_spawned;
};

}  // namespace behaviours
