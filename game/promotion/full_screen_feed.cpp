/*
 * Waits one frame, then hands the address and product name to the saver on the same object and
 * starts its fetch by method name; an empty address starts nothing.
 */
#include "game/promotion/full_screen_feed.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/promotion/full_screen_saver.h"

namespace promotion {

void PromotionFullScreenFeed::start() {
    if (url.empty()) return;
    start_routine(run());
}

engine::Routine PromotionFullScreenFeed::run() {
    // After every first frame of this frame, the saver's among them.
    co_await engine::next_frame();
    FuLLInster_ImageSaver* saver = game_object().get_component<FuLLInster_ImageSaver>();
    if (!saver) {
        engine::log_warning("PromotionFullScreenFeed: no FuLLInster_ImageSaver on '" + game_object().name() + "'");
        co_return;
    }
    saver->url = url;
    saver->tempaddpackage = product;
    // The name must match an entry in the saver's methods() table, and the routine reads both
    // fields set above.
    saver->start_routine("Temp_atbackend_GetAddPackage");
}

}  // namespace promotion
