// The ad layer's part of the main menu: the menu's scene placement, the AppLovin controller and
// the ironSource start-up (both live with the menu), the reward prompts on panels under the
// menu's canvas, and, until the level scenes exist, the level player's and the gameplay's placements.
// The menu's own builder calls this with one line. docs/ad-layer-scenes.md says why each is here.

#include "ad_networks/applovin_main_menu.h"
#include "ad_networks/audience_controllers.h"
#include "ad_networks/other_controllers.h"
#include "ad_networks/reward_prompts.h"
#include "ad_networks/scene_placements.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_builder.h"
#include "game/scenes/scene_builders.h"
#include "kit/daily_reward/daily_reward.h"

namespace game {

namespace {

engine::GameObject& panel(engine::World& world, const char* name, engine::Transform& parent, float width, float height) {
    engine::GameObject& go = world.create_ui_object(name, &parent);
    go.add_component<engine::Image>().set_color({0.1f, 0.1f, 0.2f, 0.9f});
    go.rect_transform()->set_size(width, height);
    go.set_active(false);
    return go;
}

engine::Button& button(engine::World& world, const char* name, engine::Transform& parent, const char* caption,
                       engine::Vector2 position) {
    engine::Button& b = engine::make_button(world, name, parent, caption, "Text");
    b.game_object().rect_transform()->set_size(220, 70);
    b.game_object().rect_transform()->set_anchored_position(position);
    return b;
}

engine::Text& text(engine::World& world, const char* name, engine::Transform& parent, const char* caption,
                   engine::Vector2 position) {
    engine::Text& t = engine::make_text(world, name, parent, caption);
    t.game_object().rect_transform()->set_size(500, 60);
    t.game_object().rect_transform()->set_anchored_position(position);
    return t;
}

// A scene binding that hides `object`.
void hide_on_click(engine::Button& b, engine::GameObject& object) {
    b.onClick.add_listener([target = engine::Ref<engine::GameObject>(object)] {
        if (engine::GameObject* go = target.get()) go->set_active(false);
    });
}

void build_reward_prompts(engine::World& world, engine::Transform& menu_canvas) {
    using namespace ad_networks;
    // The prompts' own group under the menu's canvas: the menu's later panels (privacy, exit) come
    // over them.
    engine::GameObject& canvas = world.create_ui_object("MainMenuAdPrompts", &menu_canvas);
    canvas.rect_transform()->set_anchor_min({0, 0});
    canvas.rect_transform()->set_anchor_max({1, 1});
    canvas.rect_transform()->set_offset_min({0, 0});
    canvas.rect_transform()->set_offset_max({0, 0});
    engine::Transform& root = canvas.transform();

    // The watch-video button arms the 100 coins and asks the audience network for its video.
    engine::Button& watch = button(world, "WatchVideoButton", root, "看视频 +100", {-500, -300});
    WatchVideoCaller& caller = watch.game_object().add_component<WatchVideoCaller>();
    watch.onClick.add_listener(&caller, &WatchVideoCaller::showvideo);
    watch.onClick.add_listener([] {
        if (AdsFB_RewardVideoController* video = AdsFB_RewardVideoController::instance.get()) video->ShowRewardedVideo();
    });

    engine::GameObject& welcome = panel(world, "WelcomePanel", root, 600, 360);
    text(world, "WelcomeText", welcome.transform(), "欢迎来到游戏！", {0, 80});
    engine::Button& get = button(world, "WelcomeGetButton", welcome.transform(), "领取", {0, -100});

    engine::GameObject& rate = panel(world, "RatePanel", root, 600, 360);
    text(world, "RateText", rate.transform(), "喜欢这个游戏吗？", {0, 80});
    engine::Button& rate_now = button(world, "RateNowButton", rate.transform(), "评分", {-130, -100});
    engine::Button& rate_later = button(world, "RateLaterButton", rate.transform(), "以后", {130, -100});

    engine::Button& daily_button = button(world, "DailyRewardButton", root, "每日奖励", {500, -300});
    daily_button.game_object().set_active(false);

    engine::GameObject& daily = panel(world, "DailyRewardPanel", root, 600, 360);
    kit::daily_reward::DailyRewardPanel& package = daily.add_component<kit::daily_reward::DailyRewardPanel>();
    package.status_text = text(world, "DailyRewardStatusText", daily.transform(), "", {0, 80});
    package.claim_button = button(world, "DailyRewardClaimButton", daily.transform(), "领取", {-130, -100});
    engine::Button& close = button(world, "DailyRewardCloseButton", daily.transform(), "关闭", {130, -100});
    hide_on_click(close, daily);

    WelcomeReward& prompts = canvas.add_component<WelcomeReward>();
    prompts.Welcome = welcome;
    prompts.Rate = rate;
    prompts.DailyRewardButton = daily_button.game_object();
    prompts.DailyRewardPanel = daily;
    get.onClick.add_listener([welcome_reward = engine::Ref<WelcomeReward>(prompts)] {
        if (WelcomeReward* w = welcome_reward.get()) w->GetReward(0);
    });
    hide_on_click(get, welcome);

    DailyRewardScript& opener = canvas.add_component<DailyRewardScript>();
    opener.DailyReward = daily;
    daily_button.onClick.add_listener(&opener, &DailyRewardScript::OnDailyRewardButtonClicked);

    RateMe& rate_me = canvas.add_component<RateMe>();
    rate_me.RatePanel = rate;
    rate_now.onClick.add_listener(&rate_me, &RateMe::RateNow);
    rate_later.onClick.add_listener(&rate_me, &RateMe::RateLater);
    hide_on_click(rate_now, rate);
    hide_on_click(rate_later, rate);
}

}  // namespace

void build_main_menu_ads(engine::World& world, engine::Transform& menu_canvas, const Content&) {
    using namespace ad_networks;
    world.create_object(MainMenuPrefab::ObjectName).add_component<MainMenuPrefab>();
    // Until the level selection and gameplay scenes are built, the menu carries their placements
    // too, after its own, so each menu visit also runs a level start's placement.
    world.create_object(LevelPlayerPrefab::ObjectName).add_component<LevelPlayerPrefab>();
    world.create_object(GameplayPrefab::ObjectName).add_component<GameplayPrefab>();
    world.create_object(ApplovinMainMenu::ObjectName).add_component<ApplovinMainMenu>();
    world.create_object(IronSourceStart::ObjectName).add_component<IronSourceStart>();
    world.create_object("Banners").add_component<Banners>();
    build_reward_prompts(world, menu_canvas);
}

}  // namespace game
