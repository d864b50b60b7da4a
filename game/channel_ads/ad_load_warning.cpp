/*
 * Builds the ad-loading overlay from a data asset and runs it from request to hiding. The asset's
 * values are checked once and kept inside a template, from which Instance makes a copy when none
 * is alive. A request activates that copy and then passes the placement to the ad layer; the timer
 * on the same object later calls LoadIT, which deactivates it. The deactivated copy stays
 * available for the next request.
 */
#include "game/channel_ads/ad_load_warning.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/json_fields.h"
#include "engine/io/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_builder.h"
#include "game/ad_networks/ad_calling.h"
#include "game/ad_networks/ad_warning_entry.h"

namespace channel_ads {

engine::Ref<AdLoadWarning> AdLoadWarning::_instance;

namespace {

// A colour field: four numbers (r, g, b, a in 0..1); `fallback` when absent.
engine::Color color_field(const nlohmann::json& object, std::string_view key, engine::Color fallback,
                          const engine::JsonPlace& place) {
    const nlohmann::json* value = engine::json_array_field(object, key, place);
    if (!value) return fallback;
    const engine::JsonPlace at = place.at(key);
    float c[4];
    // The count is checked before the loop, so the four reads below stay in bounds and no
    // component of the colour is left unset.
    if (value->size() != 4)
        throw engine::DataFileError(at.file + ": " + at.describe() + " has " + std::to_string(value->size()) +
                                    " numbers, not 4 (r, g, b, a)");
    for (std::size_t i = 0; i < 4; ++i) {
        // Whole numbers pass as well as fractions, so both 1 and 0.6 are accepted.
        if (!(*value)[i].is_number())
            throw engine::DataFileError(at.file + ": " + at.at(i).describe() + " is not a number");
        c[i] = (*value)[i].get<float>();
    }
    return {c[0], c[1], c[2], c[3]};
}

// The error text in register_ad_loading_template spells out the same 60, so the two have to change
// together.
constexpr float kMaxHideSeconds = 60;

// The overlay's look, as the data asset gives it: a band with the text along the bottom edge.
struct Look {
    std::string text = "广告加载中...";
    int font_size = 36;
    engine::Color text_color = engine::Color::white();
    engine::Color panel_color{0, 0, 0, 0.6f};
    int sorting_order = 200;
    float hide_after_seconds = 1.5f;
    // The band's size and its distance from the bottom edge, in the 1280 × 720 units of its canvas.
    float width = 520;
    float height = 72;
    float bottom_margin = 24;
};

// Makes the object fill its parent: the anchors sit on the parent's opposite corners and the
// offsets from them are zero, so it follows when the parent changes size.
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
    const nlohmann::json* asset = world.resources().load_data(AdLoadWarning::TemplateName);
    if (!asset) {
        engine::log_error(std::string("the resource \"") + AdLoadWarning::TemplateName +
                          "\" is missing: there is no ad-loading overlay");
        return false;
    }
    // The asset is data a designer edits: a value of the wrong type is logged, naming where it is,
    // and there is no overlay, as without the asset.
    const engine::JsonPlace top{std::string(AdLoadWarning::TemplateName) + ".json", ""};
    // Starts with the defaults, and each read below passes the current value as its fallback, so a
    // key that is absent from the asset keeps its default.
    Look look;
    try {
        engine::require_object(*asset, top);
        look.text = engine::json_field(*asset, "text", look.text, top);
        look.font_size = engine::json_field(*asset, "font_size", look.font_size, top);
        look.text_color = color_field(*asset, "text_color", look.text_color, top);
        look.panel_color = color_field(*asset, "panel_color", look.panel_color, top);
        look.sorting_order = engine::json_field(*asset, "sorting_order", look.sorting_order, top);
        look.hide_after_seconds = engine::json_field(*asset, "hide_after_seconds", look.hide_after_seconds, top);
        look.width = engine::json_field(*asset, "width", look.width, top);
        look.height = engine::json_field(*asset, "height", look.height, top);
        look.bottom_margin = engine::json_field(*asset, "bottom_margin", look.bottom_margin, top);
        // The range is tested as a whole and then negated, so a NaN, which fails every comparison,
        // would be refused too. A width of 1280 is accepted, a width of 0 is not.
        if (!(look.width > 0 && look.width <= 1280 && look.height > 0 && look.height <= 720))
            throw engine::DataFileError(top.file + ": the band's \"width\" and \"height\" are not within 1280 x 720");
        // An overlay that never hides would cover the screen for good.
        if (!(look.hide_after_seconds >= 0 && look.hide_after_seconds <= kMaxHideSeconds))
            throw engine::DataFileError(top.file + ": " + top.at("hide_after_seconds").describe() + " is " +
                                        std::to_string(look.hide_after_seconds) + ", not from 0 to 60 seconds");
    } catch (const engine::DataFileError& e) {
        engine::log_error(std::string(e.what()) + "; there is no ad-loading overlay");
        return false;
    }
    // The look is captured by value because the template outlives this call. Copies made later use
    // these checked values without reading the asset again.
    world.register_template(AdLoadWarning::TemplateName, [look](engine::World& w, engine::GameObject& root) {
        root.add_component<AdLoadWarning>();
        // The timer has to sit on the same object as the warning, since HideLater looks the
        // warning up on its own object.
        root.add_component<AdLoadingTimer>().seconds = look.hide_after_seconds;
        engine::GameObject& canvas = w.create_ui_object("AdLoadingCanvas", &root.transform());
        canvas.add_component<engine::Canvas>().set_sorting_order(look.sorting_order);
        engine::CanvasScaler& scaler = canvas.add_component<engine::CanvasScaler>();
        scaler.set_ui_scale_mode(engine::ScaleMode::ScaleWithScreenSize);
        // With the height deciding, a 2400 x 1080 screen gives a scale of 1080 / 720 = 1.5, so the
        // default band of 520 x 72 units covers 780 x 108 pixels.
        scaler.set_reference_resolution({1280, 720});
        scaler.set_match_width_or_height(1);  // the screen's height: wide phones keep its size
        // A band along the bottom edge, clear of the dialogs and panels it shows over.
        engine::GameObject& panel = w.create_ui_object("AdLoadingPanel", &canvas.transform());
        engine::RectTransform& band = *panel.rect_transform();
        // Both anchors and the pivot are at the bottom centre, so the anchored y is the gap under
        // the band. With the defaults the band reaches from 24 to 96 units above the edge and 260
        // units to either side of the middle.
        band.set_anchor_min({0.5f, 0});
        band.set_anchor_max({0.5f, 0});
        band.set_pivot({0.5f, 0});
        band.set_anchored_position({0, look.bottom_margin});
        band.set_size(look.width, look.height);
        panel.add_component<engine::Image>().set_color(look.panel_color);
        engine::Text& text = engine::make_text(w, "AdLoadingText", panel.transform(), look.text.c_str());
        text.set_font_size(look.font_size);
        text.set_color(look.text_color);
        text.set_raycast_target(false);
        stretch(text.game_object());
    });
    return true;
}

// ---- AdLoadWarning ------------------------------------------------------------------------------

AdLoadWarning* AdLoadWarning::Instance() {
    // The reference is empty before the first use and again once the copy has gone with its scene;
    // both cases go on to make a new copy.
    if (_instance) return _instance.get();
    engine::log("Null");
    engine::World& world = engine::current_world();
    // The template is registered only if this world does not have it yet. After a failed
    // registration it is still absent, so the next request tries again and logs the error again.
    if (!world.has_template(TemplateName) && !register_ad_loading_template(world)) return nullptr;
    engine::Ref<engine::GameObject> copy = world.instantiate(TemplateName);
    if (!copy) return nullptr;
    _instance = copy->get_component<AdLoadWarning>();
    return _instance.get();
}

void AdLoadWarning::awake() { install_entry(); }

// The kind is stored first because the trace and the ad layer both read it from LoadType. The
// overlay is activated before showAd runs, so it is already up when the ad layer takes over.
void AdLoadWarning::CallAdWarning(int _type) {
    engine::log("Activing");
    LoadType = _type;
    game_object().set_active(true);
    m_showing.show(world(), "ad_loading", {ad_networks::AdType_name(static_cast<ad_networks::AdType>(LoadType))});
    ad_networks::AdCalling::showAd(static_cast<ad_networks::AdType>(LoadType));
}

// Deactivates the object without destroying it, so _instance stays valid and a later request
// reuses the copy. The trace entry is closed by on_disable.
void AdLoadWarning::LoadIT() { game_object().set_active(false); }

void AdLoadWarning::on_disable() { m_showing.hide(world()); }

void AdLoadWarning::install_entry() {
    // The function captures nothing and asks Instance on each request, so it does not depend on
    // the copy that installed it and still works after that copy is gone. When no overlay can be
    // made, the request ends here.
    ad_networks::AdWarningEntry::request = [](ad_networks::AdType type) {
        if (AdLoadWarning* warning = Instance()) warning->CallAdWarning(type);
    };
}

const engine::MethodTable& AdLoadWarning::methods() const {
    // CallAdWarning has two overloads, and the cast picks the one taking an int; the bare name
    // would be ambiguous.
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
    // An earlier wait left running would cut the new showing short: with 1.5 seconds, a wait begun
    // at 0 would hide an overlay shown again at 1.0 after only half a second.
    start_routine("HideLater");
}

engine::Routine AdLoadingTimer::HideLater() {
    co_await engine::wait_real_seconds(seconds);
    // The warning is looked up after the wait, not held across it, and without one the routine
    // simply ends.
    if (AdLoadWarning* warning = game_object().get_component<AdLoadWarning>()) warning->LoadIT();
}

const engine::MethodTable& AdLoadingTimer::methods() const {
    // The routine is started and stopped by this name, so the entry must match the string used in
    // on_enable.
    static const auto table = engine::MethodTable::of<AdLoadingTimer>({
        {"HideLater", &AdLoadingTimer::HideLater},
    });
    return table;
}

}  // namespace channel_ads
