// The ad layer in scripts: the ad SDK stand-ins' outcomes (loads, shows, held shows, AppLovin's
// event texts, Chartboost's cache), the first analytics service's initialised state, the device
// clock of the daily reward; expectations on SDK calls and callbacks and on the ad layer's state.
// `dump ads` (state.cpp) prints the state as a table (app/ad_dump.h).

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/core/world.h"
#include "runner/report/report_text.h"
#include "runner/script/command_registry.h"
#include "runner/session/ad_dump.h"
#include "runner/session/launch_context.h"
#include "runner/session/trace_order.h"
#include "standins/ads_sdk/applovin.h"
#include "standins/ads_sdk/chartboost.h"
#include "standins/ads_sdk/sdk_stand_in.h"
#include "standins/analytics/analytics.h"
#include "standins/daily_reward/daily_reward.h"

namespace runner {
namespace {

namespace sdk = standins::ads_sdk;

struct OutcomeData : ScriptData {
    sdk::Network network = sdk::Network::Audience;
    sdk::AdKind kind = sdk::AdKind::Interstitial;
    sdk::LoadOutcome load;
    sdk::ShowOutcome show;
    int times = 1;
};

sdk::Network read_network(ScriptReader& r) {
    const std::string word = r.word("network (audience, applovin, chartboost, ironsource, vanta)");
    if (auto n = sdk::parse_network(word)) return *n;
    r.fail("unknown network '" + word + "' (audience, applovin, chartboost, ironsource, vanta)");
}

sdk::AdKind read_kind(ScriptReader& r) {
    const std::string word = r.word("ad kind (interstitial, rewarded, banner)");
    if (auto k = sdk::parse_ad_kind(word)) return *k;
    r.fail("unknown ad kind '" + word + "' (interstitial, rewarded or video, banner)");
}

void read_times(ScriptReader& r, OutcomeData& d) {
    if (!r.accept("times")) return;
    d.times = r.integer("how many times");
    if (d.times < 1 || d.times > 1000) r.fail("times takes 1 to 1000, found " + std::to_string(d.times));
}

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

const CommandRegistration sdk_load_command{{
    .name = "sdk load",
    .synopsis = "sdk load NETWORK KIND succeed|fail \"MESSAGE\"|never [after N] [times N]",
    .summary = "how the network's next loads of that kind answer, in the order given: succeed or fail N frames after "
               "the request (1 by default), or never answer; `times` queues the same outcome N times. With none "
               "queued a load succeeds one frame later",
    .parse =
        [](ScriptReader& r, Command& c) {
            auto d = std::make_shared<OutcomeData>();
            d->network = read_network(r);
            d->kind = read_kind(r);
            const std::string outcome = r.one_of("sdk load", {"succeed", "fail", "never"});
            if (outcome == "succeed")
                d->load = sdk::LoadOutcome::succeed();
            else if (outcome == "fail")
                d->load = sdk::LoadOutcome::fail(r.quoted("the error message"));
            else
                d->load = sdk::LoadOutcome::never();
            if (r.accept("after")) {
                if (d->load.kind == sdk::LoadOutcome::Kind::NeverAnswer)
                    r.fail("a load that never answers has no 'after'");
                d->load.frames = r.integer("frames");
                if (d->load.frames < 1 || d->load.frames > kMaxScriptFrames)
                    r.fail("after takes 1 to " + std::to_string(kMaxScriptFrames) + " frames, found " +
                           std::to_string(d->load.frames));
            }
            read_times(r, *d);
            c.data = d;
        },
    .execute =
        [](LaunchContext& launch, const Command& c) {
            const auto& d = c.data_as<OutcomeData>();
            for (int i = 0; i < d.times; ++i) sdk::SdkStandIn::of(launch.world()).queue_load(d.network, d.kind, d.load);
        },
}};

const CommandRegistration sdk_show_command{{
    .name = "sdk show",
    .synopsis = "sdk show NETWORK KIND complete|skip|close|click|hold [after S] [times N]",
    .summary = "how the network's next shown ads of that kind end, S seconds of real time after the show (1 by "
               "default): watched to the end, skipped, closed at once unseen, clicked, or held on screen until "
               "`sdk finish`. With none queued a shown video completes 1 s later",
    .parse =
        [](ScriptReader& r, Command& c) {
            auto d = std::make_shared<OutcomeData>();
            d->network = read_network(r);
            d->kind = read_kind(r);
            d->show.kind = read_end(r, true);
            d->show.seconds = 1.0;
            if (r.accept("after")) d->show.seconds = r.seconds("seconds");
            read_times(r, *d);
            c.data = d;
        },
    .execute =
        [](LaunchContext& launch, const Command& c) {
            const auto& d = c.data_as<OutcomeData>();
            for (int i = 0; i < d.times; ++i) sdk::SdkStandIn::of(launch.world()).queue_show(d.network, d.kind, d.show);
        },
}};

const CommandRegistration sdk_finish_command{{
    .name = "sdk finish",
    .synopsis = "sdk finish NETWORK complete|skip|close|click",
    .summary = "end the network's oldest shown ad that is held on screen (`sdk show ... hold`): its end callbacks "
               "come in the next frame, which runs",
    .parse =
        [](ScriptReader& r, Command& c) {
            auto d = std::make_shared<OutcomeData>();
            d->network = read_network(r);
            d->show.kind = read_end(r, false);
            c.data = d;
        },
    .execute =
        [](LaunchContext& launch, const Command& c) {
            const auto& d = c.data_as<OutcomeData>();
            if (!sdk::SdkStandIn::of(launch.world()).finish_held_show(d.network, d.show))
                throw CommandFailure{std::string("no ad of ") + sdk::network_name(d.network) + " is held on screen"};
            launch.world().step_frame();
        },
}};

const CommandRegistration sdk_event_command{{
    .name = "sdk event",
    .synopsis = "sdk event \"TEXT\"",
    .summary =
        "AppLovin's event text stream delivers TEXT (\"LOADED\", \"LOADFAILED\", \"REWARDAPPROVEDINFO\", ...) in "
        "the next frame, which runs",
    .parse = [](ScriptReader& r, Command& c) { c.args.push_back(r.quoted("the event text")); },
    .execute =
        [](LaunchContext& launch, const Command& c) {
            sdk::AppLovin::deliver_event(c.args[0]);
            launch.world().step_frame();
        },
}};

const CommandRegistration sdk_cached_command{{
    .name = "sdk cached",
    .synopsis = "sdk cached chartboost interstitial|rewarded [\"LOCATION\"]",
    .summary = "Chartboost holds an ad of that kind for the location (\"Default\" unless given) at once, as if "
               "cached in an earlier session",
    .parse =
        [](ScriptReader& r, Command& c) {
            const std::string network = r.found();
            if (read_network(r) != sdk::Network::Chartboost)
                r.fail("only chartboost keeps a cache of its own, found " + network);
            const std::string written = r.found();
            const sdk::AdKind kind = read_kind(r);
            if (kind == sdk::AdKind::Banner)
                r.fail("chartboost caches interstitials and rewarded videos, found " + written);
            c.flag = kind == sdk::AdKind::RewardedVideo;
            c.args.push_back(r.at_end() ? sdk::Chartboost::kDefaultLocation : r.quoted("the location"));
        },
    .execute = [](LaunchContext&, const Command& c) { sdk::Chartboost::set_cached(c.flag, c.args[0]); },
}};

const CommandRegistration analytics_initialised_command{{
    .name = "analytics initialised",
    .synopsis = "analytics initialised yes|no",
    .summary = "whether the app-events service (the first analytics service) reports itself initialised, for the "
               "rest of the session (yes at first); while it does not, analytics events go to Flurry alone",
    .parse =
        [](ScriptReader& r, Command& c) {
            c.flag = r.one_of("analytics initialised", {"yes", "no"}) == "yes";
        },
    .setup = [](LaunchSetup&, const Command& c) { standins::analytics::AppEvents::set_initialized(c.flag); },
}};

const CommandRegistration clock_advance_command{{
    .name = "clock advance",
    .synopsis = "clock advance SECONDS",
    .summary = "move the phone's wall clock (what the daily reward waits on) forward, or back with a negative "
               "number, for the rest of the session; every launch's clock starts at 2026-01-01 00:00 UTC plus "
               "what the script moved it",
    .parse =
        [](ScriptReader& r, Command& c) {
            c.number = r.number("seconds");
            if (c.number < -1e9 || c.number > 1e9)
                r.fail("clock advance takes at most 10^9 seconds either way, found " + format_number(c.number));
        },
    .setup = [](LaunchSetup&,
                const Command& c) { standins::daily_reward::DeviceClock::advance(std::int64_t(c.number)); },
}};

// ---- expectations -------------------------------------------------------------------------------

// Which SDK events an expectation looks at.
struct SdkFilter : ScriptData {
    std::string detail;  // "call", "callback" or "" for both
};

// "network.name" of an SDK event, with its arguments for patterns.
bool sdk_event_matches(const engine::TraceEvent& e, const CallPattern& p) {
    if (e.args.empty() || e.args[0] + "." + e.name != p.method) return false;
    if (!p.args) return true;
    return std::vector<std::string>(e.args.begin() + 1, e.args.end()) == *p.args;
}

std::string describe_sdk_event(const engine::TraceEvent& e) {
    std::string s = (e.args.empty() ? std::string() : e.args[0]) + "." + e.name + "(";
    for (std::size_t i = 1; i < e.args.size(); ++i) s += (i > 1 ? "," : "") + quote_bytes(e.args[i]);
    return s + ")";
}

const ExpectationRegistration sdk_expectation{{
    .name = "sdk",
    .synopsis = "sdk [calls|callbacks] [since LABEL] count NETWORK.NAME == N | sdk [calls|callbacks] [since LABEL] "
                "order NETWORK.NAME, ...",
    .summary = "N SDK events of that name (a call such as audience.interstitial.load, or a callback such as "
               "audience.rewarded.completed), or these events in this order with any others between them; an item "
               "may match its arguments too: applovin.onAppLovinEventReceived(\"LOADED\")",
    .parse =
        [](ScriptReader& r, Expectation& e) {
            auto filter = std::make_shared<SdkFilter>();
            if (r.accept("calls"))
                filter->detail = "call";
            else if (r.accept("callbacks"))
                filter->detail = "callback";
            e.since = r.since();
            e.kind = ExpectKind::Other;
            const std::string mode = r.word("'count' or 'order'");
            if (mode == "count") {
                e.value = "count";
                e.subject = r.word("NETWORK.NAME");
                r.expect_word("==");
                e.count = r.integer("count");
            } else if (mode == "order") {
                e.value = "order";
                e.calls = r.call_list();
                if (e.calls.empty()) r.fail("order needs at least one NETWORK.NAME");
            } else {
                r.fail("expected 'count' or 'order' after 'expect sdk', found '" + mode + "'");
            }
            e.data = filter;
        },
    .check =
        [](LaunchContext& launch, const Expectation& x, std::string& found) {
            const std::string& detail = x.data_as<SdkFilter>().detail;
            std::vector<const engine::TraceEvent*> events;
            const auto& all = launch.events();
            for (std::size_t i = launch.since_index(x.since); i < all.size(); ++i)
                if (all[i].kind == engine::TraceKind::Sdk && (detail.empty() || all[i].detail == detail))
                    events.push_back(&all[i]);
            if (x.value == "count") {
                const CallPattern pattern{x.subject, std::nullopt};
                const auto n = std::count_if(events.begin(), events.end(), [&](const engine::TraceEvent* e) {
                    return sdk_event_matches(*e, pattern);
                });
                found = std::to_string(n) + " of " + x.subject;
                return n == x.count;
            }
            const std::size_t matched = matched_in_order(events, x.calls, sdk_event_matches);
            const bool ok = matched == x.calls.size();
            found = ok ? "all in order"
                       : "the first " + std::to_string(matched) + " in order, then no " + x.calls[matched].method;
            found += "; the SDK events:";
            for (std::size_t i = 0; i < events.size() && i < 40; ++i)
                found += (i ? ", " : " ") + describe_sdk_event(*events[i]);
            if (events.size() > 40) found += ", ...";
            if (events.empty()) found += " none";
            return ok;
        },
}};

const ExpectationRegistration ads_expectation{{
    .name = "ads",
    .synopsis = "ads ROW.FIELD == VALUE",
    .summary = "a value of the ad layer's state as `dump ads` shows it: audience.interstitial.check1 == true, "
               "events.videocomplete == 1, placements.mainmenufirst == false",
    .parse =
        [](ScriptReader& r, Expectation& e) {
            e.kind = ExpectKind::Other;
            e.subject = r.word("ROW.FIELD");
            r.expect_word("==");
            e.value = r.word("value");
        },
    .check =
        [](LaunchContext& launch, const Expectation& x, std::string& found) {
            const std::optional<std::string> value = ad_layer_value(launch.world(), x.subject);
            if (!value) {
                throw CommandFailure{"the ad layer has no " + x.subject + "; it has " +
                                     join(ad_layer_keys(launch.world()))};
            }
            found = x.subject + " == " + (value->empty() ? "\"\"" : *value);
            return *value == x.value;
        },
}};

}  // namespace

}  // namespace runner
