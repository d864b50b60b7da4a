// The ad layer in scripts: the ad SDK stand-ins' outcomes (loads, shows, held shows, AppLovin's
// event texts, Chartboost's cache), the first analytics service's initialised state, the device
// clock of the daily reward; expectations on SDK calls and callbacks and on the ad layer's state.
// `dump ads` (state.cpp) prints the state as a table (runner/session/ad_dump.h).

#include "runner/script/commands/ad_layer.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/core/similar_names.h"
#include "engine/core/world.h"
#include "game/ad_networks/audience_controllers.h"
#include "runner/report/report_text.h"
#include "runner/script/command_registry.h"
#include "runner/session/ad_dump.h"
#include "runner/session/launch_context.h"
#include "runner/session/trace_order.h"
#include "standins/ads_sdk/applovin.h"
#include "standins/ads_sdk/audience.h"
#include "standins/ads_sdk/chartboost.h"
#include "standins/ads_sdk/sdk_stand_in.h"
#include "standins/analytics/analytics.h"
#include "standins/daily_reward/daily_reward.h"

namespace runner::commands {
namespace {

namespace sdk = standins::ads_sdk;

// There is no return after r.fail: a word that is not a network ends the parse there. The sdk
// commands share this reader, so they report a wrong network in the same words.
sdk::Network read_network(ScriptReader& r) {
    const std::string word = r.word("network (audience, applovin, chartboost, ironsource, vanta)");
    if (auto n = sdk::parse_network(word)) return *n;
    const std::string near = engine::closest_name(word, {"audience", "applovin", "chartboost", "ironsource", "vanta"});
    r.fail("unknown network '" + word + "'" + (near.empty() ? "" : "; did you mean '" + near + "'?") +
           " (audience, applovin, chartboost, ironsource, vanta)");
}

// Shares read_network's pattern. `video` is among the suggestions beside `rewarded`, as the
// message offers both words; callers that cannot take a banner refuse it themselves after this
// returns.
sdk::AdKind read_kind(ScriptReader& r) {
    const std::string word = r.word("ad kind (interstitial, rewarded, banner)");
    if (auto k = sdk::parse_ad_kind(word)) return *k;
    const std::string near = engine::closest_name(word, {"interstitial", "rewarded", "video", "banner"});
    r.fail("unknown ad kind '" + word + "'" + (near.empty() ? "" : "; did you mean '" + near + "'?") +
           " (interstitial, rewarded or video, banner)");
}

// The count is optional and comes last on the line: nothing gives 1, `times 3` gives 3, and 0 or
// 1001 is refused. The upper bound also limits the execute loops, which queue one outcome per
// count.
int read_times(ScriptReader& r) {
    if (!r.accept("times")) return 1;
    const int times = r.integer("how many times");
    if (times < 1 || times > 1000) r.fail("times takes 1 to 1000, found " + std::to_string(times));
    return times;
}

// `sdk show` passes true and `sdk finish` false, because an ad already held is to be ended, not
// held again. With false, `hold` falls through to the error like any unknown word, and the message
// leaves it out of the choices.
sdk::ShowOutcome::Kind read_end(ScriptReader& r, bool hold_allowed) {
    const std::string word =
        r.word(hold_allowed ? "complete, skip, close, click or hold" : "complete, skip, close or click");
    if (word == "complete") return sdk::ShowOutcome::Kind::Complete;
    if (word == "skip") return sdk::ShowOutcome::Kind::Skip;
    if (word == "close") return sdk::ShowOutcome::Kind::Close;
    if (word == "click") return sdk::ShowOutcome::Kind::Click;
    if (hold_allowed && word == "hold") return sdk::ShowOutcome::Kind::Hold;
    r.fail("unknown outcome '" + word + "' (" +
           (hold_allowed ? "complete, skip, close, click or hold" : "complete, skip, close or click") + ")");
}

// The line becomes one outcome plus a count, and nothing is queued until the command runs. The
// optional parts have a fixed order: in `times 3 after 2` the `after` is not seen before `times`
// is read, so it is left over and the parser's end-of-line check refuses the line.
const CommandRegistration<SdkLoad> sdk_load_command{{
    .name = "sdk load",
    .synopsis = "sdk load NETWORK KIND succeed|fail \"MESSAGE\"|never [after N] [times N]",
    .summary = "how the network's next loads of that kind answer, in the order given: succeed or fail N frames after "
               "the request (1 by default), or never answer; `times` queues the same outcome N times. With none "
               "queued a load succeeds one frame later",
    .parse =
        [](ScriptReader& r) {
            SdkLoad d;
            d.network = read_network(r);
            d.kind = read_kind(r);
            const std::string outcome = r.one_of("sdk load", {"succeed", "fail", "never"});
            if (outcome == "succeed")
                d.outcome = sdk::LoadOutcome::succeed();
            else if (outcome == "fail")
                d.outcome = sdk::LoadOutcome::fail(r.quoted("the error message"));
            else
                d.outcome = sdk::LoadOutcome::never();
            // Must follow the choice of outcome, since it overwrites the frame count that the
            // outcome was made with. Without `after`, that count stays.
            if (r.accept("after")) {
                if (d.outcome.kind == sdk::LoadOutcome::Kind::NeverAnswer)
                    r.fail("a load that never answers has no 'after'");
                d.outcome.frames = r.integer("frames");
                // Zero is refused, so a script cannot ask for an answer in the same frame as the
                // request.
                if (d.outcome.frames < 1 || d.outcome.frames > kMaxScriptFrames)
                    r.fail("after takes 1 to " + std::to_string(kMaxScriptFrames) + " frames, found " +
                           std::to_string(d.outcome.frames));
            }
            d.times = read_times(r);
            return d;
        },
    .execute =
        [](LaunchContext& launch, const SdkLoad& d) {
            // Queues a separate copy of the outcome per pass, for this network and kind alone.
            // After `fail "x" times 3`, the next three such loads use these up, provided that none
            // were queued earlier.
            for (int i = 0; i < d.times; ++i)
                sdk::SdkStandIn::of(launch.world()).queue_load(d.network, d.kind, d.outcome);
        },
}};

// Works like `sdk load`, but delays are seconds of real time rather than frames, and the outcome
// says how a shown ad ends. An ad given `hold` stays up until `sdk finish` supplies its ending.
const CommandRegistration<SdkShow> sdk_show_command{{
    .name = "sdk show",
    .synopsis = "sdk show NETWORK KIND complete|skip|close|click|hold [after S] [times N]",
    .summary = "how the network's next shown ads of that kind end, S seconds of real time after the show (1 by "
               "default): watched to the end, skipped, closed at once unseen, clicked, or held on screen until "
               "`sdk finish`. With none queued a shown video completes 1 s later",
    .parse =
        [](ScriptReader& r) {
            SdkShow d;
            d.network = read_network(r);
            d.kind = read_kind(r);
            d.outcome.kind = read_end(r, true);
            // Set before the optional `after` is looked for, so a line without one keeps the 1
            // second that the summary promises.
            d.outcome.seconds = 1.0;
            if (r.accept("after")) d.outcome.seconds = r.seconds("seconds");
            d.times = read_times(r);
            return d;
        },
    .execute =
        [](LaunchContext& launch, const SdkShow& d) {
            for (int i = 0; i < d.times; ++i)
                sdk::SdkStandIn::of(launch.world()).queue_show(d.network, d.kind, d.outcome);
        },
}};

// Takes a network but no ad kind: the oldest held ad of the network is ended, whichever kind it
// is. There is no `after` or `times` either, so one line ends one ad.
const CommandRegistration<SdkFinish> sdk_finish_command{{
    .name = "sdk finish",
    .synopsis = "sdk finish NETWORK complete|skip|close|click",
    .summary = "end the network's oldest shown ad that is held on screen (`sdk show ... hold`): its end callbacks "
               "come in the next frame, which runs",
    .parse =
        [](ScriptReader& r) {
            SdkFinish d;
            d.network = read_network(r);
            d.outcome.kind = read_end(r, false);
            return d;
        },
    .execute =
        [](LaunchContext& launch, const SdkFinish& d) {
            // The throw comes before step_frame, so a finish that finds nothing held is reported
            // as a failed step and leaves the world's frame where it was.
            if (!sdk::SdkStandIn::of(launch.world()).finish_held_show(d.network, d.outcome))
                throw CommandFailure{std::string("no ad of ") + sdk::network_name(d.network) + " is held on screen"};
            // Has to come after the finish: the end callbacks arrive in the next frame, and
            // running it here lets the script's next line already see their effects.
            launch.world().step_frame();
        },
}};

// The audience network's current ad object of a kind, as its controller holds it; null when there
// is none (the controller is gone, or has no object yet).
sdk::audience::AdObject* audience_object(bool rewarded) {
    // Both branches look the controller up anew on each call, because it and its ad object can
    // come and go between commands. The returned pointer remains the controller's, so callers
    // should use it at once and not keep it across a frame.
    if (rewarded) {
        ad_networks::AdsFB_RewardVideoController* c = ad_networks::AdsFB_RewardVideoController::instance.get();
        return c ? c->rewardedVideoAd.get() : nullptr;
    }
    ad_networks::AdsFBInterstitialController* c = ad_networks::AdsFBInterstitialController::instance.get();
    return c ? c->interstitialAd.get() : nullptr;
}

// Two forms share one data type: quoted text fills `text`, a named callback fills `callback` and
// `rewarded`. Which one was written is not stored separately; execute tells them apart by whether
// `callback` is empty.
const CommandRegistration<SdkEvent> sdk_event_command{{
    .name = "sdk event",
    .synopsis = "sdk event \"TEXT\" | sdk event audience interstitial|rewarded CALLBACK",
    .summary =
        "AppLovin's event text stream delivers TEXT (\"LOADED\", \"LOADFAILED\", \"REWARDAPPROVEDINFO\", ...); or "
        "the audience network delivers CALLBACK to the current ad object of that kind (impression, clicked, an "
        "interstitial's activity_destroyed, a rewarded video's completed or closed); in the next frame, which runs",
    .parse =
        [](ScriptReader& r) {
            SdkEvent event;
            // The quotes decide the form, so an event text that happens to read `audience` is
            // still a text. at_end is asked first so that peek is used only while something is
            // left on the line.
            if (!r.at_end() && r.peek().quoted) {
                event.text = r.quoted("the event text");
                return event;
            }
            // Taken before read_network moves the reader on, so that the error can show the word
            // as the script wrote it. `written` below does the same for the ad kind.
            const std::string network = r.found();
            if (read_network(r) != sdk::Network::Audience)
                r.fail("callbacks by name are the audience network's; AppLovin's events are a \"TEXT\", found " +
                       network);
            const std::string written = r.found();
            const sdk::AdKind kind = read_kind(r);
            // With banners gone, the kind is rewarded or interstitial, which is why one bool can
            // hold it from here on.
            if (kind == sdk::AdKind::Banner) r.fail("the audience banner has no callbacks, found " + written);
            event.rewarded = kind == sdk::AdKind::RewardedVideo;
            // Each kind has its own list, so `closed` for an interstitial or `activity_destroyed`
            // for a rewarded video is a script error when the line is read, not a failed step
            // later.
            event.callback =
                event.rewarded
                    ? r.one_of("sdk event audience rewarded", {"impression", "clicked", "completed", "closed"})
                    : r.one_of("sdk event audience interstitial", {"impression", "clicked", "activity_destroyed"});
            return event;
        },
    .execute =
        [](LaunchContext& launch, const SdkEvent& event) {
            if (event.callback.empty()) {
                sdk::AppLovin::deliver_event(event.text);
            } else {
                sdk::audience::AdObject* ad = audience_object(event.rewarded);
                // The null test guards the call. A missing object and one that refuses the
                // callback end in the same failure, which the message covers with its two possible
                // reasons.
                if (!ad || !ad->deliver(event.callback))
                    throw CommandFailure{std::string("the audience network has no ") +
                                         (event.rewarded ? "rewarded video" : "interstitial") + " object to deliver " +
                                         event.callback + " to (none made yet, or disposed)"};
            }
            // Runs for both forms, after the delivery. A failed delivery has thrown by now, so it
            // costs no frame.
            launch.world().step_frame();
        },
}};

const CommandRegistration<SdkBannerView> sdk_banner_view_command{{
    .name = "sdk banner-view",
    .synopsis = "sdk banner-view audience [HEIGHT]",
    .summary = "give the audience banner controller a banner view of HEIGHT points (50 unless given), as an "
               "integration does: the controller makes none of its own, so without one showBanner places nothing",
    .parse =
        [](ScriptReader& r) {
            const std::string network = r.found();
            // The network word is required although just one is accepted; any other known network
            // gets this message, and an unknown one gets read_network's.
            if (read_network(r) != sdk::Network::Audience)
                r.fail("only the audience banner takes a view from outside, found " + network);
            SdkBannerView view;
            if (!r.at_end()) view.height = r.integer("the banner's height in points");
            // Checks the height whether it was written or left at its default, so a changed
            // default in SdkBannerView must also lie within 1 to 1000.
            if (view.height < 1 || view.height > 1000) r.fail("a banner is 1 to 1000 points high");
            return view;
        },
    .execute =
        [](LaunchContext&, const SdkBannerView& view) {
            // The controller is looked up when the command runs, so the scene that makes it has to
            // be up by then; otherwise the step fails and the session goes on.
            ad_networks::AdsFB_BannerController* banner = ad_networks::AdsFB_BannerController::instance.get();
            if (!banner) throw CommandFailure{"there is no AdsFB_BannerController"};
            // The controller owns the view from here. Running the command again replaces the view
            // given before.
            banner->adView = std::make_unique<sdk::audience::AdView>("", view.height);
        },
}};

// No frame is stepped, unlike in `sdk finish`: behaviours are told within the call, and work they
// leave for a later frame waits until the script runs one.
const CommandRegistration<AppState> app_pause_command{{
    .name = "app pause",
    .synopsis = "app pause",
    .summary = "the application goes to the background: every behaviour hears it at once",
    .parse = [](ScriptReader&) { return AppState{true}; },
    .execute = [](LaunchContext& launch, const AppState&) { launch.world().pause_application(); },
}};

// Parses into the same type as `app pause`. What each command does is fixed by its own execute, so
// the two entries must stay paired with the right World call.
const CommandRegistration<AppState> app_resume_command{{
    .name = "app resume",
    .synopsis = "app resume",
    .summary = "the application comes back to the foreground: every behaviour hears it at once",
    .parse = [](ScriptReader&) { return AppState{false}; },
    .execute = [](LaunchContext& launch, const AppState&) { launch.world().resume_application(); },
}};

// Sets the cache directly instead of queueing a load outcome, so the ad is there without a request
// and without a frame passing. It acts through execute, so it is applied when the line is reached
// and not repeated at later launches.
const CommandRegistration<SdkCached> sdk_cached_command{{
    .name = "sdk cached",
    .synopsis = "sdk cached chartboost interstitial|rewarded [\"LOCATION\"]",
    .summary = "Chartboost holds an ad of that kind for the location (\"Default\" unless given) at once, as if "
               "cached in an earlier session",
    .parse =
        [](ScriptReader& r) {
            const std::string network = r.found();
            if (read_network(r) != sdk::Network::Chartboost)
                r.fail("only chartboost keeps a cache of its own, found " + network);
            const std::string written = r.found();
            const sdk::AdKind kind = read_kind(r);
            if (kind == sdk::AdKind::Banner)
                r.fail("chartboost caches interstitials and rewarded videos, found " + written);
            SdkCached cached;
            cached.rewarded = kind == sdk::AdKind::RewardedVideo;
            // A line that ends after the kind means the default location. A location must be
            // quoted, which lets it contain blanks.
            cached.location = r.at_end() ? sdk::Chartboost::kDefaultLocation : r.quoted("the location");
            return cached;
        },
    .execute = [](LaunchContext&,
                  const SdkCached& cached) { sdk::Chartboost::set_cached(cached.rewarded, cached.location); },
}};

// Uses `setup` rather than `execute` because the answer must outlast a launch: it is applied at
// this line and again at the start of every later launch, before game code can send an event.
const CommandRegistration<AnalyticsInitialised> analytics_initialised_command{{
    .name = "analytics initialised",
    .synopsis = "analytics initialised yes|no",
    .summary = "whether the app-events service (the first analytics service) reports itself initialised, for the "
               "rest of the session (yes at first); while it does not, analytics events go to Flurry alone",
    .parse =
        [](ScriptReader& r) {
            return AnalyticsInitialised{r.one_of("analytics initialised", {"yes", "no"}) == "yes"};
        },
    .setup = [](LaunchSetup&,
                const AnalyticsInitialised& a) { standins::analytics::AppEvents::set_initialized(a.initialised); },
}};

// As a `setup`, the move is applied again in every later launch, whose clock begins from the fixed
// date. Moves add up: 3600 followed by -600 leaves the clock 3000 seconds ahead, both now and
// after a relaunch.
const CommandRegistration<ClockAdvance> clock_advance_command{{
    .name = "clock advance",
    .synopsis = "clock advance SECONDS",
    .summary = "move the phone's wall clock (what the daily reward waits on) forward, or back with a negative "
               "number, for the rest of the session; every launch's clock starts at 2026-01-01 00:00 UTC plus "
               "what the script moved it",
    .parse =
        [](ScriptReader& r) {
            const double seconds = r.number("seconds");
            // The limit is tested on the double, before the cast below, because converting a
            // double that does not fit the integer type is undefined behaviour.
            if (seconds < -1e9 || seconds > 1e9)
                r.fail("clock advance takes at most 10^9 seconds either way, found " + format_number(seconds));
            // The cast drops the fraction towards zero: 1.9 moves the clock by 1 second, -1.9 by
            // -1, and 0.5 not at all.
            return ClockAdvance{std::int64_t(seconds)};
        },
    .setup = [](LaunchSetup&,
                const ClockAdvance& clock) { standins::daily_reward::DeviceClock::advance(clock.seconds); },
}};

}  // namespace
}  // namespace runner::commands

namespace runner::expectations {
namespace {

// ---- expectations -------------------------------------------------------------------------------

// "network.name" of an SDK event, with its arguments for patterns.
bool sdk_event_matches(const engine::TraceEvent& e, const CallPattern& p) {
    // An SDK event carries its network as the first argument and the rest of the dotted name in
    // `name`: "audience" and "interstitial.load" together match audience.interstitial.load. The
    // emptiness test protects args[0].
    if (e.args.empty() || e.args[0] + "." + e.name != p.method) return false;
    if (!p.args) return true;
    // The network is skipped and the remaining arguments must equal the pattern's in number, order
    // and text. A pattern without arguments was accepted above, whatever the event carried.
    return std::vector<std::string>(e.args.begin() + 1, e.args.end()) == *p.args;
}

std::string describe_sdk_event(const engine::TraceEvent& e) {
    std::string s = (e.args.empty() ? std::string() : e.args[0]) + "." + e.name + "(";
    // Starts at 1 because args[0] is already printed as the network; the comma goes before each
    // argument but the first one shown.
    for (std::size_t i = 1; i < e.args.size(); ++i) s += (i > 1 ? "," : "") + quote_bytes(e.args[i]);
    return s + ")";
}

// The network of NETWORK.NAME, checked when the line is read.
void check_sdk_item(ScriptReader& r, const std::string& item) {
    const std::string network = item.substr(0, item.find('.'));
    // Refuses both `audience`, which has no dot, and `audience.`, where the dot is at index 8 and
    // 9 reaches the length. Only the network is checked against known words: a misspelt name after
    // the dot passes and simply matches no event.
    if (item.find('.') == std::string::npos || item.find('.') + 1 >= item.size())
        r.fail("expected NETWORK.NAME (audience.interstitial.load), found '" + item + "'");
    if (standins::ads_sdk::parse_network(network)) return;
    const std::vector<std::string> networks = {"audience", "applovin", "chartboost", "ironsource", "vanta"};
    const std::string near = engine::closest_name(network, networks);
    r.fail("unknown network '" + network + "' in " + item + (near.empty() ? "" : "; did you mean '" + near + "'?") +
           " (audience, applovin, chartboost, ironsource, vanta)");
}

// parse settles the filter and one of two modes, marked by `counted`; check gathers the events
// that pass the filter once and then serves either mode from that list.
const ExpectationRegistration<Sdk> sdk_expectation{{
    .name = "sdk",
    .synopsis = "sdk [calls|callbacks] [since LABEL] count NETWORK.NAME == N | sdk [calls|callbacks] [since LABEL] "
                "order NETWORK.NAME, ...",
    .summary = "N SDK events of that name (a call such as audience.interstitial.load, or a callback such as "
               "audience.rewarded.completed), or these events in this order with any others between them; an item "
               "may match its arguments too: applovin.onAppLovinEventReceived(\"LOADED\")",
    .parse =
        [](ScriptReader& r) {
            Sdk e;
            if (r.accept("calls"))
                e.detail = "call";
            else if (r.accept("callbacks"))
                e.detail = "callback";
            e.since = r.since();
            const std::string mode = r.word("'count' or 'order'");
            if (mode == "count") {
                e.counted = true;
                // Count mode reads a plain name, so it cannot narrow by arguments; order mode
                // reads call patterns, which can.
                e.name = r.word("NETWORK.NAME");
                check_sdk_item(r, e.name);
                r.expect_word("==");
                e.count = r.integer("count");
            } else if (mode == "order") {
                e.order = r.call_list();
                if (e.order.empty()) r.fail("order needs at least one NETWORK.NAME");
                for (const CallPattern& item : e.order) check_sdk_item(r, item.method);
            } else {
                r.fail("expected 'count' or 'order' after 'expect sdk', found '" + mode + "'");
            }
            return e;
        },
    .check =
        [](LaunchContext& launch, const Sdk& x, std::string& found) {
            // Pointers into the launch's own event list, good only while that list does not grow.
            // check runs no frame, so they hold until it returns.
            std::vector<const engine::TraceEvent*> events;
            const auto& all = launch.events();
            // since_index turns the label into a starting position, so events before it do not
            // count. An empty `detail` lets both calls and callbacks through.
            for (std::size_t i = launch.since_index(x.since); i < all.size(); ++i)
                if (all[i].kind == engine::TraceKind::Sdk && (x.detail.empty() || all[i].detail == x.detail))
                    events.push_back(&all[i]);
            if (x.counted) {
                const CallPattern pattern{x.name, std::nullopt};
                const auto n = std::count_if(events.begin(), events.end(), [&](const engine::TraceEvent* e) {
                    return sdk_event_matches(*e, pattern);
                });
                found = std::to_string(n) + " of " + x.name;
                // The count must be exact: with `== 2`, a third event makes the expectation false
                // again.
                return n == x.count;
            }
            // The result is how many items, from the first on, were found in sequence. For the
            // order A, B, C and the events A, X, C it is 1, and the report reads "the first 1 in
            // order, then no B".
            const std::size_t matched = matched_in_order(events, x.order, sdk_event_matches);
            const bool ok = matched == x.order.size();
            // x.order[matched] is read only on failure, when `matched` is below the size; on
            // success it would be one past the end.
            found = ok ? "all in order"
                       : "the first " + std::to_string(matched) + " in order, then no " + x.order[matched].method;
            found += "; the SDK events:";
            // The report stops at 40 events to stay readable; with 41, the last is replaced by the
            // dots that follow.
            for (std::size_t i = 0; i < events.size() && i < 40; ++i)
                found += (i ? ", " : " ") + describe_sdk_event(*events[i]);
            if (events.size() > 40) found += ", ...";
            if (events.empty()) found += " none";
            return ok;
        },
}};

const ExpectationRegistration<Ads> ads_expectation{{
    .name = "ads",
    .synopsis = "ads ROW.FIELD == VALUE",
    .summary = "a value of the ad layer's state as `dump ads` shows it: audience.interstitial.check1 == true, "
               "events.videocomplete == 1, placements.mainmenufirst == false",
    .parse =
        [](ScriptReader& r) {
            Ads e;
            e.field = r.word("ROW.FIELD");
            const std::vector<std::string>& fields = ad_layer_fields();
            // Refusing unknown fields while reading makes a typo a script error, and lets check
            // take a missing value to mean that the row is absent.
            if (std::find(fields.begin(), fields.end(), e.field) == fields.end()) {
                const std::string near = engine::closest_name(e.field, fields);
                std::vector<std::string> rows;
                for (const std::string& f : fields) {
                    // The row is everything before the last dot: audience.interstitial.check1
                    // belongs to the row audience.interstitial.
                    const std::string row = f.substr(0, f.rfind('.'));
                    // Compares with the previous row alone, so each row is listed once as long as
                    // ad_layer_fields() keeps a row's fields together.
                    if (rows.empty() || rows.back() != row) rows.push_back(row);
                }
                r.fail("the ad layer has no field '" + e.field + "'" +
                       (near.empty() ? "" : "; did you mean '" + near + "'?") + " (its rows: " + join(rows) +
                       "; `wreckfield dump ads` shows their fields)");
            }
            r.expect_word("==");
            // Kept as text and compared as text, so the script must write the value as `dump ads`
            // prints it: `1` does not equal `true`.
            e.value = r.word("value");
            return e;
        },
    .check =
        [](LaunchContext& launch, const Ads& x, std::string& found) {
            const std::optional<std::string> value = ad_layer_value(launch.world(), x.field);
            if (!value) {
                // The field is one of the table's (the line was checked when read): its part is
                // not there now.
                const std::string row = x.field.substr(0, x.field.rfind('.'));
                // Thrown rather than returned as false: `expect` reports it as a failure, while
                // `wait-for` goes on waiting for the part to appear. The `+ 1` skips the dot,
                // leaving the bare field name.
                throw CommandFailure{"the ad layer's " + row + " is not there now (" + row +
                                     ".present == false), so it has no " + x.field.substr(row.size() + 1)};
            }
            // An empty value is shown as a pair of quotes, so the report does not seem to break
            // off after `==`.
            found = x.field + " == " + (value->empty() ? "\"\"" : *value);
            return *value == x.value;
        },
}};

}  // namespace
}  // namespace runner::expectations
