#pragma once
// OV_ClickAD marks a pressable element for the paired channels. Its press handler does nothing;
// ShowAD makes the no-argument host call of a given method and logs when the host lacks it.
// Limit: nothing in the game calls ShowAD; it is there for scene-configured listeners.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/ui/pointer_handlers.h"

namespace channel_ads {

class OV_ClickAD : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    void on_pointer_click(const engine::PointerEventData&) override {}
    // Logs "接口：<ADName>没有实现。" when the call fails.
    static void ShowAD(const std::string& ADName);
};

}  // namespace channel_ads
