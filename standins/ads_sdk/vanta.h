#pragma once
// The engine maker's ad network SDK, as a stand-in (see sdk_stand_in.h for the trace and the
// scripted outcomes): initialised with a game id, it loads one ad per placement on its own, tells
// whether a placement is ready, and shows it with a result callback (finished, skipped, failed).
// The game reaches this network's rewards through its controller without calling the SDK; the
// stand-in is here for the integration that would.
//
// Limit: placements are loaded in the order they are first asked for; one ad each.

#include <functional>
#include <string>

namespace standins::ads_sdk {

class VantaAds {
public:
    enum class ShowResult { Finished, Skipped, Failed };
    static const char* show_result_name(ShowResult result);  // "Finished", "Skipped", "Failed"

    // Starts the SDK; every placement asked for from then on loads by itself.
    static void initialize(const std::string& game_id, bool test_mode);
    static bool is_initialized();
    // Whether the placement has an ad; asking starts its load when there is none on its way.
    static bool is_ready(const std::string& placement);
    // Shows the placement's ad; `result` hears how it ended (Failed at once when none is ready).
    static void show(const std::string& placement, std::function<void(ShowResult)> result);
};

}  // namespace standins::ads_sdk
