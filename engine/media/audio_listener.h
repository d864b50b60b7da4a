#pragma once
// The audio listener is the ear of the scene. Its volume (0..1, clamped) and pause switch are
// global to the launch, like the engine's static listener state: pausing it silences every source
// except those that ignore listener pause. The state is a process static (a launch is a process);
// reset_state() puts it back to volume 1, not paused, for code that runs several worlds in one
// process (the test fixtures). Limit: the component itself holds nothing; it only marks the ear.

#include "engine/core/behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
public:
    static float volume();
    static void set_volume(float volume);
    static bool pause();
    static void set_pause(bool paused);
    static void reset_state();
};

}  // namespace engine
