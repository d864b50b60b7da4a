// The main menu: play and its two ad requests, the panel toggle (the interstitial test only for
// "SETTIGS"), the video offer, quitting, the entry animation's timings at time scale 0, the music
// that one object carries across visits, and the three modes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/platform/application.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widget_builder.h"
#include "frontend_fixture.h"
#include "game/ad_networks/ad_calling.h"
#include "game/ad_networks/ads_main_manager_controller.h"
#include "game/channel_ads/ad_load_warning.h"
#include "game/frontend/main_menu_animation_holder.h"
#include "game/frontend/main_menu_script.h"
#include "game/frontend/menu_music.h"
#include "game/frontend/mode_selection.h"
#include "game/shared/settings_keys.h"

namespace {

using frontend::MainMenuScript;
using frontend_test::Strings;
namespace scenes = shared::scenes;

// A menu with its script, its sounds and four panels, all hidden: "SETTIGS", "Privacy", "Exit"
// and "Video"; and "Loading".
MainMenuScript& build_menu(engine::World& w) {
    engine::GameObject& canvas = w.create_ui_object("Canvas");
    canvas.add_component<engine::Canvas>();
    engine::GameObject& go = w.create_object("Menu");
    MainMenuScript& script = go.add_component<MainMenuScript>();
    // The source sits on the script's own object, so the tests read the menu's volume from "Menu".
    script.Gamesounds = go.add_component<engine::AudioSource>();
    // Every panel starts hidden, so one that is shown later was shown by the script.
    const auto panel = [&](const char* name) -> engine::GameObject& {
        engine::GameObject& p = w.create_ui_object(name, &canvas.transform());
        p.set_active(false);
        return p;
    };
    // The spelling matters: the ad test expects the extra "ShowTestChaPing" for the panel of
    // exactly this name and for neither of the two others it tries.
    script.settingsPanel = panel("SETTIGS");
    script.privacyPolicyPanel = panel("Privacy");
    script.exitPanel = panel("Exit");
    script.WatchVideo = panel("Video");
    script.loadingpanel = panel("Loading");
    // Handing the script back lets a test adjust the menu while the scene is still being built, as
    // the volume test does.
    return script;
}

// It takes over the fixture's constructors, so that MainMenuExitTest can pass a WorldConfig
// through it.
class MainMenuTest : public frontend_test::FrontendFixture {
protected:
    using FrontendFixture::FrontendFixture;

    void open_menu() {
        launch(scenes::MainMenu, {{scenes::MainMenu, [](engine::World& w) { build_menu(w); }}});
        tw.frames(1);
        // The tests compare whole lists of host calls and log lines, so whatever the launch and
        // its first frame recorded has to go first.
        tw.clear_trace();
    }
    MainMenuScript& script() { return *object("Menu").get_component<MainMenuScript>(); }
    bool shown(const std::string& name) { return object(name).active_self(); }
    // Counts the scene loads in the trace since it was last cleared, not the scene that is active
    // now.
    int loads_of(const std::string& scene) const {
        int n = 0;
        for (const auto& e : tw.events(engine::TraceKind::SceneLoad)) n += e.name == scene;
        return n;
    }
};

TEST_F(MainMenuTest, TheMenuStartsWithItsSoundsAtFullVolume) {
    // The source is built at 0.3, so a reading of 1 can only mean that the script set the volume.
    launch(scenes::MainMenu,
           {{scenes::MainMenu, [](engine::World& w) { build_menu(w).Gamesounds->set_volume(0.3f); }}});
    tw.frames(1);
    EXPECT_EQ(object("Menu").get_component<engine::AudioSource>()->volume(), 1);
}

TEST_F(MainMenuTest, PlayPressedTwiceAsksTwiceAndEndsOnTheVehicleScreen) {
    open_menu();
    script().Play();
    EXPECT_TRUE(shown("Loading"));
    EXPECT_EQ(object("Menu").get_component<engine::AudioSource>()->volume(), 0);
    // Pressed again before a frame has run, while the menu is still the active scene. Neither
    // press is swallowed: each makes its two requests in the same order, and each leads to a load.
    script().Play();
    EXPECT_EQ(host_calls(), (Strings{"ShowTestNative", "ShowAD", "ShowTestNative", "ShowAD"}));
    tw.frames(1);
    EXPECT_EQ(loads_of(scenes::vehicleSelection), 2);
    EXPECT_EQ(active_scene(), scenes::vehicleSelection);
}

TEST_F(MainMenuTest, EnableMenuTogglesAndAsksForTheInterstitialTestOnlyForSETTIGS) {
    struct Case {
        const char* panel;
        Strings calls;
    };
    const Case cases[] = {
        {"SETTIGS", {"ShowTestChaPing", "ShowAD"}},
        {"Privacy", {"ShowAD"}},
        {"Exit", {"ShowAD"}},
    };
    open_menu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        engine::Ref<engine::GameObject> panel = object(c.panel);
        // The first call shows the panel and the second hides it. Opening and closing make the
        // same requests.
        for (bool shown_after : {true, false}) {
            // Cleared before every press, so the list compared below holds the calls of one press
            // only.
            tw.clear_trace();
            script().EnableMenu(panel);
            EXPECT_EQ(host_calls(), c.calls);
            EXPECT_EQ(shown(c.panel), shown_after);
        }
    }
}

TEST_F(MainMenuTest, AMissingPanelIsLoggedAndAsksForNothing) {
    open_menu();
    // An empty reference gives a warning, and the call ends before any ad is requested.
    script().EnableMenu({});
    EXPECT_TRUE(host_calls().empty());
    EXPECT_EQ(tw.log_lines("warning"), Strings{"MainMenuScript: EnableMenu's panel is not set"});
}

TEST_F(MainMenuTest, ShopOffersTheVideoAndNoTakesTheOfferAway) {
    open_menu();
    script().shop();
    EXPECT_EQ(host_calls(), Strings{"ShowAD"});
    EXPECT_TRUE(shown("Video"));
    // Clears the "ShowAD" of shop(), so the empty list below shows that No() asks for nothing
    // itself.
    tw.clear_trace();
    script().No();
    EXPECT_FALSE(shown("Video"));
    EXPECT_TRUE(host_calls().empty());
}

TEST_F(MainMenuTest, YesExitQuits) {
    open_menu();
    script().YesExit();
    // Quitting is only recorded in the test world, as a request and one trace event; the test
    // process runs on.
    EXPECT_TRUE(world().application().quit_requested());
    EXPECT_EQ(tw.events(engine::TraceKind::Quit).size(), 1u);
}

// ---- the exit dialog's ad requests -----------------------------------------------------------

class MainMenuExitTest : public MainMenuTest {
protected:
    // Static because it is called for the base class's constructor argument, before this object
    // exists.
    static engine::WorldConfig shipped_assets() {
        engine::WorldConfig config;
        config.assets_folder = WF_SOURCE_DIR "/assets";  // the ad-loading overlay's look
        return config;
    }
    MainMenuExitTest() : MainMenuTest(shipped_assets()) {}

    // The menu beside the ad layer's objects that a placement reaches.
    void open_menu_with_ad_layer() {
        launch(scenes::MainMenu, {{scenes::MainMenu, [](engine::World& w) {
                                       build_menu(w);
                                       // The object takes its name from the controller class, not
                                       // from the test, and carries both the controller and the
                                       // helper.
                                       engine::GameObject& ads =
                                           w.create_object(ad_networks::AdsMainManagerController::ObjectName);
                                       ads.add_component<ad_networks::AdsMainManagerController>();
                                       ads.add_component<ad_networks::AdCallingHelper>();
                                   }}});
        tw.frames(1);
        tw.clear_trace();
    }
};

TEST_F(MainMenuExitTest, OpeningTheExitDialogHandsAnExitPlacementToTheAdLayer) {
    open_menu_with_ad_layer();
    script().exitbtn();
    // The whole log is compared, order included, so one more log line anywhere on this path
    // changes the result.
    EXPECT_EQ(log_lines(), (Strings{"Null", "Activing", "*************ShowAd**************",
                                    "*************AdCalled**************"}));
    // An assertion that ends the test, because the lines below reach through the instance.
    ASSERT_TRUE(channel_ads::AdLoadWarning::_instance);
    EXPECT_EQ(channel_ads::AdLoadWarning::_instance->LoadType, int(ad_networks::AdType::EXIT));
    EXPECT_TRUE(channel_ads::AdLoadWarning::_instance->game_object().active_self()) << "the overlay shows";
    // The helper's own request is not among the lines logged by the call; it comes within the next
    // two frames.
    tw.frames(2);
    EXPECT_TRUE(tw.logged("*************Load_Instertitial from Helper  EXIT  **************"));
    EXPECT_TRUE(host_calls().empty()) << "the channel host is not asked";
}

TEST_F(MainMenuExitTest, DismissingItAsksTheHelperToHideTheBigBanner) {
    open_menu_with_ad_layer();
    // Neither the host nor the error log may show anything, which is all that can be seen of this
    // call here.
    script().exitno();
    tw.frames(1);
    EXPECT_TRUE(host_calls().empty());
    EXPECT_TRUE(tw.log_lines("error").empty()) << "the helper is there; hiding has no visible effect";
}

// ---- the entry animation -------------------------------------------------------------------

class MenuAnimationTest : public frontend_test::FrontendFixture {
protected:
    // Headers away up, right elements away right, left elements away left; `rights` right
    // elements and `lefts` left ones.
    void open(int headers, int rights, int lefts) {
        // The three counts are captured by value, so the scene builder keeps its own copies.
        launch(scenes::MainMenu, {{scenes::MainMenu, [=](engine::World& w) {
                                       engine::GameObject& canvas = w.create_ui_object("Canvas");
                                       auto& holder = canvas.add_component<frontend::MainMenuAnimationHolder>();
                                       // The list is a generic parameter, so the same helper fills
                                       // the headers, the right and the left elements.
                                       const auto add = [&](const std::string& name, engine::Vector2 away, auto& list) {
                                           engine::GameObject& go = w.create_ui_object(name, &canvas.transform());
                                           go.rect_transform()->set_anchored_position(away);
                                           // The order of the list is the order of movement, and
                                           // equal indices make a pair: R0 goes with L0.
                                           list.push_back(*go.rect_transform());
                                       };
                                       for (int i = 0; i < headers; ++i)
                                           add("H" + std::to_string(i), {0, 300}, holder.headerObjects);
                                       for (int i = 0; i < rights; ++i)
                                           add("R" + std::to_string(i), {600, 0}, holder.objects_Right);
                                       for (int i = 0; i < lefts; ++i)
                                           add("L" + std::to_string(i), {-600, 0}, holder.objects_Left);
                                   }}});
    }
    engine::Vector2 at(const std::string& name) { return object(name).rect_transform()->anchored_position(); }
    // Home is (0, 0), with a small margin for rounding at the end of a move.
    static bool home(engine::Vector2 p) { return std::abs(p.x) < 1e-3f && std::abs(p.y) < 1e-3f; }
    // Compared exactly, on purpose: the first step of a move counts however small it is.
    static bool away(engine::Vector2 p, engine::Vector2 from) { return p.x == from.x && p.y == from.y; }

    // Real time from the launch until each element first leaves its start, and until it is home.
    struct Times {
        // -1 means "not seen yet". An element that never moves keeps it and misses its expected
        // time by far.
        double leaves = -1, home = -1;
    };
    std::vector<Times> watch(const Strings& names, const std::vector<engine::Vector2>& starts, double seconds) {
        std::vector<Times> out(names.size());
        // `seconds` is a reading of the unscaled clock, not a length of time from this call on.
        while (world().time().unscaled_time() < seconds) {
            tw.frames(1);
            for (std::size_t i = 0; i < names.size(); ++i) {
                const engine::Vector2 p = at(names[i]);
                // Only the first sighting is kept, so later frames do not overwrite the time.
                if (out[i].leaves < 0 && !away(p, starts[i])) out[i].leaves = world().time().unscaled_time();
                if (out[i].home < 0 && home(p)) out[i].home = world().time().unscaled_time();
            }
        }
        return out;
    }
};

TEST_F(MenuAnimationTest, TheTimingsHoldWhileTheGameIsFrozen) {
    // Set before the launch, so the whole animation, from its first wait on, runs with game time
    // standing still.
    world().set_time_scale(0);
    open(2, 3, 3);
    const Strings names = {"H0", "H1", "R0", "L0", "R1", "L1", "R2", "L2"};
    const std::vector<engine::Vector2> starts = {{0, 300}, {0, 300},  {600, 0}, {-600, 0},
                                                 {600, 0}, {-600, 0}, {600, 0}, {-600, 0}};
    // Two seconds are ample: the last pair is due home at about 1.22 s.
    const std::vector<Times> t = watch(names, starts, 2.0);
    // The routine starts at the first frame, at 1/60 s; each move's first step is the frame after
    // its start. Headers: 0.3 s, then 0.45 s; pairs every 0.1 s after a 0.5 s pause, 0.1 s each.
    const double frame = 1.0 / 60, first = frame;
    // The 0.5 s pause is counted from the start of the headers' move, not its end. With the first
    // frame at 0.017 s, the headers start at about 0.317 s and are home at 0.767 s, and the pause
    // ends at 0.817 s.
    const double header_start = first + 0.3, pairs_start = header_start + 0.5;
    // The first pair also waits its 0.1 s after the pause, so the pairs start at about 0.917,
    // 1.017 and 1.117 s. The entries follow the order of `names`.
    const double starts_at[] = {header_start,      header_start,      pairs_start + 0.1, pairs_start + 0.1,
                                pairs_start + 0.2, pairs_start + 0.2, pairs_start + 0.3, pairs_start + 0.3};
    const double moves[] = {0.45, 0.45, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1};
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        // One and a half frames are 0.025 s, far less than the 0.1 s between pairs, so a pair that
        // moves in another's turn is caught.
        EXPECT_NEAR(t[i].leaves, starts_at[i] + frame, 1.5 * frame);
        EXPECT_NEAR(t[i].home, starts_at[i] + moves[i], 1.5 * frame);
    }
    EXPECT_EQ(world().time().time(), 0) << "the game stayed frozen";
}

TEST_F(MenuAnimationTest, WithNoRightElementsItEndsAfterTheHeaders) {
    open(1, 0, 2);
    // Just past 0.817 s, where the pause ends. With no right elements the routine is over by then,
    // which the count of running routines confirms.
    tw.seconds(0.9);
    EXPECT_TRUE(home(at("H0")));
    EXPECT_EQ(world().running_routine_count(), 0u);
    // Carries on to 1.9 s, later than any pair would have moved, so the left element is not merely
    // late.
    tw.seconds(1);
    EXPECT_TRUE(away(at("L0"), {-600, 0})) << "left elements move only beside right ones";
}

TEST_F(MenuAnimationTest, ARightElementWithoutItsLeftOneMovesAlone) {
    open(0, 2, 1);
    // Both right elements are due home by about 1.12 s, R1 included, although it has no L1 beside
    // it.
    tw.seconds(1.5);
    EXPECT_TRUE(home(at("R0")));
    EXPECT_TRUE(home(at("R1")));
    EXPECT_TRUE(home(at("L0")));
}

// ---- menu music ------------------------------------------------------------------------------

// A menu that carries its music object, and a screen to leave for.
void build_music_menu(engine::World& w) {
    engine::GameObject& music = w.create_object("MenuMusic");
    music.add_component<frontend::MenuMusic>();
    engine::AudioSource& source = music.add_component<engine::AudioSource>();
    // The test runs for about 100 frames, under two seconds. In a clip of 60 s the playing time
    // does not wrap round, so it must grow from frame to frame.
    source.set_clip(std::make_shared<engine::AudioClip>("menu_music", 60));
    source.set_loop(true);
}

class MenuMusicTest : public frontend_test::FrontendFixture {
protected:
    int playing() {
        int n = 0;
        // Each playing source adds 1, those on inactive objects included, so a second music is
        // noticed wherever it sits.
        for (engine::AudioSource* s : world().find_objects_of_type<engine::AudioSource>(engine::IncludeInactive::Yes))
            n += s->is_playing();
        return n;
    }
    int music_objects() {
        int n = 0;
        // Counted by name, so a duplicate shows up even when it is inactive or silent.
        for (engine::GameObject* go : world().all_objects(engine::IncludeInactive::Yes)) n += go->name() == "MenuMusic";
        return n;
    }
};

TEST_F(MenuMusicTest, LaterVisitsKeepTheFirstMusicObjectAndNeverPlayTwo) {
    launch(scenes::MainMenu, {{scenes::MainMenu, build_music_menu}});
    tw.frames(1);
    // This reference is kept across all the scene changes below; the test depends on the very same
    // source living on.
    engine::Ref<engine::AudioSource> first = object("MenuMusic").get_component<engine::AudioSource>();
    ASSERT_TRUE(first->is_playing());
    // Being in the persistent scene is what lets the object outlive the menu it was built in.
    EXPECT_TRUE(first->game_object().scene()->is_persistent());
    for (int visit = 0; visit < 3; ++visit) {
        SCOPED_TRACE(visit);
        world().load_scene(scenes::vehicleSelection);
        tw.frames(30);
        EXPECT_EQ(playing(), 1) << "the music goes on through the other screens";
        // Loading the menu builds another "MenuMusic" object each time. It must give way to the
        // first, not replace it.
        world().load_scene(scenes::MainMenu);
        // Checked frame by frame from the first one, so a newcomer that sounded for a single frame
        // would already make two.
        for (int frame = 0; frame < 3; ++frame) {
            const double before = first->time();
            tw.frames(1);
            EXPECT_EQ(playing(), 1);
            EXPECT_GT(first->time(), before) << "the first music plays on, never restarted";
        }
        // Three frames after the load the newcomer is gone altogether, not just silent.
        EXPECT_EQ(music_objects(), 1);
        EXPECT_TRUE(frontend::MenuMusic::instance);
        // The shared instance must still point at the first object's component; a newcomer must
        // not leave itself there.
        EXPECT_EQ(frontend::MenuMusic::instance.get(), first->game_object().get_component<frontend::MenuMusic>());
    }
}

// ---- modes ---------------------------------------------------------------------------------

class ModeSelectionTest : public frontend_test::FrontendFixture {};

TEST_F(ModeSelectionTest, EachModeRecordsItselfAndLoadsTheVehicleScreenWithoutAnAd) {
    using frontend::ModeSelection;
    struct Case {
        // A pointer to a member function, so one loop can press each of the three buttons on the
        // script it has just built.
        void (ModeSelection::*button)();
        const char* mode;
    };
    const Case cases[] = {
        {&ModeSelection::SANDSTORM, "SandStorm"}, {&ModeSelection::FROZEN, "Frozen"}, {&ModeSelection::MUD, "MUD"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Every mode gets a freshly launched menu, so the panel is hidden again and the scene is
        // back at the main menu before the next button is pressed.
        launch(scenes::MainMenu, {{scenes::MainMenu, [](engine::World& w) {
                                       engine::GameObject& loading = w.create_ui_object("Loading");
                                       loading.set_active(false);
                                       w.create_object("Modes").add_component<ModeSelection>().loading = loading;
                                   }}});
        tw.frames(1);
        // Leaves only the button's own calls in the trace, so the last check speaks for the button
        // and the load after it.
        tw.clear_trace();
        (object("Modes").get_component<ModeSelection>()->*c.button)();
        EXPECT_TRUE(object("Loading").active_self());
        // The mode is stored by the time the button's call returns, while the menu is still the
        // active scene.
        EXPECT_EQ(world().settings().get_string(shared::keys::Mode), c.mode);
        EXPECT_EQ(active_scene(), scenes::MainMenu) << "the load goes on in the background";
        tw.frames(5);
        EXPECT_EQ(active_scene(), scenes::vehicleSelection);
        EXPECT_TRUE(host_calls().empty());
    }
}

}  // namespace
