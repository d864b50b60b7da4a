#include "game/channel_ads/zelk_pause_panel_manager.h"

#include "engine/core/log.h"
#include "engine/core/singleton.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "game/channel_ads/host_call.h"
#include "game/channel_ads/zelk_panel_blocks.h"
#include "game/channel_ads/zelk_pause_panel_controller.h"
#include "game/shared/ui_trace.h"

namespace channel_ads {

engine::Ref<Zelk_PausePanelManager> Zelk_PausePanelManager::instance;
engine::LaunchLocal<engine::Ref<engine::GameObject>> Zelk_PausePanelManager::CallBackObject;
engine::LaunchLocal<std::string> Zelk_PausePanelManager::preCallBackObjectName;
engine::LaunchLocal<std::string> Zelk_PausePanelManager::MethodName;
engine::LaunchLocal<std::string> Zelk_PausePanelManager::CallBackValue;

namespace {

// The timed reminder's name for its invocations. Object messages "ShowTip" carry a text and always
// reach the plain tip, whatever the text; a shared name could not tell an empty text from the timer.
constexpr const char* kTimedTipMethod = "ShowTimedTip";

// Whether a tip with callback waits, for this launch.
engine::LaunchLocal<bool> g_pending(false);

template <typename T>
T& get_or_add(engine::GameObject& go) {
    if (T* t = go.get_component<T>()) return *t;
    return go.add_component<T>();
}

engine::Button* button_under(const engine::Ref<engine::GameObject>& panel) {
    return panel ? panel->get_component_in_children<engine::Button>(engine::IncludeInactive::Yes) : nullptr;
}

}  // namespace

// ---- building -------------------------------------------------------------------------------

void Zelk_PausePanelManager::editor_setup() {
    if (game_object().name() != "Zelk_PausePanelManager") game_object().set_name("Zelk_PausePanelManager");
    // Above every other canvas, so the reminder cannot be hidden behind a game screen.
    get_or_add<engine::Canvas>(game_object()).set_sorting_order(32767);
    engine::CanvasScaler& scaler = get_or_add<engine::CanvasScaler>(game_object());
    scaler.set_ui_scale_mode(engine::ScaleMode::ScaleWithScreenSize);
    scaler.set_reference_resolution({1280, 720});

    if (!TipPanel) {
        engine::GameObject& panel = create_panel(transform(), "TipPanel");
        TipPanel = panel;
        if (!TipPanelText) {
            engine::GameObject& text_object = create_text(panel);
            engine::Text& text = *text_object.get_component<engine::Text>();
            text.set_vertical_overflow(engine::VerticalWrapMode::Overflow);
            text.set_horizontal_overflow(engine::HorizontalWrapMode::Wrap);
            engine::RectTransform& rect = *text_object.rect_transform();
            rect.set_anchored_position({0, 50});
            rect.set_size(600, 300);
            // A reminder to whoever lays out the scene: the text box is a placeholder size.
            text.set_text("记得修改一下这个的尺寸");
            TipPanelText = text;
        }
        create_button(panel, "好的");
    }

    if (!PausePanel) {
        engine::GameObject& panel = create_panel(transform(), "PausePanel");
        engine::GameObject& button = create_button(panel, "继续游戏");
        panel.add_component<Zelk_PausePanelController>();
        engine::RectTransform& rect = *panel.rect_transform();
        rect.set_anchor_min({0, 0});
        rect.set_anchor_max({1, 1});
        rect.set_size_delta({0, 0});
        rect.set_anchored_position({0, 0});
        button.rect_transform()->set_anchored_position({0, 350});
        panel.set_active(false);
        PausePanel = panel;
    }
}

// ---- lifecycle ------------------------------------------------------------------------------

void Zelk_PausePanelManager::awake() {
    engine::claim_singleton(instance, *this,
                            跨场景展示 ? engine::Survives::SceneLoads : engine::Survives::WithItsScene);
}

void Zelk_PausePanelManager::start() {
    if (engine::Button* button = button_under(TipPanel))
        button->onClick.add_listener(this, &Zelk_PausePanelManager::confirm_tip);
    if (!PausePanel) {
        if (engine::Transform* child = transform().find(Zelk_PausePanelController::PanelName))
            PausePanel = child->game_object();
    }
    if (engine::Button* button = button_under(PausePanel))
        button->onClick.add_listener(this, &Zelk_PausePanelManager::continue_game);
    if (TipPanel) TipPanel->set_active(false);
    if (PausePanel) PausePanel->set_active(false);
    // Off screen now, so the trace hears of their showings from the first one on.
    shared::trace_panel(TipPanel.get(), "tip");
    shared::trace_panel(PausePanel.get(), "pause");
    if (定时提示) invoke(kTimedTipMethod, TipDelay * 1.5);
}

void Zelk_PausePanelManager::on_destroy() {
    if (instance.get() == this) instance.reset();
}

// ---- tips -----------------------------------------------------------------------------------

void Zelk_PausePanelManager::record_time_scale() { m_TimeScale = float(world().time().time_scale()); }

void Zelk_PausePanelManager::show_tip_panel(const std::string& info, const char* shown_as) {
    if (TipPanelText) TipPanelText->set_text(info);
    shared::trace_panel(TipPanel.get(), shown_as, {info});
    if (TipPanel) TipPanel->set_active(true);
}

void Zelk_PausePanelManager::ShowTip() {
    record_time_scale();
    if (!callback_pending()) show_tip_panel(健康提示, "reminder");
    // Rescheduled even when skipped, so a pending callback only delays the reminders.
    invoke(kTimedTipMethod, TipDelay);
}

void Zelk_PausePanelManager::ShowTip(const std::string& info) {
    record_time_scale();
    engine::log(*preCallBackObjectName);
    if (!callback_pending()) show_tip_panel(info);
}

void Zelk_PausePanelManager::ShowTip(const std::string& info, int Delay) {
    record_time_scale();
    if (engine::Button* button = button_under(TipPanel)) start_routine(button_delay(button, Delay));
    engine::log(*preCallBackObjectName);
    if (!callback_pending()) show_tip_panel(info);
}

void Zelk_PausePanelManager::ShowTip(engine::GameObject& _gameobject, const std::string& _method,
                                     const std::string& _value, const std::string& info) {
    const std::string name = _gameobject.name();
    engine::log(name + "(" + name + Zelk_TYPE + ")的 " + _method + " 方法调用了弹窗.\n值为：" + _value +
                " ,提示信息为： " + info);
    preCallBackObjectName = name;
    CallBackObject = _gameobject;
    _gameobject.set_name(name + Zelk_TYPE);
    MethodName = _method;
    CallBackValue = _value;
    // Pending whatever the name was: an object with an empty name waits like any other.
    g_pending = true;
    show_tip_panel(info);
}

engine::Routine Zelk_PausePanelManager::button_delay(engine::Ref<engine::Button> button, int Delay) {
    engine::Ref<engine::Text> caption_text =
        button->game_object().get_component_in_children<engine::Text>(engine::IncludeInactive::Yes);
    const std::string caption = caption_text ? caption_text->text() : std::string();
    button->set_interactable(false);
    for (int i = Delay; i > 0; --i) {
        if (caption_text) caption_text->set_text(caption + "(" + std::to_string(i) + ")");
        // Real time: the countdown runs while the game is frozen.
        co_await engine::wait_real_seconds(1);
        if (!button) co_return;
    }
    if (caption_text) caption_text->set_text(caption);
    button->set_interactable(true);
}

// ---- callback -------------------------------------------------------------------------------

void Zelk_PausePanelManager::CallBack() {
    world().set_time_scale(m_TimeScale);
    engine::log("CallBack");
    if (!callback_pending()) return;
    const std::string waiting_name = *preCallBackObjectName + Zelk_TYPE;
    engine::GameObject* waiting = world().find(waiting_name);
    if (!waiting) {
        // The object went away or was switched off while it waited. Dropping the callback keeps a
        // lost object from silencing every later reminder and tip.
        engine::log_error("CallBack：找不到等待回调的对象 " + waiting_name);
    } else {
        // Delivered at once, while the object still carries its waiting name, as the tip promised.
        waiting->send_message(*MethodName, *CallBackValue);
        waiting->set_name(*preCallBackObjectName);
        engine::log("CallBack：" + *MethodName + *CallBackValue + *preCallBackObjectName);
    }
    clear_callback();
}

bool Zelk_PausePanelManager::callback_pending() { return *g_pending; }

void Zelk_PausePanelManager::clear_callback() {
    CallBackObject.reset();
    preCallBackObjectName.reset();
    MethodName.reset();
    CallBackValue.reset();
    g_pending.reset();
}

// ---- panels ---------------------------------------------------------------------------------

void Zelk_PausePanelManager::ShowOV() {
    host_call("ShowOPPO");
    host_call("ShowVIVO");
}

std::shared_ptr<engine::Sprite> Zelk_PausePanelManager::RandomImage() {
    if (宣传图.empty()) return nullptr;
    return 宣传图[std::size_t(world().random().range(0, int(宣传图.size())))];
}

void Zelk_PausePanelManager::confirm_tip() {
    if (TipPanel) TipPanel->set_active(false);
    // With no promotional image to pick, the panel keeps the image the scene gave it.
    if (std::shared_ptr<engine::Sprite> sprite = RandomImage(); sprite && PausePanel)
        if (engine::Image* image = PausePanel->get_component<engine::Image>()) image->set_sprite(std::move(sprite));
    if (PausePanel) PausePanel->set_active(true);
    ShowOV();
}

void Zelk_PausePanelManager::continue_game() {
    if (callback_pending()) invoke("CallBack", 0.1);
    if (PausePanel) PausePanel->set_active(false);
    world().set_time_scale(m_TimeScale);
}

const engine::MethodTable& Zelk_PausePanelManager::methods() const {
    static const auto table = engine::MethodTable::of<Zelk_PausePanelManager>({
        {"ShowTip",
         static_cast<void (Zelk_PausePanelManager::*)(const std::string&)>(&Zelk_PausePanelManager::ShowTip)},
        {kTimedTipMethod, static_cast<void (Zelk_PausePanelManager::*)()>(&Zelk_PausePanelManager::ShowTip)},
        {"CallBack", &Zelk_PausePanelManager::CallBack},
        // The other tip forms, for scene bindings and scripts: messages and invocations named
        // "ShowTip" reach the entry above, the first of the name with one parameter.
        {"ShowTip", static_cast<void (Zelk_PausePanelManager::*)()>(&Zelk_PausePanelManager::ShowTip)},
        {"ShowTip",
         static_cast<void (Zelk_PausePanelManager::*)(const std::string&, int)>(&Zelk_PausePanelManager::ShowTip)},
        {"ShowTip",
         static_cast<void (Zelk_PausePanelManager::*)(engine::GameObject&, const std::string&, const std::string&,
                                                      const std::string&)>(&Zelk_PausePanelManager::ShowTip)},
        {"ShowOV", &Zelk_PausePanelManager::ShowOV},
    });
    return table;
}

}  // namespace channel_ads
