#include "game/promotion/icon_feed.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "game/promotion/mini_ad_icon.h"
#include "game/promotion/product_name.h"

namespace promotion {

MiniADdIcon_script* PromotionIconFeed::icon() const { return game_object().get_component<MiniADdIcon_script>(); }

void PromotionIconFeed::on_enable() {
    // The first enabling comes before the icon's own first frame, which clears its addresses;
    // the feed begins at its first frame, after the icon's.
    if (started()) begin();
}

void PromotionIconFeed::start() {
    MiniADdIcon_script* element = icon();
    if (!element) {
        engine::log_warning("PromotionIconFeed: no MiniADdIcon_script on '" + game_object().name() + "'");
        return;
    }
    if (icons.empty()) return;
    element->url = icons[0].url;
    element->tempaddpackage = icons[0].product;
    element->miniicon_url = store_address(icons[0].product);
    begin();
}

void PromotionIconFeed::late_update() {
    MiniADdIcon_script* element = icon();
    engine::GameObject* next = element ? element->child.get() : nullptr;
    if (auto* image = next ? next->get_component<engine::Image>() : nullptr)
        image->set_enabled(element->checktransition);
}

void PromotionIconFeed::begin() {
    MiniADdIcon_script* element = icon();
    if (!element || icons.empty() || !game_object().active_in_hierarchy()) return;
    start_routine(run(*element));
}

engine::Routine PromotionIconFeed::run(MiniADdIcon_script& element) {
    if (!m_main_shown) {
        co_await element.GetAddPackage();
        // A failed main icon has switched the element off; this routine stops at its next wait
        // and must not go on until then.
        if (!game_object().active_in_hierarchy()) co_return;
        m_main_shown = true;
    }
    if (icons.size() < 2 || !element.switchadicon) co_return;
    if (!element.isNicon) {
        element.switchurl = icons[m_next].url;
        element.ManageswitchController();
    }
    for (;;) {
        co_await element.CallswitchRoutine(rotation_period);
        // The slide (or the wait for the next icon) has begun with what the child holds or is
        // loading; the fetch after the slide takes the entry after it.
        m_next = (m_next + 1) % icons.size();
        element.switchurl = icons[m_next].url;
        co_await engine::wait_until([&element] { return !element.checktransition && !element.isTransicon; });
    }
}

}  // namespace promotion
