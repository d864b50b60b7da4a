#pragma once
// sliderloading fills the loading panel's two bars while the level loads: 0.1 of the bar per
// second of game time, so a full bar takes ten seconds, with the first bar's percentage as text.
// From 98 % on, the spark shows and its image fills by 0.09 a frame; at 100 % the bar loads the
// level, once. Limit: the bar only shows time passing; it does not follow the load itself.

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace frontend {

class sliderloading : public engine::Behaviour {
public:
    // Scene-configured.
    engine::Ref<engine::Slider> loadingslider;
    engine::Ref<engine::Slider> loadingslider1;
    engine::Ref<engine::Text> loadingtext;
    engine::Ref<engine::GameObject> Spark;  // carries a filled image

    bool loadcheck = false;
    float temp = 0;  // the spark's fill

    static constexpr float FillPerSecond = 0.1f;
    static constexpr float SparkFrom = 0.98f;
    static constexpr float SparkFillPerFrame = 0.09f;

    void on_enable() override;
    void update() override;
};

}  // namespace frontend
