/*
 * Fills the registry through which scene data names the channel framework's components: each add
 * ties a class to a string, and each field call ties a string key to a pointer to one of its
 * members. Keys and C++ identifiers are independent, so renaming a member in code must leave its
 * key alone, or the scene data has to change with it.
 */
#include "game/channel_ads/scene_classes.h"

#include "game/channel_ads/ad_load_warning.h"
#include "game/channel_ads/bad_word_test.h"
#include "game/channel_ads/clean_package_data.h"
#include "game/channel_ads/click_ad.h"
#include "game/channel_ads/email_manager.h"
#include "game/channel_ads/more_game_manager.h"
#include "game/channel_ads/ov_click_ad.h"
#include "game/channel_ads/play_video_icon.h"
#include "game/channel_ads/policy_manager.h"
#include "game/channel_ads/scene_triggered_ads.h"
#include "game/channel_ads/show_ad_manager.h"
#include "game/channel_ads/tip_timer.h"
#include "game/channel_ads/zelk_ad_manager.h"
#include "game/channel_ads/zelk_bgm_manager.h"
#include "game/channel_ads/zelk_canvas_controller.h"
#include "game/channel_ads/zelk_music_setting.h"
#include "game/channel_ads/zelk_pause_panel_controller.h"
#include "game/channel_ads/zelk_pause_panel_manager.h"

namespace channel_ads {

// A new scene-configured component needs an add here, and each of its configurable members a field
// call; a member without one is not offered to scene data.
void register_scene_classes(shared::scene_data::SceneClasses& classes) {
    classes.add<Zelk_CanvasController>("Zelk_CanvasController")
        .field("MINI_LOADING_TIME", &Zelk_CanvasController::MINI_LOADING_TIME)
        .field("HomePanel", &Zelk_CanvasController::HomePanel)
        .field("LoadingPanel", &Zelk_CanvasController::LoadingPanel)
        .field("PausePanel", &Zelk_CanvasController::PausePanel)
        .field("StartButton", &Zelk_CanvasController::StartButton)
        .field("LoadingSlider", &Zelk_CanvasController::LoadingSlider)
        .field("_infoText", &Zelk_CanvasController::_infoText);
    classes.add<Zelk_PausePanelManager>("Zelk_PausePanelManager")
        .makes_objects()
        .field("健康提示", &Zelk_PausePanelManager::健康提示)
        .field("定时提示", &Zelk_PausePanelManager::定时提示)
        .field("TipDelay", &Zelk_PausePanelManager::TipDelay)
        .field("跨场景展示", &Zelk_PausePanelManager::跨场景展示)
        .field("TipPanel", &Zelk_PausePanelManager::TipPanel)
        .field("TipPanelText", &Zelk_PausePanelManager::TipPanelText)
        .field("PausePanel", &Zelk_PausePanelManager::PausePanel);
    // Registered by name alone: a scene can name this class but sets no values on it through this
    // table.
    classes.add<Zelk_PausePanelController>("Zelk_PausePanelController");
    classes.add<Zelk_BgmManager>("Zelk_BgmManager").field("_backGroundMusic", &Zelk_BgmManager::_backGroundMusic);
    classes.add<Zelk_MusicSetting>("Zelk_MusicSetting")
        .field("_BGMController", &Zelk_MusicSetting::_BGMController)
        .field("_volumeValue", &Zelk_MusicSetting::_volumeValue)
        .field("_volumeSlider", &Zelk_MusicSetting::_volumeSlider);
    classes.add<ShowADManager>("ShowADManager");
    classes.add<ZelkADManager>("ZelkADManager");
    classes.add<ZelkRewardManager>("ZelkRewardManager");
    classes.add<EmailManager>("EmailManager")
        .field("EmailNum", &EmailManager::EmailNum)
        .field("TestValue", &EmailManager::TestValue);
    // TestValue is declared in ServiceButton, so this pointer has the type std::string
    // ServiceButton::*, not one of PolicyManager; field has to accept a base class's member here
    // and for MoreGameManager below.
    classes.add<PolicyManager>("PolicyManager").field("TestValue", &PolicyManager::TestValue);
    classes.add<MoreGameManager>("MoreGameManager").field("TestValue", &MoreGameManager::TestValue);
    classes.add<CleanPackageData>("CleanPackageData");
    // The same reference that editor_setup takes from the first child; a scene can give it
    // directly under this key.
    classes.add<PlayVideoIcon>("PlayVideoIcon").field("_chi", &PlayVideoIcon::_chi);
    classes.add<TipTimer>("TipTimer")
        .field("TipPanel", &TipTimer::TipPanel)
        .field("Confirm_btn", &TipTimer::Confirm_btn)
        .field("Confirm_Text", &TipTimer::Confirm_Text);
    classes.add<ClickAD>("ClickAD")
        .field("弹出广告的点击次数", &ClickAD::弹出广告的点击次数)
        .field("ClickTime", &ClickAD::ClickTime);
    classes.add<OV_ClickAD>("OV_ClickAD");
    classes.add<BadWordTest>("BadWordTest");
    // The drop-in ad components.
    classes.add<ShowADOnAnyWhere>("ShowADOnAnyWhere");
    classes.add<ShowADOnPlay>("ShowADOnPlay");
    classes.add<ShowADOnFinish>("ShowADOnFinish");
    // No fields are needed, since its two requests are reached by name through its methods()
    // table.
    classes.add<ShowOutAD>("ShowOutAD");
    classes.add<AdLoadWarning>("AdLoadWarning").field("LoadType", &AdLoadWarning::LoadType);
    classes.add<AdLoadingTimer>("AdLoadingTimer").field("seconds", &AdLoadingTimer::seconds);
}

}  // namespace channel_ads
