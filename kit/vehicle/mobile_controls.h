#pragma once
// The player's driving controls. On a desktop the keyboard drives (controller type Keyboard); on a
// phone the game switches the kit to on-screen controls (controller type Mobile), in one of four
// modes, each reading its own input of engine::Input:
//
//   TouchButtons   fingers on four screen buttons: gas, brake, left, right
//   SteeringWheel  a finger turning the wheel (the angle it turned about the wheel's centre since
//                  it landed on the wheel; a quarter turn clockwise is full right lock), and the
//                  gas and brake buttons
//   Joystick       a finger that landed on the stick, pushed from its centre: sideways steers,
//                  up is gas, down is brake
//   Tilt           the phone tilted about its long axis (the accelerometer's x; 0.5 g is full
//                  lock, to the right when the screen's right edge dips), and the gas and brake buttons
//
// Keyboard: UpArrow or W is gas, DownArrow or S brake, LeftArrow or A and RightArrow or D steer,
// Space brakes. In every mode the brake becomes reverse once the car has (almost) stopped, as a
// driver holding the brake pedal expects. The control settings belong to the launch (see
// VehicleKit::controls()).
// Limit: the controls are screen regions the kit reads, not interface widgets; nothing is drawn.

#include <optional>

#include "engine/core/math.h"
#include "kit/vehicle/car_controller.h"

namespace engine {
class Input;
class Screen;
}  // namespace engine

namespace kit::vehicle {

enum class ControllerType { Keyboard, Mobile };

// The values are the game's stored control option (0 to 3).
enum class MobileControlMode { TouchButtons = 0, SteeringWheel = 1, Joystick = 2, Tilt = 3 };
// The mode of a stored control option; nothing for a value outside 0 to 3.
std::optional<MobileControlMode> mobile_control_mode_from_option(int option);

// Where the on-screen controls lie, as fractions of the screen (x from the left edge, y from the
// bottom edge, width and height), the way touch positions count.
struct MobileControlLayout {
    engine::Rect left{0.02f, 0.04f, 0.11f, 0.2f};
    engine::Rect right{0.15f, 0.04f, 0.11f, 0.2f};
    engine::Rect brake{0.74f, 0.04f, 0.11f, 0.2f};
    engine::Rect gas{0.87f, 0.04f, 0.11f, 0.2f};
    engine::Rect wheel{0.03f, 0.04f, 0.24f, 0.42f};
    engine::Rect joystick{0.03f, 0.04f, 0.24f, 0.42f};
    float wheel_full_lock = 90;   // degrees the wheel turns for full lock
    float tilt_full_lock = 0.5f;  // accelerometer x (g) for full lock
    float dead_zone = 0.1f;       // share of the stick's or the tilt's travel that does nothing
};

struct ControlSettings {
    ControllerType type = ControllerType::Keyboard;
    MobileControlMode mode = MobileControlMode::TouchButtons;
    MobileControlLayout layout;
};

// A layout rectangle in screen pixels, and its centre.
engine::Rect to_pixels(engine::Rect fraction, const engine::Screen& screen);
engine::Vector2 centre_in_pixels(engine::Rect fraction, const engine::Screen& screen);

// Below this forward speed (m/s) the brake control reverses.
inline constexpr float reverse_below_speed = 0.5f;

// The drive input the controls give now, for a car going at `forward_speed`.
DriveInput read_controls(const engine::Input& input, const engine::Screen& screen, const ControlSettings& settings,
                         float forward_speed);

}  // namespace kit::vehicle
