// The ad layer's part of the main menu, in the menu's look. docs/ad-layer-scenes.md says why each
// part is here.

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ad_networks/ad_layer_builders.h"
#include "game/ad_networks/applovin_main_menu.h"
#include "game/ad_networks/audience_controllers.h"
#include "game/ad_networks/other_controllers.h"
#include "game/ad_networks/reward_prompts.h"
#include "game/ad_networks/scene_placements.h"
#include "game/shared/screen_style.h"
#include "standins/daily_reward/daily_reward.h"

namespace ad_networks {

namespace {

using namespace shared::style;

// A hidden prompt: the menu dimmed behind a box with a title, as the menu's own panels are.
struct Prompt {
    engine::GameObject& panel;
    engine::Transform& box;
};

Prompt prompt(engine::World& world, const char* name, engine::Transform& parent, const char* title) {
    engine::GameObject& panel = cover(world, name, parent, palette::Dim).game_object();
    engine::Image& box =
        shared::style::panel(world, std::string(name) + "Box", panel.transform(), palette::Panel, {.size = {600, 360}});
    label(world, std::string(name) + "Title", box.transform(), title, 40,
          {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .position = {0, -24}, .size = {560, 60}},
          engine::TextAnchor::MiddleCenter, palette::Gold);
    panel.set_active(false);
    return {panel, box.transform()};
}

// The two buttons along the bottom of a prompt's box.
Place bottom(float x) { return {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {x, 28}, .size = {220, 70}}; }

// A scene binding that hides `object`.
void hides(engine::Button& b, engine::GameObject& object) {
    b.onClick.add_listener([target = engine::Ref<engine::GameObject>(object)] {
        if (engine::GameObject* go = target.get()) go->set_active(false);
    });
}

engine::Button* find_button(engine::GameObject& under, const std::string& name) {
    for (engine::Button* b : under.get_components_in_children<engine::Button>(engine::IncludeInactive::Yes))
        if (b->game_object().name() == name) return b;
    return nullptr;
}

// The free-coins offer's watch-video button arms the 100 coins, then asks the audience network's
// rewarded-video controller for its video, and the offer closes.
void bind_watch_video(const MainMenuAdPlaces& menu) {
    engine::Button* yes = find_button(menu.watch_video, "WatchVideoYesButton");
    if (!yes) return;
    WatchVideoCaller& caller = yes->game_object().add_component<WatchVideoCaller>();
    yes->onClick.add_listener(&caller, &WatchVideoCaller::showvideo);
    yes->onClick.add_listener([] {
        if (AdsFB_RewardVideoController* video = AdsFB_RewardVideoController::instance.get())
            video->ShowRewardedVideo();
    });
    if (menu.close_offer) yes->onClick.add_listener(menu.close_offer);
}

void build_reward_prompts(engine::World& world, const MainMenuAdPlaces& menu) {
    bind_watch_video(menu);
    // The prompts open by themselves as the menu starts. They live in a group of their own on the
    // menu's canvas, before the panels that the player opens (the menu's dialogs, which the menu
    // puts last, and the consent controls built after this), so those come over them.
    engine::GameObject& group = world.create_ui_object("MainMenuAdPrompts", &menu.canvas.transform());
    stretch(*group.rect_transform());
    engine::Transform& dialogs = group.transform();

    Prompt welcome = prompt(world, "WelcomePanel", dialogs, "欢迎");
    label(world, "WelcomeText", welcome.box, "欢迎来到废车场！每天回来都有奖励。", 28,
          {.position = {0, 16}, .size = {540, 80}});
    engine::Button& get = button(world, "WelcomeGetButton", welcome.box, "领取", palette::Reward, bottom(0));

    Prompt rate = prompt(world, "RatePanel", dialogs, "喜欢这个游戏吗？");
    engine::Button& rate_now = button(world, "RateNowButton", rate.box, "评分", palette::Primary, bottom(-130));
    engine::Button& rate_later = button(world, "RateLaterButton", rate.box, "以后", palette::Muted, bottom(130));

    // The daily-reward button sits on the menu, below its top right corner; the panel is a prompt.
    engine::Button& daily_button =
        button(world, "DailyRewardButton", menu.canvas.transform(), "每日奖励", palette::Reward,
               {.anchor = {0.955f, 0.345f}, .pivot = {1, 0.5f}, .size = {340, 84}}, 32);
    daily_button.game_object().set_active(false);

    Prompt daily = prompt(world, "DailyRewardPanel", dialogs, "每日奖励");
    standins::daily_reward::DailyRewardPanel& package =
        daily.panel.add_component<standins::daily_reward::DailyRewardPanel>();
    package.status_text =
        label(world, "DailyRewardStatusText", daily.box, "", 32, {.position = {0, 16}, .size = {540, 80}});
    package.claim_button = button(world, "DailyRewardClaimButton", daily.box, "领取", palette::Reward, bottom(-130));
    engine::Button& close = button(world, "DailyRewardCloseButton", daily.box, "关闭", palette::Secondary, bottom(130));
    hides(close, daily.panel);

    // The prompts' behaviours sit on the menu's canvas, the panels are theirs.
    WelcomeReward& prompts = menu.canvas.add_component<WelcomeReward>();
    prompts.Welcome = welcome.panel;
    prompts.Rate = rate.panel;
    prompts.DailyRewardButton = daily_button.game_object();
    prompts.DailyRewardPanel = daily.panel;
    get.onClick.add_listener([welcome_reward = engine::Ref<WelcomeReward>(prompts)] {
        if (WelcomeReward* w = welcome_reward.get()) w->GetReward(0);
    });
    hides(get, welcome.panel);

    DailyRewardScript& opener = menu.canvas.add_component<DailyRewardScript>();
    opener.DailyReward = daily.panel;
    daily_button.onClick.add_listener(&opener, &DailyRewardScript::OnDailyRewardButtonClicked);

    RateMe& rate_me = menu.canvas.add_component<RateMe>();
    rate_me.RatePanel = rate.panel;
    rate_now.onClick.add_listener(&rate_me, &RateMe::RateNow);
    rate_later.onClick.add_listener(&rate_me, &RateMe::RateLater);
    hides(rate_now, rate.panel);
    hides(rate_later, rate.panel);
}

}  // namespace

void build_main_menu_ads(engine::World& world, const MainMenuAdPlaces& menu) {
    world.create_object(MainMenuPrefab::ObjectName).add_component<MainMenuPrefab>();
    world.create_object(ApplovinMainMenu::ObjectName).add_component<ApplovinMainMenu>();
    world.create_object(IronSourceStart::ObjectName).add_component<IronSourceStart>();
    world.create_object("Banners").add_component<Banners>();
    build_reward_prompts(world, menu);
}

}  // namespace ad_networks
