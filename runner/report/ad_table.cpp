/*
 * Builds the ad table of one launch from two sources. The trace's events are replayed in order to
 * count displays and rewards and to keep the last error, and the dump then tells what is
 * initialised, loaded and on screen. Vanta has no part in the dump reading here, so its lines come
 * from the trace alone. Last, the lines are put in a fixed order of networks and written as JSON
 * objects with the same keys, where null means unknown or not applicable.
 */
#include "runner/report/ad_table.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace runner {

namespace {

using nlohmann::json;

// One line of the table while it is being filled.
struct Placement {
    std::string network;
    std::string network_name;
    std::string placement;
    std::string placement_name;
    // Here and in the next two fields an empty optional means the sources do not say. It becomes
    // null in the output, which a reader can tell from false.
    std::optional<bool> initialised;
    std::optional<bool> loaded;
    std::optional<bool> showing;  // banners only: on screen now
    long long shown = 0;
    // When false, the output has null for the rewards and not 0, since such a placement cannot
    // earn any.
    bool counts_rewards = false;
    long long rewarded = 0;
    // Replaced by a later failure but not cleared by a later success, so it can stand beside a
    // loaded ad.
    std::optional<std::string> last_error;
    std::optional<long long> last_error_frame;
    std::vector<std::pair<std::string, std::string>> details;
};

// The dump's rows by name, each a list of named values.
class Dump {
public:
    explicit Dump(const json& rows) {
        if (!rows.is_array()) return;
        for (const json& row : rows) {
            if (!row.is_object() || !row.contains("name") || !row["name"].is_string()) continue;
            // Creates the row even when its fields turn out to be missing. Rows with the same name
            // share one list, in which value finds the first match.
            auto& fields = m_rows[row["name"].get<std::string>()];
            if (!row.contains("fields") || !row["fields"].is_array()) continue;
            for (const json& f : row["fields"])
                if (f.is_object() && f.contains("name") && f["name"].is_string() && f.contains("value") &&
                    f["value"].is_string())
                    fields.emplace_back(f["name"].get<std::string>(), f["value"].get<std::string>());
        }
    }

    std::optional<std::string> value(const std::string& row, const std::string& field) const {
        auto it = m_rows.find(row);
        if (it == m_rows.end()) return std::nullopt;
        for (const auto& [name, value] : it->second)
            if (name == field) return value;
        return std::nullopt;
    }

    std::optional<bool> flag(const std::string& row, const std::string& field) const {
        // A missing row or field compares unequal to both words and so ends as unknown, as does
        // any other text.
        const auto v = value(row, field);
        if (v == "true") return true;
        if (v == "false") return false;
        return std::nullopt;
    }

    // A count of the dump, as "is it more than none".
    std::optional<bool> some(const std::string& row, const std::string& field) const {
        const auto v = value(row, field);
        if (!v || v->empty()) return std::nullopt;
        // stoll reads the leading number and throws when there is none or it is too large; both
        // cases end as unknown. "2" gives true, "0" gives false.
        try {
            return std::stoll(*v) > 0;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    // The fields named, those the dump has, as details of a line.
    void add_details(Placement& p, const std::string& row, std::initializer_list<const char*> fields) const {
        // A field the dump lacks is left out, while one with an empty value is shown as a pair of
        // quotes, so the two stay distinct.
        for (const char* f : fields)
            if (const auto v = value(row, f)) p.details.emplace_back(f, v->empty() ? "\"\"" : *v);
    }

private:
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> m_rows;
};

// A missing argument, one that is not text and an empty text all give "", so callers treat empty
// as "not given".
std::string text_at(const json& event, std::size_t i) {
    if (!event.contains("args") || !event["args"].is_array() || i >= event["args"].size()) return {};
    const json& a = event["args"][i];
    return a.is_string() ? a.get<std::string>() : std::string();
}

long long frame_of(const json& event) {
    // An event without a whole-number frame counts as frame 0.
    return event.contains("frame") && event["frame"].is_number_integer() ? event["frame"].get<long long>() : 0;
}

// Events are replayed in trace order, so overwriting leaves the latest failure and its frame.
void fail(Placement& p, std::string error, const json& event) {
    p.last_error = std::move(error);
    p.last_error_frame = frame_of(event);
}

Placement line(const char* network, const char* network_name, const char* placement, const char* placement_name) {
    Placement p;
    p.network = network;
    p.network_name = network_name;
    p.placement = placement;
    p.placement_name = placement_name;
    return p;
}

// The kind of a Vanta placement, as the network's own defaults name them.
bool vanta_rewarded(const std::string& placement) {
    // The match is case-sensitive and anywhere in the name: "rewardedVideo" counts as rewarded,
    // "Rewarded" alone does not.
    return placement.find("rewarded") != std::string::npos || placement.find("video") != std::string::npos;
}

json optional_json(const std::optional<bool>& v) { return v ? json(*v) : json(nullptr); }

}  // namespace

json ad_placements(const json& rows, const json& trace, long long launch, std::size_t trace_end) {
    const Dump dump(rows);

    Placement au_inter = line("audience", "Audience Network", "interstitial", "Interstitial");
    Placement au_video = line("audience", "Audience Network", "rewarded", "Rewarded video");
    Placement au_banner = line("audience", "Audience Network", "banner", "Banner");
    Placement al_inter = line("applovin", "AppLovin", "interstitial", "Interstitial");
    Placement al_video = line("applovin", "AppLovin", "rewarded", "Rewarded video");
    Placement al_banner = line("applovin", "AppLovin", "banner", "Banner");
    Placement cb_inter = line("chartboost", "Chartboost", "interstitial", "Interstitial");
    Placement cb_video = line("chartboost", "Chartboost", "rewarded", "Rewarded video");
    Placement iron = line("ironsource", "ironSource", "sdk", "SDK (no ad placements)");
    std::map<std::string, Placement> vanta;  // by the placement's name
    bool vanta_initialised = false;
    au_video.counts_rewards = al_video.counts_rewards = cb_video.counts_rewards = true;

    // Finds the placement's line or makes it at its first mention. The returned reference stays
    // good when more are added, because inserting into a std::map does not move its elements.
    auto vanta_line = [&](const std::string& name) -> Placement& {
        auto it = vanta.find(name);
        if (it != vanta.end()) return it->second;
        const bool rewarded = vanta_rewarded(name);
        Placement p = line("vanta", "Vanta", "", rewarded ? "Rewarded video" : "Interstitial");
        p.placement = name;
        p.counts_rewards = rewarded;
        p.details.emplace_back("placement", name);
        return vanta.emplace(name, std::move(p)).first->second;
    };

    // AppLovin's loads that wait for an answer, oldest first: 'r' rewarded, 'b' banner.
    std::deque<char> applovin_waiting;
    // Cleared by a show or by a failed load, but not by a successful one: a loaded ad still blocks
    // a new load until it is shown.
    bool applovin_rewarded_busy = false;  // loading or ready: a new load is ignored
    bool applovin_banner_loading = false;

    if (trace.is_array()) {
        // trace_end is exclusive and may lie beyond the trace; events from there on are not
        // counted.
        const std::size_t end = std::min(trace_end, trace.size());
        for (std::size_t i = 0; i < end; ++i) {
            const json& e = trace[i];
            if (!e.is_object() || e.value("kind", "") != "sdk") continue;
            // The trace can hold several launches, and an event without a whole-number launch
            // belongs to none of them.
            if (!e.contains("launch") || !e["launch"].is_number_integer() || e["launch"].get<long long>() != launch)
                continue;
            // Argument 0 is the network in each event read here; the meaning of the later ones
            // depends on the network.
            const std::string network = text_at(e, 0);
            const std::string name = e.value("name", "");
            const bool callback = e.value("detail", "") == "callback";
            if (network == "audience") {
                // The banner is counted when the game asks to show it, the other two kinds at
                // their impression callback.
                if (!callback && name == "banner.show") ++au_banner.shown;
                if (!callback) continue;
                Placement& p = name.rfind("rewarded.", 0) == 0 ? au_video : au_inter;
                // Takes the part after the dot: "rewarded.completed" gives "completed". Without a
                // dot, npos + 1 is 0 and the whole name is kept.
                const std::string what = name.substr(name.find('.') + 1);
                if (what == "impression") ++p.shown;
                if (what == "completed" && p.counts_rewards) ++p.rewarded;
                if (what == "failed") fail(p, text_at(e, 1).empty() ? "load failed" : text_at(e, 1), e);
            } else if (network == "applovin") {
                if (!callback) {
                    // A load made while busy must not be queued: it gets no answer of its own, and
                    // its entry would shift each later answer to the wrong placement.
                    if (name == "LoadRewardedInterstitial" && !applovin_rewarded_busy) {
                        applovin_rewarded_busy = true;
                        applovin_waiting.push_back('r');
                    } else if (name == "ShowAd") {
                        // Each call counts as a display, but only the first one queues a load
                        // until that load is answered.
                        ++al_banner.shown;
                        if (!applovin_banner_loading) {
                            applovin_banner_loading = true;
                            applovin_waiting.push_back('b');
                        }
                    } else if (name == "ShowRewardedInterstitial") {
                        applovin_rewarded_busy = false;
                    }
                    continue;
                }
                const std::string text = text_at(e, 1);
                if (text == "LOADED" || text == "LOADFAILED") {
                    // LOADED and LOADFAILED do not say which ad they mean, so the oldest waiting
                    // load is taken. After a rewarded load and then ShowAd the queue is r, b: a
                    // first LOADED belongs to the rewarded video, and a LOADFAILED after it to the
                    // banner. With an empty queue the answer goes to the rewarded video.
                    const char which = applovin_waiting.empty() ? 'r' : applovin_waiting.front();
                    if (!applovin_waiting.empty()) applovin_waiting.pop_front();
                    if (which == 'b') applovin_banner_loading = false;
                    if (which == 'r' && text == "LOADFAILED") applovin_rewarded_busy = false;
                    if (text == "LOADFAILED") fail(which == 'b' ? al_banner : al_video, "LOADFAILED", e);
                } else if (text == "LOADINTERFAILED") {
                    // The interstitial has a failure text of its own, so it neither uses nor
                    // disturbs the queue.
                    fail(al_inter, text, e);
                } else if (text == "DISPLAYEDINTER") {
                    ++al_inter.shown;
                } else if (text == "DISPLAYEDREWARDED") {
                    ++al_video.shown;
                } else if (text == "REWARDAPPROVEDINFO") {
                    ++al_video.rewarded;
                }
            } else if (network == "chartboost") {
                if (!callback) continue;
                // A display is counted when the ad is dismissed, so one still on screen at the
                // dump is not in the count.
                if (name == "didDismissInterstitial") ++cb_inter.shown;
                if (name == "didDismissRewardedVideo") ++cb_video.shown;
                if (name == "didCompleteRewardedVideo") ++cb_video.rewarded;
                if (name == "didFailToLoadInterstitial" || name == "didFailToLoadRewardedVideo") {
                    // The error is argument 2 here, not argument 1 as for the audience network.
                    const std::string error = text_at(e, 2).empty() ? "load failed" : text_at(e, 2);
                    fail(name == "didFailToLoadInterstitial" ? cb_inter : cb_video, error, e);
                }
            } else if (network == "vanta") {
                if (!callback && name == "Initialize") vanta_initialised = true;
                const std::string placement = text_at(e, 1);
                // Without a placement there is no line to fill. Initialize concerns the whole
                // network and is let through.
                if (placement.empty() && name != "Initialize") continue;
                // Showing uses up the loaded ad, so the line reads as not loaded until the next
                // onAdLoaded.
                if (!callback && name == "Show") vanta_line(placement).loaded = false;
                if (!callback) continue;
                Placement& p = vanta_line(placement);
                if (name == "onAdLoaded") p.loaded = true;
                if (name == "onAdFailedToLoad") {
                    p.loaded = false;
                    fail(p, "load failed", e);
                }
                if (name == "onShowResult") {
                    const std::string result = text_at(e, 2);
                    if (result == "Failed") {
                        fail(p, "show failed", e);
                    } else {
                        // A result other than "Failed" means the ad was on screen, but only
                        // "Finished" earns the reward, and only for a placement that counts
                        // rewards.
                        ++p.shown;
                        if (result == "Finished" && p.counts_rewards) ++p.rewarded;
                    }
                }
            }
        }
    }

    au_inter.initialised = dump.flag("audience.interstitial", "present");
    au_inter.loaded = dump.flag("audience.interstitial", "loaded");
    dump.add_details(au_inter, "audience.interstitial", {"placement", "check1", "check2", "fb_idSelector"});
    au_video.initialised = dump.flag("audience.rewarded", "present");
    au_video.loaded = dump.flag("audience.rewarded", "loaded");
    dump.add_details(au_video, "audience.rewarded", {"placement", "check1", "check2"});
    au_banner.initialised = dump.flag("audience.banner", "present");
    // A hidden banner is still loaded; whether it is on screen is read separately below. Without
    // the field, loaded stays unknown.
    if (const auto view = dump.value("audience.banner", "view"))
        au_banner.loaded = *view == "showing" || *view == "hidden";
    au_banner.showing = dump.flag("audience.banner", "shown");
    dump.add_details(au_banner, "audience.banner", {"view"});

    const std::optional<bool> applovin_present = dump.flag("applovin", "present");
    // The dump has one row for the whole network, so its three placements share one answer.
    al_inter.initialised = al_video.initialised = al_banner.initialised = applovin_present;
    al_inter.loaded = dump.flag("applovin", "interstitial_ready");
    al_video.loaded = dump.flag("applovin", "rewarded_ready");
    dump.add_details(al_video, "applovin", {"preloading"});
    al_banner.loaded = dump.flag("applovin", "banner_loaded");
    al_banner.showing = dump.flag("applovin", "banner_showing");
    dump.add_details(al_banner, "applovin", {"bannershow"});

    cb_inter.initialised = cb_video.initialised = dump.flag("chartboost", "present");
    // The dump gives the number of cached ads, and one or more means loaded: "2" is true and "0"
    // is false.
    cb_inter.loaded = dump.some("chartboost", "interstitials_cached");
    cb_video.loaded = dump.some("chartboost", "videos_cached");
    dump.add_details(cb_inter, "chartboost", {"auto_cache", "caching"});
    dump.add_details(cb_video, "chartboost", {"reward_subscribed", "auto_cache", "caching"});

    iron.initialised = dump.flag("ironsource", "initialised");
    dump.add_details(iron, "ironsource", {"app_started", "paused"});

    // The named lines are moved from here, so nothing may read them afterwards. The ironSource
    // line waits, as it goes last.
    std::vector<Placement> lines{std::move(au_inter), std::move(au_video),  std::move(au_banner), std::move(al_inter),
                                 std::move(al_video), std::move(al_banner), std::move(cb_inter),  std::move(cb_video)};
    // The network still gets one line when no placement came up. Its empty placement is what marks
    // it as sdk_only below.
    if (vanta.empty()) {
        // The launch's trace up to the dump holds every call, so no Initialize call means none.
        Placement p = line("vanta", "Vanta", "", "no placement asked for");
        p.initialised = vanta_initialised;
        lines.push_back(std::move(p));
    }
    for (auto& [name, p] : vanta) {
        // Set only now, because Initialize may come later in the trace than the event that made
        // the line. The lines follow the map's order, sorted by name.
        p.initialised = vanta_initialised;
        lines.push_back(std::move(p));
    }
    lines.push_back(std::move(iron));

    json out = json::array();
    for (const Placement& p : lines) {
        const bool banner = p.placement == "banner";
        // These lines stand for a network and not for an ad, so loaded and shown are null and not
        // false and 0.
        const bool sdk_only = p.network == "ironsource" || (p.network == "vanta" && p.placement.empty());
        json details = json::array();
        // A list of pairs keeps the order in which the details were added; an object would sort
        // them by name.
        for (const auto& [name, value] : p.details) details.push_back({{"name", name}, {"value", value}});
        out.push_back({{"network", p.network},
                       {"network_name", p.network_name},
                       {"placement", p.placement},
                       {"placement_name", p.placement_name},
                       {"initialised", optional_json(p.initialised)},
                       {"loaded", sdk_only ? json(nullptr) : optional_json(p.loaded)},
                       {"shown", sdk_only ? json(nullptr) : json(p.shown)},
                       {"showing", banner ? optional_json(p.showing) : json(nullptr)},
                       {"rewarded", p.counts_rewards ? json(p.rewarded) : json(nullptr)},
                       {"last_error", p.last_error ? json(*p.last_error) : json(nullptr)},
                       {"last_error_frame", p.last_error_frame ? json(*p.last_error_frame) : json(nullptr)},
                       {"details", std::move(details)}});
    }
    return out;
}

}  // namespace runner
