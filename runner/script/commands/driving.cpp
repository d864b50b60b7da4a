// Driving the player's car: an input held in the kit's own units, the fingers and the tilt of each
// on-screen control mode, and the autopilot that finishes a level without driving by hand.

#include "runner/script/commands/driving.h"

#include <cmath>
#include <memory>

#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "kit/vehicle/car_controller.h"
#include "kit/vehicle/mobile_controls.h"
#include "kit/vehicle/player_car.h"
#include "kit/vehicle/vehicle_kit.h"
#include "runner/autopilot/autopilot.h"
#include "runner/report/report_text.h"
#include "runner/script/command_registry.h"
#include "runner/session/launch_context.h"
#include "runner/session/level_view.h"

namespace runner::commands {
namespace {

// `value`, read for `what`; a failure when it lies outside [low, high].
double in_range(ScriptReader& r, const std::string& what, double value, double low, double high) {
    // Both ends are allowed: from 0 to 1, both 0 and 1 pass and 1.01 fails. Callers use the result
    // unchecked, so they rely on r.fail not returning.
    if (value < low || value > high)
        r.fail(what + " is from " + format_number(low) + " to " + format_number(high) + ", found " +
               format_number(value));
    return value;
}

// Reads the next number and checks it under the same name, so a range failure names the value the
// script was asked for.
double ranged(ScriptReader& r, const char* what, double low, double high) {
    return in_range(r, what, r.number(what), low, high);
}

// The parts may come in any order, and a part given twice keeps its last value. `drive throttle 1
// steer -0.5 for 2` yields throttle 1, steer -0.5 and a hold of 2 seconds.
Drive parse_drive(ScriptReader& r) {
    Drive drive;
    // The assignment is meant: it stores whether `release` came first and tests it at once. A
    // release carries no input, so the check for at least one part is skipped.
    if ((drive.release = r.accept("release"))) return drive;
    bool any = false;
    while (!r.at_end()) {
        const std::string part = r.word("throttle, brake, steer or for");
        // A hold time is not an input, so this branch leaves `any` alone and `drive for 2` by
        // itself is refused.
        if (part == "for") {
            drive.hold_for = r.seconds("seconds to hold the input");
            continue;
        }
        const double value = r.number(part.c_str());
        // Brake alone starts at 0: `throttle -0.5` drives backwards and passes, while `brake -0.5`
        // fails.
        const double low = part == "brake" ? 0 : -1;
        // This has to come before the assignment below, whose last branch takes whatever is
        // neither throttle nor brake as steer.
        if (part != "throttle" && part != "brake" && part != "steer")
            r.fail("drive takes throttle, brake, steer and for, found '" + part + "'");
        (part == "throttle" ? drive.input.throttle
         : part == "brake"  ? drive.input.brake
                            : drive.input.steer) = float(in_range(r, part, value, low, 1));
        any = true;
    }
    if (!any) r.fail("drive takes at least one of throttle, brake and steer, or release");
    return drive;
}

// Without a hold time the input stays on the car when the command returns, so later commands run
// with it held. With one, the world runs for that long inside this command and the input is then
// let go.
void drive(LaunchContext& launch, const Drive& d) {
    kit::vehicle::CarController& car = script_car(launch, "player");
    if (d.release) return car.release_input();
    car.hold_input(d.input);
    if (!d.hold_for) return;
    // The car may be gone after this call, so `car` must not be used until player_car has returned
    // the same address. Releasing it unchecked could reach a destroyed object.
    launch.world().run_seconds(*d.hold_for);
    // The car may have been wrecked while it was driven.
    if (kit::vehicle::CarController* still = kit::vehicle::player_car(launch.world()); still == &car)
        car.release_input();
}

// The fingers the controls commands put on the screen, one per control.
enum Finger { GasFinger = 1, BrakeFinger, LeftFinger, RightFinger, WheelFinger, StickFinger };

// Looked up afresh by each command and returned as a reference into the kit's controls, so nothing
// here keeps a layout from one command to the next.
const kit::vehicle::MobileControlLayout& layout(LaunchContext& launch) {
    return kit::vehicle::VehicleKit::of(launch.world()).controls().layout;
}

// The layout's rectangles are not in pixels but touches are, so each landing point goes through
// this conversion with the current screen.
engine::Vector2 centre(LaunchContext& launch, engine::Rect area) {
    return kit::vehicle::centre_in_pixels(area, launch.world().screen());
}

// Each button has its own finger number, so buttons can be held together: `touch gas down` and
// then `touch left down` leave fingers 1 and 3 on the screen. The `up` form finds its finger by
// the same number.
void touch(LaunchContext& launch, const Touch& t) {
    const kit::vehicle::MobileControlLayout& l = layout(launch);
    int finger = GasFinger;
    engine::Rect area = l.gas;
    // Finger and area start out as those of gas, which is why its case has nothing to set.
    switch (t.button) {
        case DrivingButton::Gas: break;
        case DrivingButton::Brake:
            finger = BrakeFinger;
            area = l.brake;
            break;
        case DrivingButton::Left:
            finger = LeftFinger;
            area = l.left;
            break;
        case DrivingButton::Right:
            finger = RightFinger;
            area = l.right;
            break;
    }
    engine::Input& input = launch.world().input();
    if (t.down)
        input.touch_down(finger, centre(launch, area));
    else
        input.touch_up(finger);
    // The frame comes after the change, so it runs with the finger already down or lifted.
    launch.world().step_frame();
}

// A finger on a round control (`area` of the layout): lifted on release; otherwise it lands at
// `landing` (as shares of the control's radius from its centre) if it is not down yet, and moves
// to `to`.
void finger_on(LaunchContext& launch, bool release, Finger finger, engine::Rect area, engine::Vector2 landing,
               engine::Vector2 to) {
    engine::Input& input = launch.world().input();
    if (release) {
        input.touch_up(finger);
        return launch.world().step_frame();
    }
    // The control's size is needed in pixels too, as the offsets arrive in shares of its radius.
    const engine::Rect pixels = kit::vehicle::to_pixels(area, launch.world().screen());
    const engine::Vector2 middle = centre(launch, area);
    // The shorter side sets the radius, so a share of 1 stays inside a rectangle that is not
    // square: 200 by 160 pixels gives a radius of 80.
    const float radius = std::min(pixels.width, pixels.height) / 2;
    // A finger already down is not put down again, so a repeated command continues the same touch
    // from its first landing point instead of starting a new one.
    if (!input.touch(finger)) input.touch_down(finger, middle + landing * radius);
    // The target is measured from the centre, not from the finger's last position, so `wheel 30`
    // followed by `wheel 60` ends at 60 degrees and not at 90. On the first command the landing
    // and this move share one frame.
    input.touch_move(finger, middle + to * radius);
    launch.world().step_frame();
}

// A finger that landed at the top of the wheel, half way out, turned `degrees` clockwise about
// its centre (negative: anticlockwise).
void wheel(LaunchContext& launch, const Wheel& w) {
    // Sine for x and cosine for y put 0 degrees at the top and count clockwise, with y upwards: 90
    // gives (0.5, 0), the right side, and -90 gives (-0.5, 0), the left.
    const float a = float(w.degrees) * 3.14159265f / 180;
    finger_on(launch, w.release, WheelFinger, layout(launch).wheel, {0, 0.5f},
              {0.5f * std::sin(a), 0.5f * std::cos(a)});
}

// A finger that landed on the stick's centre, pushed by x (right) and y (up) of its radius.
void stick(LaunchContext& launch, const Stick& s) {
    // x and y are limited one by one and not as a length, so `stick 1 1` puts the finger about
    // 1.41 radii from the centre.
    finger_on(launch, s.release, StickFinger, layout(launch).joystick, {0, 0}, {s.x, s.y});
}

// The phone turned about its long axis by `x` g of the accelerometer (positive: the right edge dips).
void tilt(LaunchContext& launch, const Tilt& t) {
    const float x = float(t.x);
    // The z part fills the vector up to a length of 1 g: x of 0.6 gives z of -0.8, and x of 0
    // gives -1, the phone lying flat. The max keeps a negative number from reaching the square
    // root, which would give NaN. There is no release form; `tilt 0` levels the phone.
    launch.world().input().set_acceleration({x, 0, -std::sqrt(std::max(0.0f, 1 - x * x))});
    launch.world().step_frame();
}

const CommandRegistration<Drive> drive_command{{
    .name = "drive",
    .synopsis = "drive [throttle T] [brake B] [steer S] [for S] | drive release",
    .summary = "hold an input on the player's car in the kit's units (throttle -1 to 1, negative backwards; "
               "brake 0 to 1; steer -1 full left to 1 full right; what is not given is 0), over its controls and "
               "the autopilot: for S seconds of real time, or until `drive release`",
    .parse = parse_drive,
    .execute = drive,
}};

const CommandRegistration<Touch> touch_command{{
    .name = "touch",
    .synopsis = "touch gas|brake|left|right down|up",
    .summary = "a finger on an on-screen driving button (the on-screen buttons; gas and brake in the wheel and "
               "tilt modes too), or lifted off it; runs one frame",
    .parse =
        [](ScriptReader& r) {
            const std::string button = r.one_of("touch", {"gas", "brake", "left", "right"});
            Touch t;
            // The last branch can stand for right without a test because one_of has been given
            // just these four words.
            t.button = button == "gas"     ? DrivingButton::Gas
                       : button == "brake" ? DrivingButton::Brake
                       : button == "left"  ? DrivingButton::Left
                                           : DrivingButton::Right;
            t.down = r.one_of("touch", {"down", "up"}) == "down";
            return t;
        },
    .execute = touch,
}};

const CommandRegistration<Wheel> wheel_command{{
    .name = "wheel",
    .synopsis = "wheel DEGREES | wheel release",
    .summary = "a finger on the on-screen steering wheel, turned DEGREES clockwise from where it landed (a "
               "quarter turn is full lock), or lifted; runs one frame",
    .parse =
        [](ScriptReader& r) {
            Wheel w;
            // The angle is read only when the word is not `release`. At 180 and -180 the finger
            // ends at the same point, the bottom of the wheel.
            if (!(w.release = r.accept("release"))) w.degrees = ranged(r, "wheel angle", -180, 180);
            return w;
        },
    .execute = wheel,
}};

const CommandRegistration<Stick> stick_command{{
    .name = "stick",
    .synopsis = "stick X Y | stick release",
    .summary = "a finger on the on-screen joystick pushed X to the right and Y up, in shares of its radius "
               "(-1 to 1; up is gas, down brake), or lifted; runs one frame",
    .parse =
        [](ScriptReader& r) {
            Stick s;
            if ((s.release = r.accept("release"))) return s;
            // Two separate statements keep the reading order fixed, x before y, as the script
            // writes them.
            s.x = float(ranged(r, "stick x", -1, 1));
            s.y = float(ranged(r, "stick y", -1, 1));
            return s;
        },
    .execute = stick,
}};

const CommandRegistration<Tilt> tilt_command{{
    .name = "tilt",
    .synopsis = "tilt X",
    .summary = "the phone tilted about its long axis: the accelerometer reads X g across the screen (-1 to 1; "
               "positive when the right edge dips, 0.5 is full lock in the tilt mode); runs one frame",
    .parse = [](ScriptReader& r) { return Tilt{ranged(r, "tilt", -1, 1)}; },
    .execute = tilt,
}};

const CommandRegistration<Autopilot> autopilot_command{{
    .name = "autopilot",
    .synopsis = "autopilot checkpoints|ram|both|off",
    .summary = "let the autopilot drive the player's car: to the checkpoint where it stands, at the nearest "
               "rival, or both (the checkpoint, or a rival clearly nearer than it); off gives the car back to its "
               "controls",
    .parse =
        [](ScriptReader& r) {
            const std::string goal = r.one_of("autopilot", {"checkpoints", "ram", "both", "off"});
            // `off` matches none of the tests below and leaves the goal empty, which is what
            // execution reads as off.
            Autopilot a;
            if (goal == "checkpoints") a.goal = AutopilotGoal::Checkpoints;
            if (goal == "ram") a.goal = AutopilotGoal::Ram;
            if (goal == "both") a.goal = AutopilotGoal::Both;
            return a;
        },
    .execute =
        [](LaunchContext& launch, const Autopilot& a) {
            // Handled before the car is looked up, so `autopilot off` does not fail when the
            // player has no car.
            if (!a.goal) return runner::disengage_autopilot(launch.world());
            script_car(launch, "player");  // fails when there is none
            runner::engage_autopilot(launch.world(), *a.goal);
        },
}};

}  // namespace
}  // namespace runner::commands
