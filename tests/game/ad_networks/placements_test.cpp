// The scene placements and the start scene: time scale, the placement state they reset, the
// first menu visit against later ones, the cross-button hook and its unhooking, the level
// player's GP placement; AdsStart's analytics, label and buttons, and GetProductName.

#include "ad_fixture.h"
#include "engine/ui/text.h"
#include "game/ad_networks/ad_warning_entry.h"
#include "game/ad_networks/ads_start.h"
#include "game/ad_networks/audience_controllers.h"
#include "game/ad_networks/house_full_screen_state.h"
#include "game/ad_networks/scene_placements.h"

namespace {

using ad_networks::AdsFBInterstitialController;
using ad_networks::AdsMainManagerController;
using ad_networks::AdsManagerMainMenu;
using ad_networks::AdsStart;
using ad_networks::AdType;
using ad_networks::GameplayPrefab;
using ad_networks::LevelPlayerPrefab;
using ad_networks::MainMenuPrefab;
using ad_test::Strings;

// Relies on each placement type carrying its own ObjectName, so the type alone decides both the
// object's name and its component.
template <typename Placement>
void add(engine::World& w) {
    engine::GameObject& go = w.create_object(Placement::ObjectName);
    go.add_component<Placement>();
}

class PlacementsTest : public ad_test::AdFixture {
protected:
    // A first scene with the ad layer and the audience interstitial controller, then "Menu",
    // "Level" and "Gameplay" scenes with their placements.
    void launch_scenes() {
        tw.launch(
            {{"First",
              [](engine::World& w, engine::Scene&) {
                  ad_test::build_ad_layer(w);
                  w.create_object(AdsFBInterstitialController::ObjectName).add_component<AdsFBInterstitialController>();
              }},
             {"Menu", [](engine::World& w, engine::Scene&) { add<MainMenuPrefab>(w); }},
             {"Level", [](engine::World& w, engine::Scene&) { add<LevelPlayerPrefab>(w); }},
             {"Gameplay", [](engine::World& w, engine::Scene&) { add<GameplayPrefab>(w); }}});
        tw.frames(1);
        // The warning side of the entry: the placement goes straight to AdCalling here.
        ad_networks::AdWarningEntry::request = [this](AdType t) {
            // Recorded before the call is passed on, so a test can check which type was asked for
            // separately from what showAd then does.
            requested.push_back(ad_networks::AdType_name(t));
            ad_networks::AdCalling::showAd(t);
        };
    }
    // The time scale is set before the load so that a placement's unpausing can be seen: starting
    // from 0, a final value of 1 must come from the placement. With the default of 1 the scale
    // proves nothing.
    void enter(const char* scene, double time_scale_before = 1) {
        world().set_time_scale(time_scale_before);
        world().load_scene(scene);
        tw.frames(2);  // loaded at the end of the first, first frame in the second
    }
    int selector() { return AdsFBInterstitialController::instance->fb_idSelector(); }
    // Puts in values that the placements do not leave behind. The tests expect 0 or 2 from a
    // placement that sets the selector, so a 7 afterwards means that it was not touched.
    void dirty_placement_state() {
        AdsFBInterstitialController::instance->set_fb_idSelector(7);
        AdsManagerMainMenu::IsBigBannerShowing = true;
    }
    Strings requested;
};

// MainMenuPrefab::mainmenufirst decides the path. It starts true, so the first visit keeps 7 and
// the big banner and turns the flag false; the second visit finds it false and resets both.
TEST_F(PlacementsTest, TheFirstMenuVisitLeavesTheSelectorAndBigBannerAndALaterOneClearsThem) {
    launch_scenes();
    EXPECT_TRUE(*MainMenuPrefab::mainmenufirst);
    dirty_placement_state();
    enter("Menu");
    EXPECT_EQ(selector(), 7);
    EXPECT_TRUE(*AdsManagerMainMenu::IsBigBannerShowing);
    EXPECT_FALSE(*MainMenuPrefab::mainmenufirst);

    // Leaving the menu lets it be loaded again with a new placement. The state is made dirty after
    // this step, so whatever the step itself does to it cannot influence the result.
    enter("First");
    dirty_placement_state();
    enter("Menu");
    EXPECT_EQ(selector(), 0);
    EXPECT_FALSE(*AdsManagerMainMenu::IsBigBannerShowing);
}

TEST_F(PlacementsTest, AMenuReachedAfterALevelPlacementCountsAsALaterVisit) {
    launch_scenes();
    enter("Level");
    // The level placement has already used up the first-visit flag, so the menu resets the state
    // although it has not been visited before.
    EXPECT_FALSE(*MainMenuPrefab::mainmenufirst);
    dirty_placement_state();
    enter("Menu");
    EXPECT_EQ(selector(), 0);
    EXPECT_FALSE(*AdsManagerMainMenu::IsBigBannerShowing);
}

TEST_F(PlacementsTest, TheMenuPlacementClearsTheFullScreensLoadingFlagAndUnpauses) {
    launch_scenes();
    ad_networks::HouseFullScreenState::isLoadingScene = true;
    // Enters with the scene paused, so one visit covers both the loading flag and the time scale.
    enter("Menu", 0);
    EXPECT_FALSE(*ad_networks::HouseFullScreenState::isLoadingScene);
    EXPECT_EQ(world().time().time_scale(), 1);
}

TEST_F(PlacementsTest, TheLevelPlayerAsksTheWarningForAGpPlacementAndResetsItsState) {
    launch_scenes();
    dirty_placement_state();
    // The counts and the last log line below must come from this level alone, not from the launch
    // or its first frame.
    tw.clear_trace();
    enter("Level", 0);
    EXPECT_EQ(requested, Strings{"GP"});
    EXPECT_EQ(selector(), 0);
    EXPECT_FALSE(*AdsManagerMainMenu::IsBigBannerShowing);
    EXPECT_EQ(world().time().time_scale(), 1);
    // The request is already recorded by now; one more frame runs before the analytics and the log
    // of the ad call behind it are checked.
    tw.frames(1);
    EXPECT_EQ(analytics_count("Direct Ad Calling Without Mopub"), 4);
    EXPECT_EQ(log_lines().back(), "*************Load_Instertitial from Helper  GP  **************");
}

TEST_F(PlacementsTest, GameplayStartedFromAPausedSceneUnpausesAndSetsSelectorTwo) {
    launch_scenes();
    enter("Gameplay", 0);
    EXPECT_EQ(world().time().time_scale(), 1);
    // Gameplay sets its own selector value, 2, where the menu's later visit and the level set 0.
    // It also asks for no ad placement, as the empty request list shows.
    EXPECT_EQ(selector(), 2);
    EXPECT_FALSE(*MainMenuPrefab::mainmenufirst);
    EXPECT_TRUE(requested.empty());
    EXPECT_FALSE(tw.logged("AdCallingHelper.AdCallingHelper_ins is missing"));
}

TEST_F(PlacementsTest, EachPlacementHooksTheCrossButtonAtItsFirstFrameAndUnhooksWhenDisabled) {
    launch_scenes();
    for (const char* scene : {"Menu", "Level", "Gameplay"}) {
        SCOPED_TRACE(scene);
        // The baseline is taken again for each scene. Each pass ends with the placement unhooked,
        // so a subscription left behind by one scene does not get mixed up with the next one's
        // count.
        const std::size_t before = AdsMainManagerController::crossbtn.subscriber_count();
        enter(scene);
        EXPECT_EQ(AdsMainManagerController::crossbtn.subscriber_count(), before + 1);
        dispatcher().raise_fullinster_crossbtn_Event();  // the handler does nothing
        ad_networks::ScenePlacement* placement = world().find_object_of_type<ad_networks::ScenePlacement>();
        // Stops the test on null, because the placement is dereferenced right after.
        ASSERT_NE(placement, nullptr);
        placement->game_object().set_active(false);
        EXPECT_EQ(AdsMainManagerController::crossbtn.subscriber_count(), before);
        // Switching the object back on does not run its first frame again, so the count stays at
        // the baseline and the placement remains without its hook.
        placement->game_object().set_active(true);
        EXPECT_EQ(AdsMainManagerController::crossbtn.subscriber_count(), before) << "hooked at the first frame only";
    }
}

TEST_F(PlacementsTest, WithoutTheAudienceInterstitialTheSelectorStepIsLoggedAndTheRestRuns) {
    // Bypasses launch_scenes on purpose: that helper would add the audience controller and install
    // the request hook, and this test needs both to be absent.
    tw.launch({{"First", [](engine::World& w, engine::Scene&) { ad_test::build_ad_layer(w); }},
               {"Level", [](engine::World& w, engine::Scene&) { add<LevelPlayerPrefab>(w); }}});
    tw.frames(1);
    enter("Level", 0);
    EXPECT_TRUE(tw.logged("AdsFBInterstitialController.instance is missing: fb_idSelector is not set"));
    // The scale was 0 on entry, so reaching 1 shows that the missing controller did not cut the
    // placement's work short. Each absent part costs one log line and its own step.
    EXPECT_EQ(world().time().time_scale(), 1);
    EXPECT_TRUE(tw.logged("no ad-loading warning is installed: the GP placement is not asked for"));
}

// ---- the start scene ----------------------------------------------------------------------------

class AdsStartTest : public ad_test::AdFixture {
protected:
    // The names are static and outlive a test, so every launch sets all three and never inherits
    // them from an earlier test. They are set before the launch because the first frame already
    // puts the product name on the label.
    void launch_start(const std::string& product, const std::string& developer) {
        ad_networks::AGameUtils::PRODUCT_NAME = product;
        ad_networks::AGameUtils::PACKAGE_NAME = "com.wreckfield.game";
        ad_networks::AGameUtils::MORE_APPS_DN = developer;
        launch([](engine::World& w) {
            engine::GameObject& go = w.create_ui_object("Start");
            engine::Text& label = w.create_ui_object("Label", &go.transform()).add_component<engine::Text>();
            // The label is a child of the start object and is connected by hand here, which gives
            // AdsStart its text target before its first frame.
            go.add_component<AdsStart>().maintext = label;
        });
        // Plain pointers to objects owned by the world; they are good only while the start scene
        // is loaded.
        start = world().find_object_of_type<AdsStart>();
        label = world().find("Label")->get_component<engine::Text>();
    }
    AdsStart* start = nullptr;
    engine::Text* label = nullptr;
};

TEST_F(AdsStartTest, FirstFrameReportsEachServiceItsOwnNameAndShowsTheProductName) {
    launch_start("Wreckfield", "");
    // The two services receive different event names in the same frame, so they must not be merged
    // into one shared name.
    EXPECT_EQ(analytics(), (Strings{"facebook:Level-1", "flurry:Level Fail"}));
    EXPECT_EQ(label->text(), "Wreckfield");
    EXPECT_FALSE(*AdsStart::onetime);
}

TEST_F(AdsStartTest, ButtonsPutBuildInformationOnTheLabelAndOpenTheDeveloperPage) {
    launch_start("", "Wreck Field & Co");
    start->get_bundleindetifier();
    EXPECT_EQ(label->text(), "com.wreckfield.game");
    tw.clear_trace();
    start->get_domainname();
    EXPECT_EQ(label->text(), "Wreck Field & Co");
    const auto opened = tw.events(engine::TraceKind::UrlOpen);
    ASSERT_EQ(opened.size(), 1u);
    // The space becomes %20 and the ampersand %26. Left as it is, the ampersand would end the id
    // value after "Wreck Field " and start a new query parameter.
    EXPECT_EQ(opened[0].name, "https://play.google.com/store/apps/developer?id=Wreck%20Field%20%26%20Co")
        << "the name is a query value, escaped";
    start->get_siteurl();
    EXPECT_EQ(label->text(), "");
    start->showmovie();
    const auto videos = tw.events(engine::TraceKind::VideoPlay);
    ASSERT_EQ(videos.size(), 1u);
    EXPECT_EQ(videos[0].name, "loading.mp4");
    EXPECT_EQ(videos[0].args.back(), "CancelOnInput");
}

TEST_F(AdsStartTest, AnEmptyDeveloperNameOpensThePageWithAnEmptyId) {
    launch_start("", "");
    start->get_domainname();
    // at(0) throws if no page was opened, so the test fails cleanly instead of reading past the
    // list.
    EXPECT_EQ(tw.events(engine::TraceKind::UrlOpen).at(0).name, "https://play.google.com/store/apps/developer?id=");
}

TEST_F(AdsStartTest, LevelLoadGoesToTheNextBuildIndex) {
    launch_start("", "");
    start->levelload();
    tw.frames(1);
    // The target is reached by build order and not by name: "Next" is the scene that follows the
    // start scene in the fixture's list.
    EXPECT_EQ(world().active_scene()->name(), "Next");
}

TEST(GetProductName, TakesTheNameBetweenTheLastSlashAndItsLastDot) {
    // The function is static and needs no scene, but it writes to the log, so a world has to exist
    // to collect the lines. It keeps no data folder.
    wf_test::TestWorld tw({}, wf_test::DataFolder::None);
    const struct {
        const char* location;
        const char* name;
        // The first number is the position of the last dot within the last path part, plus one;
        // the second is the length of that part. For "game.png" the dot is at 4, giving 5 and 8.
        // For "com.maker.racer.png" it is at 15, giving 16 and 19. With no dot the position is -1,
        // giving 0. A location without any slash or without any dot comes back whole and logs
        // nothing.
        const char* log;  // the line it prints, or "" for none
    } cases[] = {
        {"a/b/game.png", "game", "lastpart-5getstringlenth8"},
        {"game.png", "game.png", ""},
        {"a/b/game", "a/b/game", ""},
        {"http://cdn.example/icons/com.maker.racer.png", "com.maker.racer", "lastpart-16getstringlenth19"},
        // A dot in the folders only: no dot in the last part, which comes back whole.
        {"cdn.example/icons/game", "game", "lastpart-0getstringlenth4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        tw.clear_trace();
        EXPECT_EQ(AdsStart::GetProductName(c.location), c.name);
        // A first character of zero marks the empty string, which stands for an empty log and not
        // for one empty line.
        EXPECT_EQ(tw.log_lines(), c.log[0] ? Strings{c.log} : Strings{});
    }
}

}  // namespace
