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
        const std::size_t before = handler.Gifs.allGifs.size();
        if (handler.SaveInListFromPersistantData(product)) {
            // The record comes after one engine frame per frame file.
            co_await engine::wait_until([&handler, before] { return handler.Gifs.allGifs.size() > before; });
        } else {
            co_await handler.GetFromOuterSpace(address);
        }
    }
    m_done = true;
    co_await handler.LoadNSaveAll(addresses);
}

}  // namespace promotion
