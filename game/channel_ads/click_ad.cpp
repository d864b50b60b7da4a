/*
 * Counts clicks on its object and, past a threshold, spends them on one host call.
 */
#include "game/channel_ads/click_ad.h"

#include "game/channel_ads/host_call.h"

namespace channel_ads {

void ClickAD::on_pointer_click(const engine::PointerEventData&) {
    ++ClickTime;
    // With a threshold of 2, the first two presses only count; the third makes 3 > 2, resets the
    // count and requests the ad.
    if (ClickTime > 弹出广告的点击次数) {
        ClickTime = 0;
        ShowAD();
    }
}

void ClickAD::ShowAD() { host_call(ADClass_name(_adtype)); }

const engine::MethodTable& ClickAD::methods() const {
    static const auto table = engine::MethodTable::of<ClickAD>({{"ShowAD", &ClickAD::ShowAD}});
    return table;
}

}  // namespace channel_ads
