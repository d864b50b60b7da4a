#pragma once
// AdsUtils holds the ad layer's scene configuration that the banner controllers read: where
// banners go on the screen. It publishes itself at its first frame, not at creation, so a
// controller that reads it in its own first frame may find none yet.

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace ad_networks {

class AdsUtils : public engine::Behaviour {
public:
    enum class BannerPosition : std::int32_t { BOTTOM = 0, TOP = 1 };

    static engine::Ref<AdsUtils> instance;
    BannerPosition GameBannerPositionObj = BannerPosition::BOTTOM;  // scene-configured

    void start() override { instance = this; }
};

// "BOTTOM", "TOP"; any other value as its number.
const char* BannerPosition_name(AdsUtils::BannerPosition position);

}  // namespace ad_networks
