#pragma once
// What the time commands parse into. Every wait runs simulated frames; each count and time is
// within its bound (runner/script/script_reader.h), so a wait always ends.

#include "runner/script/script.h"

namespace runner::commands {

// `frames N`: 0 to kMaxScriptFrames frames.
struct Frames {
    long long count = 0;
};

// `wait S`: seconds of real time, 0 to kMaxScriptSeconds.
struct Wait {
    double seconds = 0;
};

// `wait-game S`: seconds of game time, 0 to kMaxScriptSeconds.
struct WaitGame {
    double seconds = 0;
};

// `wait-for EXPECTATION [within S]`: at most `within` seconds of real time.
struct WaitFor {
    Expectation expectation;
    double within = 30;
};

}  // namespace runner::commands
