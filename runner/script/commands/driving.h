#pragma once
// What the driving commands parse into: an input held on the player's car, the fingers and the
// tilt of each on-screen control mode, and the autopilot.

#include <optional>

#include "kit/vehicle/car_controller.h"
#include "runner/autopilot/autopilot.h"

namespace runner::commands {

// `drive [throttle T] [brake B] [steer S] [for S] | drive release`
struct Drive {
    bool release = false;
    kit::vehicle::DriveInput input;  // each part within the kit's range
    std::optional<double> hold_for;  // real seconds; until released when not given
};

enum class DrivingButton { Gas, Brake, Left, Right };

// `touch gas|brake|left|right down|up`
struct Touch {
    DrivingButton button = DrivingButton::Gas;
    bool down = false;
};

// `wheel DEGREES | wheel release`: -180 to 180 degrees.
struct Wheel {
    bool release = false;
    double degrees = 0;
};

// `stick X Y | stick release`: each -1 to 1 of the stick's radius.
struct Stick {
    bool release = false;
    float x = 0;
    float y = 0;
};

// `tilt X`: -1 to 1 g across the screen.
struct Tilt {
    double x = 0;
};

// `autopilot checkpoints|ram|off`: no goal is off.
struct Autopilot {
    std::optional<AutopilotGoal> goal;
};

}  // namespace runner::commands
