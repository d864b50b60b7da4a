/*
 * Builds and drives the overlay shown while an ad loads. The template puts the warning and its
 * timer on one root object with the canvas beneath it, so switching the root on or off does the
 * same to the whole overlay. A request from the ad code reaches Instance, which creates the
 * overlay if needed, and CallAdWarning then shows it and asks for the ad. The timer hides it again
 * after a set wait.
 */
#include "channel_ads/ad_load_warning.h"

#include <nlohmann/json.hpp>

#include "ad_networks/ad_calling.h"
#include "ad_networks/ad_warning_entry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_builder.h"

namespace channel_ads {

engine::Ref<AdLoadWarning> AdLoadWarning::_instance;

namespace {

// Reads a color from an array of exactly four numbers. Anything else gives the fallback: [1, 0, 0]
// has only three, and a missing key arrives here as null.
engine::Color color_of(const nlohmann::json& value, engine::Color fallback) {
    if (!value.is_array() || value.size() != 4) return fallback;
    for (const auto& c : value)
        if (!c.is_number()) return fallback;
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), value[3].get<float>()};
}

// Anchors at the parent's opposite corners with zero offsets make the rectangle follow the
// parent's size.
void stretch(engine::GameObject& go) {
    engine::RectTransform* rect = go.rect_transform();
    rect->set_anchor_min({0, 0});
    rect->set_anchor_max({1, 1});
    rect->set_offset_min({0, 0});
    rect->set_offset_max({0, 0});
}

}  // namespace

// ---- the template -------------------------------------------------------------------------------

bool register_ad_loading_template(engine::World& world) {
    const nlohmann::json* look = world.resources().load_data(AdLoadWarning::TemplateName);
    if (!look || !look->is_object()) {
        engine::log_error(std::string("the resource \"") + AdLoadWarning::TemplateName +
                          "\" is missing or not an object: there is no ad-loading overlay");
        return false;
    }
    // The builder below runs on later instantiations, so it captures its own copy of the data and
    // does not hold the resource pointer.
    const nlohmann::json asset = *look;
    world.register_template(AdLoadWarning::TemplateName, [asset](engine::World& w, engine::GameObject& root) {
        root.add_component<AdLoadWarning>();
        root.add_component<AdLoadingTimer>().seconds = asset.value("hide_after_seconds", 1.5);
        engine::GameObject& canvas = w.create_ui_object("AdLoadingCanvas", &root.transform());
        canvas.add_component<engine::Canvas>().set_sorting_order(asset.value("sorting_order", 200));
        engine::CanvasScaler& scaler = canvas.add_component<engine::CanvasScaler>();
        scaler.set_ui_scale_mode(engine::ScaleMode::ScaleWithScreenSize);
        scaler.set_reference_resolution({1280, 720});
        engine::GameObject& panel = w.create_ui_object("AdLoadingPanel", &canvas.transform());
        stretch(panel);
        panel.add_component<engine::Image>().set_color(color_of(asset.value("panel_color", nlohmann::json()), {0, 0, 0, 0.6f}));
        engine::Text& text = engine::make_text(w, "AdLoadingText", panel.transform(),
                                               asset.value("text", std::string("广告加载中...")).c_str());
        text.set_font_size(asset.value("font_size", 36));
        text.set_color(color_of(asset.value("text_color", nlohmann::json()), engine::Color::white()));
        text.game_object().rect_transform()->set_size(600, 80);
    });
    return true;
}

// ---- AdLoadWarning ------------------------------------------------------------------------------

AdLoadWarning* AdLoadWarning::Instance() {
    // The reference tests false until an overlay exists, and the code below then makes one.
    // Callers must handle null, which comes back when the template can't be registered or
    // instantiated, or when the copy has no AdLoadWarning.
    if (_instance) return _instance.get();
    engine::log("Null");
    engine::World& world = engine::current_world();
    if (!world.has_template(TemplateName) && !register_ad_loading_template(world)) return nullptr;
    engine::Ref<engine::GameObject> copy = world.instantiate(TemplateName);
    if (!copy) return nullptr;
    _instance = copy->get_component<AdLoadWarning>();
    return _instance.get();
}

void AdLoadWarning::awake() { install_entry(); }

void AdLoadWarning::CallAdWarning(int _type) {
    engine::log("Activing");
    LoadType = _type;
    // The overlay is activated before the ad is requested, so it is already up when showAd runs.
    game_object().set_active(true);
    ad_networks::AdCalling::showAd(static_cast<ad_networks::AdType>(LoadType));
}

void AdLoadWarning::LoadIT() { game_object().set_active(false); }

void AdLoadWarning::install_entry() {
    // The handler captures no object and looks up the instance on each request, so it holds no
    // pointer to a particular overlay. If none can be made, the request is dropped and showAd is
    // not called.
    ad_networks::AdWarningEntry::request = [](ad_networks::AdType type) {
        if (AdLoadWarning* warning = Instance()) warning->CallAdWarning(type);
    };
}

const engine::MethodTable& AdLoadWarning::methods() const {
    static const auto table = engine::MethodTable::of<AdLoadWarning>({
        {"CallAdWarning", static_cast<void (AdLoadWarning::*)(int)>(&AdLoadWarning::CallAdWarning)},
        {"LoadIT", &AdLoadWarning::LoadIT},
    });
    return table;
}

// ---- AdLoadingTimer -----------------------------------------------------------------------------

void AdLoadingTimer::on_enable() {
    // A new showing starts the wait again.
    stop_routine("HideLater");
    // Stopping the earlier run first keeps an old wait from hiding a new showing early. With a 1.5
    // second wait, a restart after 1 second gives the full 1.5 again.
    start_routine("HideLater");
}

engine::Routine AdLoadingTimer::HideLater() {
    co_await engine::wait_real_seconds(seconds);
    // The warning is looked up on the timer's own object, so both components must stay on the same
    // root.
    if (AdLoadWarning* warning = game_object().get_component<AdLoadWarning>()) warning->LoadIT();
}

const engine::MethodTable& AdLoadingTimer::methods() const {
    // on_enable starts and stops the routine by this string, so a rename has to change all three
    // places.
    static const auto table = engine::MethodTable::of<AdLoadingTimer>({
        {"HideLater", &AdLoadingTimer::HideLater},
    });
    return table;
}

}  // namespace channel_ads
