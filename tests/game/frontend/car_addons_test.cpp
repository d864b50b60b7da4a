// The showroom car: themes on the timer cycle 1, 2, 3, 0, 1 with four of them, one per
// RandomizeCarTimer seconds; on the A key without the timer; a theme paints the chassis and shows
// one part per slot (none for a negative index, so an all-negative theme leaves the bare chassis);
// without themes the car is put together at random.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/media/material.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/particle_system.h"
#include "engine/platform/input.h"
#include "frontend_fixture.h"
#include "game/frontend/car_addons.h"

namespace {

using frontend::carAddons;
using frontend::carTheme;
using frontend_test::Strings;

// A car "Car" with paints "Red", "Blue", "Green", two parts in each of the five slots
// ("Front0", "Front1", "Middle0", ...), both particle systems, and `themes`.
void build_car(engine::World& w, std::vector<carTheme> themes, bool use_themes, bool jump) {
    engine::GameObject& car = w.create_object("Car");
    carAddons& addons = car.add_component<carAddons>();
    for (const char* name : {"Red", "Blue", "Green"})
        addons.ChassisMaterials.push_back(std::make_shared<engine::Material>(name));
    // The chassis hangs under the car and the parts hang under the chassis. The chassis has a
    // renderer of its own because the paint is read from there.
    engine::GameObject& chassis = w.create_object("Chassis", &car.transform());
    chassis.add_component<engine::MeshRenderer>();
    addons.car = chassis;
    const auto slot = [&](const char* name, std::vector<engine::Ref<engine::GameObject>>& parts) {
        for (int i = 0; i < 2; ++i) {
            engine::GameObject& part = w.create_object(name + std::to_string(i), &chassis.transform());
            // Each part needs a renderer, since the tests tell a shown part from a hidden one by
            // whether its renderer is on.
            part.add_component<engine::MeshRenderer>();
            parts.push_back(part);
        }
    };
    slot("Front", addons.AddonFront);
    slot("Middle", addons.AddonMiddle);
    slot("Back", addons.AddonBack);
    slot("WheelF", addons.WheelFront);
    slot("WheelB", addons.WheelBack);
    // The loop takes the addresses of the two references, so each one is pointed at a particle
    // system of its own.
    for (auto* p : {&addons.changeParticle, &addons.flashParticle}) {
        engine::ParticleSystem& ps =
            w.create_object("Particles", &car.transform()).add_component<engine::ParticleSystem>();
        // With no play on awake and no rate over time, the systems emit nothing by themselves. The
        // emitted counts then come from the bursts alone and can be compared exactly.
        ps.set_play_on_awake(false);
        ps.set_rate_over_time(0);
        *p = ps;
    }
    addons.Theme = std::move(themes);
    addons.useThemes = use_themes;
    addons.jumpThroughThemes = jump;
}

// `Mat` indexes the three paints and the other fields index the two parts of their slot. Theme 1,
// for example, is Blue with Front1, Middle0, no back part, WheelF1 and WheelB1. Theme 3 has a
// paint but no parts.
const std::vector<carTheme> kFourThemes = {
    {.Mat = 0, .aFront = 0, .aMiddle = -1, .aBack = -1, .wheelF = 0, .wheelB = 0},
    {.Mat = 1, .aFront = 1, .aMiddle = 0, .aBack = -1, .wheelF = 1, .wheelB = 1},
    {.Mat = 2, .aFront = -1, .aMiddle = 1, .aBack = 0, .wheelF = 0, .wheelB = 1},
    {.Mat = 0, .aFront = -1, .aMiddle = -1, .aBack = -1, .wheelF = -1, .wheelB = -1},
};

class CarAddonsTest : public frontend_test::FrontendFixture {
protected:
    void open(std::vector<carTheme> themes, bool use_themes, bool jump) {
        // The lambda captures by value, so the stored builder has its own copy of the themes and
        // flags and does not depend on this function's parameters.
        launch("Showroom", {{"Showroom", [=](engine::World& w) { build_car(w, themes, use_themes, jump); }}});
    }
    carAddons& addons() { return *object("Car").get_component<carAddons>(); }
    std::string paint() { return object("Chassis").get_component<engine::Renderer>()->shared_material()->name(); }
    // The parts whose renderer is on.
    Strings shown_parts() {
        // Names come out slot by slot, front to back wheels, and by index within a slot. Expected
        // lists must use the same order.
        Strings out;
        for (const char* slot : {"Front", "Middle", "Back", "WheelF", "WheelB"})
            for (int i = 0; i < 2; ++i) {
                const std::string name = slot + std::to_string(i);
                if (object(name).get_component<engine::Renderer>()->enabled()) out.push_back(name);
            }
        return out;
    }
    // 0 selects the change particles, any other number the flash particles.
    std::int64_t bursts(int which) {
        return (which == 0 ? addons().changeParticle : addons().flashParticle)->emitted_count();
    }
};

TEST_F(CarAddonsTest, FourThemesCycleOnePerTimerPeriod) {
    open(kFourThemes, true, true);
    // The timer starts at 0, so the first change comes in the first frame.
    std::vector<int> themes;
    std::vector<double> times;
    int last = -1;
    // Changes fall at about 0, 1, 2, 3 and 4 seconds. Stopping at 4.5 leaves half a second of room
    // on either side, so exactly five are seen.
    while (world().time().time() < 4.5) {
        tw.frames(1);
        // The first frame is recorded whatever it shows. If the first change came later, the list
        // would begin with 0 instead of 1.
        if (addons().nextTheme != last || themes.empty()) {
            last = addons().nextTheme;
            themes.push_back(last);
            times.push_back(world().time().time());
        }
    }
    EXPECT_EQ(themes, (std::vector<int>{1, 2, 3, 0, 1}));
    // A change can only happen on a frame, so the period may be off by a little; the tolerance is
    // one and a half frames at sixty a second, 0.025 s.
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 1.0, 1.5 / 60) << i;
    EXPECT_EQ(bursts(0), 5 * carAddons::ChangeParticles);
    EXPECT_EQ(bursts(1), 5 * carAddons::FlashParticles);
}

TEST_F(CarAddonsTest, AThemePaintsTheChassisAndShowsOnePartPerSlot) {
    // With no themes in the list and the timer off, the calls to carSet below are what changes the
    // car.
    open({}, true, false);
    tw.frames(1);
    addons().carSet(kFourThemes[1]);
    EXPECT_EQ(paint(), "Blue");
    EXPECT_EQ(shown_parts(), (Strings{"Front1", "Middle0", "WheelF1", "WheelB1"}));
    EXPECT_EQ(bursts(0), carAddons::ChangeParticles);
    EXPECT_EQ(bursts(1), carAddons::FlashParticles);
    addons().carSet(kFourThemes[3]);
    EXPECT_EQ(paint(), "Red");
    // The four parts shown by the previous theme must be switched off here, not just left out of
    // the new theme.
    EXPECT_EQ(shown_parts(), Strings{}) << "the bare chassis in its new paint";
    // An index past its array changes nothing in that slot, the paint included.
    addons().carSet({.Mat = 7, .aFront = 5, .aMiddle = 1, .aBack = -1, .wheelF = 2, .wheelB = -1});
    // Paint 7 does not exist among three, so the Red of the previous theme stays.
    EXPECT_EQ(paint(), "Red");
    // Front 5 and front wheel 2 are past their two parts and add nothing to the empty slots, while
    // the valid middle index in the same theme still takes effect.
    EXPECT_EQ(shown_parts(), Strings{"Middle1"});
}

TEST_F(CarAddonsTest, WithoutTheTimerTheAKeyStepsThroughTheThemes) {
    open(kFourThemes, true, false);
    // Three seconds would be enough for several changes if the timer were running.
    tw.seconds(3);
    EXPECT_EQ(addons().nextTheme, 0) << "the timer is not used";
    for (int expected : {1, 2, 3, 0}) {
        // The key is held for one frame and then released for three, so each pass is a separate
        // press and must advance the theme by exactly one, wrapping from 3 to 0.
        world().input().press(carAddons::NextThemeKey);
        tw.frames(1);
        world().input().release(carAddons::NextThemeKey);
        tw.frames(3);
        EXPECT_EQ(addons().nextTheme, expected);
    }
    // After the wrap the car wears theme 0, so `nextTheme` is the index of the theme now on show.
    EXPECT_EQ(shown_parts(), (Strings{"Front0", "WheelF0", "WheelB0"}));
}

TEST_F(CarAddonsTest, WithoutThemesTheCarIsPutTogetherAtRandom) {
    open({}, false, false);
    // Themes and the jump flag are both off, yet the car still changes once a second. Over six
    // seconds the changes fall at about 0 to 5 seconds, which gives the six bursts checked at the
    // end.
    for (int change = 0; change < 6; ++change) {
        SCOPED_TRACE(change);
        tw.seconds(1);
        const Strings parts = shown_parts();
        // The count must be right before the loop below indexes five entries.
        ASSERT_EQ(parts.size(), 5u) << "one part in every slot";
        const char* slots[] = {"Front", "Middle", "Back", "WheelF", "WheelB"};
        // rfind from position 0 tests for a prefix. As the parts are listed in slot order, two in
        // one slot and none in another would put a wrong name at some index.
        for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(parts[i].rfind(slots[i], 0), 0u) << parts[i];
        // The paint is random too, so any of the three is accepted.
        EXPECT_TRUE(paint() == "Red" || paint() == "Blue" || paint() == "Green") << paint();
    }
    EXPECT_EQ(bursts(0), 6 * carAddons::ChangeParticles);
}

}  // namespace
