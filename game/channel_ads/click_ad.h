#pragma once
// ClickAD requests one ad straight from a pressed interface element, without the button list
// asset: every press counts, and the press that passes the threshold resets the count and makes
// the host call named after `_adtype`. Limit: failures are swallowed without a log line, and the
// method name is the ADClass value's own name ("ShowTestTable", a single "ShowOV").

#include "engine/core/behaviour.h"
#include "engine/ui/pointer_handlers.h"
#include "game/channel_ads/ad_list.h"

namespace channel_ads {

class ClickAD : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    ADClass _adtype = ADClass::ShowADOnAnyWhere;
    // Presses that pass without an ad before one is requested (0: every press).
    int 弹出广告的点击次数 = 0;
    int ClickTime = 0;

    void on_pointer_click(const engine::PointerEventData& event) override;
    void ShowAD();

    const engine::MethodTable& methods() const override;
};

}  // namespace channel_ads
