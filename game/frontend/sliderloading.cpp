/*
 * Fills the two loading bars from frame time and then changes scene. Each enable raises loadcheck,
 * which gates both the filling and the scene change, while the first bar's value alone decides the
 * percentage, the spark and the end.
 */
#include "game/frontend/sliderloading.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/frontend/scene_fields.h"
#include "game/shared/scene_names.h"

namespace frontend {

namespace {
constexpr const char* Owner = "sliderloading";
}  // namespace

void sliderloading::on_enable() { loadcheck = true; }

void sliderloading::update() {
    engine::Slider* bar = field(loadingslider, Owner, "loadingslider");
    if (!bar) return;
    if (loadcheck) {
        const float step = FillPerSecond * float(world().time().delta_time());
        bar->set_value(bar->value() + step);
        if (engine::Slider* second = field(loadingslider1, Owner, "loadingslider1"))
            second->set_value(second->value() + step);
        if (engine::Text* text = field(loadingtext, Owner, "loadingtext"))
            text->set_text(std::to_string(int(std::lround(bar->value() * 100))) + "%");
    }
    if (bar->value() >= SparkFrom) {
        if (engine::GameObject* spark = field(Spark, Owner, "Spark")) {
            spark->set_active(true);
            if (engine::Image* image = spark->get_component<engine::Image>()) image->set_fill_amount(temp);
        }
        // Grown after use: from a temp of 0 the image gets 0, 0.09, 0.18 and so on, reaching 1
        // after twelve steps.
        temp = std::min(1.0f, temp + SparkFillPerFrame);
    }
    if (bar->value() >= 1 && loadcheck) {
        // Lowered first, so further frames do not request the scene again.
        loadcheck = false;
        world().load_scene(shared::scenes::GamePlay);
    }
}

}  // namespace frontend
