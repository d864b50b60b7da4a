// The player's controls: what each controller type and mobile mode reads from the input, case by
// case; the player's car spawned through the kit and driven by them; and the car camera with its
// car-selection orbit.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "kit/vehicle/car_camera.h"
#include "kit/vehicle/mobile_controls.h"
#include "kit/vehicle/player_car.h"
#include "test_world.h"
#include "vehicle_support.h"

namespace {

using namespace kit::vehicle;
using vehicle_test::car_at;

// One row of the table: act plays the touches, keys or tilt into an empty input, and read_controls
// must then turn that input into expected.
struct ControlCase {
    const char* name;
    ControllerType type;
    MobileControlMode mode;
    std::function<void(engine::Input&, const engine::Screen&, const MobileControlLayout&)> act;
    // Decides what a backward command means: DownArrow at 10 gives brake 1, while S at 0.2 gives
    // throttle -1. The stick row relies on it too, since its pull down at 5 must come out as
    // brake.
    float forward_speed;
    DriveInput expected;
};

// A point dx, dy pixels from the control's centre. Positive dy is up: the stick row that drags by
// +dy expects throttle, and the one that drags by -dy expects brake.
engine::Vector2 at(engine::Rect control, const engine::Screen& screen, float dx = 0, float dy = 0) {
    return centre_in_pixels(control, screen) + engine::Vector2{dx, dy};
}

// The radius of the wheel and of the stick in pixels on the default 1920 x 1080 screen.
float radius_of(engine::Rect control, const engine::Screen& screen) {
    const engine::Rect r = to_pixels(control, screen);
    // Half the shorter side, so the circle still fits when the control's rectangle is not square
    // in pixels.
    return std::min(r.width, r.height) / 2;
}

TEST(ControlsTest, EachModeReadsItsOwnInput) {
    using K = ControllerType;
    using M = MobileControlMode;
    // Builds an act that presses the given keys. The names are captured by value because the
    // returned function runs later, in the loop over the cases, when the argument vector is gone.
    const auto keys = [](std::vector<const char*> names) {
        return [names](engine::Input& in, const engine::Screen&, const MobileControlLayout&) {
            for (const char* k : names) in.press(k);
        };
    };
    // Past the dead zone of 0.1, travel t reads (t - 0.1) / 0.9.
    const float half_past_dead_zone = (0.5f - 0.1f) / 0.9f;
    // The mobile rows build their points from the layout and the screen rather than fixed pixels,
    // so a control can move in the layout without breaking them. The exceptions are the fixed
    // points where a finger lands away from the control under test.
    const std::vector<ControlCase> cases{
        {"keyboard idle", K::Keyboard, M::TouchButtons, keys({}), 0, {0, 0, 0}},
        {"arrows up and right", K::Keyboard, M::TouchButtons, keys({"UpArrow", "RightArrow"}), 5, {1, 0, 1}},
        {"W and A", K::Keyboard, M::TouchButtons, keys({"W", "A"}), 5, {1, 0, -1}},
        {"both steering keys cancel", K::Keyboard, M::TouchButtons, keys({"LeftArrow", "D"}), 5, {0, 0, 0}},
        {"down arrow while moving brakes", K::Keyboard, M::TouchButtons, keys({"DownArrow"}), 10, {0, 1, 0}},
        {"S at a standstill reverses", K::Keyboard, M::TouchButtons, keys({"S"}), 0.2f, {-1, 0, 0}},
        {"space brakes", K::Keyboard, M::TouchButtons, keys({"Space"}), 10, {0, 1, 0}},
        {"gas held with the brake does not reverse", K::Keyboard, M::TouchButtons, keys({"W", "S"}), 0, {1, 1, 0}},
        {"keys do nothing on-screen", K::Mobile, M::TouchButtons, keys({"UpArrow"}), 0, {0, 0, 0}},
        {"gas and left buttons",
         K::Mobile,
         M::TouchButtons,
         [](engine::Input& in, const engine::Screen& s, const MobileControlLayout& l) {
             // Two fingers need two touch ids; the buttons are read independently, so gas and
             // steering combine.
             in.touch_down(0, at(l.gas, s));
             in.touch_down(1, at(l.left, s));
         },
         5,
         {1, 0, -1}},
        {"a finger slid onto the brake",
         K::Mobile,
         M::TouchButtons,
         [](engine::Input& in, const engine::Screen& s, const MobileControlLayout& l) {
             // The finger lands mid-screen and only then slides to the brake. A button counts the
             // finger that is over it now, wherever that finger first landed; the wheel below
             // follows the opposite rule.
             in.touch_down(0, {960, 540});
             in.touch_move(0, at(l.brake, s));
         },
         5,
         {0, 1, 0}},
        {"wheel a quarter turn clockwise",
         K::Mobile,
         M::SteeringWheel,
         [](engine::Input& in, const engine::Screen& s, const MobileControlLayout& l) {
             // At 0.8 of the radius the finger is inside the wheel's circle, so the touch takes
             // hold of it.
             const float r = radius_of(l.wheel, s) * 0.8f;
             // From straight above the centre to straight right of it is 90 degrees clockwise,
             // which must read as full steer, 1. The wheel measures the turn since the touch
             // landed, so both the landing point and the move matter.
             in.touch_down(0, at(l.wheel, s, 0, r));
             in.touch_move(0, at(l.wheel, s, r, 0));
             in.touch_down(1, at(l.gas, s));
         },
         5,
         {1, 0, 1}},
        {"wheel an eighth anticlockwise",
         K::Mobile,
         M::SteeringWheel,
         [](engine::Input& in, const engine::Screen& s, const MobileControlLayout& l) {
             const float r = radius_of(l.wheel, s) * 0.8f;
             in.touch_down(0, at(l.wheel, s, 0, r));
             // Both offsets are r times the square root of one half, so the finger stays r from
             // the centre, 45 degrees left of the top. Half of the 90 degrees that give full steer
             // reads as -0.5.
             in.touch_move(0, at(l.wheel, s, -r * std::sqrt(0.5f), r * std::sqrt(0.5f)));
         },
         5,
         {0, 0, -0.5f}},
        {"a finger that landed off the wheel",
         K::Mobile,
         M::SteeringWheel,
         [](engine::Input& in, const engine::Screen& s, const MobileControlLayout& l) {
             // The touch lands outside the wheel and is then moved onto its right side. Steer
             // stays 0 because a finger has to land on the wheel to turn it.
             in.touch_down(0, {960, 900});
             in.touch_move(0, at(l.wheel, s, radius_of(l.wheel, s) * 0.8f, 0));
         },
         5,
         {0, 0, 0}},
        {"stick pushed fully up",
         K::Mobile,
         M::Joystick,
         [](engine::Input& in, const engine::Screen& s, const MobileControlLayout& l) {
             in.touch_down(0, at(l.joystick, s));
             // Dragged to twice the radius, the stick must still read 1 and not 2: travel is
             // clamped at the rim.
             in.touch_move(0, at(l.joystick, s, 0, 2 * radius_of(l.joystick, s)));
         },
         5,
         {1, 0, 0}},
        {"stick half down and half right",
         K::Mobile,
         M::Joystick,
         [](engine::Input& in, const engine::Screen& s, const MobileControlLayout& l) {
             const float r = radius_of(l.joystick, s);
             in.touch_down(0, at(l.joystick, s));
             // Each axis goes through the dead zone on its own: 0.5 of the radius gives 0.4 / 0.9,
             // about 0.444, for brake and for steer alike. A dead zone on the stick's overall
             // length, about 0.707 here, would give other numbers.
             in.touch_move(0, at(l.joystick, s, 0.5f * r, -0.5f * r));
         },
         5,
         {0, half_past_dead_zone, half_past_dead_zone}},
        {"stick inside the dead zone",
         K::Mobile,
         M::Joystick,
         [](engine::Input& in, const engine::Screen& s, const MobileControlLayout& l) {
             // Travel of 0.05 is below the dead zone of 0.1, so it must read exactly as no input,
             // not as a small negative value from the formula.
             in.touch_down(0, at(l.joystick, s, 0.05f * radius_of(l.joystick, s), 0));
         },
         5,
         {0, 0, 0}},
        {"tilted a quarter g right, gas held",
         K::Mobile,
         M::Tilt,
         [](engine::Input& in, const engine::Screen& s, const MobileControlLayout& l) {
             // A sideways 0.25 g counts as half travel, and the dead zone then makes it about
             // 0.444. Full steer is therefore reached at 0.5 g.
             in.set_acceleration({0.25f, 0, -0.97f});
             in.touch_down(0, at(l.gas, s));
         },
         5,
         {1, 0, half_past_dead_zone}},
        {"tilted hard left",
         K::Mobile,
         M::Tilt,
         [](engine::Input& in, const engine::Screen&, const MobileControlLayout&) {
             // Past 0.5 g the steer is clamped: -0.7 g would be a travel of -1.4, and -1 is
             // expected.
             in.set_acceleration({-0.7f, 0, -0.7f});
         },
         5,
         {0, 0, -1}},
        {"steering buttons do nothing in tilt mode",
         K::Mobile,
         M::Tilt,
         [](engine::Input& in, const engine::Screen& s, const MobileControlLayout& l) {
             in.touch_down(0, at(l.right, s));
         },
         5,
         {0, 0, 0}},
    };
    const engine::Screen screen;
    for (const ControlCase& c : cases) {
        // Input and settings are new for every case, so no finger, key or tilt carries over from
        // the row before.
        engine::Input input;
        ControlSettings settings;
        settings.type = c.type;
        settings.mode = c.mode;
        // The same layout places the touches here and is read by read_controls below, so the two
        // cannot disagree about where a control is.
        c.act(input, screen, settings.layout);
        const DriveInput got = read_controls(input, screen, settings, c.forward_speed);
        EXPECT_NEAR(got.throttle, c.expected.throttle, 1e-3f) << c.name;
        EXPECT_NEAR(got.brake, c.expected.brake, 1e-3f) << c.name;
        EXPECT_NEAR(got.steer, c.expected.steer, 1e-3f) << c.name;
    }
}

// The option is a stored number, so values on either side of 0 to 3 must come back as nullopt
// instead of being cast to a mode that does not exist.
TEST(ControlsTest, TheStoredControlOptionsAreTheFourModes) {
    EXPECT_EQ(mobile_control_mode_from_option(0), MobileControlMode::TouchButtons);
    EXPECT_EQ(mobile_control_mode_from_option(1), MobileControlMode::SteeringWheel);
    EXPECT_EQ(mobile_control_mode_from_option(2), MobileControlMode::Joystick);
    EXPECT_EQ(mobile_control_mode_from_option(3), MobileControlMode::Tilt);
    EXPECT_EQ(mobile_control_mode_from_option(4), std::nullopt);
    EXPECT_EQ(mobile_control_mode_from_option(-1), std::nullopt);
}

// Gives each test its own world with two templates: a drivable car, and a body without a
// CarController for the failure path of spawn_player_car.
class PlayerCarTest : public testing::Test {
protected:
    void SetUp() override {
        world->register_template("Hatchback", [](engine::World&, engine::GameObject& car) {
            car.set_tag("Player");
            make_car(car);
        });
        world->register_template("Crate", [](engine::World&, engine::GameObject& crate) {
            crate.add_component<engine::Collider>();
            crate.add_component<Rigidbody>();
        });
    }
    wf_test::TestWorld world;
};

TEST_F(PlayerCarTest, TheSpawnedCarIsThePlayersAndTheControlsDriveIt) {
    engine::Ref<engine::GameObject> car = spawn_player_car(world.world(), "Hatchback", {10, 0.5f, 20}, yaw_rotation(90),
                                                           Controllable::Yes, EngineState::Running);
    ASSERT_NE(car, nullptr);
    CarController& controller = *car->get_component<CarController>();
    EXPECT_EQ(player_car(world.world()), &controller);
    EXPECT_TRUE(controller.is_player());
    EXPECT_EQ(car->transform().position(), (engine::Vector3{10, 0.5f, 20}));

    // On a phone, in the touch-button mode, the gas button drives it along its heading (+x).
    VehicleKit::of(world.world()).set_controller_type(ControllerType::Mobile);
    // The mode only matters once the controller type is Mobile; with Keyboard the touch below
    // would not be read.
    VehicleKit::of(world.world()).set_mobile_control_mode(MobileControlMode::TouchButtons);
    const MobileControlLayout& layout = VehicleKit::of(world.world()).controls().layout;
    world->input().touch_down(0, centre_in_pixels(layout.gas, world->screen()));
    world.seconds(2);
    // The car started at x = 10, so it must have covered at least 5 m along its heading.
    EXPECT_GT(car->transform().position().x, 15);
    EXPECT_EQ(controller.applied_input(), (DriveInput{1, 0, 0}));

    // An input held on it (a script, an autopilot) wins over the controls until released.
    controller.hold_input({0, 1, 0});
    // The finger is still on the gas from above. The car stops only because the held input
    // replaces the controls, and after release_input it drives off again without a new touch.
    world.seconds(2);
    EXPECT_LT(controller.speed(), 0.1f);
    controller.release_input();
    world.seconds(1);
    EXPECT_GT(controller.speed(), 3);
}

TEST_F(PlayerCarTest, AnUncontrollableOrStalledSpawnDoesNotDriveOff) {
    struct Case {
        const char* name;
        Controllable controllable;
        EngineState engine;
    };
    // Each case switches off just one of the two conditions for driving, so either alone must keep
    // the car still while the key is held.
    for (const Case& c : {Case{"not controllable", Controllable::No, EngineState::Running},
                          Case{"engine off", Controllable::Yes, EngineState::Off}}) {
        SCOPED_TRACE(c.name);
        engine::Ref<engine::GameObject> car =
            spawn_player_car(world.world(), "Hatchback", {}, {}, c.controllable, c.engine);
        ASSERT_NE(car, nullptr);
        world->input().press("UpArrow");
        world.seconds(2);
        EXPECT_LT(car->get_component<CarController>()->speed(), 0.01f);
        world->input().release("UpArrow");
        // Both cases spawn at the origin of the same world, and a destroyed object goes at the end
        // of the frame. Without the extra frame the next car would appear inside this one.
        world->destroy(*car);
        world.frames(1);
    }
}

// Both cars are controllable with running engines and the key is pressed once for the whole world,
// so only being the current player's car decides which one moves.
TEST_F(PlayerCarTest, ANewSpawnTakesOverAndTheOldCarNoLongerReadsTheControls) {
    engine::Ref<engine::GameObject> first =
        spawn_player_car(world.world(), "Hatchback", {0, 0, 0}, {}, Controllable::Yes, EngineState::Running);
    engine::Ref<engine::GameObject> second =
        spawn_player_car(world.world(), "Hatchback", {20, 0, 0}, {}, Controllable::Yes, EngineState::Running);
    EXPECT_EQ(player_car(world.world()), second->get_component<CarController>());
    world->input().press("UpArrow");
    world.seconds(2);
    EXPECT_LT(first->get_component<CarController>()->speed(), 0.01f);
    EXPECT_GT(second->get_component<CarController>()->speed(), 5);

    world->destroy(*second);
    world.frames(1);
    // The role does not fall back to the first car, although it still exists; callers of
    // player_car must handle null.
    EXPECT_EQ(player_car(world.world()), nullptr);
}

// The two failures differ for the caller: an unknown template returns null, while a template
// without a CarController still returns the spawned object and leaves player_car null.
TEST_F(PlayerCarTest, UnknownTemplatesAndTemplatesWithoutACarAreLogged) {
    EXPECT_EQ(spawn_player_car(world.world(), "Nothing", {}, {}, Controllable::Yes, EngineState::Running), nullptr);
    EXPECT_TRUE(world.logged("no template named 'Nothing'"));
    engine::Ref<engine::GameObject> crate =
        spawn_player_car(world.world(), "Crate", {}, {}, Controllable::Yes, EngineState::Running);
    ASSERT_NE(crate, nullptr);
    EXPECT_TRUE(world.logged("The template 'Crate' has no CarController; it is spawned, but not as the player's car"));
    EXPECT_EQ(player_car(world.world()), nullptr);
}

class CameraTest : public PlayerCarTest {
protected:
    void SetUp() override {
        // Must run first: it registers the Hatchback template that the spawn below needs.
        PlayerCarTest::SetUp();
        car = spawn_player_car(world.world(), "Hatchback", {0, 0, 0}, {}, Controllable::Yes, EngineState::Running)
                  ->get_component<CarController>();
        engine::GameObject& rig = world->create_object("CarCamera");
        camera = &rig.add_component<CarCamera>();
        // Camera and orbit sit on one object and so move the same transform; the tests below check
        // which of them has it at a given time.
        orbit = &rig.add_component<CarSelectionOrbit>();
    }
    // Whether the camera looks at the car (its forward points at it, within a few degrees).
    bool looks_at_car() const {
        const engine::Vector3 to_car = (car->transform().position() - camera->transform().position()).normalized();
        // Both vectors have unit length, so the dot product is the cosine of the angle between
        // them; 0.99 is about 8 degrees.
        return engine::Vector3::dot(camera->transform().forward(), to_car) > 0.99f;
    }
    CarController* car = nullptr;
    CarCamera* camera = nullptr;
    CarSelectionOrbit* orbit = nullptr;
};

TEST_F(CameraTest, TheCarCameraFollowsThePlayersCarFromBehindAndAbove) {
    // Switched off so that the position measured below comes from the follow view alone.
    orbit->set_enabled(false);
    EXPECT_EQ(camera->target(), &car->transform()) << "with no target of its own, it takes the player's car";
    car->hold_input({1, 0, 0});
    world.seconds(3);
    const engine::Vector3 c = camera->transform().position(), p = car->transform().position();
    // A bound rather than an exact distance: the camera has to be at least 80% of its set distance
    // behind the moving car.
    EXPECT_LT(c.z, p.z - 0.8f * camera->distance) << "behind the car, which drives along +z";
    EXPECT_NEAR(c.y, p.y + camera->height, 0.01f);
    EXPECT_NEAR(c.x, p.x, 0.1f);
    EXPECT_TRUE(looks_at_car());

    // Frozen, it stands still.
    world->set_time_scale(0);
    const engine::Vector3 frozen = camera->transform().position();
    world.seconds(1);
    EXPECT_EQ(camera->transform().position(), frozen);
}

TEST_F(CameraTest, TheOrbitCirclesTheStandingCarEvenWhileFrozenAndYieldsOnceItDrives) {
    world->set_time_scale(0);  // the mission panel's frozen screen
    // One frame lets the orbit place the camera before its starting angle is read.
    world.frames(1);
    const float start = orbit->angle();
    world.seconds(1);
    EXPECT_TRUE(orbit->orbiting());
    // The game's time scale is 0, so a full second's worth of turning shows that the orbit runs on
    // unscaled time.
    EXPECT_NEAR(orbit->angle() - start, orbit->orbit_speed, 0.5f);
    EXPECT_NEAR(vehicle_test::planar_distance(camera->transform().position(), car->transform().position()),
                orbit->distance, 0.01f);
    EXPECT_TRUE(looks_at_car());

    // A finger dragged 100 px to the right turns it 25 degrees more.
    const float before_drag = orbit->angle();
    world->input().touch_down(0, {800, 500});
    // The press gets a frame of its own, so the move in the next frame is seen as a drag of 100 px
    // from a known point.
    world.frames(1);
    world->input().touch_move(0, {900, 500});
    world.frames(1);
    world->input().touch_up(0);
    // The steady orbit goes on during the drag, so its share for the two frames at 60 per second
    // is added to the drag's.
    EXPECT_NEAR(orbit->angle() - before_drag, 100 * orbit->drag_speed + 2 * orbit->orbit_speed / 60, 0.01f);

    // The car drives off: the follow view takes the camera.
    world->set_time_scale(1);
    car->hold_input({1, 0, 0});
    world.seconds(4);
    // The orbit is still enabled here, unlike in the follow test; it gives way by itself because
    // the car is moving.
    EXPECT_FALSE(orbit->orbiting());
    EXPECT_LT(camera->transform().position().z, car->transform().position().z - 0.8f * camera->distance);
}

}  // namespace
