/*
 * Turns the current state of the ad layer into rows of named text values. ad_layer_state does the
 * reading; dump_ads prints its rows, ad_layer_value picks one value out of them and ad_layer_keys
 * lists their names, each from a fresh reading. ad_layer_fields needs no world: it returns a list
 * written out by hand of the names that exist when every part is present. The names and their
 * order therefore stand in two places, and a change to one belongs in the other.
 */
#include "runner/session/ad_dump.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/world.h"
#include "engine/io/settings_store.h"
#include "game/ad_networks/ad_calling.h"
#include "game/ad_networks/ads_main_manager_controller.h"
#include "game/ad_networks/ads_manager_main_menu.h"
#include "game/ad_networks/ads_utils.h"
#include "game/ad_networks/applovin_main_menu.h"
#include "game/ad_networks/audience_controllers.h"
#include "game/ad_networks/house_full_screen_state.h"
#include "game/ad_networks/other_controllers.h"
#include "game/ad_networks/reward_prompts.h"
#include "game/ad_networks/scene_placements.h"
#include "game/shared/settings_keys.h"
#include "standins/ads_sdk/applovin.h"
#include "standins/ads_sdk/chartboost.h"
#include "standins/ads_sdk/ironsource.h"
#include "standins/ads_sdk/sdk_stand_in.h"
#include "standins/analytics/analytics.h"
#include "standins/daily_reward/daily_reward.h"

namespace runner {

namespace {

// Also takes the controllers' raw pointers below, which convert to bool: a null pointer gives
// "false".
std::string yes(bool b) { return b ? "true" : "false"; }
std::string text(const std::string& s) { return s; }

}  // namespace

// Builds the rows in a fixed order. A part whose object may be missing starts with a `present`
// field, and the fields that need the object are added only when it is there, so the set of keys
// changes with the world while the set of rows does not.
std::vector<AdRow> ad_layer_state(engine::World& world) {
    using namespace ad_networks;
    namespace sdk = standins::ads_sdk;
    std::vector<AdRow> rows;

    AdsMainManagerController* d = AdsMainManagerController::instance.get();
    AdRow dispatcher{"dispatcher", {{"present", yes(d)}}};
    // Without the dispatcher its row is just present=false; dispatcher.is_banner then does not
    // exist, which differs from being "false".
    if (d) {
        dispatcher.fields.insert(dispatcher.fields.end(), {{"is_banner", yes(d->is_banner())},
                                                           {"is_admobbaner", yes(d->is_admobbaner())},
                                                           {"is_ApLovinbaner", yes(d->is_ApLovinbaner())},
                                                           {"is_vantabanner", yes(d->is_vantabanner())},
                                                           {"is_facebookbaner", yes(d->is_facebookbaner())},
                                                           {"is_mpbaner", yes(d->is_mpbaner())},
                                                           {"is_nativebanercheck", yes(d->is_nativebanercheck())}});
    }
    rows.push_back(std::move(dispatcher));

    // These values are read from the classes themselves, so the row needs no object and has no
    // `present` field.
    rows.push_back({"events",
                    {{"crossbtn", std::to_string(AdsMainManagerController::crossbtn.subscriber_count())},
                     {"videocomplete", std::to_string(AdsMainManagerController::videocomplete.subscriber_count())},
                     {"video_reward_armed", yes(WatchVideoCaller::armed())}}});

    // Of the placements row only banner_position needs this object; it reads "none" when the
    // object is missing, so the row keeps the same six fields.
    AdsUtils* utils = AdsUtils::instance.get();
    rows.push_back({"placements",
                    {{"IsBigBannerShowing", yes(*AdsManagerMainMenu::IsBigBannerShowing)},
                     {"PanelActivate", yes(*AdCallingHelper::PanelActivate)},
                     {"mainmenufirst", yes(*MainMenuPrefab::mainmenufirst)},
                     {"isLoadingScene", yes(*HouseFullScreenState::isLoadingScene)},
                     {"helper", yes(AdCallingHelper::AdCallingHelper_ins.alive())},
                     {"banner_position", utils ? BannerPosition_name(utils->GameBannerPositionObj) : "none"}}});

    AdsFBInterstitialController* fi = AdsFBInterstitialController::instance.get();
    // `placement` is the one free text in this row and may be empty; the others are booleans and a
    // number.
    AdRow interstitial{"audience.interstitial", {{"present", yes(fi)}}};
    if (fi)
        interstitial.fields.insert(interstitial.fields.end(), {{"loaded", yes(fi->isLoaded())},
                                                               {"check1", yes(fi->check1)},
                                                               {"check2", yes(fi->check2)},
                                                               {"fb_idSelector", std::to_string(fi->fb_idSelector())},
                                                               {"placement", text(fi->interID)}});
    rows.push_back(std::move(interstitial));

    AdsFB_RewardVideoController* fv = AdsFB_RewardVideoController::instance.get();
    AdRow video{"audience.rewarded", {{"present", yes(fv)}}};
    if (fv)
        video.fields.insert(video.fields.end(), {{"loaded", yes(fv->isLoaded())},
                                                 {"check1", yes(fv->check1)},
                                                 {"check2", yes(fv->check2)},
                                                 {"placement", text(fv->interID)}});
    rows.push_back(std::move(video));

    AdsFB_BannerController* fb = AdsFB_BannerController::instance.get();
    AdRow banner{"audience.banner", {{"present", yes(fb)}}};
    if (fb) {
        // The order of the tests matters: a null view must be caught before it is dereferenced,
        // and a disposed one is reported as such without asking whether it shows. "none" means
        // that the controller exists but has no view.
        const char* view = !fb->adView              ? "none"
                           : fb->adView->disposed() ? "disposed"
                           : fb->adView->showing()  ? "showing"
                                                    : "hidden";
        banner.fields.insert(banner.fields.end(), {{"shown", yes(fb->is_fb_bannershow())}, {"view", view}});
    }
    rows.push_back(std::move(banner));

    ApplovinMainMenu* al = ApplovinMainMenu::ApplovinMainMenu_ins.get();
    // Taken once into a local, so the four SDK fields of the row come from the same reading.
    const sdk::AppLovin::State als = sdk::AppLovin::state();
    AdRow applovin{"applovin", {{"present", yes(al)}}};
    if (al)
        applovin.fields.insert(applovin.fields.end(), {{"bannershow", yes(al->bannershow())},
                                                       {"preloading", yes(al->IsPreloadingRewardedVideo)}});
    // Outside the `if`, because the SDK's state does not depend on the menu object: with no such
    // object the row still has `present` and these four, and lacks only bannershow and preloading.
    applovin.fields.insert(applovin.fields.end(), {{"interstitial_ready", yes(als.interstitial_ready)},
                                                   {"rewarded_ready", yes(als.rewarded_ready)},
                                                   {"banner_loaded", yes(als.banner_loaded)},
                                                   {"banner_showing", yes(als.banner_showing)}});
    rows.push_back(std::move(applovin));

    AdsChartboostController* cb = AdsChartboostController::instance.get();
    const sdk::Chartboost::State cbs = sdk::Chartboost::state();
    AdRow chartboost{"chartboost", {{"present", yes(cb)}}};
    // Added between `present` and the SDK's fields to keep the order of ad_layer_fields. Without
    // the controller the row has five fields instead of six.
    if (cb) chartboost.fields.push_back({"reward_subscribed", yes(cb->reward_subscribed())});
    chartboost.fields.insert(chartboost.fields.end(),
                             {{"auto_cache", yes(cbs.auto_cache)},
                              {"interstitials_cached", std::to_string(cbs.interstitials_cached)},
                              {"videos_cached", std::to_string(cbs.videos_cached)},
                              {"caching", std::to_string(cbs.cache_requests_pending)}});
    rows.push_back(std::move(chartboost));

    rows.push_back({"vanta", {{"present", yes(AdsVantaAdsController::instance.alive())}}});

    // This row comes from the SDK's state alone, so it has no `present` field and its three names
    // are there in every reading.
    const sdk::IronSource::State iss = sdk::IronSource::state();
    rows.push_back(
        {"ironsource",
         {{"app_started", yes(iss.app_started)}, {"initialised", yes(iss.initialised)}, {"paused", yes(iss.paused)}}});

    AdsManagerMainMenu* mm = AdsManagerMainMenu::instance.get();
    AdRow menu{"main_menu", {{"present", yes(mm)}}};
    if (mm)
        menu.fields.insert(menu.fields.end(), {{"is_admobban_show", yes(mm->is_admobban_show())},
                                               {"check_interestitialAdmob", yes(mm->check_interestitialAdmob())},
                                               {"check_VideoAdmob", yes(mm->check_VideoAdmob())}});
    rows.push_back(std::move(menu));

    sdk::SdkStandIn& stand_in = sdk::SdkStandIn::of(world);
    // One sum over the networks listed in the loop: one show held for Audience and two for Vanta
    // give held_shows=3. A network left out of the list would not be counted.
    std::size_t held = 0;
    for (sdk::Network n : {sdk::Network::Audience, sdk::Network::AppLovin, sdk::Network::Chartboost,
                           sdk::Network::IronSource, sdk::Network::Vanta})
        held += stand_in.held_shows(n);
    rows.push_back({"sdk",
                    {{"pending_callbacks", std::to_string(stand_in.pending_callbacks())},
                     {"held_shows", std::to_string(held)},
                     {"analytics_initialised", yes(standins::analytics::AppEvents::is_initialized())}}});

    engine::SettingsStore& store = world.settings();
    // Three answers, because a key that was never stored is not a refusal: has_key is asked first
    // and gives "absent". A stored 1 is "given", and any other stored number, 0 or 2 alike, is
    // "not_given".
    const std::string consent = !store.has_key(shared::keys::ConsentAd)       ? "absent"
                                : store.get_int(shared::keys::ConsentAd) == 1 ? "given"
                                                                              : "not_given";
    rows.push_back({"consent", {{"ConsentAd", consent}}});

    // An empty text is shown as "none", so a caller comparing values does not have to match an
    // empty string here.
    const std::string next = store.get_string(standins::daily_reward::kNextRewardTimeKey);
    rows.push_back({"daily_reward",
                    {{"reward_total", std::to_string(store.get_int(standins::daily_reward::kRewardKey))},
                     {"next_reward_time", next.empty() ? "none" : next},
                     {"device_time", std::to_string(standins::daily_reward::DeviceClock::now())}}});
    return rows;
}

// Takes one reading and goes over it twice, first for the longest row name and then to print, so
// that the fields line up in a column.
std::string dump_ads(engine::World& world) {
    const std::vector<AdRow> rows = ad_layer_state(world);
    std::size_t width = 0;
    for (const AdRow& row : rows) width = std::max(width, row.name.size());
    std::string out = "ad layer at frame " + std::to_string(world.time().frame_count()) + "\n";
    for (const AdRow& row : rows) {
        // The padding fills up to the longest name plus two. That name is "audience.interstitial"
        // with 21 characters, so "vanta" gets 21 - 5 + 2 = 18 spaces.
        out += "  " + row.name + std::string(width - row.name.size() + 2, ' ');
        // Fields are parted by two spaces, with none before the first. An empty value is printed
        // as a pair of quotes so that it stays visible; ad_layer_value returns the same value as a
        // plain empty string.
        for (std::size_t i = 0; i < row.fields.size(); ++i)
            out += (i ? "  " : "") + row.fields[i].name + "=" +
                   (row.fields[i].value.empty() ? "\"\"" : row.fields[i].value);
        out += "\n";
    }
    return out;
}

// The key is compared with the joined name rather than split at a dot, because row names may hold
// dots themselves: "audience.banner.view" is the field `view` of the row "audience.banner".
std::optional<std::string> ad_layer_value(engine::World& world, const std::string& key) {
    for (const AdRow& row : ad_layer_state(world))
        for (const AdField& f : row.fields)
            if (row.name + "." + f.name == key) return f.value;
    // Nothing is returned both for a misspelt key and for a field whose object is missing just
    // now. ad_layer_fields can tell the two apart, since it lists the second kind.
    return std::nullopt;
}

// The list is built on the first call and kept until the program ends, so the reference stays
// valid and later calls cost nothing.
const std::vector<std::string>& ad_layer_fields() {
    // The rows and fields of ad_layer_state with every part present (a test holds the two alike).
    static const std::vector<std::string> fields = [] {
        // Rows and fields follow the order in which ad_layer_state adds them, including those it
        // adds only when an object is there.
        const std::vector<std::pair<const char*, std::vector<const char*>>> rows = {
            {"dispatcher",
             {"present", "is_banner", "is_admobbaner", "is_ApLovinbaner", "is_vantabanner", "is_facebookbaner",
              "is_mpbaner", "is_nativebanercheck"}},
            {"events", {"crossbtn", "videocomplete", "video_reward_armed"}},
            {"placements",
             {"IsBigBannerShowing", "PanelActivate", "mainmenufirst", "isLoadingScene", "helper", "banner_position"}},
            {"audience.interstitial", {"present", "loaded", "check1", "check2", "fb_idSelector", "placement"}},
            {"audience.rewarded", {"present", "loaded", "check1", "check2", "placement"}},
            {"audience.banner", {"present", "shown", "view"}},
            {"applovin",
             {"present", "bannershow", "preloading", "interstitial_ready", "rewarded_ready", "banner_loaded",
              "banner_showing"}},
            {"chartboost",
             {"present", "reward_subscribed", "auto_cache", "interstitials_cached", "videos_cached", "caching"}},
            {"vanta", {"present"}},
            {"ironsource", {"app_started", "initialised", "paused"}},
            {"main_menu", {"present", "is_admobban_show", "check_interestitialAdmob", "check_VideoAdmob"}},
            {"sdk", {"pending_callbacks", "held_shows", "analytics_initialised"}},
            {"consent", {"ConsentAd"}},
            {"daily_reward", {"reward_total", "next_reward_time", "device_time"}},
        };
        std::vector<std::string> out;
        // Joins names just as ad_layer_value does, so "vanta" with "present" becomes
        // "vanta.present" and can be used there as a key.
        for (const auto& [row, names] : rows)
            for (const char* name : names) out.push_back(std::string(row) + "." + name);
        return out;
    }();
    return fields;
}

// Lists only what exists at this moment: with no main menu object, that row gives
// "main_menu.present" and nothing more. For the same state, ad_layer_value finds a value for each
// key returned.
std::vector<std::string> ad_layer_keys(engine::World& world) {
    std::vector<std::string> keys;
    for (const AdRow& row : ad_layer_state(world))
        for (const AdField& f : row.fields) keys.push_back(row.name + "." + f.name);
    return keys;
}

}  // namespace runner
