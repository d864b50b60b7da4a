// Driving the player's car: an input held in the kit's own units, the fingers and the tilt of each
// on-screen control mode, and the autopilot that finishes a level without driving by hand.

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

namespace runner {
namespace {

// `release`, the form of drive, wheel and stick that lets go; sets the command's flag.
bool released(ScriptReader& r, Command& c) { return c.flag = r.accept("release"); }

// `value`, read for `what`; a failure when it lies outside [low, high].
double in_range(ScriptReader& r, const std::string& what, double value, double low, double high) {
    if (value < low || value > high)
        r.fail(what + " is from " + format_number(low) + " to " + format_number(high) + ", found " +
               format_number(value));
    return value;
}

double ranged(ScriptReader& r, const char* what, double low, double high) {
    return in_range(r, what, r.number(what), low, high);
}

struct DriveData : ScriptData {
    kit::vehicle::DriveInput input;
    double hold_for = -1;  // real seconds; < 0 until released
};

void parse_drive(ScriptReader& r, Command& c) {
    auto data = std::make_shared<DriveData>();
    if (released(r, c)) {
        c.data = data;
        return;
    }
    bool any = false;
    while (!r.at_end()) {
        const std::string part = r.word("throttle, brake, steer or for");
        if (part == "for") {
            data->hold_for = r.seconds("seconds to hold the input");
            continue;
        }
        const double value = r.number(part.c_str());
        const double low = part == "brake" ? 0 : -1;
        if (part != "throttle" && part != "brake" && part != "steer")
            r.fail("drive takes throttle, brake, steer and for, found '" + part + "'");
        (part == "throttle" ? data->input.throttle
         : part == "brake"  ? data->input.brake
                            : data->input.steer) = float(in_range(r, part, value, low, 1));
        any = true;
    }
    if (!any) r.fail("drive takes at least one of throttle, brake and steer, or release");
    c.data = data;
}

void drive(LaunchContext& launch, const Command& c) {
    kit::vehicle::CarController& car = script_car(launch, "player");
    if (c.flag) return car.release_input();
    const DriveData& d = c.data_as<DriveData>();
    car.hold_input(d.input);
    if (d.hold_for < 0) return;
    launch.world().run_seconds(d.hold_for);
    // The car may have been wrecked while it was driven.
    if (kit::vehicle::CarController* still = kit::vehicle::player_car(launch.world()); still == &car)
        car.release_input();
}

struct StickData : ScriptData {
    float x = 0, y = 0;
};

// The fingers the controls commands put on the screen, one per control.
enum Finger { Gas = 1, Brake, Left, Right, Wheel, Stick };

const kit::vehicle::MobileControlLayout& layout(LaunchContext& launch) {
    return kit::vehicle::VehicleKit::of(launch.world()).controls().layout;
}

engine::Vector2 centre(LaunchContext& launch, engine::Rect area) {
    return kit::vehicle::centre_in_pixels(area, launch.world().screen());
}

void touch(LaunchContext& launch, const Command& c) {
    const std::string& button = c.args[0];
    const kit::vehicle::MobileControlLayout& l = layout(launch);
    const int finger = button == "gas" ? Gas : button == "brake" ? Brake : button == "left" ? Left : Right;
    const engine::Rect area = button == "gas"     ? l.gas
                              : button == "brake" ? l.brake
                              : button == "left"  ? l.left
                                                  : l.right;
    engine::Input& input = launch.world().input();
    if (c.flag)
        input.touch_down(finger, centre(launch, area));
    else
        input.touch_up(finger);
    launch.world().step_frame();
}

// A finger on a round control (`area` of the layout): lifted when the command says release;
// otherwise it lands at `landing` (as shares of the control's radius from its centre) if it is
// not down yet, and moves to `to`.
void finger_on(LaunchContext& launch, const Command& c, Finger finger, engine::Rect area, engine::Vector2 landing,
               engine::Vector2 to) {
    engine::Input& input = launch.world().input();
    if (c.flag) {
        input.touch_up(finger);
        return launch.world().step_frame();
    }
    const engine::Rect pixels = kit::vehicle::to_pixels(area, launch.world().screen());
    const engine::Vector2 middle = centre(launch, area);
    const float radius = std::min(pixels.width, pixels.height) / 2;
    if (!input.touch(finger)) input.touch_down(finger, middle + landing * radius);
    input.touch_move(finger, middle + to * radius);
    launch.world().step_frame();
}

// A finger that landed at the top of the wheel, half way out, turned `degrees` clockwise about
// its centre (negative: anticlockwise).
void wheel(LaunchContext& launch, const Command& c) {
    const float a = float(c.number) * 3.14159265f / 180;
    finger_on(launch, c, Wheel, layout(launch).wheel, {0, 0.5f}, {0.5f * std::sin(a), 0.5f * std::cos(a)});
}

// A finger that landed on the stick's centre, pushed by x (right) and y (up) of its radius.
void stick(LaunchContext& launch, const Command& c) {
    const engine::Vector2 push =
        c.flag ? engine::Vector2{} : engine::Vector2{c.data_as<StickData>().x, c.data_as<StickData>().y};
    finger_on(launch, c, Stick, layout(launch).joystick, {0, 0}, push);
}

// The phone turned about its long axis by `x` g of the accelerometer (positive: the right edge dips).
void tilt(LaunchContext& launch, const Command& c) {
    const float x = float(c.number);
    launch.world().input().set_acceleration({x, 0, -std::sqrt(std::max(0.0f, 1 - x * x))});
    launch.world().step_frame();
}

const CommandRegistration drive_command{{
    .name = "drive",
    .synopsis = "drive [throttle T] [brake B] [steer S] [for S] | drive release",
    .summary = "hold an input on the player's car in the kit's units (throttle -1 to 1, negative backwards; "
               "brake 0 to 1; steer -1 full left to 1 full right; what is not given is 0), over its controls and "
               "the autopilot: for S seconds of real time, or until `drive release`",
    .parse = parse_drive,
    .execute = drive,
}};

const CommandRegistration touch_command{{
    .name = "touch",
    .synopsis = "touch gas|brake|left|right down|up",
    .summary = "a finger on an on-screen driving button (the on-screen buttons; gas and brake in the wheel and "
               "tilt modes too), or lifted off it; runs one frame",
    .parse =
        [](ScriptReader& r, Command& c) {
            c.args.push_back(r.one_of("touch", {"gas", "brake", "left", "right"}));
            c.flag = r.one_of("touch", {"down", "up"}) == "down";
        },
    .execute = touch,
}};

const CommandRegistration wheel_command{{
    .name = "wheel",
    .synopsis = "wheel DEGREES | wheel release",
    .summary = "a finger on the on-screen steering wheel, turned DEGREES clockwise from where it landed (a "
               "quarter turn is full lock), or lifted; runs one frame",
    .parse =
        [](ScriptReader& r, Command& c) {
            if (!released(r, c)) c.number = ranged(r, "wheel angle", -180, 180);
        },
    .execute = wheel,
}};

const CommandRegistration stick_command{{
    .name = "stick",
    .synopsis = "stick X Y | stick release",
    .summary = "a finger on the on-screen joystick pushed X to the right and Y up, in shares of its radius "
               "(-1 to 1; up is gas, down brake), or lifted; runs one frame",
    .parse =
        [](ScriptReader& r, Command& c) {
            if (released(r, c)) return;
            auto push = std::make_shared<StickData>();
            push->x = float(ranged(r, "stick x", -1, 1));
            push->y = float(ranged(r, "stick y", -1, 1));
            c.data = push;
        },
    .execute = stick,
}};

const CommandRegistration tilt_command{{
    .name = "tilt",
    .synopsis = "tilt X",
    .summary = "the phone tilted about its long axis: the accelerometer reads X g across the screen (-1 to 1; "
               "positive when the right edge dips, 0.5 is full lock in the tilt mode); runs one frame",
    .parse = [](ScriptReader& r, Command& c) { c.number = ranged(r, "tilt", -1, 1); },
    .execute = tilt,
}};

const CommandRegistration autopilot_command{{
    .name = "autopilot",
    .synopsis = "autopilot checkpoints|ram|off",
    .summary = "let the autopilot drive the player's car: to the checkpoint where it stands, or at the nearest "
               "rival; off gives the car back to its controls",
    .parse =
        [](ScriptReader& r, Command& c) {
            c.args.push_back(r.one_of("autopilot", {"checkpoints", "ram", "off"}));
        },
    .execute =
        [](LaunchContext& launch, const Command& c) {
            if (c.args[0] == "off") return runner::disengage_autopilot(launch.world());
            script_car(launch, "player");  // fails when there is none
            runner::engage_autopilot(
                launch.world(), c.args[0] == "ram" ? runner::AutopilotGoal::Ram : runner::AutopilotGoal::Checkpoints);
        },
}};

}  // namespace
}  // namespace runner
