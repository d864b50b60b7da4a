/*
 * Builds the entry canvas in code as a tree of UI objects: a root with the canvas and its
 * controller, and home, loading and pause panels below it. Each panel is created under the root
 * and then filled, and the controller receives references to the parts it works with. The loading
 * and pause panels are switched off before the root is returned to the caller.
 */
#include "channel_ads/entry_canvas_builder.h"

#include "channel_ads/zelk_canvas_controller.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace channel_ads {

namespace {

engine::Text& add_label(engine::World& world, const char* name, engine::Transform& parent, const char* text) {
    engine::Text& label = world.create_ui_object(name, &parent).add_component<engine::Text>();
    label.set_text(text);
    label.set_alignment(engine::TextAnchor::MiddleCenter);
    return label;
}

engine::Button& add_button(engine::World& world, const char* name, engine::Transform& parent, const char* label_name,
                           const char* text) {
    engine::GameObject& go = world.create_ui_object(name, &parent);
    engine::Image& image = go.add_component<engine::Image>();
    engine::Button& button = go.add_component<engine::Button>();
    // The image sits on the button's own object and has to exist before this call, which hands it
    // over as the target graphic.
    button.set_target_graphic(&image);
    add_label(world, label_name, go.transform(), text);
    return button;
}

}  // namespace

engine::GameObject& build_entry_canvas(engine::World& world, engine::Transform* parent) {
    engine::GameObject& root = world.create_ui_object("Zelk_Canvas", parent);
    root.add_component<engine::Canvas>();
    // Its editor set-up names the object and puts the canvas on top.
    Zelk_CanvasController& controller = root.add_component<Zelk_CanvasController>();

    engine::GameObject& home = world.create_ui_object("HomePanel", &root.transform());
    home.add_component<engine::Image>();
    // The controller only gets a reference here; no click listener is attached to this button in
    // this function.
    controller.StartButton = add_button(world, "StartButton", home.transform(), "StartButtonText", "开始游戏");

    engine::GameObject& loading = world.create_ui_object("LoadingPanel", &root.transform());
    loading.add_component<engine::Image>();
    engine::Slider& slider = world.create_ui_object("LoadingSlider", &loading.transform()).add_component<engine::Slider>();
    // The slider holds a fraction, so 0.5 stands halfway.
    slider.set_min_value(0);
    slider.set_max_value(1);
    slider.set_value_without_notify(0);
    add_label(world, "LoadingText", loading.transform(), "加载中...");
    // Switched off last, once the slider and label are in place; the reference given to the
    // controller below still reaches the inactive panel.
    loading.set_active(false);

    engine::GameObject& pause = world.create_ui_object("PausePanel", &root.transform());
    pause.add_component<engine::Image>();
    engine::Text& info = add_label(world, "InfoText", pause.transform(), "");
    // The pause panel's own button is scene-configured: here it simply closes the panel.
    engine::Button& close = add_button(world, "PauseCloseButton", pause.transform(), "PauseCloseButtonText", "继续");
    // The handler outlives the local `pause`, so it carries its own Ref and resolves it at each
    // press. If that yields null, the press does nothing.
    close.onClick.add_listener([panel = engine::Ref<engine::GameObject>(pause)] {
        if (engine::GameObject* go = panel.get()) go->set_active(false);
    });
    pause.set_active(false);

    controller.HomePanel = home;
    controller.LoadingPanel = loading;
    controller.PausePanel = pause;
    controller.LoadingSlider = slider;
    controller._infoText = info;
    return root;
}

}  // namespace channel_ads
