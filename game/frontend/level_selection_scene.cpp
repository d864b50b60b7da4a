// The level screen "LevelSelection": ten level buttons on two pages of five that slide in, the
// page arrows, the chosen level's description, the play button, the balance, and the loading
// panel with its ten-second bar. The level names and descriptions come from the content's
// "frontend" section.

#include <string>

#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/ui/slider.h"
#include "game/frontend/bubble_effect.h"
#include "game/frontend/frontend_scenes.h"
#include "game/frontend/level_selection.h"
#include "game/frontend/level_selection_handler.h"
#include "game/frontend/sliderloading.h"
#include "game/shared/screen_style.h"
#include "game/shared/settings_keys.h"

namespace frontend {

namespace {

using namespace shared::style;

// LevelSelectionHandler has the page bounds 4, 5 and 9 written into its page handlers, so a new
// page size has to be changed there as well.
constexpr int PageSize = 5;
// Buttons are 200 wide, which leaves gaps of 40. Five of them reach from -580 to 580 and so fit
// the pager's width of 1280.
constexpr float ColumnStep = 240;
// Where the buttons wait before they slide in: the first page to the right of the screen, the
// second to its left (the page that leaves always goes right).
constexpr float FirstPageAway = LevelSelectionHandler::OutX;
// The distance is enough for the slot nearest the exit side: the last slot is at 480, so its
// button waits centred at -1090, with its right edge at -990, beyond the row's own edge at -640.
constexpr float SecondPageAway = -LevelSelectionHandler::OutX;

// Level i's button in its slot: the unlocked look (number and name) first, the lock second, as
// the screen expects; locked, not interactable, its pulse off until the screen turns it on.
engine::GameObject& build_level_button(engine::World& world, engine::Transform& slot, int i,
                                       const LevelContent& level) {
    // The button starts away from its slot's centre and the handler later moves it to (0, 0) of
    // that slot. The column therefore belongs to the slot, and the same target serves every
    // button.
    engine::Image& face = panel(world, "Level" + std::to_string(i + 1), slot, palette::Secondary,
                                {.position = {i < PageSize ? FirstPageAway : SecondPageAway, 0}, .size = {200, 200}});
    engine::GameObject& go = face.game_object();
    engine::Button& button = go.add_component<engine::Button>();
    button.set_target_graphic(&face);

    engine::Image& unlocked = cover(world, "Unlocked", go.transform(), palette::Secondary);
    // Both looks lie over the face, so they are taken out of pointer hits and the press lands on
    // the face that carries the button.
    unlocked.set_raycast_target(false);
    label(world, "LevelNumber", unlocked.transform(), std::to_string(i + 1), 84,
          {.position = {0, 24}, .size = {180, 110}});
    label(world, "LevelName", unlocked.transform(), level.name, 24, {.position = {0, -62}, .size = {190, 40}});
    // LevelSelection::awake shows this look and hides the lock for the levels that are open; the
    // others keep the state set here.
    unlocked.game_object().set_active(false);

    engine::Image& locked = cover(world, "Locked", go.transform(), palette::Muted);
    locked.set_raycast_target(false);
    label(world, "LockedNumber", locked.transform(), std::to_string(i + 1), 60,
          {.position = {0, 30}, .size = {180, 90}}, engine::TextAnchor::MiddleCenter, {0.6f, 0.62f, 0.66f, 1});
    label(world, "LockedText", locked.transform(), "未解锁", 26, {.position = {0, -50}, .size = {180, 44}});

    button.set_interactable(false);
    // The component is added even though it starts disabled, because awake looks it up on the
    // newest unlocked button and enables it there.
    go.add_component<bubbleEffect>().set_enabled(false);
    return go;
}

// The boxes of all levels share one place, so at most one may be active at a time;
// show_description keeps to that. Inside the box the title takes 18 to 68 from the top and the
// text 78 to 188, which fits the height of 200.
engine::GameObject& build_description(engine::World& world, engine::Transform& root, int i, const LevelContent& level) {
    engine::Image& box = panel(world, "LevelDescription" + std::to_string(i + 1), root, palette::Panel,
                               {.position = {-150, -190}, .size = {900, 200}});
    label(world, "LevelDescriptionTitle", box.transform(), "第" + std::to_string(i + 1) + "关 · " + level.name, 34,
          {.anchor = {0, 1}, .pivot = {0, 1}, .position = {28, -18}, .size = {840, 50}}, engine::TextAnchor::MiddleLeft,
          palette::Gold);
    label(world, "LevelDescriptionText", box.transform(), level.description, 26,
          {.anchor = {0, 1}, .pivot = {0, 1}, .position = {28, -78}, .size = {840, 110}},
          engine::TextAnchor::UpperLeft);
    return box.game_object();
}

engine::Slider& build_bar(engine::World& world, const char* name, engine::Transform& parent, const Place& where) {
    engine::GameObject& go = world.create_ui_object(name, &parent);
    place(*go.rect_transform(), where);
    engine::Slider& slider = go.add_component<engine::Slider>();
    // The range is 0 to 1, so the value is the share of loading done. It is set without notifying,
    // so no change handler runs while the scene is being built.
    slider.set_min_value(0);
    slider.set_max_value(1);
    slider.set_value_without_notify(0);
    // A progress bar, not a control.
    slider.set_interactable(false);
    return slider;
}

// Builds the panel, hands its parts to the sliderloading component and stores the panel in
// screen.loading, through which LevelSelection::play shows it. The component sits on the panel
// itself, so it is inactive together with it.
sliderloading& build_loading_panel(engine::World& world, engine::Transform& root, LevelSelection& screen) {
    engine::GameObject& loading = cover(world, "LevelLoadingPanel", root, palette::Backdrop).game_object();
    label(world, "LevelLoadingTitle", loading.transform(), "加载中…", 44, {.position = {0, 80}, .size = {500, 80}});
    sliderloading& bar = loading.add_component<sliderloading>();
    bar.loadingslider =
        build_bar(world, "LevelLoadingSlider", loading.transform(), {.position = {0, -30}, .size = {820, 44}});
    bar.loadingslider1 =
        build_bar(world, "LevelLoadingSlider1", loading.transform(), {.position = {0, -80}, .size = {820, 14}});
    bar.loadingtext =
        label(world, "LevelLoadingText", loading.transform(), "0%", 36, {.position = {0, 20}, .size = {300, 50}});
    // The spark sits at the right end of the main bar: the bar ends at x 410, and the spark, 84
    // wide and centred at 450, begins at 408.
    engine::Image& spark =
        panel(world, "Spark", loading.transform(), palette::Gold, {.position = {450, -30}, .size = {84, 84}});
    spark.set_type(engine::ImageType::Filled);
    spark.set_fill_method(engine::FillMethod::Radial360);
    // A radial fill of 0 draws nothing, so the spark would stay invisible even when made active
    // until its fill is raised.
    spark.set_fill_amount(0);
    spark.game_object().set_active(false);
    bar.Spark = spark.game_object();
    loading.set_active(false);
    screen.loading = loading;
    return bar;
}

}  // namespace

void build_level_selection_scene(engine::World& world, const FrontendContent& content) {
    engine::GameObject& canvas = screen_canvas(world, "LevelSelectionCanvas");
    engine::Transform& root = canvas.transform();
    cover(world, "Background", root, palette::Backdrop);

    // The manager is a plain object outside the canvas and carries both the sound and the
    // LevelSelection component, so hiding a panel does not switch them off.
    engine::GameObject& manager = world.create_object("LevelSelectionManager");
    engine::AudioSource& sound = manager.add_component<engine::AudioSource>();
    sound.set_play_on_awake(false);

    // The top bar: back, title, balance.
    engine::Image& top =
        panel(world, "TopBar", root, palette::Band, {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .size = {1280, 96}});
    engine::Button& back = button(world, "LevelBackButton", top.transform(), "返回", palette::Secondary,
                                  {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .position = {20, 0}, .size = {170, 66}});
    label(world, "LevelTitle", top.transform(), "选择关卡", 44, {.size = {400, 70}}, engine::TextAnchor::MiddleCenter,
          palette::Gold);
    label(world, "LevelBalanceSign", top.transform(), "$", 36,
          {.anchor = {1, 0.5f}, .pivot = {1, 0.5f}, .position = {-250, 0}, .size = {40, 66}},
          engine::TextAnchor::MiddleRight, palette::Gold);
    engine::Text& balance = label(world, "LevelBalanceText", top.transform(), "0", 36,
                                  {.anchor = {1, 0.5f}, .pivot = {1, 0.5f}, .position = {-28, 0}, .size = {220, 66}},
                                  engine::TextAnchor::MiddleLeft, palette::Gold);

    // The level buttons, each in a slot of its page's row, sliding in through the handler.
    engine::GameObject& pager = world.create_ui_object("LevelPager", &root);
    place(*pager.rect_transform(), {.position = {0, 110}, .size = {1280, 220}});
    engine::AudioSource& click = pager.add_component<engine::AudioSource>();
    click.set_play_on_awake(false);
    click.set_clip(std::make_shared<engine::AudioClip>("level_click", 0.2));
    LevelSelectionHandler& handler = pager.add_component<LevelSelectionHandler>();
    // This is the last index of the first page, here 4. The handler's start() moves it to
    // secondhalflevel and sets firsHalfLevel to 0.
    handler.firsHalfLevel = PageSize - 1;

    // Created before the screen, whose creation unlocks the buttons.
    std::vector<engine::Ref<engine::GameObject>> buttons;
    // Index i means the same level in content.levels, buttons, handler.levels and, further down,
    // screen.levelDescription. These lists must stay in the same order, or a button would open one
    // level and show the text of another.
    for (int i = 0; i < shared::keys::LevelCount; ++i) {
        engine::GameObject& slot = world.create_ui_object("LevelSlot" + std::to_string(i + 1), &pager.transform());
        // PageSize / 2 is an integer division giving 2, so the columns run from -2 to 2: level
        // index 0 lands at -480, 7 at 0 and 9 at 480. Slots 0 and 5 share a place, as only one
        // page is meant to be in view.
        place(*slot.rect_transform(),
              {.position = {float(i % PageSize - PageSize / 2) * ColumnStep, 0}, .size = {200, 200}});
        engine::GameObject& level = build_level_button(world, slot.transform(), i, content.levels[std::size_t(i)]);
        buttons.push_back(level);
        handler.levels.push_back(*level.rect_transform());
    }
    engine::Button& next_page =
        button(world, "NextPageButton", root, ">", palette::Secondary,
               {.anchor = {1, 0.5f}, .pivot = {1, 0.5f}, .position = {-12, 110}, .size = {64, 150}}, 48);
    engine::Button& previous_page =
        button(world, "PreviousPageButton", root, "<", palette::Secondary,
               {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .position = {12, 110}, .size = {64, 150}}, 48);
    // The first page is the one that slides in at the start, so only the way forward is shown; the
    // page handlers swap the two arrows from then on.
    previous_page.game_object().set_active(false);
    // The handler's names are the other way round: "leftbutton" is the one shown on the first page.
    handler.leftbutton = next_page.game_object();
    handler.Rightbutton = previous_page.game_object();

    LevelSelection& screen = manager.add_component<LevelSelection>();
    screen.soundsource = sound;
    screen.TotalEarning = balance;
    // The list is copied, so `buttons` can still be used below to attach the listeners.
    screen.levelsHolder = buttons;
    for (int i = 0; i < shared::keys::LevelCount; ++i) {
        engine::GameObject& description = build_description(world, root, i, content.levels[std::size_t(i)]);
        // Hidden at first; show_description turns on the one that belongs to the chosen level.
        description.set_active(false);
        screen.levelDescription.push_back(description);
    }
    engine::Button& play = button(world, "LevelPlayButton", root, "开始", palette::Primary,
                                  {.position = {470, -190}, .size = {240, 120}}, 44);
    screen.PlayButton = play.game_object();
    // Added to the root after the other parts, so that the panel lies over them once it is shown.
    build_loading_panel(world, root, screen);

    back.onClick.add_listener(&screen, &LevelSelection::Bact_To_VS);
    play.onClick.add_listener(&screen, &LevelSelection::play);
    next_page.onClick.add_listener(&handler, &LevelSelectionHandler::SecondAnimation);
    previous_page.onClick.add_listener(&handler, &LevelSelectionHandler::FirstAnimation);
    // LoadLevel needs the level's index, so each button gets a lambda with its own copy of i. The
    // lookup of the Button can be used directly because build_level_button adds one to every
    // button.
    for (int i = 0; i < shared::keys::LevelCount; ++i)
        buttons[std::size_t(i)]->get_component<engine::Button>()->onClick.add_listener(
            [screen_ref = engine::Ref<LevelSelection>(screen), i] {
                // The lambda holds a Ref and not a plain pointer, so a press that comes after the
                // screen is gone finds null and does nothing.
                if (LevelSelection* s = screen_ref.get()) s->LoadLevel(i);
            });
}

}  // namespace frontend
