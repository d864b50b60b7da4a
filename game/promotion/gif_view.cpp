/*
 * Puts a GIF record on a view and leads a tap on it to the store. DisplayMyGif leaves the record
 * in MyGif, from which OnClick takes the product name. The test panel fetches its record from the
 * handler singleton and passes it on to its view.
 */
#include "game/promotion/gif_view.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "game/promotion/gif_handler.h"
#include "game/promotion/product_name.h"

namespace promotion {

void GifView::DisplayMyGif(GifRecord record) {
    if (!record) {
        engine::log_warning("GifView: there is no GIF to display");
        return;
    }
    // Reached only with a record, so a null one leaves the last GIF and its store page as they
    // were.
    MyGif = record;
    play(record->MyGif, record->LoopCount, record->Width, record->Height);
}

void GifView::OnClick() {
    if (!MyGif) {
        engine::log("No Gif to Click");
        return;
    }
    world().application().open_url(store_address(MyGif->Name));
}

const engine::MethodTable& GifView::methods() const {
    static const auto table = engine::MethodTable::of<GifView>({{"OnClick", &GifView::OnClick}});
    return table;
}

void GifTestPanel::start() {
    if (display_at_start == DisplayAtStart::Yes) OnDisplayButton();
}

void GifTestPanel::OnDisplayButton() {
    GifView* target = view.get();
    if (!target) return;
    MyGifHandler* handler = MyGifHandler::instance.get();
    if (!handler) {
        engine::log_warning("GifTestPanel: there is no MyGifHandler");
        return;
    }
    // Testing the record here keeps DisplayMyGif from logging its warning when there is none.
    if (GifRecord record = handler->GetRandomGif(*target)) target->DisplayMyGif(record);
}

const engine::MethodTable& GifTestPanel::methods() const {
    static const auto table =
        engine::MethodTable::of<GifTestPanel>({{"OnDisplayButton", &GifTestPanel::OnDisplayButton}});
    return table;
}

}  // namespace promotion
