// VehicleSelection: browsing, buying at and below the price, play on a locked vehicle, unlocking
// by a rewarded video for the vehicle chosen when it completes, indices without a key, the
// not-enough-money panel, and what a second visit keeps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/media/audio_listener.h"
#include "engine/media/audio_source.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widget_builder.h"
#include "frontend_fixture.h"
#include "game/frontend/vehicle_selection.h"
#include "game/shared/settings_keys.h"
#include "trace_lines.h"

namespace {

using frontend::VehicleSelection;
using frontend_test::Strings;
namespace keys = shared::keys;
namespace scenes = shared::scenes;

// Three vehicles: the free first one, one at 1500, one at 4000.
const std::vector<int> kPrices = {0, 1500, 4000};

// A vehicle screen with one display object "Car<i>" and stats panel "Stats<i>" per vehicle
// (the first shown), the price and balance texts, the lock badge, the buttons and the panels.
void build_vehicle_screen(engine::World& w) {
    engine::GameObject& canvas = w.create_ui_object("Canvas");
    canvas.add_component<engine::Canvas>();
    engine::Transform& root = canvas.transform();
    engine::GameObject& go = w.create_object("Screen");
    VehicleSelection& s = go.add_component<VehicleSelection>();
    s.SoundSource = go.add_component<engine::AudioSource>();
    s.totalEarningTxt = engine::make_text(w, "Balance", root, "");
    s.vehiclePrice = engine::make_text(w, "Price", root, "");
    s.Lock = w.create_ui_object("Lock", &root);
    // Each button's object name doubles as its label, so a test presses it by that name. The
    // returned object goes into the screen's fields for Play, Buy and Video; the other three
    // buttons are only wired to their handlers.
    const auto button = [&](const char* name, void (VehicleSelection::*handler)()) {
        engine::Button& b = engine::make_button(w, name, root, name);
        b.onClick.add_listener(&s, handler);
        return &b.game_object();
    };
    s.playButton = *button("Play", &VehicleSelection::Play);
    s.BuyButton = *button("Buy", &VehicleSelection::ShowDialogs);
    s.VideoButton = *button("Video", &VehicleSelection::UnlockByVideo);
    button("Next", &VehicleSelection::NextVehicle);
    button("Previous", &VehicleSelection::PreviousVehicle);
    button("Back", &VehicleSelection::Bact_To_MainMenu);
    // Starts hidden, so a test that finds it shown knows that Play did it.
    engine::GameObject& loading = w.create_ui_object("Loading", &root);
    loading.set_active(false);
    s.LoadingPanel = loading;
    // The panel has a child box because the punch scales the box and not the panel. The panel must
    // start hidden, or a refused purchase could not be told from the starting state.
    engine::GameObject& poor = w.create_ui_object("Poor", &root);
    w.create_ui_object("PoorBox", &poor.transform());
    poor.set_active(false);
    s.insuficientCash = poor;
    // The three lists are filled in step: index i means the same vehicle in vehicleList,
    // Specifications and vehiclesPrice. Only index 0 starts active, which matches the choice a
    // fresh screen begins with.
    for (std::size_t i = 0; i < kPrices.size(); ++i) {
        engine::GameObject& car = w.create_ui_object("Car" + std::to_string(i), &root);
        engine::GameObject& stats = w.create_ui_object("Stats" + std::to_string(i), &root);
        car.set_active(i == 0);
        stats.set_active(i == 0);
        s.vehicleList.push_back(car.transform());
        s.Specifications.push_back(stats);
        s.vehiclesPrice.push_back(kPrices[i]);
    }
}

class VehicleSelectionTest : public frontend_test::FrontendFixture {
protected:
    // Launches the vehicle scene and runs one frame, so the screen's first-frame step is done
    // before a test presses anything. A test about that very frame has to call launch itself.
    void open_screen() {
        launch(scenes::vehicleSelection, {{scenes::vehicleSelection, build_vehicle_screen}});
        tw.frames(1);
    }
    // Looked up on each call, since loading a scene again builds a new component and a kept
    // reference would point at the old one. The result is dereferenced unchecked, so the vehicle
    // scene must be loaded.
    VehicleSelection& screen() { return *object("Screen").get_component<VehicleSelection>(); }
    std::string text(const std::string& name) { return object(name).get_component<engine::Text>()->text(); }
    // Asks for visibility through the parents: a child of a hidden panel counts as hidden even if
    // it is active itself.
    bool shown(const std::string& name) { return object(name).active_in_hierarchy(); }
    // Which of "Car0", "Car1", ... are shown.
    Strings shown_of(const std::string& prefix) {
        // Returning the whole list in index order lets one comparison catch both a missing object
        // and a second one left showing. Nothing shown gives an empty list.
        Strings out;
        for (std::size_t i = 0; i < kPrices.size(); ++i)
            if (shown(prefix + std::to_string(i))) out.push_back(prefix + std::to_string(i));
        return out;
    }
    // The index counts from 0 but the stored keys count from 1: vehicle(1) reads "Vehicle2".
    int vehicle(int index) { return prefs_int(keys::vehicle_key(index)); }
    // Presses and lets the display catch up (it follows a change one frame later).
    void press_and_settle(const std::string& name) {
        // The price, lock, stats and buttons are refreshed by the screen's per-frame step, so a
        // test that reads them right after a single press would still see the previous vehicle.
        press(name);
        tw.frames(1);
    }
};

TEST_F(VehicleSelectionTest, CreationUnlocksTheFirstVehicleAndTheFirstFrameWakesTheScreen) {
    // Volume and time scale are put off their normal values before the launch. Otherwise the
    // checks for volume 1 and running time would pass even if the screen restored nothing.
    engine::AudioListener::set_volume(0.2f);
    world().set_time_scale(0);
    open_screen();
    // "Vehicle1" is the key of index 0. The comparison is with the whole list of writes, so a
    // second write of the same value would fail too.
    EXPECT_EQ(writes_of("Vehicle1"), Strings{"1"});
    EXPECT_EQ(world().time().time(), 0) << "the first frame ran frozen; its first-frame step unfreezes";
    // The first frame was measured with time scale 0 and added nothing; this is the first one to
    // run after the unfreeze.
    tw.frames(1);
    EXPECT_GT(world().time().time(), 0);
    EXPECT_EQ(engine::AudioListener::volume(), 1);
    EXPECT_EQ(world().screen().sleep_timeout(), engine::Screen::kNeverSleep);
    EXPECT_EQ(text("Price"), VehicleSelection::UnlockedLabel);
    EXPECT_EQ(text("Balance"), "$ 0");
    EXPECT_TRUE(shown("Play"));
    EXPECT_FALSE(shown("Buy"));
    EXPECT_FALSE(shown("Video"));
    EXPECT_FALSE(shown("Lock"));
    // The listener's state is static and outlives the test, so it is put back for the tests that
    // follow.
    engine::AudioListener::reset_state();
}

TEST_F(VehicleSelectionTest, NextAndPreviousStopAtTheEndsAndShowTheVehicle) {
    open_screen();
    // At index 0 there is nothing before; the choice stays at 0 instead of wrapping round to
    // vehicle 2.
    press("Previous");
    EXPECT_EQ(*VehicleSelection::activeObjectIdx, 0);
    EXPECT_EQ(shown_of("Car"), Strings{"Car0"});
    // Two presses reach the last vehicle and two more must stay there: 0, 1, 2, 2, 2. If browsing
    // wrapped round, four presses would end on vehicle 1. The spare presses also give the price
    // and stats time to catch up.
    for (int i = 0; i < 4; ++i) press("Next");
    EXPECT_EQ(screen().vehicleindex, 2);
    EXPECT_EQ(*VehicleSelection::activeObjectIdx, 2);
    EXPECT_EQ(shown_of("Car"), Strings{"Car2"});
    EXPECT_EQ(shown_of("Stats"), Strings{"Stats2"});
    EXPECT_EQ(text("Price"), "$4000");
    press_and_settle("Previous");
    EXPECT_EQ(*VehicleSelection::activeObjectIdx, 1);
    EXPECT_EQ(shown_of("Stats"), Strings{"Stats1"});
    EXPECT_EQ(text("Price"), "$1500");
    EXPECT_TRUE(shown("Lock"));
    EXPECT_TRUE(shown("Buy"));
    EXPECT_TRUE(shown("Video"));
    EXPECT_FALSE(shown("Play"));
    EXPECT_TRUE(host_calls().empty()) << "browsing asks for no ad";
}

TEST_F(VehicleSelectionTest, APurchaseNeedsTheWholePriceAndALockedVehicle) {
    struct Case {
        int balance;
        int key;  // the vehicle's key before
        bool bought;
    };
    const Case cases[] = {
        {1500, 0, true},   // exactly the price: balance 0
        {1499, 0, false},  // one below
        {9000, 0, true},
        {9000, 1, false},  // already unlocked: nothing is taken
    };
    // All cases share this one screen with vehicle 1 chosen, and no frame runs between them. The
    // handler therefore has to read the balance and the key itself; what the last frame found
    // would be out of date in the fourth case.
    open_screen();
    press_and_settle("Next");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " key " + std::to_string(c.key));
        world().settings().set_int(keys::TotalEarning, c.balance);
        world().settings().set_int("Vehicle2", c.key);
        // Hidden by hand, because a refused case leaves the panel showing and its timed hiding
        // needs frames that do not run here.
        object("Poor").set_active(false);
        // Must come after the two set_int calls above, whose writes would otherwise be counted as
        // part of a purchase.
        tw.clear_trace();
        // The handler itself: the buy button is hidden while the vehicle shows as unlocked.
        screen().ShowDialogs();
        // In the third case 9000 becomes 7500; in the fourth the same 9000 stays, as the vehicle
        // is already unlocked.
        EXPECT_EQ(prefs_int(keys::TotalEarning), c.bought ? c.balance - 1500 : c.balance);
        EXPECT_EQ(vehicle(1), c.bought ? 1 : c.key);
        // The panel answers a refusal of either kind: in the last case the money would be enough,
        // and it still appears.
        EXPECT_EQ(shown("Poor"), !c.bought);
        // A purchase is both writes, in the frame of the press, and nothing else.
        std::vector<std::string> written;
        // The list keeps the order of the writes, so the balance has to be stored before the
        // unlocked key.
        for (const auto& e : tw.events(engine::TraceKind::SettingsWrite))
            written.push_back(e.name + "=" + e.args.at(1));
        const Strings purchase = {"TotalEarning=" + std::to_string(c.balance - 1500), "Vehicle2=1"};
        EXPECT_EQ(written, c.bought ? purchase : Strings{});
    }
}

TEST_F(VehicleSelectionTest, TheDisplayFollowsAPurchaseOneFrameLater) {
    open_screen();
    world().settings().set_int(keys::TotalEarning, 1500);
    press_and_settle("Next");
    press("Buy");
    EXPECT_EQ(vehicle(1), 1);
    EXPECT_EQ(text("Price"), "$1500") << "the frame of the purchase still shows the lock it found before";
    EXPECT_TRUE(shown("Buy"));
    // The balance text is already up to date in the frame of the purchase. Only the price, lock
    // and buttons wait for the next one.
    EXPECT_EQ(text("Balance"), "$ 0");
    tw.frames(1);
    EXPECT_EQ(text("Price"), VehicleSelection::UnlockedLabel);
    EXPECT_FALSE(shown("Buy"));
    EXPECT_TRUE(shown("Play"));
}

TEST_F(VehicleSelectionTest, PlayOnALockedVehicleIsAPurchaseAttemptNeverASceneChange) {
    // The play button shows only for an unlocked vehicle; its handler is called here directly,
    // as a scene listener could.
    open_screen();
    // No money has been set, so the balance is 0 and the purchase attempt made by Play is refused.
    press_and_settle("Next");
    screen().Play();
    tw.frames(2);
    EXPECT_EQ(active_scene(), scenes::vehicleSelection);
    EXPECT_TRUE(shown("Poor"));

    world().settings().set_int(keys::TotalEarning, 2000);
    screen().Play();
    EXPECT_EQ(vehicle(1), 1) << "with the money there, play buys";
    // 2000 less 1500 leaves 500. Buying does not start the game as well: the scene is still the
    // same two frames later, and leaving takes another Play.
    EXPECT_EQ(prefs_int(keys::TotalEarning), 500);
    tw.frames(2);
    EXPECT_EQ(active_scene(), scenes::vehicleSelection);

    // Unlocked now: the loading panel, the screen's sound silenced, and the level screen at the
    // end of the frame.
    engine::AudioSource& sound = *object("Screen").get_component<engine::AudioSource>();
    screen().Play();
    EXPECT_TRUE(shown("Loading"));
    // Checked before the next frame, because the scene changes at its end and the sound belongs to
    // the old scene.
    EXPECT_EQ(sound.volume(), 0);
    tw.frames(1);
    EXPECT_EQ(active_scene(), scenes::LevelSelection);
}

TEST_F(VehicleSelectionTest, PlayInTheScreensFirstFrameLooksAtTheLockItself) {
    // Chosen on an earlier visit, and locked; the first per-frame step has not run yet when a
    // press lands in the screen's first frame.
    VehicleSelection::activeObjectIdx = 1;
    // open_screen would run a frame and refresh the lock before the press. The chosen index is
    // static, so the 1 set above is still there when the new screen is built, although the builder
    // shows "Car0".
    launch(scenes::vehicleSelection, {{scenes::vehicleSelection, build_vehicle_screen}});
    press("Play");
    // Gives a wrongly requested scene change the time to happen; without this frame the next check
    // would prove little.
    tw.frames(1);
    EXPECT_EQ(active_scene(), scenes::vehicleSelection);
    EXPECT_TRUE(shown("Poor"));
}

TEST_F(VehicleSelectionTest, AVideoUnlocksTheVehicleChosenWhenItCompletes) {
    open_screen();
    // A balance other than 0 shows a charge as well as a payment, while 300 is too little to buy
    // the vehicle at 1500.
    world().settings().set_int(keys::TotalEarning, 300);
    press_and_settle("Next");
    tw.clear_trace();
    press("Video");
    EXPECT_EQ(log_lines(), (Strings{"点击视频解锁车辆", "激励管理器已就绪"}));
    const auto calls = host_call_events();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "ShowVideo");
    EXPECT_EQ(calls[0].args, (Strings{"Zelk_RewardManager", "RewardCallBack", ""}));

    // The player browses on while the video plays (the host answers after 1 s).
    press("Next");
    // Long enough for the host's answer after 1 s. The video was started for index 1, but index 2
    // is chosen when it completes, so "Vehicle3" is unlocked and "Vehicle2" stays locked.
    tw.seconds(1.5);
    EXPECT_EQ(vehicle(2), 1);
    EXPECT_EQ(vehicle(1), 0);
    EXPECT_TRUE(tw.logged("车辆 Vehicle3 解锁成功"));
    EXPECT_EQ(prefs_int(keys::TotalEarning), 300) << "a video pays nothing";
    EXPECT_EQ(text("Price"), VehicleSelection::UnlockedLabel);
}

TEST_F(VehicleSelectionTest, ASkippedVideoUnlocksNothing) {
    host.set_video_outcome(standins::host::VideoOutcome::Skip);
    open_screen();
    press_and_settle("Next");
    tw.clear_trace();
    press("Video");
    // Waits well past the host's answer, so the checks below are about a skipped video and not one
    // still playing.
    tw.seconds(3);
    EXPECT_EQ(vehicle(1), 0);
    // Looks at the writes as well as the value, since storing 0 again would leave the value
    // unchanged.
    EXPECT_TRUE(writes_of("Vehicle2").empty());
    EXPECT_FALSE(tw.logged("解锁成功"));
}

TEST_F(VehicleSelectionTest, AnIndexWithoutAKeyIsLockedAndNeverBoughtOrUnlocked) {
    open_screen();
    // More than any price here, so a refusal below cannot come from a lack of money.
    world().settings().set_int(keys::TotalEarning, 100000);
    // The first index past the last key, a negative one and one far outside. Each must be refused
    // without reading beyond the lists.
    for (int index : {keys::VehicleCount, -1, 100}) {
        SCOPED_TRACE(index);
        tw.clear_trace();
        screen().SelectVehicle(index);
        EXPECT_EQ(host_calls(), Strings{"ShowAD"});
        EXPECT_EQ(shown_of("Car"), Strings{}) << "no display object at that index";
        tw.frames(2);
        EXPECT_TRUE(screen().isLocked);
        EXPECT_EQ(text("Price"), "$") << "no price at that index";
        // The vehicle counts as locked, so Play turns into a purchase attempt, and that is refused
        // with the panel despite the 100000.
        screen().Play();
        tw.frames(1);
        EXPECT_EQ(active_scene(), scenes::vehicleSelection);
        EXPECT_TRUE(shown("Poor"));
        EXPECT_EQ(prefs_int(keys::TotalEarning), 100000);
        // Tries the unlock directly, without a video. The trace has been collecting since the top
        // of the loop, so the next check covers Play and SelectVehicle too.
        VehicleSelection::unlock_chosen_vehicle();
        EXPECT_TRUE(tw.events(engine::TraceKind::SettingsWrite).empty());
    }
}

TEST_F(VehicleSelectionTest, SelectVehicleMovesTheDisplayAlone) {
    open_screen();
    press_and_settle("Next");  // vehicle 1: "$1500", stats 1
    tw.clear_trace();
    screen().SelectVehicle(2);
    EXPECT_EQ(host_calls(), Strings{"ShowAD"});
    EXPECT_EQ(*VehicleSelection::activeObjectIdx, 2);
    // Two indices are at work: activeObjectIdx is the chosen vehicle, vehicleindex the place Next
    // and Previous step from. SelectVehicle changes only the first, so the stats stay at 1; the
    // price is old merely because no frame has run.
    EXPECT_EQ(screen().vehicleindex, 1);
    EXPECT_EQ(shown_of("Car"), Strings{"Car2"});
    EXPECT_EQ(shown_of("Stats"), Strings{"Stats1"});
    EXPECT_EQ(text("Price"), "$1500");
}

TEST_F(VehicleSelectionTest, TheNotEnoughMoneyPanelPunchesOnceAndGoesAfterFourSeconds) {
    open_screen();
    press_and_settle("Next");
    engine::Transform& box = object("PoorBox").transform();
    press("Buy");
    ASSERT_TRUE(shown("Poor"));
    float peak = 1;
    // A second press half-way through the punch starts it over from the resting size.
    for (int frame = 0; frame < 30; ++frame) {
        tw.frames(1);
        // Sampled in each frame, because the swing is at its widest only briefly.
        peak = std::max(peak, box.local_scale().x);
    }
    press("Buy");
    tw.seconds(1.1);
    EXPECT_NEAR(peak, 2.5f, 0.1f) << "the first swing reaches the scale plus 1.5";
    // Back at exactly 1 after an interrupted punch: had the second punch taken the size in
    // mid-swing as its base, the box would end larger or smaller.
    EXPECT_FLOAT_EQ(box.local_scale().x, 1);
    EXPECT_FLOAT_EQ(box.local_scale().y, 1);
    // Taking the 30 frames as half a second, this is 0.5 + 1.1 + 2.2 = 3.8 s after the first
    // press, and the next wait passes 4 s. The second press does not extend the showing.
    tw.seconds(2.2);
    EXPECT_TRUE(shown("Poor")) << "until 4 s after the first press";
    tw.seconds(0.3);
    EXPECT_FALSE(shown("Poor"));
}

TEST_F(VehicleSelectionTest, TheNotEnoughMoneyPanelIsOneShowingInTheTraceHoweverOftenPressed) {
    open_screen();
    press_and_settle("Next");
    tw.clear_trace();
    press("Buy");
    tw.frames(30);
    press("Buy");
    EXPECT_EQ(wf_test::trace_lines(tw.trace(), engine::TraceKind::Ui), Strings{"not_enough_money shown"});
    // When the second hiding is due the panel is already gone, so it must add no second "hidden"
    // line.
    tw.seconds(4.5);  // the second press's own hiding comes after the first one's
    EXPECT_EQ(wf_test::trace_lines(tw.trace(), engine::TraceKind::Ui),
              (Strings{"not_enough_money shown", "not_enough_money hidden"}));
}

TEST_F(VehicleSelectionTest, ASecondVisitBrowsesFromTheFirstVehicleAndKeepsTheChoice) {
    open_screen();
    press("Next");
    press("Next");
    press("Back");
    EXPECT_EQ(active_scene(), scenes::MainMenu);
    // The new screen starts with vehicleindex 0, while the static activeObjectIdx still holds 2
    // from the first visit.
    world().load_scene(scenes::vehicleSelection);
    tw.frames(3);
    EXPECT_EQ(*VehicleSelection::activeObjectIdx, 2);
    EXPECT_EQ(text("Price"), "$4000") << "the price and lock describe the vehicle chosen before";
    // Steps from 0 to 1. Had browsing gone on from the kept choice, Next would have stopped at 2.
    press("Next");
    EXPECT_EQ(*VehicleSelection::activeObjectIdx, 1) << "browsing starts over from the first vehicle";
}

}  // namespace
