// The ad network dispatcher: the four routes as one table of (route, network name) → result and
// effects, the reward fan-out and its order, the static events and what happens to a subscriber
// that goes away, and the banner flags' reset at the first frame.

#include <string>
#include <vector>

#include "ad_fixture.h"
#include "game/ad_networks/analytics_event.h"
#include "game/ad_networks/applovin_main_menu.h"
#include "standins/ads_sdk/applovin.h"
#include "standins/analytics/analytics.h"

namespace ad_networks {

// The routes are private: only object messages reach them in the game. The tests call them here.
struct AdsMainManagerControllerAccess {
    using Route = bool (AdsMainManagerController::*)(const std::string&);
    // Naming a private member is checked where the name is written, so the pointer has to be
    // formed inside this struct; a test can then call through it freely. Each accessor is a static
    // function, so a table row can store it and fetch the pointer when it runs.
    static Route interstitial() { return &AdsMainManagerController::show_ADnetworks; }
    static Route splash() { return &AdsMainManagerController::show_SplashADnetworks; }
    static Route video() { return &AdsMainManagerController::show_VideoNetworks; }
    static Route banner() { return &AdsMainManagerController::show_bannerNetworks; }
};

}  // namespace ad_networks

namespace {

using ad_networks::AdsMainManagerController;
using ad_networks::AdsMainManagerControllerAccess;
using ad_networks::AdsManagerMainMenu;
using ad_networks::ApplovinMainMenu;
using ad_test::AdFixture;
using ad_test::Strings;
using Access = AdsMainManagerControllerAccess;

// ---- the routing table --------------------------------------------------------------------------

enum class Setup {
    // Nothing beyond the launch: gates closed, banner flags false and no AppLovin controller in
    // the scene.
    None,
    AdmobInterstitialGateOpen,  // check_interestitialAdmob set
    AdmobVideoGateOpen,         // check_VideoAdmob set
    AdmobBannerReady,           // is_admobbaner set
    AppLovinPreloaded,          // the AppLovin controller's start-up preload has answered
    AppLovinBannerReady,        // is_ApLovinbaner set, the controller present
};

// One row of the table: call `route` with `network` once `setup` is in place, then compare the
// result and the three kinds of trace entries. The lists are compared whole and in order, so an
// empty one demands that nothing of that kind happened. `route` is a function that returns the
// member pointer, not the pointer itself.
struct RouteCase {
    const char* label;
    Access::Route (*route)();
    const char* network;
    Setup setup;
    bool result;
    Strings logs;
    Strings analytics;
    Strings sdk_calls;
};

// Stands above kRouteCases because the rows copy it while they are initialised, and objects at
// namespace scope in one file are initialised from top to bottom.
const Strings kNone;
// The two entries that one report leaves, facebook before flurry: both("Video Reward") is
// "facebook:Video Reward", "flurry:Video Reward". The order counts, since the lists are compared
// in order.
Strings both(const char* name) { return {std::string("facebook:") + name, std::string("flurry:") + name}; }
const char* const kAdmobStep = "Admob Func Called . . . . .";
const char* const kAppLovinStep = "applovin Func Called . . . . .";

// The interstitial and splash routes differ in one name only: "startapp" returns false from the
// first and true from the second, though neither shows anything. For AppLovin, an ad that is not
// preloaded costs one query and a preload request, with result false; a preloaded one is queried
// twice before it is shown. The video route has no AppLovin case, so it returns false even with
// the controller present.
const RouteCase kRouteCases[] = {
    {"InterstitialAdmobGateClosed", Access::interstitial, "admob", Setup::None, false, {kAdmobStep}, kNone, kNone},
    {"InterstitialAdmobGateOpen",
     Access::interstitial,
     "admob",
     Setup::AdmobInterstitialGateOpen,
     true,
     {kAdmobStep},
     both("ADShow Admob"),
     kNone},
    {"InterstitialAppLovinNotPreloaded",
     Access::interstitial,
     "applovin",
     Setup::None,
     false,
     {kAppLovinStep},
     kNone,
     {"applovin.HasPreloadedInterstitial", "applovin.PreloadInterstitial"}},
    {"InterstitialAppLovinPreloaded",
     Access::interstitial,
     "applovin",
     Setup::AppLovinPreloaded,
     true,
     {kAppLovinStep, "Showing interstitial ad"},
     both("ADShow Aplovin"),
     {"applovin.HasPreloadedInterstitial", "applovin.HasPreloadedInterstitial", "applovin.ShowInterstitial"}},
    {"InterstitialStartapp", Access::interstitial, "startapp", Setup::None, false, kNone, kNone, kNone},
    {"SplashAdmobGateClosed", Access::splash, "admob", Setup::None, false, {kAdmobStep}, kNone, kNone},
    {"SplashAdmobGateOpen",
     Access::splash,
     "admob",
     Setup::AdmobInterstitialGateOpen,
     true,
     {kAdmobStep},
     both("ADShow Admob"),
     kNone},
    {"SplashAppLovinNotPreloaded",
     Access::splash,
     "applovin",
     Setup::None,
     false,
     {kAppLovinStep},
     kNone,
     {"applovin.HasPreloadedInterstitial", "applovin.PreloadInterstitial"}},
    {"SplashAppLovinPreloaded",
     Access::splash,
     "applovin",
     Setup::AppLovinPreloaded,
     true,
     {kAppLovinStep, "Showing interstitial ad"},
     both("ADShow Aplovin"),
     {"applovin.HasPreloadedInterstitial", "applovin.HasPreloadedInterstitial", "applovin.ShowInterstitial"}},
    {"SplashStartappShowsNothing", Access::splash, "startapp", Setup::None, true, kNone, kNone, kNone},
    {"VideoAdmobGateClosed", Access::video, "admob", Setup::None, false, kNone, kNone, kNone},
    {"VideoAdmobGateOpen", Access::video, "admob", Setup::AdmobVideoGateOpen, true, kNone, both("RewardVideo Admob"),
     kNone},
    {"VideoAppLovin", Access::video, "applovin", Setup::AppLovinPreloaded, false, kNone, kNone, kNone},
    {"VideoStartapp", Access::video, "startapp", Setup::None, false, kNone, kNone, kNone},
    {"BannerAdmobNotReady",
     Access::banner,
     "admob",
     Setup::None,
     false,
     {"show admob network", "admob banner called"},
     kNone,
     kNone},
    {"BannerAdmobReady",
     Access::banner,
     "admob",
     Setup::AdmobBannerReady,
     true,
     {"show admob network", "admob banner called"},
     both("ADShow Banner Admob"),
     kNone},
    {"BannerAppLovinNotReady", Access::banner, "applovin", Setup::AppLovinPreloaded, false, kNone, kNone, kNone},
    {"BannerAppLovinReady",
     Access::banner,
     "applovin",
     Setup::AppLovinBannerReady,
     true,
     {"Showing applovin banner ad"},
     both("ADShow Banner Aplovin"),
     {"applovin.ShowAd"}},
    {"BannerStartapp", Access::banner, "startapp", Setup::None, false, kNone, kNone, kNone},
    // Names are compared exactly: capitals, blanks and the empty name match nothing.
    {"InterstitialCapitalisedAdMob", Access::interstitial, "AdMob", Setup::AdmobInterstitialGateOpen, false, kNone,
     kNone, kNone},
    {"SplashCapitalisedAdMob", Access::splash, "AdMob", Setup::AdmobInterstitialGateOpen, false, kNone, kNone, kNone},
    {"VideoCapitalisedAdMob", Access::video, "AdMob", Setup::AdmobVideoGateOpen, false, kNone, kNone, kNone},
    {"BannerCapitalisedAdMob", Access::banner, "AdMob", Setup::AdmobBannerReady, false, kNone, kNone, kNone},
    {"InterstitialEmptyName", Access::interstitial, "", Setup::AppLovinPreloaded, false, kNone, kNone, kNone},
    {"SplashUpperCaseAppLovin", Access::splash, "APPLOVIN", Setup::AppLovinPreloaded, false, kNone, kNone, kNone},
    {"BannerTrailingBlank", Access::banner, "applovin ", Setup::AppLovinBannerReady, false, kNone, kNone, kNone},
};

// GoogleTest finds this function through the argument's namespace and prints the label for a
// failing row, in place of the object's raw bytes.
void PrintTo(const RouteCase& c, std::ostream* out) { *out << c.label; }

// AdFixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RouteTable : public AdFixture, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(RouteTable, ResultAndEffects) {
    const RouteCase& c = GetParam();
    // Only the two AppLovin set-ups place the controller. The other rows run without it, which
    // shows that the interstitial step can query the SDK and ask for a preload on its own.
    const bool controller = c.setup == Setup::AppLovinPreloaded || c.setup == Setup::AppLovinBannerReady;
    launch([controller](engine::World& w) {
        if (controller) w.create_object(ApplovinMainMenu::ObjectName).add_component<ApplovinMainMenu>();
    });
    tw.frames(1);  // the controller's start-up preload answers
    AdsManagerMainMenu& menu = *AdsManagerMainMenu::instance;
    // The gates and flags are set only now, after the launch, because the first frame clears them.
    switch (c.setup) {
        case Setup::AdmobInterstitialGateOpen: menu.set_check_interestitialAdmob(true); break;
        case Setup::AdmobVideoGateOpen: menu.set_check_VideoAdmob(true); break;
        case Setup::AdmobBannerReady: dispatcher().set_is_admobbaner(true); break;
        case Setup::AppLovinBannerReady: dispatcher().set_is_ApLovinbaner(true); break;
        // None needs no preparation, and for AppLovinPreloaded the controller and the extra frame
        // above have done the work.
        default: break;
    }
    // Drops the start-up's log lines and SDK calls, so that the lists below hold what the route
    // itself did.
    tw.clear_trace();

    // c.route() fetches the member pointer and .* binds it to the dispatcher. This check has to
    // come first, because the call fills the trace that the next three read.
    EXPECT_EQ((dispatcher().*c.route())(c.network), c.result);
    EXPECT_EQ(log_lines(), c.logs);
    EXPECT_EQ(analytics(), c.analytics);
    EXPECT_EQ(sdk_calls(), c.sdk_calls);
}

// The label becomes the last part of the test's name, as in
// Dispatcher/RouteTable.ResultAndEffects/BannerStartapp. GoogleTest requires such names to be
// unique and made of letters, digits and underscores, so a new row's label must keep to that.
INSTANTIATE_TEST_SUITE_P(Dispatcher, RouteTable, ::testing::ValuesIn(kRouteCases),
                         [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.label); });

// ---- the routes through object messages and the AppLovin steps over time ------------------------

class DispatcherTest : public AdFixture {};

TEST_F(DispatcherTest, ObjectMessagesReachTheRoutesByName) {
    launch();
    AdsManagerMainMenu::instance->set_check_interestitialAdmob(true);
    tw.clear_trace();
    world().send_message(AdsMainManagerController::ObjectName, "show_ADnetworks", "admob");
    world().send_message(AdsMainManagerController::ObjectName, "show_SplashADnetworks", "startapp");
    // The messages have been delivered by the end of this frame.
    tw.frames(1);
    // Exactly one pair of reports, from the admob message; the startapp message adds none.
    EXPECT_EQ(analytics(), both("ADShow Admob"));
    EXPECT_EQ(count_log(kAdmobStep), 1);
}

TEST_F(DispatcherTest, AppLovinInterstitialRouteStartsAPreloadThenShowsOnceItAnswered) {
    launch([](engine::World& w) { w.create_object(ApplovinMainMenu::ObjectName).add_component<ApplovinMainMenu>(); });
    // The controller's start-up preload has not answered yet: the route's preload request joins it.
    auto route = Access::interstitial();
    tw.clear_trace();
    // The ad is not ready yet, so the route returns false and asks for a preload.
    EXPECT_FALSE((dispatcher().*route)("applovin"));
    tw.frames(1);
    // Three requests get two answers: the route's request shares the one for the interstitial that
    // was already under way. An answer of its own would make three.
    EXPECT_EQ(sdk_callbacks(), (Strings{"applovin.onAppLovinEventReceived", "applovin.onAppLovinEventReceived"}))
        << "the start-up preloads of the interstitial and the rewarded ad answer";
    EXPECT_TRUE(standins::ads_sdk::AppLovin::state().interstitial_ready);
    EXPECT_TRUE((dispatcher().*route)("applovin"));
    EXPECT_FALSE(standins::ads_sdk::AppLovin::state().interstitial_ready) << "shown, so used up";
    EXPECT_EQ(analytics(), both("ADShow Aplovin"));
}

TEST_F(DispatcherTest, AppLovinBannerRouteIsClosedUntilTheSdkReportsLoadedForARequestedBanner) {
    launch([](engine::World& w) { w.create_object(ApplovinMainMenu::ObjectName).add_component<ApplovinMainMenu>(); });
    tw.frames(1);  // start-up loads answered ("LOADED" for the rewarded ad, but no banner asked for yet)
    auto route = Access::banner();
    EXPECT_FALSE(dispatcher().is_ApLovinbaner());
    // The loaded answer for the rewarded ad must not open the banner's gate, which stays shut
    // until a banner has been asked for.
    EXPECT_FALSE((dispatcher().*route)("applovin"));
    ApplovinMainMenu::ApplovinMainMenu_ins->ShowBanner();
    EXPECT_FALSE((dispatcher().*route)("applovin")) << "asked for, not answered yet";
    tw.frames(1);
    // Here the SDK's answer sets the flag, where the routing table's set-up sets it by hand.
    EXPECT_TRUE(dispatcher().is_ApLovinbaner());
    EXPECT_TRUE((dispatcher().*route)("applovin"));
}

TEST_F(DispatcherTest, AnAppLovinStepWithoutItsControllerSaysSoAndShowsNothing) {
    launch();
    // Opens the gate by hand, so that the route gets as far as looking for the controller, which
    // this scene does not have.
    dispatcher().set_is_ApLovinbaner(true);
    tw.clear_trace();
    EXPECT_FALSE((dispatcher().*Access::banner())("applovin"));
    // The report is made once the gate is passed, even though no banner follows.
    EXPECT_EQ(analytics(), both("ADShow Banner Aplovin"));
    EXPECT_TRUE(tw.logged("ApplovinMainMenu.ApplovinMainMenu_ins is missing"));
    EXPECT_EQ(sdk_calls(), kNone);
}

// ---- the reward fan-out -------------------------------------------------------------------------

struct Payer {
    // Not owned: it points at the test's local list, which must outlive each call to pay().
    Strings* log;
    std::string name;
    // Marks the entry when either pointer is set, so a bare name in the list proves that sender
    // and arguments were both null.
    void pay(engine::Object* sender, const ad_networks::AdEventArgs* args) {
        log->push_back(name + (sender || args ? " with arguments" : ""));
    }
};

TEST_F(DispatcherTest, GiveRewardWithoutSubscriberLogsAndReportsOnly) {
    launch();
    tw.clear_trace();
    dispatcher().give_Reward();
    // The log line comes before the reports. The event's name appears twice because ordered()
    // leaves out the service, which the next check covers.
    EXPECT_EQ(ordered({engine::TraceKind::Log, engine::TraceKind::Analytics}),
              (Strings{"log Manager Controller Give Reward.", "analytics Video Reward", "analytics Video Reward"}));
    EXPECT_EQ(analytics(), both("Video Reward"));
}

TEST_F(DispatcherTest, GiveRewardRunsEveryHandlerInSubscriptionOrderAfterTheReportAndKeepsThem) {
    launch();
    Strings paid;
    Payer first{&paid, "first"}, second{&paid, "second"};
    // Both connections are kept in locals until the test ends, while the third is released and
    // stays subscribed without one, as the second reward shows.
    engine::Connection a = AdsMainManagerController::videocomplete.sink().connect(&first, &Payer::pay);
    engine::Connection b = AdsMainManagerController::videocomplete.sink().connect(&second, &Payer::pay);
    AdsMainManagerController::videocomplete.sink()
        .connect([&paid](engine::Object*, const ad_networks::AdEventArgs*) {
            // Notes how many entries were there before its own: after the two payers the size is
            // 2, which gives "third, after 2".
            paid.push_back("third, after " + std::to_string(paid.size()));
        })
        .release();
    tw.clear_trace();
    dispatcher().give_Reward();
    EXPECT_EQ(paid, (Strings{"first", "second", "third, after 2"})) << "null sender and arguments, in order";
    EXPECT_EQ(analytics_count("Video Reward"), 2) << "reported before the handlers ran";
    dispatcher().give_Reward();
    // Three handlers run twice give 6 entries; handlers dropped after the first reward would leave
    // 3.
    EXPECT_EQ(paid.size(), 6u) << "handlers stay subscribed: the next video runs them again";
}

TEST_F(DispatcherTest, RemoveAllDropsEveryRewardHandlerSoTheNextVideoCreditsNothing) {
    launch();
    Strings paid;
    Payer payer{&paid, "payer"};
    // Released, so that no Connection object governs these subscriptions and the count of 0 below
    // can come only from removeall_rewardevent().
    AdsMainManagerController::videocomplete.sink().connect(&payer, &Payer::pay).release();
    AdsMainManagerController::videocomplete.sink().connect(&payer, &Payer::pay).release();
    dispatcher().removeall_rewardevent();
    EXPECT_EQ(AdsMainManagerController::videocomplete.subscriber_count(), 0u);
    dispatcher().give_Reward();
    EXPECT_TRUE(paid.empty());
    // The reward itself still runs and logs its line; only the handlers are gone.
    EXPECT_EQ(count_log("Manager Controller Give Reward."), 1);
}

// ---- the cross-button event ---------------------------------------------------------------------

class CrossListener : public engine::Behaviour {
public:
    // Points at a counter in the test, because the count is read after the behaviour has been
    // destroyed.
    int* heard = nullptr;
    void on_cross(engine::Object* sender, const ad_networks::AdEventArgs* args) {
        EXPECT_EQ(sender, nullptr);
        EXPECT_EQ(args, nullptr);
        ++*heard;
    }
};

TEST_F(DispatcherTest, CrossButtonEventWithoutSubscriberDoesNothing) {
    launch();
    tw.clear_trace();
    dispatcher().raise_fullinster_crossbtn_Event();
    // Raising this event leaves no log line or report of its own, unlike give_Reward().
    EXPECT_TRUE(tw.trace().empty());
}

TEST_F(DispatcherTest, ACrossButtonHandlerOfADestroyedBehaviourIsSkippedAndDroppedNeverCalled) {
    int heard = 0;
    launch();
    engine::GameObject& go = world().create_object("Listener");
    CrossListener& listener = go.add_component<CrossListener>();
    listener.heard = &heard;
    // A subscription kept outside the behaviour, as a component that never unsubscribes leaves it.
    engine::Connection kept = AdsMainManagerController::crossbtn.sink().connect(&listener, &CrossListener::on_cross);
    dispatcher().raise_fullinster_crossbtn_Event();
    // Proves that the handler was connected, so the unchanged count after the destruction means it
    // was skipped.
    EXPECT_EQ(heard, 1);
    world().destroy(go);
    tw.frames(1);
    // The event finds that the handler's object is gone, logs that, and removes the subscription
    // without calling it.
    dispatcher().raise_fullinster_crossbtn_Event();
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(tw.logged("a handler of crossbtn belongs to a destroyed object and was skipped"));
    // `kept` is still in scope, so the subscription was dropped by the raise and not by the end of
    // its connection.
    EXPECT_EQ(AdsMainManagerController::crossbtn.subscriber_count(), 0u);
}

TEST_F(DispatcherTest, ABehaviourConnectedThroughItsOwnConnectionLeavesTheEventWhenItGoes) {
    int heard = 0;
    launch();
    engine::GameObject& go = world().create_object("Listener");
    CrossListener& listener = go.add_component<CrossListener>();
    listener.heard = &heard;
    // Connecting through the behaviour ties the subscription to its lifetime, so nothing has to be
    // kept or released here.
    listener.connect(AdsMainManagerController::crossbtn.sink(), &CrossListener::on_cross);
    EXPECT_EQ(AdsMainManagerController::crossbtn.subscriber_count(), 1u);
    world().destroy(go);
    tw.frames(1);
    // Checked before the event is raised again: the destruction alone removed the subscription,
    // whereas in the test above it took a raise.
    EXPECT_EQ(AdsMainManagerController::crossbtn.subscriber_count(), 0u);
    dispatcher().raise_fullinster_crossbtn_Event();
    EXPECT_EQ(heard, 0);
}

// ---- lifecycle ----------------------------------------------------------------------------------

TEST_F(DispatcherTest, FirstFrameClearsEveryBannerFlagAndTheDispatcherSurvivesSceneLoads) {
    tw.launch({{"First", [](engine::World& w, engine::Scene&) { ad_test::build_ad_layer(w); }},
               {"Next", [](engine::World&, engine::Scene&) {}}});
    AdsMainManagerController& d = dispatcher();  // published at creation, before its first frame
    // All seven flags are raised before the first frame; any left false would pass the check below
    // even if the reset skipped it.
    d.set_is_banner(true);
    d.set_is_admobbaner(true);
    d.set_is_ApLovinbaner(true);
    d.set_is_vantabanner(true);
    d.set_is_facebookbaner(true);
    d.set_is_mpbaner(true);
    d.set_is_nativebanercheck(true);
    tw.frames(1);
    // Joined with "or", so a single flag that stayed set fails the check.
    EXPECT_FALSE(d.is_banner() || d.is_admobbaner() || d.is_ApLovinbaner() || d.is_vantabanner() ||
                 d.is_facebookbaner() || d.is_mpbaner() || d.is_nativebanercheck());
    // The second scene builds no dispatcher, so an instance that is still set afterwards must be
    // the first one.
    world().load_scene("Next");
    tw.frames(2);
    EXPECT_TRUE(AdsMainManagerController::instance);
    EXPECT_TRUE(d.game_object().scene()->is_persistent());
}

TEST_F(DispatcherTest, ALaterDispatcherReplacesTheReferenceAndNoneIsDestroyed) {
    // The second scene adds a dispatcher under another name, which tells the two apart below.
    launch({}, [](engine::World& w) { w.create_object("SecondDispatcher").add_component<AdsMainManagerController>(); });
    // Taken before the scene changes, as the static reference points to the newer dispatcher
    // afterwards.
    AdsMainManagerController* first = &dispatcher();
    world().load_scene("Next");
    tw.frames(2);
    ASSERT_TRUE(AdsMainManagerController::instance);
    EXPECT_NE(&dispatcher(), first);
    EXPECT_EQ(dispatcher().game_object().name(), "SecondDispatcher");
    // Both are still alive: the newcomer takes over the static reference, and the first stays in
    // the world.
    EXPECT_EQ(world().find_objects_of_type<AdsMainManagerController>().size(), 2u);
}

// ---- the analytics event ------------------------------------------------------------------------

TEST_F(DispatcherTest, AnalyticsEventGoesToFlurryAloneWhileTheAppEventsSdkIsNotInitialised) {
    launch();
    tw.clear_trace();
    ad_networks::raise_analytics_event("Main Menu Consent Check");
    // From here on the facebook half of a report is left out, while flurry still gets its own.
    standins::analytics::AppEvents::set_initialized(false);
    ad_networks::raise_analytics_event("Main Menu Consent UnCheck");
    EXPECT_EQ(analytics(), (Strings{"facebook:Main Menu Consent Check", "flurry:Main Menu Consent Check",
                                    "flurry:Main Menu Consent UnCheck"}));
    // Three events in all: 0 and 1 are the facebook and flurry halves of the first report, made
    // while the SDK was still initialised, and 2 is flurry's copy of the second.
    const auto events = tw.events(engine::TraceKind::Analytics);
    EXPECT_EQ(events[0].args, (Strings{"facebook", "1"})) << "a value to sum of 1.0";
    EXPECT_EQ(events[1].args, (Strings{"flurry"}));
    EXPECT_FALSE(tw.logged("dropped")) << "the event checks first and does not offer the SDK what it would refuse";
}

}  // namespace
