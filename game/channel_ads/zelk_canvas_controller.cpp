#include "game/channel_ads/zelk_canvas_controller.h"

#include "engine/core/log.h"
#include "engine/core/singleton.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "game/channel_ads/zelk_ad_manager.h"
#include "game/shared/ui_trace.h"

namespace channel_ads {

engine::Ref<Zelk_CanvasController> Zelk_CanvasController::instance;
Zelk_Event Zelk_CanvasController::ALL_Zelk_Panel_Close{"Zelk_CanvasController.ALL_Zelk_Panel_Close"};
PauseEvent Zelk_CanvasController::ShowPausePanel{"Zelk_CanvasController.ShowPausePanel"};

namespace {

// The panels and widgets are scene-configured; one that is missing is skipped with a line that
// names the field, so a broken scene shows up in the trace instead of crashing the canvas.
template <typename T>
T* field(const engine::Ref<T>& ref, const char* name) {
    if (T* p = ref.get()) return p;
    engine::log_warning(std::string("Zelk_CanvasController: ") + name + " is not set");
    return nullptr;
}

void show(const engine::Ref<engine::GameObject>& panel, const char* name, bool on) {
    if (engine::GameObject* go = field(panel, name)) go->set_active(on);
}

}  // namespace

void Zelk_CanvasController::editor_setup() {
    game_object().set_name("Zelk_Canvas");
    engine::Canvas* canvas = game_object().get_component<engine::Canvas>();
    if (!canvas) canvas = &game_object().add_component<engine::Canvas>();
    // Above every other canvas of the game.
    canvas->set_sorting_order(32767);
}

void Zelk_CanvasController::start() {
    // Both subscriptions end with this behaviour.
    connect(ALL_Zelk_Panel_Close.sink(), &Zelk_CanvasController::closeallPanel);
    connect(ShowPausePanel.sink(), &Zelk_CanvasController::ShowPauseInfo);
    // A duplicate's object goes at the end of this frame; the rest of this first frame still
    // runs, so the raise below also closes the surviving canvas's panels.
    engine::claim_singleton(instance, *this);
    if (engine::Slider* slider = field(LoadingSlider, "LoadingSlider")) slider->set_interactable(false);
    ALL_Zelk_Panel_Close.raise();
    if (engine::Button* button = field(StartButton, "StartButton"))
        button->onClick.add_listener(this, &Zelk_CanvasController::StartGame);
    show(HomePanel, "HomePanel", true);
}

void Zelk_CanvasController::StartGame() {
    ALL_Zelk_Panel_Close.raise();
    show(LoadingPanel, "LoadingPanel", true);
    start_routine(LoadFirstScene());
}

void Zelk_CanvasController::closeallPanel() {
    show(HomePanel, "HomePanel", false);
    show(LoadingPanel, "LoadingPanel", false);
    show(PausePanel, "PausePanel", false);
}

void Zelk_CanvasController::ShowPauseInfo(std::string info) {
    ZelkADManager::ShowOPPO();
    ZelkADManager::ShowVIVO();
    shared::trace_panel(PausePanel.get(), "pause_info", {info});
    show(PausePanel, "PausePanel", true);
    if (engine::Text* text = field(_infoText, "_infoText")) text->set_text(std::move(info));
}

engine::Routine Zelk_CanvasController::LoadFirstScene() {
    double elapsed = 0;
    // Single mode: the entry scene is replaced, this canvas lives in the persistent scene.
    async = world().load_scene_async(1);
    if (!async) co_return;  // the runtime has logged the missing build index
    while (!async->is_done()) {
        const float progress = async->progress();
        progressValue = progress < 0.9f ? progress : 1.0f;
        if (engine::Slider* slider = field(LoadingSlider, "LoadingSlider")) slider->set_value(progressValue);
        co_await engine::next_frame();
        elapsed += world().time().delta_time();
    }
    if (elapsed < MINI_LOADING_TIME) {
        // Frozen meanwhile, so the wait must run on real time.
        world().set_time_scale(0);
        co_await engine::wait_real_seconds(MINI_LOADING_TIME - elapsed);
    }
    world().set_time_scale(1);
    ALL_Zelk_Panel_Close.raise();
    ShowPausePanel.raise("进入游戏");
}

const engine::MethodTable& Zelk_CanvasController::methods() const {
    static const auto table = engine::MethodTable::of<Zelk_CanvasController>({
        {"StartGame", &Zelk_CanvasController::StartGame},
        {"closeallPanel", &Zelk_CanvasController::closeallPanel},
        {"ShowPauseInfo", &Zelk_CanvasController::ShowPauseInfo},
        {"LoadFirstScene", &Zelk_CanvasController::LoadFirstScene},
    });
    return table;
}

}  // namespace channel_ads
