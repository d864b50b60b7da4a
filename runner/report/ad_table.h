#pragma once
// The ad layer's state as a report shows it to ad operations: one line per network and placement
// (the audience network's interstitial, AppLovin's banner, ...) saying whether the network is
// initialised, whether an ad is loaded, how many were shown and rewarded, and the last error.
// The dump of `dump ads` says what holds now; the counts and errors come from the SDK events of
// the launch's trace up to the dump. Limits: AppLovin's "LOADED" and "LOADFAILED" name no ad
// kind, so they go to the oldest of its rewarded and banner loads still waiting for an answer;
// a Chartboost ad counts as shown once it was dismissed, so one held on screen is not counted yet.

#include <cstddef>

#include <nlohmann/json.hpp>

namespace runner {

// The table of a dump. `rows` is the dump as the report holds it: [{"name": "audience.interstitial",
// "fields": [{"name": "loaded", "value": "true"}, ...]}, ...]. `trace` is the script's trace in
// the report's form, each event with its "launch"; the events of launch `launch` before index
// `trace_end` count. A value the dump or the trace cannot tell is null.
nlohmann::json ad_placements(const nlohmann::json& rows, const nlohmann::json& trace, long long launch,
                             std::size_t trace_end);

}  // namespace runner
