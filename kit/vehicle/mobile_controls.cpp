/*
 * Turns keys, touches or the accelerometer into one DriveInput and keeps no state between calls.
 * read_controls picks the source from the settings, reduces it to gas, brake and steer, then
 * applies one reverse rule to the result, whatever the source. Layout rectangles are screen
 * fractions, so they go through to_pixels before a touch is tested against them. Buttons test
 * where a finger is now, while the wheel and the stick test where it landed, so a finger may stray
 * outside those two and still hold them.
 */
#include "kit/vehicle/mobile_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "kit/vehicle/ground_plane.h"

namespace kit::vehicle {

namespace {

constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

bool inside(engine::Rect r, engine::Vector2 p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// Whether a finger is on the button now (sliding onto a button presses it, as on a phone).
bool pressed(const engine::Input& input, engine::Rect button) {
    for (const engine::Touch& t : input.touches())
        if (inside(button, t.position)) return true;
    return false;
}

// The first finger that landed on the control, if any.
const engine::Touch* grabbing(const engine::Input& input, engine::Rect control) {
    // The order of touches() decides: with two fingers landed on the control, the later one in the
    // list has no effect.
    for (const engine::Touch& t : input.touches())
        if (inside(control, t.start_position)) return &t;
    return nullptr;
}

// Rescales what lies beyond the dead zone so the output grows from 0 instead of jumping at its
// edge. With a dead zone of 0.1, 0.1 gives 0, 0.55 gives 0.5, and 1 or more gives 1; the sign is
// kept.
float past_dead_zone(float value, float dead_zone) {
    const float magnitude = std::fabs(value);
    if (magnitude <= dead_zone) return 0;
    return std::copysign(std::min(1.0f, (magnitude - dead_zone) / (1.0f - dead_zone)), value);
}

struct Pedals {
    float gas = 0, brake = 0;
};

Pedals pedal_buttons(const engine::Input& input, const MobileControlLayout& layout, const engine::Screen& screen) {
    return {pressed(input, to_pixels(layout.gas, screen)) ? 1.0f : 0.0f,
            pressed(input, to_pixels(layout.brake, screen)) ? 1.0f : 0.0f};
}

float wheel_steer(const engine::Input& input, const MobileControlLayout& layout, const engine::Screen& screen) {
    const engine::Rect wheel = to_pixels(layout.wheel, screen);
    const engine::Touch* finger = grabbing(input, wheel);
    if (!finger) return 0;
    const engine::Vector2 c = centre_in_pixels(layout.wheel, screen);
    const engine::Vector2 from = finger->start_position - c, to = finger->position - c;
    // A finger exactly on the centre has no direction to measure an angle from, so the wheel reads
    // as straight.
    if ((from.x == 0 && from.y == 0) || (to.x == 0 && to.y == 0)) return 0;
    // Screen angles grow counter-clockwise (y points up), and clockwise is to the right.
    const float turned = yaw_difference(std::atan2(from.y, from.x) * kRadToDeg, std::atan2(to.y, to.x) * kRadToDeg);
    // A finger that lands above the centre (90 degrees) and moves to its right (0) has turned -90,
    // which gives 1, full right. yaw_difference also carries the turn across atan2's jump: from
    // 170 to -170 counts as 20, not -340.
    return std::clamp(-turned / layout.wheel_full_lock, -1.0f, 1.0f);
}

}  // namespace

std::optional<MobileControlMode> mobile_control_mode_from_option(int option) {
    // Keep this range in step with the enum, since the cast itself checks nothing.
    if (option < 0 || option > 3) return std::nullopt;
    return static_cast<MobileControlMode>(option);
}

engine::Rect to_pixels(engine::Rect f, const engine::Screen& screen) {
    const float w = float(screen.width()), h = float(screen.height());
    return {f.x * w, f.y * h, f.width * w, f.height * h};
}

engine::Vector2 centre_in_pixels(engine::Rect fraction, const engine::Screen& screen) {
    const engine::Rect r = to_pixels(fraction, screen);
    return {r.x + r.width / 2, r.y + r.height / 2};
}

DriveInput read_controls(const engine::Input& input, const engine::Screen& screen, const ControlSettings& settings,
                         float forward_speed) {
    const MobileControlLayout& layout = settings.layout;
    Pedals pedals;
    float steer = 0;
    if (settings.type == ControllerType::Keyboard) {
        const auto key = [&](const char* a, const char* b) { return input.get_key(a) || input.get_key(b); };
        pedals.gas = key("UpArrow", "W") ? 1.0f : 0.0f;
        pedals.brake = key("DownArrow", "S") || input.get_key("Space") ? 1.0f : 0.0f;
        // Left and right held together cancel to 0.
        steer = (key("RightArrow", "D") ? 1.0f : 0.0f) - (key("LeftArrow", "A") ? 1.0f : 0.0f);
    } else {
        switch (settings.mode) {
            case MobileControlMode::TouchButtons:
                pedals = pedal_buttons(input, layout, screen);
                steer = (pressed(input, to_pixels(layout.right, screen)) ? 1.0f : 0.0f) -
                        (pressed(input, to_pixels(layout.left, screen)) ? 1.0f : 0.0f);
                break;
            case MobileControlMode::SteeringWheel:
                pedals = pedal_buttons(input, layout, screen);
                steer = wheel_steer(input, layout, screen);
                break;
            case MobileControlMode::Joystick:
                if (const engine::Touch* finger = grabbing(input, to_pixels(layout.joystick, screen))) {
                    const engine::Rect stick = to_pixels(layout.joystick, screen);
                    // The shorter side sets the radius, so equal finger travel counts equally on
                    // both axes even where the region is not square.
                    const float radius = std::min(stick.width, stick.height) / 2;
                    engine::Vector2 push =
                        (finger->position - centre_in_pixels(layout.joystick, screen)) * (1.0f / radius);
                    const float length = std::sqrt(push.x * push.x + push.y * push.y);
                    // Limits the push to the unit circle but keeps its direction: (3, 4) becomes
                    // (0.6, 0.8). The dead zone is then applied to each axis separately.
                    if (length > 1) push = push * (1.0f / length);
                    steer = past_dead_zone(push.x, layout.dead_zone);
                    const float travel = past_dead_zone(push.y, layout.dead_zone);
                    // The sign of the travel picks the pedal, so the stick never gives gas and
                    // brake at once.
                    pedals.gas = std::max(0.0f, travel);
                    pedals.brake = std::max(0.0f, -travel);
                }
                break;
            case MobileControlMode::Tilt:
                pedals = pedal_buttons(input, layout, screen);
                // With the default layout a reading of 0.25 is half of full lock, and steers about
                // 0.44 after the dead zone.
                steer = std::clamp(past_dead_zone(input.acceleration().x / layout.tilt_full_lock, layout.dead_zone),
                                   -1.0f, 1.0f);
                break;
        }
    }
    DriveInput out;
    out.steer = std::clamp(steer, -1.0f, 1.0f);
    // A car already reversing has a negative speed, so it stays under the limit and keeps
    // reversing while the pedal is held. Any gas turns this off, and both pedals then pass through
    // unchanged.
    if (pedals.brake > 0 && pedals.gas == 0 && forward_speed < reverse_below_speed) {
        out.throttle = -pedals.brake;  // the brake pedal held at a standstill reverses
    } else {
        out.throttle = pedals.gas;
        out.brake = pedals.brake;
    }
    return out;
}

}  // namespace kit::vehicle
