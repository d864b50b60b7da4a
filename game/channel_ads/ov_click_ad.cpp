/*
 * Makes a host call whose method name comes from the caller, logging failures.
 */
#include "game/channel_ads/ov_click_ad.h"

#include "engine/core/log.h"
#include "game/channel_ads/host_call.h"

namespace channel_ads {

void OV_ClickAD::ShowAD(const std::string& ADName) {
    if (!host_call(ADName)) engine::log("接口：" + ADName + "没有实现。");
}

}  // namespace channel_ads
