// The level screen: which levels a stored "UnlockedLevel" unlocks (absent, 15, negative), choosing
// levels, play with its ten seconds and the loading bar (98 % at about 9.8 s, the spark's fill
// growing 0.09 a frame), back, the page slides on real time, and the newest level's pulse.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/widget_builder.h"
#include "frontend_fixture.h"
#include "game/frontend/bubble_effect.h"
#include "game/frontend/level_selection.h"
#include "game/frontend/level_selection_handler.h"
#include "game/frontend/sliderloading.h"
#include "game/shared/settings_keys.h"

namespace {

using frontend::LevelSelection;
using frontend::LevelSelectionHandler;
using frontend_test::Strings;
namespace keys = shared::keys;
namespace scenes = shared::scenes;

// The lists expected below spell out levels 0 to 9 and two pages of five, so they hold only while
// this count is ten.
constexpr int kLevels = keys::LevelCount;
// Tolerances are given in frames, since a change can only be seen once a frame has ended: 2 *
// kFrame is about 0.033 s.
constexpr double kFrame = 1.0 / 60;

// Ten level buttons "Level<i>" (first child "Open<i>", second "Lock<i>"; locked, pulse off),
// descriptions "Desc<i>", the balance "Balance", "Play", and the loading panel "Loading" with its
// bars "Bar" and "Bar1", text "Percent" and spark "Spark"; the paging handler "Pager" with its
// arrows "Left" and "Right", each button waiting at x = 1570.
void build_level_screen(engine::World& w) {
    engine::GameObject& canvas = w.create_ui_object("Canvas");
    canvas.add_component<engine::Canvas>();
    engine::Transform& root = canvas.transform();
    engine::GameObject& pager = w.create_ui_object("Pager", &root);
    engine::AudioSource& click = pager.add_component<engine::AudioSource>();
    // The pager's source stays silent at the start; the page tests count the one-shots played on
    // it and expect none before the first slide.
    click.set_play_on_awake(false);
    click.set_clip(std::make_shared<engine::AudioClip>("click", 0.1));
    LevelSelectionHandler& handler = pager.add_component<LevelSelectionHandler>();
    std::vector<engine::Ref<engine::GameObject>> buttons, descriptions;
    // Each button starts fully locked, with its description hidden, so whatever a test finds open
    // was opened by the screen's own code and not by this setup.
    for (int i = 0; i < kLevels; ++i) {
        engine::GameObject& b = w.create_ui_object("Level" + std::to_string(i), &pager.transform());
        // 1570 is the waiting place off the page and 0 is home. Both pages start away, so the
        // first page too has to slide in.
        b.rect_transform()->set_anchored_position({1570, 0});
        w.create_ui_object("Open" + std::to_string(i), &b.transform()).set_active(false);
        w.create_ui_object("Lock" + std::to_string(i), &b.transform());
        b.add_component<engine::Button>().set_interactable(false);
        b.add_component<frontend::bubbleEffect>().set_enabled(false);
        buttons.push_back(b);
        // The handler's list and the screen's lists are filled in the same pass, so index i means
        // the same level in all of them.
        handler.levels.push_back(*b.rect_transform());
        engine::GameObject& d = w.create_ui_object("Desc" + std::to_string(i), &root);
        d.set_active(false);
        descriptions.push_back(d);
    }
    // The arrows start as Left shown and Right hidden, the reverse of what SecondAnimation()
    // leaves, so the first page turn has to change both.
    handler.leftbutton = w.create_ui_object("Left", &root);
    engine::GameObject& right = w.create_ui_object("Right", &root);
    right.set_active(false);
    handler.Rightbutton = right;

    engine::GameObject& loading = w.create_ui_object("Loading", &root);
    auto& bar = loading.add_component<frontend::sliderloading>();
    bar.loadingslider = w.create_ui_object("Bar", &loading.transform()).add_component<engine::Slider>();
    bar.loadingslider1 = w.create_ui_object("Bar1", &loading.transform()).add_component<engine::Slider>();
    bar.loadingtext = engine::make_text(w, "Percent", loading.transform(), "");
    engine::GameObject& spark = w.create_ui_object("Spark", &loading.transform());
    // The play test expects the first fill it records to be 0 and counts the steps of 0.09 from
    // there.
    spark.add_component<engine::Image>().set_fill_amount(0);
    spark.set_active(false);
    bar.Spark = spark;
    // Hidden once it is complete. The tests bring the panel up through play(), or by activating it
    // themselves.
    loading.set_active(false);

    engine::GameObject& go = w.create_object("Screen");
    LevelSelection& s = go.add_component<LevelSelection>();
    s.soundsource = go.add_component<engine::AudioSource>();
    // These two lists run in parallel: entry i of each belongs to level i.
    s.levelsHolder = buttons;
    s.levelDescription = descriptions;
    s.TotalEarning = engine::make_text(w, "Balance", root, "");
    s.PlayButton = w.create_ui_object("Play", &root);
    s.loading = loading;
}

// The helpers find objects by the names build_level_screen gives them, so a name has to change in
// both places. They return lists of level numbers, which makes a level too many fail a test as
// surely as one missing.
class LevelSelectionTest : public frontend_test::FrontendFixture {
protected:
    void open_screen() {
        launch(scenes::LevelSelection, {{scenes::LevelSelection, build_level_screen}});
        // One frame lets the screen set itself up; the tests read its state straight after this.
        tw.frames(1);
    }
    // Opens the screen on a phone whose store holds "UnlockedLevel" = `unlocked`.
    void open_screen_unlocked(int unlocked) {
        // The value goes in before the launch, because the screen settles its levels while it
        // opens. Clearing the trace then drops this write, so writes_of() lists only what the
        // screen itself stored: for 15 that is "9" alone.
        world().settings().set_int(keys::UnlockedLevel, unlocked);
        tw.clear_trace();
        open_screen();
    }
    LevelSelection& screen() { return *object("Screen").get_component<LevelSelection>(); }
    // Reads the object's own flag, so a hidden parent does not make a child count as hidden.
    bool shown(const std::string& name) { return object(name).active_self(); }
    // The levels whose button shows unlocked and can be pressed.
    std::vector<int> unlocked() {
        std::vector<int> out;
        for (int i = 0; i < kLevels; ++i) {
            const std::string n = std::to_string(i);
            // All three signs must agree. A button that shows "Open" but still has its lock, or
            // cannot be pressed, counts as locked.
            const bool open = shown("Open" + n) && !shown("Lock" + n) &&
                              object("Level" + n).get_component<engine::Button>()->interactable();
            if (open) out.push_back(i);
        }
        return out;
    }
    std::vector<int> shown_descriptions() {
        std::vector<int> out;
        for (int i = 0; i < kLevels; ++i)
            if (shown("Desc" + std::to_string(i))) out.push_back(i);
        return out;
    }
    // Reads whether the effect is switched on, not the button's scale, so the answer does not
    // depend on the moment within a beat.
    std::vector<int> pulsing() {
        std::vector<int> out;
        for (int i = 0; i < kLevels; ++i)
            if (object("Level" + std::to_string(i)).get_component<frontend::bubbleEffect>()->enabled())
                out.push_back(i);
        return out;
    }
    int count_log(const std::string& text) {
        int n = 0;
        // Only a line equal to the whole text counts; each match adds 1.
        for (const auto& l : tw.log_lines()) n += l == text;
        return n;
    }
};

TEST_F(LevelSelectionTest, AFirstVisitUnlocksTheFirstLevelOnly) {
    // Only the balance is stored here, so "UnlockedLevel" is absent when the screen opens.
    world().settings().set_int(keys::TotalEarning, 3512);
    open_screen();
    EXPECT_EQ(unlocked(), std::vector<int>{0});
    EXPECT_EQ(shown_descriptions(), std::vector<int>{0});
    EXPECT_EQ(pulsing(), std::vector<int>{0});
    EXPECT_FALSE(shown("Play"));
    // "DESC" is logged once for each unlocked level: one here, ten when all of them are open.
    EXPECT_EQ(count_log("DESC"), 1);
    EXPECT_EQ(object("Balance").get_component<engine::Text>()->text(), "3512");
    EXPECT_EQ(world().screen().sleep_timeout(), engine::Screen::kNeverSleep);
    EXPECT_TRUE(LevelSelection::instance);
    EXPECT_TRUE(writes_of(keys::UnlockedLevel).empty()) << "nothing to repair";
}

TEST_F(LevelSelectionTest, AStoredLevelAboveTheLastIsWrittenBackAsTheLast) {
    open_screen_unlocked(15);
    // One write exactly: 15 is cut to the last index, 9.
    EXPECT_EQ(writes_of(keys::UnlockedLevel), Strings{"9"});
    EXPECT_EQ(unlocked(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(pulsing(), std::vector<int>{9});
    // All ten levels are unlocked, yet only the newest one's description stays up.
    EXPECT_EQ(shown_descriptions(), std::vector<int>{9});
    EXPECT_EQ(count_log("DESC"), 10);
}

TEST_F(LevelSelectionTest, AStoredLevelBelowZeroReadsAsTheFirst) {
    // Unlike a value that is too high, -4 is not written back: the screen treats it as 0 and
    // leaves the store as it was.
    open_screen_unlocked(-4);
    EXPECT_EQ(unlocked(), std::vector<int>{0});
    EXPECT_EQ(pulsing(), std::vector<int>{0});
    EXPECT_TRUE(writes_of(keys::UnlockedLevel).empty());
}

TEST_F(LevelSelectionTest, PressingLevelThreeThenOneLeavesOneAndLockedLevelsDoNothing) {
    // Levels 0 to 5 are open, so 3 and 1 can be chosen and 6 is the first locked one.
    open_screen_unlocked(5);
    tw.clear_trace();
    screen().LoadLevel(3);
    screen().LoadLevel(1);
    EXPECT_EQ(prefs_int(keys::Level), 1);
    EXPECT_EQ(shown_descriptions(), std::vector<int>{1});
    EXPECT_TRUE(shown("Play"));
    // The first locked level, the last level, one past the end and one below zero. None may store
    // a choice or change the description, so the writes stay "3" and "1".
    for (int locked : {6, 9, 12, -1}) screen().LoadLevel(locked);
    EXPECT_EQ(writes_of(keys::Level), (Strings{"3", "1"}));
    EXPECT_EQ(shown_descriptions(), std::vector<int>{1});
}

TEST_F(LevelSelectionTest, BackAsksForAnAdAndReturnsToTheVehicleScreen) {
    open_screen();
    tw.clear_trace();
    screen().Bact_To_VS();
    // The ad request is made within the call itself; the change of scene is checked one frame
    // later.
    EXPECT_EQ(host_calls(), Strings{"ShowAD"});
    tw.frames(1);
    EXPECT_EQ(active_scene(), scenes::vehicleSelection);
}

TEST_F(LevelSelectionTest, PlayLoadsTheLevelTenSecondsLaterBehindTheBar) {
    open_screen();
    screen().LoadLevel(0);
    // Drops what opening the screen and choosing the level recorded, so the host calls and scene
    // loads below come from play() alone.
    tw.clear_trace();
    screen().play();
    EXPECT_EQ(host_calls(), Strings{"ShowADOnStart"});
    ASSERT_TRUE(shown("Loading"));
    // Game time at the press; both the spark's 9.8 s and the level's 10 s are measured from here.
    const double pressed = world().time().time();
    engine::Slider& bar = *object("Bar").get_component<engine::Slider>();
    engine::Image& spark = *object("Spark").get_component<engine::Image>();

    // Until the spark: the two bars fill 0.1 a second, the text follows the first.
    while (!shown("Spark")) {
        tw.frames(1);
        // Ends the test if the spark never comes, where the loop would otherwise run for ever.
        ASSERT_LT(world().time().time() - pressed, 10.5) << "the spark never showed";
    }
    // At 0.1 a second the bar reaches 0.98 after 0.98 / 0.1 = 9.8 s.
    EXPECT_NEAR(world().time().time() - pressed, 9.8, 2 * kFrame);
    EXPECT_EQ(object("Percent").get_component<engine::Text>()->text(), "98%");
    EXPECT_FLOAT_EQ(object("Bar1").get_component<engine::Slider>()->value(), bar.value());

    // From then on the spark's fill grows 0.09 a frame, and the level comes at about 10 s.
    std::vector<float> fills = {spark.fill_amount()};
    while (active_scene() == scenes::LevelSelection) {
        tw.frames(1);
        // The spark belongs to the level screen, and the frame just run may have replaced that
        // scene, so its fill is read only after checking again.
        if (active_scene() == scenes::LevelSelection) fills.push_back(spark.fill_amount());
        ASSERT_LT(world().time().time() - pressed, 10.5) << "the level never loaded";
    }
    // Entry 0 is 0, entry 1 is 0.09 and entry 11 is 0.99. A twelfth step would ask for 1.08, past
    // full, so the formula fits only because the level loads before that.
    for (std::size_t i = 0; i < fills.size(); ++i) EXPECT_NEAR(fills[i], 0.09f * float(i), 1e-5f) << i;
    EXPECT_NEAR(world().time().time() - pressed, 10, 2 * kFrame);
    EXPECT_EQ(active_scene(), scenes::GamePlay);
    int loads = 0;
    for (const auto& e : tw.events(engine::TraceKind::SceneLoad)) loads += e.name == scenes::GamePlay;
    EXPECT_EQ(loads, 1) << "the bar and the delayed call come together; the first one wins";
}

TEST_F(LevelSelectionTest, ThePlayDelayAloneLoadsTheLevel) {
    open_screen();
    // No loading panel, so no bar to get there first.
    screen().loading = engine::Ref<engine::GameObject>();
    screen().play();
    // 9.9 s is just short of the delay and the 0.2 s below takes the total to 10.1 s, so the load
    // is pinned between the two.
    tw.seconds(9.9);
    EXPECT_EQ(active_scene(), scenes::LevelSelection);
    tw.seconds(0.2);
    EXPECT_EQ(active_scene(), scenes::GamePlay);
}

TEST_F(LevelSelectionTest, TheSparksFillStopsAtFull) {
    open_screen();
    // The panel is shown without play(), so no delayed load is running that could change the
    // scene.
    object("Loading").set_active(true);
    auto& loader = *object("Loading").get_component<frontend::sliderloading>();
    loader.loadcheck = false;  // the bar stands still at 98.5 %: only the spark moves
    // Past the 98 % at which the spark shows, yet short of the full bar that loads the level.
    object("Bar").get_component<engine::Slider>()->set_value(0.985f);
    engine::Image& spark = *object("Spark").get_component<engine::Image>();
    // Eleven frames give 0.9, which is ten steps of 0.09: one of the frames adds nothing.
    tw.frames(11);
    EXPECT_NEAR(spark.fill_amount(), 0.9f, 1e-5f);
    // The next steps would be 0.99, 1.08 and 1.17; the fill stays at 1 once it gets there.
    tw.frames(3);
    EXPECT_FLOAT_EQ(spark.fill_amount(), 1.0f);
    EXPECT_FLOAT_EQ(loader.temp, 1.0f);
    EXPECT_EQ(active_scene(), scenes::LevelSelection) << "only a full bar loads the level";
}

// ---- the pages -------------------------------------------------------------------------------

class LevelPagesTest : public LevelSelectionTest {
protected:
    float x(int level) { return object("Level" + std::to_string(level)).rect_transform()->anchored_position().x; }
    // Both ends are included: xs(0, 4) is the first page and xs(5, 9) the second.
    std::vector<float> xs(int first, int last) {
        std::vector<float> out;
        for (int i = first; i <= last; ++i) out.push_back(x(i));
        return out;
    }
    // A running total since the screen opened, so the expected numbers climb 5, 10, 15 as pages
    // come in.
    int clicks() { return object("Pager").get_component<engine::AudioSource>()->one_shot_count(); }
};

TEST_F(LevelPagesTest, TheFirstPageSlidesInAfterTwoSecondsOnRealTime) {
    open_screen();
    world().set_time_scale(0);  // the pages follow real time
    // Just short of the two-second wait: no button has moved and no click has sounded.
    tw.seconds(1.9);
    EXPECT_EQ(xs(0, 4), std::vector<float>(5, 1570));
    EXPECT_EQ(clicks(), 0);
    tw.seconds(0.7);
    EXPECT_EQ(xs(0, 4), std::vector<float>(5, 0));
    EXPECT_EQ(xs(5, 9), std::vector<float>(5, 1570)) << "the second page waits";
    // One click for each of the five buttons that slid in.
    EXPECT_EQ(clicks(), 5);
}

TEST_F(LevelPagesTest, TurningThePageSendsOneOutAndBringsTheOtherIn) {
    open_screen();
    // Long enough for the first page to be home, so the turn starts from rest.
    tw.seconds(2.7);
    auto& handler = *object("Pager").get_component<LevelSelectionHandler>();
    handler.SecondAnimation();
    EXPECT_TRUE(shown("Right"));
    EXPECT_FALSE(shown("Left"));
    // Half of the leaving slide's 0.5 s, so x should be 1570 / 2 = 785. The margin is what a
    // button travels in two frames, about 105.
    tw.seconds(0.25);
    // The leaving page moves without easing: half-way at half the time.
    EXPECT_NEAR(x(0), 785, 1570 * 2 * kFrame / 0.5);
    tw.seconds(0.4);
    EXPECT_EQ(xs(0, 4), std::vector<float>(5, 1570));
    EXPECT_EQ(xs(5, 9), std::vector<float>(5, 0));
    // Five more than before, though ten buttons moved: a page clicks when it comes in, not when it
    // leaves.
    EXPECT_EQ(clicks(), 10);

    handler.FirstAnimation();
    EXPECT_FALSE(shown("Right"));
    EXPECT_TRUE(shown("Left"));
    // Still inside the 0.2 s wait, so the returning page has not left 1570.
    tw.seconds(0.15);
    EXPECT_EQ(xs(0, 4), std::vector<float>(5, 1570)) << "the first page comes back 0.2 s later";
    tw.seconds(0.7);
    EXPECT_EQ(xs(5, 9), std::vector<float>(5, 1570));
    EXPECT_EQ(xs(0, 4), std::vector<float>(5, 0));
    EXPECT_EQ(clicks(), 15);
}

TEST_F(LevelPagesTest, TurningThePageMidSlideStopsTheSlideUnderWay) {
    open_screen();
    auto& handler = *object("Pager").get_component<LevelSelectionHandler>();
    handler.SecondAnimation();  // during the first page's two-second wait
    // Well past the two-second wait. Had the first slide only been put off, its buttons would be
    // home by now.
    tw.seconds(3);
    EXPECT_EQ(xs(0, 4), std::vector<float>(5, 1570)) << "the first page's slide never comes";
    EXPECT_EQ(xs(5, 9), std::vector<float>(5, 0));
    // Only the second page's five clicks; the cancelled slide made none.
    EXPECT_EQ(clicks(), 5);
}

// ---- the pulse -------------------------------------------------------------------------------

TEST_F(LevelSelectionTest, TheNewestLevelPulsesWhateverTheTimeScale) {
    open_screen();
    world().set_time_scale(0);
    engine::Transform& button = object("Level0").transform();
    // Read afresh at each call, as the scale changes between the checks.
    const auto scale = [&] { return button.local_scale().x; };
    EXPECT_FLOAT_EQ(scale(), 1);
    // One beat takes 0.6 s and shrinks the button from 1 to 0.9; the next beat takes it back.
    tw.seconds(0.6);
    EXPECT_NEAR(scale(), 0.9f, 1e-3f);
    tw.seconds(0.3);
    EXPECT_NEAR(scale(), 0.95f, 0.01f) << "eased in and out: half-way at half the time";
    tw.seconds(0.3);
    EXPECT_NEAR(scale(), 1.0f, 1e-3f);
    // Ten beats of 0.6 s are five full rounds, so the button must be back at its full size.
    tw.seconds(6);
    EXPECT_NEAR(scale(), 1.0f, 1e-3f) << "no drift after ten beats";
    EXPECT_FLOAT_EQ(object("Level1").transform().local_scale().x, 1) << "locked levels do not pulse";
}

}  // namespace
