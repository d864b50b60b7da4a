/*
 * Assembles the entry canvas in code and hands its parts to the controller. The root gets its
 * canvas and controller first, then the three panels are filled, and the controller's references
 * are set once the widgets exist. The loading and pause panels end up inactive, which leaves the
 * home panel as the one on view. build_entry_scene() adds the configured loading time to the same
 * canvas.
 */
#include "game/channel_ads/entry_canvas_builder.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_builder.h"
#include "game/channel_ads/zelk_canvas_controller.h"

namespace channel_ads {

engine::GameObject& build_entry_canvas(engine::World& world, engine::Transform* parent) {
    engine::GameObject& root = world.create_ui_object("Zelk_Canvas", parent);
    // Has to come before the controller, whose set-up works on this canvas.
    root.add_component<engine::Canvas>();
    // Its editor set-up names the object and puts the canvas on top.
    Zelk_CanvasController& controller = root.add_component<Zelk_CanvasController>();

    engine::GameObject& home = world.create_ui_object("HomePanel", &root.transform());
    home.add_component<engine::Image>();
    controller.StartButton = engine::make_button(world, "StartButton", home.transform(), "开始游戏", "StartButtonText");

    engine::GameObject& loading = world.create_ui_object("LoadingPanel", &root.transform());
    loading.add_component<engine::Image>();
    engine::Slider& slider =
        world.create_ui_object("LoadingSlider", &loading.transform()).add_component<engine::Slider>();
    slider.set_min_value(0);
    slider.set_max_value(1);
    // The bar starts empty on its 0 to 1 range, and no change listener is called for it.
    slider.set_value_without_notify(0);
    engine::make_text(world, "LoadingText", loading.transform(), "加载中...");
    loading.set_active(false);

    engine::GameObject& pause = world.create_ui_object("PausePanel", &root.transform());
    pause.add_component<engine::Image>();
    engine::Text& info = engine::make_text(world, "InfoText", pause.transform(), "");
    // The pause panel's own button is scene-configured: here it simply closes the panel.
    engine::Button& close =
        engine::make_button(world, "PauseCloseButton", pause.transform(), "继续", "PauseCloseButtonText");
    // The listener keeps a Ref instead of a plain reference to the panel and checks it on each
    // press, so a press after the panel is gone does nothing.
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

engine::GameObject& build_entry_scene(engine::World& world, const FrameworkSettings& settings) {
    engine::GameObject& canvas = build_entry_canvas(world);
    // The pointer needs no check, because build_entry_canvas() puts this controller on the very
    // object it returns.
    canvas.get_component<Zelk_CanvasController>()->MINI_LOADING_TIME = settings.min_loading_time;
    return canvas;
}

}  // namespace channel_ads
