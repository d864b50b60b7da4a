#include "game/promotion/gif_feed.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/promotion/gif_handler.h"
#include "game/promotion/product_name.h"

namespace promotion {

void PromotionGifFeed::start() {
    MyGifHandler* handler = game_object().get_component<MyGifHandler>();
    if (!handler) {
        engine::log_warning("PromotionGifFeed: no MyGifHandler on '" + game_object().name() + "'");
        return;
    }
    start_routine(run(*handler));
}

engine::Routine PromotionGifFeed::run(MyGifHandler& handler) {
    for (const std::string& address : addresses) {
        const std::string product = product_name_of(address);
        if (handler.ExistInArray(product)) continue;
        if (std::optional<engine::Routine> rebuild = handler.rebuild_from_device(product)) {
            // One engine frame per frame file; a frame file found cut on the way ends it without
            // a record, and the GIF is downloaded again.
            co_await std::move(*rebuild);
            if (handler.ExistInArray(product)) continue;
        }
        co_await handler.GetFromOuterSpace(address);
    }
    m_done = true;
    co_await handler.LoadNSaveAll(addresses);
}

}  // namespace promotion
