// The main menu's own part (build index 1): the menu, its panels and the framework's controls in
// the menu's look. Other subsystems add their parts to the layout with one call each.

#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "game/channel_ads/clean_package_data.h"
#include "game/channel_ads/email_manager.h"
#include "game/channel_ads/framework_builders.h"
#include "game/channel_ads/more_game_manager.h"
#include "game/channel_ads/play_video_icon.h"
#include "game/channel_ads/policy_manager.h"
#include "game/channel_ads/tip_timer.h"
#include "game/channel_ads/zelk_music_setting.h"
#include "game/frontend/frontend_scenes.h"
#include "game/frontend/main_menu_animation_holder.h"
#include "game/frontend/main_menu_script.h"
#include "game/frontend/menu_music.h"
#include "game/frontend/mode_selection.h"
#include "game/shared/screen_style.h"

namespace frontend {

namespace {

using namespace shared::style;

// How far off its anchored place each sliding element waits for the entry animation.
constexpr engine::Vector2 HeaderAway{0, 220};
// On a 1280-wide canvas the right buttons span 882.4 to 1222.4 at rest, so 560 more puts their
// near edge at 1442.4, fully out of view.
constexpr engine::Vector2 RightAway{560, 0};
// The left buttons end at 337.6 at rest; moved by −560 they end at −222.4, also out of view.
constexpr engine::Vector2 LeftAway{-560, 0};

// Both members are references, so the pair is valid only while the objects live. Contents go into
// `box`, while showing and hiding act on `panel`, which takes the box and the dimming along
// together.
struct Dialog {
    engine::GameObject& panel;  // the dimming overlay the box sits on; hidden
    engine::Transform& box;
};

// A hidden panel: the menu dimmed behind a box with a title.
Dialog dialog(engine::World& world, const char* name, engine::Transform& parent, engine::Vector2 size,
              const char* title) {
    // The overlay carries `name` itself because MainMenuScript::EnableMenu looks at the panel's
    // object name. The box and title add suffixes: "ExitPanel" gives "ExitPanelBox" and
    // "ExitPanelTitle".
    engine::GameObject& panel = cover(world, name, parent, palette::Dim).game_object();
    engine::Image& box =
        shared::style::panel(world, std::string(name) + "Box", panel.transform(), palette::Panel, {.size = size});
    // The title hangs 24 units below the box's top edge and keeps 20 units free at each side: a
    // box 640 wide gets a title 600 wide.
    label(world, std::string(name) + "Title", box.transform(), title, 40,
          {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .position = {0, -24}, .size = {size.x - 40, 60}},
          engine::TextAnchor::MiddleCenter, palette::Gold);
    // The panel must start inactive, because the menu's toggle flips the current state: the first
    // click then opens it. Callers go on adding contents while it is hidden.
    panel.set_active(false);
    return {panel, box.transform()};
}

// A button that opens or closes `panel` through the menu's toggle.
void toggles(engine::Button& button, MainMenuScript& script, engine::GameObject& panel) {
    // The listener keeps engine::Ref handles, not the C++ references passed in, because a click
    // comes after this function has returned. If the script no longer resolves the click does
    // nothing; a lost panel is left for EnableMenu to log.
    button.onClick.add_listener(
        [script = engine::Ref<MainMenuScript>(script), panel = engine::Ref<engine::GameObject>(panel)] {
            if (MainMenuScript* s = script.get()) s->EnableMenu(panel);
        });
}

// Sets the starting offset and returns the rectangle, so the caller can add it to the animation's
// list in one expression. It overwrites any position given when the button was made, so the
// resting place of a sliding button has to come from its anchor and pivot alone.
engine::RectTransform& sliding(engine::Button& button, engine::Vector2 away) {
    engine::RectTransform& rect = *button.game_object().rect_transform();
    rect.set_anchored_position(away);
    return rect;
}

// The framework's widgets keep their behaviour; here they get the menu's look and place.
void restyle(engine::GameObject& go, engine::Color colour, const Place& where, int caption_size = 24) {
    place(*go.rect_transform(), where);
    dress(go, colour, caption_size);
}

// The framework builds the controls; this only places and colours them. The image, toggle, slider
// and value text are each tested before use, so one that is absent is skipped and the others still
// get their look.
void build_music_controls(engine::World& world, engine::Transform& box) {
    channel_ads::Zelk_MusicSetting& music = channel_ads::build_music_setting(world, box);
    place(*music.game_object().rect_transform(), {.size = {520, 200}});
    if (engine::Image* image = music.game_object().get_component<engine::Image>()) image->set_color(palette::Band);
    if (engine::Toggle* toggle = music._BGMController.get()) {
        place(*toggle->game_object().rect_transform(), {.position = {-120, 50}, .size = {220, 56}});
        if (engine::Image* check = toggle->game_object().get_component<engine::Image>())
            check->set_color(palette::Secondary);
        // Inactive children are searched too, since dialog() has already switched off the panel
        // these controls sit under.
        if (engine::Text* text =
                toggle->game_object().get_component_in_children<engine::Text>(engine::IncludeInactive::Yes)) {
            // The caption starts 64 units from the toggle's left edge and is 150 wide, so it ends
            // at 214 of the toggle's 220.
            place(*text->game_object().rect_transform(),
                  {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .position = {64, 0}, .size = {150, 56}});
            text->set_font_size(28);
            text->set_color(palette::Text);
            text->set_alignment(engine::TextAnchor::MiddleLeft);
        }
    }
    if (engine::Slider* slider = music._volumeSlider.get())
        place(*slider->game_object().rect_transform(), {.position = {0, -20}, .size = {440, 40}});
    if (engine::Text* volume = music._volumeValue.get()) {
        // The slider and this readout are both 40 high and their positions lie 50 apart, which
        // leaves 10 units between them.
        place(*volume->game_object().rect_transform(), {.position = {0, -70}, .size = {440, 40}});
        volume->set_font_size(26);
        volume->set_color(palette::Text);
    }
}

void build_service_controls(engine::World& world, engine::Transform& root) {
    channel_ads::EmailManager& email = channel_ads::build_email_label(world, root);
    if (engine::Text* text = email.EmailNum.get()) stretch(*text->game_object().rect_transform());
    // The three buttons share this anchor and size and differ in position only. At 220 wide and
    // 250 apart they leave gaps of 30, and the row spans −360 to 360 around the canvas's middle.
    const Place bottom{.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .size = {220, 56}};
    // Place is copied here, so setting a position on one of the three leaves the others and
    // `bottom` unchanged.
    Place policy = bottom, more = bottom, log_out = bottom;
    policy.position = {-250, 18};
    more.position = {0, 18};
    log_out.position = {250, 18};
    restyle(channel_ads::build_policy_button(world, root).game_object(), palette::Muted, policy);
    restyle(channel_ads::build_more_game_button(world, root).game_object(), palette::Muted, more);
    restyle(channel_ads::build_log_out_button(world, root).game_object(), palette::Muted, log_out);

    channel_ads::PlayVideoIcon& icon = channel_ads::build_video_icon(world, root);
    place(*icon.game_object().rect_transform(),
          {.anchor = {1, 1}, .pivot = {1, 1}, .position = {-24, -180}, .size = {96, 96}});
    if (engine::GameObject* picture = icon._chi.get()) {
        stretch(*picture->rect_transform());
        if (engine::Image* image = picture->get_component<engine::Image>()) image->set_color(palette::Reward);
    }

    channel_ads::TipTimer& tip = channel_ads::build_tip_timer(world, root);
    stretch(*tip.game_object().rect_transform());
    // The panel is found by position, as the tip's first child, and its text by the name "Text".
    // Both depend on what build_tip_timer makes; if that changes, these tests skip the styling
    // without a message.
    if (engine::Transform* panel = tip.transform().get_child(0)) {
        restyle(panel->game_object(), palette::Panel, {.size = {620, 280}});
        if (engine::Transform* text = panel->find("Text"))
            place(*text->game_object().rect_transform(), {.position = {0, 50}, .size = {560, 120}});
        if (engine::Button* confirm = tip.Confirm_btn.get())
            restyle(confirm->game_object(), palette::Primary, {.position = {0, -80}, .size = {220, 70}}, 30);
    }
}

// Later siblings draw over earlier ones, so the backdrop is made first and the dialogs last. The
// wiring waits until the end because a listener needs its button, the script and the panel to
// exist already.
MainMenuLayout build_menu(engine::World& world, engine::GameObject& canvas) {
    engine::Transform& root = canvas.transform();
    cover(world, "Background", root, palette::Backdrop);
    panel(world, "RoadStripe", root, palette::Band, {.position = {0, -60}, .size = {1280, 150}});
    // The tagline sits on the stripe by sharing its y of −60; moving one means moving the other.
    label(world, "Tagline", root, "撞毁对手 · 赢取奖金 · 解锁战车", 30, {.position = {0, -60}, .size = {560, 60}});

    // The script and its sounds, and the music that outlives the menu.
    engine::GameObject& manager = world.create_object("MainMenuManager");
    MainMenuScript& script = manager.add_component<MainMenuScript>();
    engine::AudioSource& sounds = manager.add_component<engine::AudioSource>();
    // With play on awake off the source makes no sound by itself. The script only sets its volume:
    // 1 at start, 0 when Play is pressed.
    sounds.set_play_on_awake(false);
    script.Gamesounds = sounds;
    engine::GameObject& music = world.create_object("MenuMusic");
    // MenuMusic goes on the object ahead of the audio source. On a later visit to the menu its
    // awake can then switch the duplicate object off before the source's turn comes; in the other
    // order the second tune could start first.
    music.add_component<MenuMusic>();
    engine::AudioSource& tune = music.add_component<engine::AudioSource>();
    tune.set_clip(std::make_shared<engine::AudioClip>("menu_music", 96.0));
    tune.set_loop(true);

    // The header and the two columns of buttons, each waiting off its place.
    MainMenuAnimationHolder& animation = canvas.add_component<MainMenuAnimationHolder>();
    engine::Image& header =
        panel(world, "Header", root, palette::Band, {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .size = {1280, 150}});
    // The header hangs from the top edge and is 150 high, so lifting it by 220 hides it with 70
    // units to spare.
    header.game_object().rect_transform()->set_anchored_position(HeaderAway);
    label(world, "Title", header.transform(), "WRECKFIELD", 76, {.position = {0, 12}, .size = {900, 96}},
          engine::TextAnchor::MiddleCenter, palette::Gold)
        .set_font_style(engine::FontStyle::Bold);
    label(world, "Subtitle", header.transform(), "废车场大乱斗", 26, {.position = {0, -50}, .size = {600, 36}});
    // Only the header itself joins the list. The title and subtitle are its children and ride
    // along; listing them too would tween them to (0, 0) within the header and lose their own
    // positions.
    animation.headerObjects.push_back(*header.game_object().rect_transform());

    // Neither column helper sets a position, because the entry tween ends at (0, 0) and the anchor
    // must hold the resting place. On a 1280 by 720 canvas right(0.715f, 96) puts the button's
    // right edge at 1222.4 and its centre 514.8 above the bottom.
    const auto right = [](float y, float height) {
        return Place{.anchor = {0.955f, y}, .pivot = {1, 0.5f}, .size = {340, height}};
    };
    // The mirror image of the right column: the left edge rests at 0.045 × 1280 = 57.6, the same
    // margin as on the other side.
    const auto left = [](float y) { return Place{.anchor = {0.045f, y}, .pivot = {0, 0.5f}, .size = {280, 80}}; };
    // The columns keep clear of the lower right corner, where a store build's consent controls go.
    engine::Button& play = button(world, "PlayButton", root, "开始游戏", palette::Primary, right(0.715f, 96), 42);
    // The right column is tight. At 720 high the play button's lower edge is at 466.8 and this
    // one's upper edge at 463.2, so a taller button needs new anchors as well.
    engine::Button& mode = button(world, "ModeButton", root, "游戏模式", palette::Secondary, right(0.585f, 84), 32);
    engine::Button& shop = button(world, "ShopButton", root, "免费金币", palette::Reward, right(0.465f, 84), 32);
    engine::Button& settings = button(world, "SettingsButton", root, "设置", palette::Secondary, left(0.715f));
    engine::Button& privacy =
        button(world, "PrivacySettingsButton", root, "隐私设置", palette::Secondary, left(0.585f));
    engine::Button& exit = button(world, "ExitButton", root, "退出游戏", palette::Danger, left(0.465f));
    // The animation pairs the two lists by index, so the order here decides who enters together:
    // play with settings, then mode with privacy, then shop with exit. Keep both lists the same
    // length.
    for (engine::Button* b : {&play, &mode, &shop}) animation.objects_Right.push_back(sliding(*b, RightAway));
    for (engine::Button* b : {&settings, &privacy, &exit}) animation.objects_Left.push_back(sliding(*b, LeftAway));

    // The panels, above everything.
    engine::GameObject& dialogs = world.create_ui_object("Dialogs", &root);
    // The container fills the canvas so that the overlays inside it can cover the whole menu.
    // Parts added to the canvas later land above it until raise_main_menu_panels moves it.
    stretch(*dialogs.rect_transform());

    // The name has to be the script's constant: EnableMenu compares against it to decide on an
    // extra ad request, and any other name would drop that request without an error.
    Dialog settings_panel = dialog(world, MainMenuScript::SettingsPanelName, dialogs.transform(), {640, 440}, "设置");
    build_music_controls(world, settings_panel.box);
    engine::Button& settings_close =
        button(world, "SettingsCloseButton", settings_panel.box, "关闭", palette::Secondary,
               {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 24}, .size = {220, 64}});

    Dialog privacy_panel = dialog(world, "PrivacySettingsPanel", dialogs.transform(), {780, 500}, "隐私设置");
    label(world, "PrivacySummary", privacy_panel.box,
          "我们重视你的隐私。游戏进度和设置只保存在本机；广告由发行渠道提供。"
          "完整的隐私政策可在主菜单下方的“隐私政策”中查看。",
          26, {.position = {0, 20}, .size = {680, 240}}, engine::TextAnchor::UpperLeft);
    engine::Button& privacy_close =
        button(world, "PrivacyCloseButton", privacy_panel.box, "关闭", palette::Secondary,
               {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 24}, .size = {220, 64}});

    Dialog exit_panel = dialog(world, "ExitPanel", dialogs.transform(), {580, 320}, "退出游戏");
    label(world, "ExitQuestion", exit_panel.box, "确定要退出游戏吗？", 30, {.position = {0, 10}, .size = {500, 60}});
    // The two buttons span −240 to −20 and 20 to 240, leaving 40 units between them and 50 to each
    // side of the 580-wide box. The video dialog uses the same pair of places.
    engine::Button& exit_yes =
        button(world, "ExitYesButton", exit_panel.box, "退出", palette::Danger,
               {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {-130, 28}, .size = {220, 70}});
    engine::Button& exit_no =
        button(world, "ExitNoButton", exit_panel.box, "取消", palette::Secondary,
               {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {130, 28}, .size = {220, 70}});

    Dialog video_panel = dialog(world, "WatchVideoPanel", dialogs.transform(), {580, 340}, "免费金币");
    label(world, "WatchVideoOffer", video_panel.box, "观看一段视频，免费获得金币奖励！", 28,
          {.position = {0, 16}, .size = {520, 80}});
    engine::Button& video_yes =
        button(world, "WatchVideoYesButton", video_panel.box, "观看视频", palette::Reward,
               {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {-130, 28}, .size = {220, 70}});
    engine::Button& video_no =
        button(world, "WatchVideoNoButton", video_panel.box, "不了", palette::Muted,
               {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {130, 28}, .size = {220, 70}});

    Dialog mode_panel = dialog(world, "ModePanel", dialogs.transform(), {960, 440}, "选择模式");
    ModeSelection& modes = mode_panel.panel.add_component<ModeSelection>();
    // Returns a pointer because a lambda's deduced return type drops the reference, which would
    // mean copying the button. Positions 300 apart with a width of 260 leave gaps of 40.
    const auto mode_button = [&](const char* name, const char* caption, engine::Color colour, float x) {
        return &button(world, name, mode_panel.box, caption, colour, {.position = {x, 10}, .size = {260, 190}}, 40);
    };
    engine::Button* sandstorm = mode_button("SandStormButton", "沙暴", engine::Color{0.82f, 0.60f, 0.28f, 1}, -300);
    engine::Button* frozen = mode_button("FrozenButton", "冰封", engine::Color{0.36f, 0.64f, 0.86f, 1}, 0);
    engine::Button* mud = mode_button("MudButton", "泥地", engine::Color{0.45f, 0.33f, 0.20f, 1}, 300);
    engine::Button& mode_close =
        button(world, "ModeCloseButton", mode_panel.box, "返回", palette::Secondary,
               {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 24}, .size = {220, 64}});

    // Made last among the dialogs, so it draws over the mode panel, which is still open when a
    // mode is chosen. It has no close button: once shown, it stays up until the scene is replaced.
    engine::GameObject& loading =
        cover(world, "MenuLoadingPanel", dialogs.transform(), palette::Backdrop).game_object();
    label(world, "MenuLoadingText", loading.transform(), "加载中…", 40, {.size = {400, 80}});
    loading.set_active(false);

    // What each button does.
    script.settingsPanel = settings_panel.panel;
    script.exitPanel = exit_panel.panel;
    script.privacyPolicyPanel = privacy_panel.panel;
    script.WatchVideo = video_panel.panel;
    script.loadingpanel = loading;
    // The same overlay the script uses, so Play and a mode choice put up one shared object.
    modes.loading = loading;

    play.onClick.add_listener(&script, &MainMenuScript::Play);
    shop.onClick.add_listener(&script, &MainMenuScript::shop);
    // The opening and the closing button get the same listener, which flips the panel: the first
    // click shows it, the next hides it. Adding the listener twice to one button would flip twice
    // per click and leave the panel as it was.
    toggles(mode, script, mode_panel.panel);
    toggles(mode_close, script, mode_panel.panel);
    toggles(settings, script, settings_panel.panel);
    toggles(settings_close, script, settings_panel.panel);
    toggles(privacy, script, privacy_panel.panel);
    toggles(privacy_close, script, privacy_panel.panel);
    // The exit dialog opens and closes through the toggle; its two buttons add their ad requests.
    exit.onClick.add_listener(&script, &MainMenuScript::exitbtn);
    toggles(exit, script, exit_panel.panel);
    exit_no.onClick.add_listener(&script, &MainMenuScript::exitno);
    toggles(exit_no, script, exit_panel.panel);
    // No toggle here, unlike the cancel button: this one quits the application, so the dialog need
    // not close.
    exit_yes.onClick.add_listener(&script, &MainMenuScript::YesExit);
    video_yes.onClick.add_listener(&script, &MainMenuScript::RewardedVideo);
    // The video offer does not use the toggle. shop() shows it and No() hides it with fixed
    // states, so repeating either call changes nothing.
    video_no.onClick.add_listener(&script, &MainMenuScript::No);
    sandstorm->onClick.add_listener(&modes, &ModeSelection::SANDSTORM);
    frozen->onClick.add_listener(&modes, &ModeSelection::FROZEN);
    mud->onClick.add_listener(&modes, &ModeSelection::MUD);

    // The order must follow MainMenuLayout's fields. Everything after the script is a GameObject
    // reference, so two swapped entries would still compile and hand other builders the wrong
    // panel.
    return {canvas,
            script,
            dialogs,
            settings_panel.panel,
            privacy_panel.panel,
            exit_panel.panel,
            video_panel.panel,
            mode_panel.panel,
            loading};
}

}  // namespace

// The service controls are made after the menu and so end up above the dialogs on the canvas. Once
// every part is added, raise_main_menu_panels has to run, or these controls would show over an
// open panel.
MainMenuLayout build_main_menu(engine::World& world) {
    engine::GameObject& canvas = screen_canvas(world, "MainMenuCanvas");
    MainMenuLayout menu = build_menu(world, canvas);
    build_service_controls(world, canvas.transform());
    return menu;
}

// The returned callback may outlive `menu`: it captures a handle to the script, not the layout,
// and does nothing once the script is gone. Calling it while the offer is already closed is
// harmless.
std::function<void()> watch_video_offer_closer(const MainMenuLayout& menu) {
    return [script = engine::Ref<MainMenuScript>(menu.script)] {
        if (MainMenuScript* s = script.get()) s->No();
    };
}

// Moves the container as a whole, so the panels keep their order among themselves. Anything added
// to the canvas afterwards would lie above them again.
void raise_main_menu_panels(MainMenuLayout& menu) { menu.dialogs.transform().set_as_last_sibling(); }

}  // namespace frontend
