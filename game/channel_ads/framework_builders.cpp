/*
 * Creates the framework's objects and widgets for a scene under construction, with the names by
 * which the host and the button list find them. build_framework_objects() sets up the scene-wide
 * managers and uses two of the other builders for the reminder and the music; the remaining
 * builders each add one widget under a parent the caller chooses. Adding a component can run its
 * editor set-up at once, so the order matters: what the set-up looks for must exist before, and
 * what it creates can be used only after.
 */
#include "game/channel_ads/framework_builders.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widget_builder.h"
#include "game/channel_ads/ad_load_warning.h"
#include "game/channel_ads/clean_package_data.h"
#include "game/channel_ads/email_manager.h"
#include "game/channel_ads/more_game_manager.h"
#include "game/channel_ads/play_video_icon.h"
#include "game/channel_ads/policy_manager.h"
#include "game/channel_ads/show_ad_manager.h"
#include "game/channel_ads/tip_timer.h"
#include "game/channel_ads/zelk_bgm_manager.h"
#include "game/channel_ads/zelk_music_setting.h"
#include "game/channel_ads/zelk_pause_panel_controller.h"
#include "game/channel_ads/zelk_pause_panel_manager.h"
#include "game/shared/game_id.h"

namespace channel_ads {

namespace {

// Shared by the button builders to give them one size, 225 by 75; it returns the object so that
// the caller can add its own component beside the button.
engine::GameObject& add_button_object(engine::World& world, const char* name, engine::Transform& parent,
                                      const char* caption) {
    engine::GameObject& go = engine::make_button(world, name, parent, caption).game_object();
    go.rect_transform()->set_size(225, 75);
    return go;
}

}  // namespace

void build_framework_objects(engine::World& world, const std::string& game_id, const FrameworkSettings& settings) {
    world.create_object("GameId").add_component<shared::GameId>().gameid = game_id;
    world.create_object("Zelk_ADManager").add_component<ShowADManager>();
    Zelk_PausePanelManager& reminder = build_pause_panel_manager(world, settings.timed_reminder);
    // Both overrides are optional: when the settings hold no value, the manager keeps its own
    // default. A present value is applied even if it is zero or false.
    if (settings.reminder_interval) reminder.TipDelay = *settings.reminder_interval;
    if (settings.reminder_survives_loads) reminder.跨场景展示 = *settings.reminder_survives_loads;
    build_bgm_manager(world);
    AdLoadWarning::install_entry();
}

Zelk_PausePanelManager& build_pause_panel_manager(engine::World& world, bool timed_reminder) {
    engine::GameObject& root = world.create_ui_object("Zelk_PausePanelManager");
    root.add_component<engine::Canvas>();
    root.add_component<engine::CanvasScaler>();
    // Its editor set-up builds the tip and pause panels.
    Zelk_PausePanelManager& manager = root.add_component<Zelk_PausePanelManager>();
    manager.定时提示 = timed_reminder;
    // The blocks are all called "Button"; the detector's list needs names that say which one.
    if (engine::Button* b = manager.TipPanel->get_component_in_children<engine::Button>(engine::IncludeInactive::Yes))
        b->game_object().set_name(widget_names::TipConfirmButton);
    if (engine::Button* b = manager.PausePanel->get_component_in_children<engine::Button>(engine::IncludeInactive::Yes))
        b->game_object().set_name(widget_names::PauseContinueButton);
    return manager;
}

Zelk_BgmManager& build_bgm_manager(engine::World& world, std::shared_ptr<engine::AudioClip> music) {
    engine::GameObject& go = world.create_object(Zelk_BgmManager::ObjectName);
    Zelk_BgmManager& manager = go.add_component<Zelk_BgmManager>();
    // The clip is taken by value and moved in, so the manager shares ownership with the caller.
    // build_framework_objects() passes none and leaves the parameter's default.
    manager._backGroundMusic = std::move(music);
    return manager;
}

Zelk_MusicSetting& build_music_setting(engine::World& world, engine::Transform& parent) {
    engine::GameObject& panel = world.create_ui_object("Zelk_MusicSettingPanel", &parent);
    panel.add_component<engine::Image>();

    engine::GameObject& toggle_object = world.create_ui_object(widget_names::MusicToggle, &panel.transform());
    engine::Image& check = toggle_object.add_component<engine::Image>();
    engine::Toggle& toggle = toggle_object.add_component<engine::Toggle>();
    // The image sits on the toggle's own object and outlives this function with it, so passing its
    // address is fine.
    toggle.set_target_graphic(&check);
    engine::make_text(world, "Text", toggle_object.transform(), "音乐");

    engine::Slider& slider =
        world.create_ui_object(widget_names::MusicVolumeSlider, &panel.transform()).add_component<engine::Slider>();
    slider.set_min_value(0);
    slider.set_max_value(10);

    engine::Text& label = engine::make_text(world, widget_names::MusicVolumeLabel, panel.transform(), "音量：");

    // The component goes on the panel, and its three references are set only after add_component()
    // returns; any set-up run during that call cannot use them yet.
    Zelk_MusicSetting& setting = panel.add_component<Zelk_MusicSetting>();
    setting._BGMController = toggle;
    setting._volumeSlider = slider;
    setting._volumeValue = label;
    return setting;
}

EmailManager& build_email_label(engine::World& world, engine::Transform& parent) {
    engine::GameObject& go = world.create_ui_object(EmailManager::ObjectName, &parent);
    // The size must be set before the component is added: EmailManager::editor_setup() reads the
    // width and height and passes them back, so 400 by 30 is what it keeps.
    go.rect_transform()->set_size(400, 30);
    // The text comes first: the label's set-up takes and styles the first text under it.
    engine::make_text(world, "Text", go.transform(), "");
    return go.add_component<EmailManager>();
}

PolicyManager& build_policy_button(engine::World& world, engine::Transform& parent) {
    engine::GameObject& go = add_button_object(world, PolicyManager::ObjectName.c_str(), parent, "");
    return go.add_component<PolicyManager>();
}

MoreGameManager& build_more_game_button(engine::World& world, engine::Transform& parent) {
    engine::GameObject& go = add_button_object(world, MoreGameManager::ObjectName.c_str(), parent, "");
    return go.add_component<MoreGameManager>();
}

CleanPackageData& build_log_out_button(engine::World& world, engine::Transform& parent) {
    // The caption is left empty because CleanPackageData::editor_setup() writes its own into the
    // first text it finds under the object.
    engine::GameObject& go = add_button_object(world, CleanPackageData::LogOutButton_Name.c_str(), parent, "");
    return go.add_component<CleanPackageData>();
}

PlayVideoIcon& build_video_icon(engine::World& world, engine::Transform& parent) {
    engine::GameObject& go = world.create_ui_object(PlayVideoIcon::ObjectName, &parent);
    // The image is a child of its own and is created before the component, so it is already there
    // when PlayVideoIcon is added.
    world.create_ui_object("Zelk_PlayVideoIcon", &go.transform()).add_component<engine::Image>();
    return go.add_component<PlayVideoIcon>();
}

TipTimer& build_tip_timer(engine::World& world, engine::Transform& parent) {
    engine::GameObject& go = world.create_ui_object("Zelk_TipTimer", &parent);
    engine::GameObject& panel = world.create_ui_object("Zelk_TipTimerPanel", &go.transform());
    panel.add_component<engine::Image>();
    engine::make_text(world, "Text", panel.transform(), "健康游戏提醒：请合理安排游戏时间。");
    engine::GameObject& confirm =
        add_button_object(world, widget_names::TipTimerConfirmButton, panel.transform(), "确认");
    // The timer sits on the outer object, not on the panel, so deactivating the panel alone does
    // not deactivate the timer. The confirm button lies inside the panel and is handed over
    // explicitly rather than searched for.
    TipTimer& timer = go.add_component<TipTimer>();
    timer.Confirm_btn = confirm.get_component<engine::Button>();
    return timer;
}

}  // namespace channel_ads
