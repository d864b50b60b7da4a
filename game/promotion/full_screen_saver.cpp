/*
 * Fetches one picture into the device cache and raises is_firstAvailable on the first success.
 */
#include "game/promotion/full_screen_saver.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/promotion/cache_files.h"

namespace promotion {

engine::Ref<FuLLInster_ImageSaver> FuLLInster_ImageSaver::instance;

void FuLLInster_ImageSaver::awake() {
    instance = this;
    if (!game_object().transform().parent()) world().dont_destroy_on_load(game_object());
}

// Clears the flag, so a fetch that finished before this call would go unreported: iterateicon
// would already be past 0 and the flag would not be raised again.
void FuLLInster_ImageSaver::start() { is_firstAvailable = false; }

engine::Routine FuLLInster_ImageSaver::Temp_atbackend_GetAddPackage() {
    CachedBody body;
    co_await fetch_cached(world(), url, cache_file(world(), tempaddpackage, fullinster_key + ".png"),
                          CacheRead::Presence, body);
    if (!body.ok()) {
        engine::log("Internet not connected-- couldnot find icon");
        co_return;
    }
    // A file already present counts as a completed fetch.
    if (iterateicon == 0) is_firstAvailable = true;
    // Counts successful fetches only; a failed one returns above and leaves the next success to
    // raise the flag.
    ++iterateicon;
}

const engine::MethodTable& FuLLInster_ImageSaver::methods() const {
    // Makes the routine startable by the string PromotionFullScreenFeed passes.
    static const auto table = engine::MethodTable::of<FuLLInster_ImageSaver>({
        {"Temp_atbackend_GetAddPackage", &FuLLInster_ImageSaver::Temp_atbackend_GetAddPackage},
    });
    return table;
}

}  // namespace promotion
